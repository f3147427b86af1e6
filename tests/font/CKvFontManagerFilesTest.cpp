// Shape fonts added by name and path: AddOtherFont and its tests of the file, the lookup of a missing file
// through the default folder and the host's callback, the ShxFileInfo record of fonts the user added (its
// exact bytes on disk, and how it is read at the next Init), and damaged font files named after their defect.
#include "tests/font/FontEngineFixture.h"

#include "src/font/engine/CKvFontCfgFile.h"

namespace {

using pravel::test::Bytes;
using pravel::test::PatchLE16;
using pravel::test::ShxWriter;
using pravel::test::Truncated;

// The host's callback of the tests: answers from a table and counts its calls.
struct CallbackScript {
    int calls = 0;
    int lastType = 0;
    CString answer;
    bool found = false;
};
CallbackScript g_Script;

BOOL ScriptedLookup(LPCOLESTR, BSTR* o_pbsFound, INT i_iType) {
    ++g_Script.calls;
    g_Script.lastType = i_iType;
    if (!g_Script.found)
        return FALSE;
    *o_pbsFound =
        SysAllocStringLen(g_Script.answer.GetString(), static_cast<UINT>(g_Script.answer.GetLength()));
    return TRUE;
}

class ShxFilesTest : public FontEngineTest {
protected:
    void SetUp() override {
        FontEngineTest::SetUp();
        g_Script = CallbackScript();
        m_engine->SetCallbackFun(&ScriptedLookup);
        std::filesystem::create_directories(m_fonts.Root() / "user");
        m_fonts.Write(m_fonts.Root() / "user" / "gbcbig.shx",
                      ShxWriter::BigFont(KvTestFontFolder::BigFont()));
        m_fonts.Write(m_fonts.Root() / "user" / "txt.shx", ShxWriter::Shapes(KvTestFontFolder::EFont()));
    }
    CString User(const char* name) const { return Path(m_fonts.Root() / "user" / name); }
    Bytes ShxFileInfo() const { return pravel::test::ReadShxFile(m_fonts.Temp() / "ShxFileInfo"); }
};

// The entry of "gbcbig.shx", kind 1, as it lies on disk: the 0x0A of the name length is preceded by 0x0D.
TEST_F(ShxFilesTest, AddedBigFontIsRecordedInShxFileInfo) {
    g_Script.found = true;
    g_Script.answer = User("gbcbig.shx");
    ASSERT_EQ(m_engine->AddShxFontByFileName(CString(u"gbcbig.shx"), FONTKIND_C), KVFONT_OK);
    EXPECT_EQ(g_Script.calls, 1);
    EXPECT_EQ(g_Script.lastType, FONTKIND_C);
    Bytes expected = {0x01, 0x0D, 0x0A, 0x00, 0x00, 0x00};
    for (char c : std::string("gbcbig.shx")) {
        expected.push_back(static_cast<BYTE>(c));
        expected.push_back(0);
    }
    const std::string path = (m_fonts.Root() / "user" / "gbcbig.shx").string();
    ASSERT_NE(path.size(), 10u) << "a path length of 10 would be written as 0D 0A too";
    for (int i = 0; i < 4; ++i)
        expected.push_back(static_cast<BYTE>(path.size() >> (8 * i)));
    for (char c : path) {
        expected.push_back(static_cast<BYTE>(c));
        expected.push_back(0);
    }
    EXPECT_EQ(ShxFileInfo(), expected);
    const FontItemInfo* info = Record(CString(u"gbcbig.shx"), FONTKIND_C);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_sFilePath, User("gbcbig.shx"));
    EXPECT_EQ(info->m_nShapeType, SHAPEFONT_BIGFONT);

    // Listed now: asking again needs no lookup; the next Init lists it from ShxFileInfo.
    EXPECT_EQ(m_engine->AddShxFontByFileName(CString(u"GBCBIG.SHX"), FONTKIND_C), KVFONT_OK);
    EXPECT_EQ(g_Script.calls, 1);
    Reinit();
    EXPECT_NE(Record(CString(u"gbcbig.shx"), FONTKIND_C), nullptr);
    EXPECT_EQ(ShxFileInfo(), expected);
}

TEST_F(ShxFilesTest, EntryWhoseFileIsGoneIsSkippedAndKept) {
    ASSERT_EQ(m_engine->AddOtherFontToCfg(FONTKIND_E, CString(u"txt.shx"), User("txt.shx")), KVFONT_OK);
    ASSERT_EQ(m_engine->AddOtherFontToCfg(FONTKIND_C, CString(u"gbcbig.shx"), User("gbcbig.shx")), KVFONT_OK);
    const Bytes before = ShxFileInfo();
    std::filesystem::remove(m_fonts.Root() / "user" / "txt.shx");
    Reinit();
    EXPECT_EQ(Record(CString(u"txt.shx"), FONTKIND_E), nullptr);
    EXPECT_NE(Record(CString(u"gbcbig.shx"), FONTKIND_C), nullptr);
    EXPECT_EQ(ShxFileInfo(), before);
}

TEST_F(ShxFilesTest, CallbackMayNameAListedFontToUseItsFile) {
    g_Script.found = true;
    g_Script.answer = u"ISO9.FNT";
    EXPECT_EQ(m_engine->AddShxFontByFileName(CString(u"txt2.shx"), FONTKIND_E), KVFONT_OK);
    const FontItemInfo* info = Record(CString(u"txt2.shx"), FONTKIND_E);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_sFilePath, Path(m_fonts.Loc() / "iso9.fnt"));
    // A name that is not listed makes the font unknown.
    g_Script.answer = u"nosuch.fnt";
    EXPECT_EQ(m_engine->AddShxFontByFileName(CString(u"txt3.shx"), FONTKIND_E), KVFONT_NOTFOUND);
    EXPECT_EQ(m_engine->AddShxFontByFileName(CString(u"txt3.shx"), FONTKIND_E), KVFONT_NOTFOUND);
    EXPECT_EQ(g_Script.calls, 2);
}

TEST_F(ShxFilesTest, UnknownFontsAreAskedForOnce) {
    EXPECT_EQ(m_engine->AddShxFontByFileName(CString(u"missing.shx"), FONTKIND_E), KVFONT_NOTFOUND);
    EXPECT_EQ(m_engine->AddShxFontByFileName(CString(u"MISSING.shx"), FONTKIND_E), KVFONT_NOTFOUND);
    EXPECT_EQ(g_Script.calls, 1);
    m_engine->clearUnknownFontList();
    EXPECT_EQ(m_engine->AddShxFontByFileName(CString(u"missing.shx"), 5), KVFONT_NOTFOUND);
    EXPECT_EQ(g_Script.calls, 2);
    EXPECT_EQ(g_Script.lastType, FONTKIND_E) << "any kind but 1 counts as 2";
    Reinit(); // Init forgets the unknown fonts too
    EXPECT_EQ(m_engine->AddShxFontByFileName(CString(u"missing.shx"), FONTKIND_E), KVFONT_NOTFOUND);
    EXPECT_EQ(g_Script.calls, 3);
}

TEST_F(ShxFilesTest, WhatIsNotLookedFor) {
    const struct {
        const char16_t* name;
        int kind;
        int result;
    } cases[] = {
        {u"iso9.fnt", FONTKIND_E, KVFONT_OK}, // not ".shx": nothing to do
        {u"noext", FONTKIND_E, KVFONT_OK},
        {u"RIROR.SHX", FONTKIND_E, KVFONT_OK},       // listed
        {u"RIROR.shx", FONTKIND_C, KVFONT_NOTFOUND}, // listed in the other list only
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_engine->AddShxFontByFileName(CString(c.name), c.kind), c.result)
            << pravel::win::Utf16ToUtf8(c.name);
    EXPECT_EQ(g_Script.calls, 0);
    EXPECT_FALSE(std::filesystem::exists(m_fonts.Temp() / "ShxFileInfo"));
}

TEST_F(ShxFilesTest, DefaultFolderIsSearchedFirst) {
    m_engine->SetDefShxFilePath(Path(m_fonts.Root() / "user"));
    CString path;
    EXPECT_EQ(m_engine->FindShxFilePosition(CString(u"txt.shx"), path, FONTKIND_E), 1);
    EXPECT_EQ(path, User("txt.shx"));
    EXPECT_EQ(g_Script.calls, 0);
    m_engine->SetDefShxFilePath(Path(m_fonts.Root() / "user") + u"/");
    EXPECT_EQ(m_engine->FindShxFilePosition(CString(u"txt.shx"), path, FONTKIND_E), 1);
    EXPECT_EQ(path, User("txt.shx"));
    // A default folder without a separator is not used.
    m_engine->SetDefShxFilePath(CString(u"user"));
    EXPECT_EQ(m_engine->FindShxFilePosition(CString(u"txt.shx"), path, FONTKIND_E), 0);
    EXPECT_EQ(g_Script.calls, 1);
    // A file found through the default folder is listed and recorded.
    m_engine->SetDefShxFilePath(Path(m_fonts.Root() / "user"));
    EXPECT_EQ(m_engine->AddShxFontByFileName(CString(u"txt.shx"), FONTKIND_E), KVFONT_OK);
    EXPECT_NE(Record(CString(u"txt.shx"), FONTKIND_E), nullptr);
    EXPECT_FALSE(ShxFileInfo().empty());
}

TEST_F(ShxFilesTest, AddOtherFontChecksNameKindAndFile) {
    const CString txt = User("txt.shx");
    const CString big = User("gbcbig.shx");
    const struct {
        int kind;
        const char16_t* name;
        CString path;
        int result;
    } cases[] = {
        {FONTKIND_E, u"abcdefghijklmnopqrs.shx", txt, KVFONT_OK}, // 23 characters
        {FONTKIND_E, u"abcdefghijklmnopqrst.shx", txt, KVFONT_REJECTED},
        {FONTKIND_E, u"a.shx", big, KVFONT_REJECTED}, // a big font is no E font
        {FONTKIND_C, u"a.shx", txt, KVFONT_REJECTED},
        {FONTKIND_C, u"a.shx", big, KVFONT_OK},
        {FONTKIND_C, u"A.SHX", big, KVFONT_LISTED},
        {FONTKIND_E, u"iso9.FNT", txt, KVFONT_LISTED},
        {3, u"b.shx", txt, KVFONT_NOTFOUND},
        {FONTKIND_E, u"c.shx", User("nosuch.shx"), KVFONT_REJECTED},
        {FONTKIND_E, u"d.shx", Path(m_fonts.Root() / "user"), KVFONT_REJECTED}, // a folder
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_engine->AddOtherFont(c.kind, CString(c.name), c.path), c.result)
            << c.kind << " " << pravel::win::Utf16ToUtf8(c.name);
    EXPECT_EQ(Record(CString(u"abcdefghijklmnopqrs.shx"), FONTKIND_E)->m_nShapeType, SHAPEFONT_SHAPES);
    EXPECT_EQ(m_engine->AddOtherFontToCfg(FONTKIND_C, CString(u"x.shx"), txt), 0);
    EXPECT_EQ(m_engine->AddOtherFontToCfg(3, CString(u"x.shx"), txt), 0);
    EXPECT_FALSE(std::filesystem::exists(m_fonts.Temp() / "ShxFileInfo"));
}

// Each damaged file, offered through every way a font file reaches the engine, is refused and never lists.
TEST_F(ShxFilesTest, DamagedFontFilesAreRefused) {
    const Bytes shapes = ShxWriter::Shapes(KvTestFontFolder::EFont());
    const Bytes big = ShxWriter::BigFont(KvTestFontFolder::BigFont());
    const std::size_t bigIndexAt = ShxWriter::BigFontIndexAt(KvTestFontFolder::BigFont());
    const auto patched = [](Bytes b, std::size_t at, std::uint16_t v) {
        PatchLE16(b, at, v);
        return b;
    };
    const struct {
        const char* file;
        Bytes bytes;
        int kind;
    } cases[] = {
        {"truncated-header.shx", Truncated(shapes, 20), FONTKIND_E},
        {"zero-shape-count.shx", patched(shapes, 28, 0), FONTKIND_E},
        {"index-beyond-end.shx", patched(shapes, 28, 0x7FFF), FONTKIND_E},
        {"modes-out-of-range.shx",
         patched(shapes, ShxWriter::ShapesDefinitionsAt(KvTestFontFolder::EFont()) + 19, 7), FONTKIND_E},
        {"big-truncated-index.shx", Truncated(big, bigIndexAt + 6), FONTKIND_C},
        {"big-too-many-ranges.shx", patched(big, 29, 21), FONTKIND_C},
        {"big-zero-ranges.shx", patched(big, 29, 0), FONTKIND_C},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        m_fonts.Write(m_fonts.Extra() / c.file, c.bytes);
        const CString path = Path(m_fonts.Extra() / c.file);
        EXPECT_EQ(m_engine->AddOtherFont(c.kind, CString(c.file), path), KVFONT_REJECTED);
        EXPECT_EQ(m_engine->AddOtherFontToCfg(c.kind, CString(c.file), path), 0);
    }
    Reinit();
    for (const auto& c : cases) {
        EXPECT_EQ(Record(CString(c.file), FONTKIND_E), nullptr) << c.file;
        EXPECT_EQ(Record(CString(c.file), FONTKIND_C), nullptr) << c.file;
    }
}

// ShxFileInfo files cut short or with lengths beyond their end: the entries before the damage are listed.
TEST_F(ShxFilesTest, DamagedShxFileInfoListsTheEntriesBeforeTheDamage) {
    ASSERT_EQ(m_engine->AddOtherFontToCfg(FONTKIND_E, CString(u"txt.shx"), User("txt.shx")), KVFONT_OK);
    const Bytes good = ShxFileInfo();
    const struct {
        const char* name;
        Bytes tail;
    } cases[] = {
        {"cut-in-length", {0x01, 0x05}},
        {"length-beyond-end", {0x01, 0x05, 0x00, 0x00, 0x00, 'a', 0x00}},
        {"negative-length", {0x02, 0x00, 0x00, 0x00, 0x80}},
        {"kind-only", {0x02}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes damaged = good;
        damaged.insert(damaged.end(), c.tail.begin(), c.tail.end());
        m_fonts.Write(m_fonts.Temp() / "ShxFileInfo", damaged);
        Reinit();
        EXPECT_NE(Record(CString(u"txt.shx"), FONTKIND_E), nullptr);
        EXPECT_EQ(ShxFileInfo(), damaged) << "reading never rewrites the file";
    }
}

TEST_F(ShxFilesTest, EmptyFoldersAreNotReadOrWritten) {
    m_engine->SetTempPath(CString());
    EXPECT_EQ(m_engine->AddOtherFontToCfg(FONTKIND_E, CString(u"txt.shx"), User("txt.shx")), 0);
    EXPECT_EQ(m_engine->UpDataCodePageFromBigFontMap(), 0);
    EXPECT_FALSE(std::filesystem::exists("/ShxFileInfo"));
}

} // namespace
