// The font engine over generated shape fonts: the lists and their records, the default fonts, making fonts
// current with their metric blocks, the shape-font cache and the current shape-font state, the stroke cache,
// spacing factors and code pages, and SetCurEAndCFont.
#include "tests/font/FontEngineFixture.h"

#include "host/ge/KvGePolyLn.h"
#include "platform/win/CodePage.h"
#include "src/font/engine/CKvShxFontFile.h"

#include <algorithm>
#include <tuple>

namespace {

using pravel::test::Bytes;
using pravel::test::ShxWriter;
using pravel::test::Truncated;

// The shape-font records of a list, in order (the TrueType fonts of the system come first).
std::vector<CString> ShapeNames(const CKvFontManager& engine, int kind) {
    // An index past the end makes GetFontName return something other than KVFONT_OK, so the loop
    // needs no count. Each name is looked up again in the same list, because only the record tells
    // a TrueType font from a shape font.
    std::vector<CString> names;
    CString name;
    for (int i = 0; engine.GetFontName(kind, i, name) == KVFONT_OK; ++i) {
        FontItemInfo* info = nullptr;
        engine.FindFont(name, kind, &info);
        if (!info->IsTrueType())
            names.push_back(name);
    }
    return names;
}

// The engine is built without Init, so both lists are empty. The default names are there all the
// same, preset to fangsong_gb2312 for both kinds, which is where the fallback through the lists
// starts later.
TEST(CKvFontManagerAlone, BeforeInitNothingIsListed) {
    CKvFontManager engine;
    CString name = u"unchanged";
    EXPECT_EQ(engine.GetFontCount(FONTKIND_E), 0);
    EXPECT_EQ(engine.GetFontCount(FONTKIND_C), 0);
    // The index is refused before the output is written: the name keeps its old text, as the next
    // check shows.
    EXPECT_EQ(engine.GetFontName(FONTKIND_E, 0, name), KVFONT_OUTOFRANGE);
    EXPECT_EQ(name, CString(u"unchanged"));
    EXPECT_EQ(engine.FindFont(CString(u"iso9.fnt"), FONTKIND_E), KVFONT_NOTFOUND);
    EXPECT_EQ(engine.SetCurEFont(CString(u"iso9.fnt")), KVFONT_NOTFOUND);
    EXPECT_EQ(engine.GetCurEFont(), nullptr);
    CString e, c;
    engine.GetDefaultFontName(e, c);
    EXPECT_EQ(e, CString(u"fangsong_gb2312"));
    EXPECT_EQ(c, CString(u"fangsong_gb2312"));
    // The path comes back with its environment variable still unexpanded.
    EXPECT_EQ(engine.GetUserAtlShxTempPath(), CString(u"%CommonProgramFiles%\\NORV Shared\\ExtraFonts"));
}

TEST(CKvFontManagerAlone, EnumerationSkipsWhatIsNoListableFace) {
    CKvFontManager engine;
    ASSERT_EQ(engine.Init(), KVFONT_OK);
    // The two lists are counted together, so a face that slipped into either of them would show in
    // the sum.
    const int before = engine.GetFontCount(FONTKIND_E) + engine.GetFontCount(FONTKIND_C);
    // The cases share these metrics and differ only in face name, character set and font type, so
    // each refusal comes from one of those three.
    NEWTEXTMETRICEXW tm{};
    tm.ntmTm.ntmSizeEM = 2048;
    const struct {
        const char16_t* face;
        BYTE charSet;
        DWORD type;
    } cases[] = {
        {u"DejaVu Sans Is Written Here Too Long", ANSI_CHARSET, TRUETYPE_FONTTYPE}, // 36 characters
        {u"DejaVu Sans", RUSSIAN_CHARSET, TRUETYPE_FONTTYPE},
        {u"DejaVu Sans", ANSI_CHARSET, RASTER_FONTTYPE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << CString(c.face).GetLength() << " " << int(c.charSet));
        ENUMLOGFONTEXW lf{};
        std::copy_n(c.face, std::char_traits<char16_t>::length(c.face) + 1, lf.elfLogFont.lfFaceName);
        lf.elfLogFont.lfCharSet = c.charSet;
        // A face the engine cannot take goes on to the next face: the enumeration is not ended.
        EXPECT_EQ(KvFontManagerEnumProc(&lf.elfLogFont, &tm.ntmTm, c.type, reinterpret_cast<LPARAM>(&engine)),
                  1);
    }
    EXPECT_EQ(engine.GetFontCount(FONTKIND_E) + engine.GetFontCount(FONTKIND_C), before);
    // A LOGFONTW face name has room for 32 characters including the terminator, that is 31 of
    // text. A name of 32 letters is therefore the shortest that is too long, and a direct call
    // reports it as KVFONT_REJECTED.
    EXPECT_EQ(
        engine.AddFontRecord(FONTKIND_E, CString(std::u16string(32, u'a')), 0, 0, 0, CString(u"/x.shx"), 1),
        KVFONT_REJECTED);
    EXPECT_EQ(engine.GetFontCount(FONTKIND_E) + engine.GetFontCount(FONTKIND_C), before);
}

TEST_F(FontEngineTest, BuiltInFontsAreListedUnderTheirFileNames) {
    EXPECT_EQ(ShapeNames(*m_engine, FONTKIND_E),
              (std::vector<CString>{CString(u"iso9.fnt"), CString(u"simplex.fnt"), CString(u"RIROR.shx")}));
    EXPECT_EQ(ShapeNames(*m_engine, FONTKIND_C), (std::vector<CString>{CString(u"norvdx.fnt")}));
    // One font of each shape type: plain shapes and the unifont go to the E list, the big font to
    // the C list.
    const struct {
        const char16_t* name;
        int kind;
        int type;
    } cases[] = {{u"iso9.fnt", FONTKIND_E, SHAPEFONT_SHAPES},
                 {u"RIROR.shx", FONTKIND_E, SHAPEFONT_UNIFONT},
                 {u"norvdx.fnt", FONTKIND_C, SHAPEFONT_BIGFONT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(pravel::win::Utf16ToUtf8(c.name));
        const FontItemInfo* info = Record(CString(c.name), c.kind);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->m_nShapeType, c.type);
        EXPECT_EQ(info->m_sFilePath, Path(m_fonts.Loc() / std::u16string(c.name)));
        // Em size, character set and pitch have no meaning for a shape font and stay 0. The height
        // ratio is 1.0 rather than 0, so scaling by it changes nothing.
        EXPECT_EQ(info->m_lEmSize, 0);
        EXPECT_EQ(info->m_byCharSet, 0);
        EXPECT_EQ(info->m_byPitchAndFamily, 0);
        EXPECT_EQ(info->m_dHeightRatio, 1.0);
    }
    // A lookup searches only the list of the kind asked for, though iso9.fnt is listed as an E
    // font.
    EXPECT_EQ(m_engine->FindFont(CString(u"iso9.fnt"), FONTKIND_C), KVFONT_NOTFOUND);
    // Found whatever the case, but only under the whole name.
    EXPECT_EQ(m_engine->FindFont(CString(u"Iso9.Fnt"), FONTKIND_E), KVFONT_OK);
    // Each name differs slightly from the listed one: a letter short, a trailing blank, a letter
    // too many, no extension. A comparison by prefix or of trimmed names would accept some of
    // them.
    for (const char16_t* part : {u"iso9.fn", u"iso9.fnt ", u"iso9.fntx", u"iso9"})
        EXPECT_EQ(m_engine->FindFont(CString(part), FONTKIND_E), KVFONT_NOTFOUND)
            << pravel::win::Utf16ToUtf8(part);
    EXPECT_EQ(m_engine->GetSysFontByOnlyFont(CString(u"ISO9.FNT")), CString(u"iso9.fnt"));
    CString path;
    // This method answers 1 or 0 for found or not found. On a miss it empties the path, which
    // still holds the simplex.fnt path from the call before.
    EXPECT_EQ(m_engine->GetFontInfoShapeFilePathName(CString(u"SIMPLEX.FNT"), FONTKIND_E, path), 1);
    EXPECT_EQ(path, Path(m_fonts.Loc() / "simplex.fnt"));
    EXPECT_EQ(m_engine->GetFontInfoShapeFilePathName(CString(u"simplex.fnt"), FONTKIND_C, path), 0);
    EXPECT_TRUE(path.IsEmpty());
}

// Before each Reinit both names are set back to fangsong_gb2312, the names a new engine starts
// with, so each part begins at the head of the chain and not at the fallback found by the part
// before.
TEST_F(FontEngineTest, DefaultFontsFollowTheChain) {
    CString e, c;
    m_engine->GetDefaultFontName(e, c);
    EXPECT_EQ(e, CString(u"iso9.fnt")) << "neither fangsong_gb2312 nor simsun is listed";
    EXPECT_EQ(c, CString(u"norvdx.fnt"));

    // A big font listed as "simsun" makes both defaults "simsun" once the defaults are asked for again.
    m_engine->SetDefaultFontName(CString(u"fangsong_gb2312"), CString(u"fangsong_gb2312"));
    m_fonts.Write(m_fonts.Extra() / "big.shx", ShxWriter::BigFont(KvTestFontFolder::BigFont()));
    // The record is listed under the name given here and not under the file name, so big.shx can
    // answer to simsun. It is a C font only, yet it decides the E default too.
    ASSERT_EQ(m_engine->AddOtherFontToCfg(FONTKIND_C, CString(u"simsun"), Path(m_fonts.Extra() / "big.shx")),
              KVFONT_OK);
    Reinit();
    m_engine->GetDefaultFontName(e, c);
    EXPECT_EQ(e, CString(u"simsun"));
    EXPECT_EQ(c, CString(u"simsun"));

    // A listed "fangsong_gb2312" keeps the defaults as they are.
    m_engine->SetDefaultFontName(CString(u"fangsong_gb2312"), CString(u"fangsong_gb2312"));
    ASSERT_EQ(m_engine->AddOtherFontToCfg(FONTKIND_C, CString(u"FangSong_GB2312"),
                                          Path(m_fonts.Extra() / "big.shx")),
              KVFONT_OK);
    Reinit();
    m_engine->GetDefaultFontName(e, c);
    // The font is listed as FangSong_GB2312. It is matched whatever the case, and the default
    // keeps the spelling it was set with.
    EXPECT_EQ(e, CString(u"fangsong_gb2312"));
    EXPECT_EQ(c, CString(u"fangsong_gb2312"));
}

TEST_F(FontEngineTest, ExtraFontsAreTestedAndListedByKind) {
    // The offset at which the shape definitions begin. A cut three bytes after it keeps all that
    // comes before them whole and ends the file inside the definitions.
    const std::size_t defsAt = ShxWriter::ShapesDefinitionsAt(KvTestFontFolder::EFont());
    // The files all go into one folder, and their content decides the list: the big font ends up
    // in the C list, the shapes and unifont files in the E list.
    m_fonts.Write(m_fonts.Extra() / "big.shx", ShxWriter::BigFont(KvTestFontFolder::BigFont()));
    m_fonts.Write(m_fonts.Extra() / "shapes.shx", ShxWriter::Shapes(KvTestFontFolder::EFont()));
    // The upper-case extension checks that the file search takes .SHX as well as .shx, and that
    // the listed name keeps the case of the file.
    m_fonts.Write(m_fonts.Extra() / "uni.SHX", ShxWriter::Unicode(KvTestFontFolder::UniFont()));
    // These two names stand on either side of the length limit: 18 letters and ".shx" make 22
    // characters, which is listed, and 19 letters make 23, which is not.
    m_fonts.Write(m_fonts.Extra() / "abcdefghijklmnopqr.shx", ShxWriter::Shapes(KvTestFontFolder::EFont()));
    m_fonts.Write(m_fonts.Extra() / "abcdefghijklmnopqrs.shx", ShxWriter::Shapes(KvTestFontFolder::EFont()));
    m_fonts.Write(m_fonts.Extra() / "truncated-header.shx",
                  Truncated(ShxWriter::Shapes(KvTestFontFolder::EFont()), 29));
    m_fonts.Write(m_fonts.Extra() / "truncated-info-shape.shx",
                  Truncated(ShxWriter::Shapes(KvTestFontFolder::EFont()), defsAt + 3));
    // The last three entries fail in different ways: a right extension without content, good
    // content under a wrong extension, and a directory named like a font.
    m_fonts.Write(m_fonts.Extra() / "empty.shx", {});
    m_fonts.Write(m_fonts.Extra() / "shapes.txt", ShxWriter::Shapes(KvTestFontFolder::EFont()));
    std::filesystem::create_directory(m_fonts.Extra() / "folder.shx");
    Reinit();
    EXPECT_EQ(ShapeNames(*m_engine, FONTKIND_C),
              (std::vector<CString>{CString(u"norvdx.fnt"), CString(u"big.shx")}));
    // Names of 23 characters or more are left out; the others come in the order of the file search.
    EXPECT_EQ(ShapeNames(*m_engine, FONTKIND_E),
              (std::vector<CString>{CString(u"iso9.fnt"), CString(u"simplex.fnt"), CString(u"RIROR.shx"),
                                    CString(u"abcdefghijklmnopqr.shx"), CString(u"shapes.shx"),
                                    CString(u"uni.SHX")}));
    EXPECT_EQ(Record(CString(u"uni.shx"), FONTKIND_E)->m_nShapeType, SHAPEFONT_UNIFONT);
    EXPECT_EQ(Record(CString(u"big.shx"), FONTKIND_C)->m_nShapeType, SHAPEFONT_BIGFONT);
}

// Making a font current does three things that are checked here together: it loads the file into
// the cache, computes the metric block for its kind, and copies the font's fields into the shared
// shape-font state.
TEST_F(FontEngineTest, ShapeFontBecomesCurrentWithItsMetricAndState) {
    ASSERT_EQ(m_engine->SetCurEFont(CString(u"ISO9.FNT")), KVFONT_OK);
    ASSERT_NE(m_engine->GetCurEFont(), nullptr);
    EXPECT_EQ(m_engine->GetCurEFont()->m_sName, CString(u"iso9.fnt"));
    const FontMetric& m = m_engine->GetCurEFontMetric();
    // above 8, below 2
    EXPECT_DOUBLE_EQ(m.m_dHeight, 8);
    // The height of 8 is divided in the proportion of above to below, 8 to 2: 8 * 8 / 10 = 6.4 for
    // the ascent and 8 * 2 / 10 = 1.6 for the descent, so the two add up to the height again.
    EXPECT_DOUBLE_EQ(m.m_dAscent, 6.4);
    EXPECT_DOUBLE_EQ(m.m_dDescent, 1.6);
    EXPECT_DOUBLE_EQ(m.m_dAveCharWidth, 8);
    EXPECT_EQ(m.m_lSubscriptSizeX, 4);
    EXPECT_EQ(m.m_lSubscriptOffsetY, 1);
    EXPECT_EQ(m.m_lSuperscriptOffsetY, 4);
    EXPECT_DOUBLE_EQ(m.m_dStrikeoutPosition, 2);
    EXPECT_DOUBLE_EQ(m.m_dUnderscorePosition, -0.64);
    EXPECT_DOUBLE_EQ(m.m_dHeightRatio, 1.0);

    // A reference to the one shared state, so the checks further down see what each later call has
    // put into it.
    const ShapeFontState& state = KvCurShapeFontState();
    EXPECT_EQ(state.m_nShapeType, SHAPEFONT_SHAPES);
    // Offsets are indexed by character code, and -1 marks a code without a shape. The index 258
    // shows that the table reaches past the 8-bit codes.
    EXPECT_NE(state.m_lOffsets[u'A'], -1);
    EXPECT_NE(state.m_lOffsets[258], -1);
    EXPECT_EQ(state.m_lOffsets[u'B'], -1);
    EXPECT_EQ(state.m_iAbove, 8);
    ShapeFontItem* item = m_engine->FindShapeFont(CString(u"Iso9.Fnt"));
    ASSERT_NE(item, nullptr);
    // The state only borrows the file image. The cache item holds it, so the pointer is good only
    // as long as the item keeps its file.
    EXPECT_EQ(state.m_pFile, item->m_pFile.get());
    EXPECT_EQ(item->m_lOffsets[u'A'], state.m_lOffsets[u'A']);

    ASSERT_EQ(m_engine->SetCurCFont(CString(u"norvdx.fnt")), KVFONT_OK);
    const FontMetric& c = m_engine->GetCurCFontMetric();
    EXPECT_DOUBLE_EQ(c.m_dHeight, 10);
    // The same division as for the E font: a height of 10 over 12 units gives 10 * 10 / 12 for the
    // ascent and 10 * 2 / 12 for the descent.
    EXPECT_DOUBLE_EQ(c.m_dAscent, 100.0 / 12);
    EXPECT_DOUBLE_EQ(c.m_dDescent, 20.0 / 12);
    EXPECT_DOUBLE_EQ(c.m_dUnderscorePosition, 0);
    EXPECT_EQ(state.m_nShapeType, SHAPEFONT_BIGFONT);
    // The lead bytes are stored as first and last value of a range, here 0x81 to 0xFE. The
    // double-byte code looked up next, 0xB0 0xA1, has its lead byte inside it.
    EXPECT_EQ(state.m_LeadBytes, (std::vector<BYTE>{0x81, 0xFE}));
    EXPECT_NE(state.DoubleOffset(0xB0, 0xA1), -1);
    EXPECT_EQ(m_engine->GetShapeFontCacheCount(), 2u);

    // Selecting the E font again copies its E fields back and leaves the C fields of the state alone.
    ShapeFontItem* selected = nullptr;
    ASSERT_EQ(m_engine->SelectShapeFont(CString(u"iso9.fnt"), FONTKIND_E, &selected), KVFONT_OK);
    // The same item as before: the selection took the font from the cache and did not load it a
    // second time.
    EXPECT_EQ(selected, item);
    EXPECT_EQ(state.m_nShapeType, SHAPEFONT_SHAPES);
    EXPECT_EQ(state.m_lOffsets[u'A'], item->m_lOffsets[u'A']);
    EXPECT_EQ(state.m_LeadBytes, (std::vector<BYTE>{0x81, 0xFE}));
    // simplex.fnt is listed but has not been current here, so it is not in the cache. Selecting
    // works on cached fonts only and does not load one, unlike SetCurEFont.
    EXPECT_EQ(m_engine->SelectShapeFont(CString(u"simplex.fnt"), FONTKIND_E), KVFONT_NOTFOUND);
}

// Selecting C fonts in turn, each selection leaves the state with the C fields of the font selected, also
// when it selects a font whose fields the state held before.
TEST_F(FontEngineTest, TheStateTakesTheCFieldsOfEachCFontSelected) {
    // The copy differs from norvdx.fnt only in its lead-byte range, so m_LeadBytes alone tells
    // which of the two fonts the state was filled from.
    pravel::test::ShxFont other = KvTestFontFolder::BigFont();
    other.ranges = {{0xA1, 0xA9}};
    m_fonts.Write(m_fonts.Extra() / "big2.shx", ShxWriter::BigFont(other));
    // The engine is opened after the file is written, so that big2.shx is found and listed.
    Open();
    const std::vector<BYTE> norvdx = {0x81, 0xFE};
    const std::vector<BYTE> big2 = {0xA1, 0xA9};
    const ShapeFontState& state = KvCurShapeFontState();
    // All three fonts are made current once, which puts them in the cache. SelectShapeFont finds
    // nothing otherwise.
    ASSERT_EQ(m_engine->SetCurEFont(CString(u"iso9.fnt")), KVFONT_OK);
    ASSERT_EQ(m_engine->SetCurCFont(CString(u"norvdx.fnt")), KVFONT_OK);
    ASSERT_EQ(m_engine->SetCurCFont(CString(u"big2.shx")), KVFONT_OK);
    EXPECT_EQ(state.m_LeadBytes, big2);
    // The steps cover the same C font twice running, a C font again after an E font, and a change
    // to the other C font and back. The E step expects the lead bytes of norvdx.fnt, since an E
    // selection leaves the C fields alone.
    const struct {
        const char16_t* name;
        int kind;
        const std::vector<BYTE>& leadBytes;
    } steps[] = {
        {u"norvdx.fnt", FONTKIND_C, norvdx}, {u"norvdx.fnt", FONTKIND_C, norvdx},
        {u"iso9.fnt", FONTKIND_E, norvdx},   {u"norvdx.fnt", FONTKIND_C, norvdx},
        {u"big2.shx", FONTKIND_C, big2},     {u"norvdx.fnt", FONTKIND_C, norvdx},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(pravel::win::Utf16ToUtf8(step.name));
        ShapeFontItem* item = nullptr;
        ASSERT_EQ(m_engine->SelectShapeFont(CString(step.name), step.kind, &item), KVFONT_OK);
        EXPECT_EQ(state.m_LeadBytes, step.leadBytes);
        // After an E selection the state still holds the offsets of the last C font, so they are
        // compared with the item only for C steps.
        if (step.kind == FONTKIND_C) {
            EXPECT_EQ(state.m_DoubleOffsets, item->m_DoubleOffsets);
        }
    }
}

TEST_F(FontEngineTest, MakingAFontCurrentAgainOrAnUnknownFontChangesNothing) {
    ASSERT_EQ(m_engine->SetCurEFont(CString(u"iso9.fnt")), KVFONT_OK);
    ASSERT_EQ(m_engine->SetCurCFont(CString(u"norvdx.fnt")), KVFONT_OK);
    const FontItemInfo* e = m_engine->GetCurEFont();
    const FontItemInfo* c = m_engine->GetCurCFont();
    // A copy, not a reference: the getter returns the engine's own block, and a reference would be
    // compared with itself below.
    const FontMetric cMetric = m_engine->GetCurCFontMetric();
    EXPECT_EQ(m_engine->SetCurEFont(CString(u"ISO9.fnt")), KVFONT_OK);
    EXPECT_EQ(m_engine->SetCurCFont(CString(u"nosuch.shx")), KVFONT_NOTFOUND);
    EXPECT_EQ(m_engine->SetCurCFont(CString(u"iso9.fnt")), KVFONT_NOTFOUND) << "an E font is not a C font";
    EXPECT_EQ(m_engine->GetCurEFont(), e);
    EXPECT_EQ(m_engine->GetCurCFont(), c);
    EXPECT_EQ(std::memcmp(&m_engine->GetCurCFontMetric(), &cMetric, sizeof cMetric), 0);
}

// A listed font whose file cannot be read any more must not become current with the previous font's metrics;
// a built-in file that cannot be indexed is not listed at all (it would become current and draw nothing).
TEST_F(FontEngineTest, AFontThatCannotBeLoadedDoesNotBecomeCurrent) {
    // The same cut file is used twice, first to show that it is not listed, then to spoil a font
    // that is already listed.
    const Bytes cut = Truncated(ShxWriter::Shapes(KvTestFontFolder::EFont()), 60);
    m_fonts.Write(m_fonts.Loc() / "norv1.fnt", cut);
    Reinit();
    EXPECT_EQ(Record(CString(u"norv1.fnt"), FONTKIND_E), nullptr);
    m_fonts.Write(m_fonts.Loc() / "norv1.fnt", ShxWriter::Shapes(KvTestFontFolder::EFont()));
    Reinit();
    ASSERT_NE(Record(CString(u"norv1.fnt"), FONTKIND_E), nullptr);
    // The file is spoiled after Reinit has listed it, and no further Reinit follows. The record
    // therefore stays, and the fault is met only when the font is loaded.
    m_fonts.Write(m_fonts.Loc() / "norv1.fnt", cut);
    ASSERT_EQ(m_engine->SetCurEFont(CString(u"iso9.fnt")), KVFONT_OK);
    const FontMetric before = m_engine->GetCurEFontMetric();
    std::filesystem::remove(m_fonts.Loc() / "simplex.fnt");
    // Two ways for a load to fail: simplex.fnt is gone from the disk, and norv1.fnt is there but
    // cut short.
    for (const char16_t* name : {u"simplex.fnt", u"norv1.fnt"}) {
        SCOPED_TRACE(pravel::win::Utf16ToUtf8(name));
        const KvShxFileImage* stateFile = KvCurShapeFontState().m_pFile;
        // The result is 0 for a listed font that cannot be loaded, where an unknown name gives
        // KVFONT_NOTFOUND.
        EXPECT_EQ(m_engine->SetCurEFont(CString(name)), 0);
        EXPECT_EQ(m_engine->GetCurEFont()->m_sName, CString(u"iso9.fnt"));
        EXPECT_EQ(std::memcmp(&m_engine->GetCurEFontMetric(), &before, sizeof before), 0);
        // The failed load must leave the state on the file of iso9.fnt, which is still current,
        // and must not leave a half-loaded item in the cache.
        EXPECT_EQ(KvCurShapeFontState().m_pFile, stateFile);
        EXPECT_EQ(m_engine->FindShapeFont(CString(name)), nullptr);
    }
}

// Provides thirteen E fonts of equal content, e01.shx to e13.shx, two more than the eleven shape
// fonts the cache holds. The files are written before Open so that the engine lists them.
class ShapeFontCacheTest : public FontEngineTest {
protected:
    void SetUp() override {
        for (int i = 1; i <= 13; ++i)
            m_fonts.Write(m_fonts.Extra() / Name(i), ShxWriter::Shapes(KvTestFontFolder::EFont()));
        Open();
    }
    static std::string Name(int i) {
        return "e" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".shx";
    }
    static CString CName(int i) { return CString(Name(i).c_str()); }
};

TEST_F(ShapeFontCacheTest, EvictsTheLeastRecentlyUsedFont) {
    // Eleven fonts just fill the cache, so nothing has been evicted yet.
    for (int i = 1; i <= 11; ++i)
        ASSERT_EQ(m_engine->SetCurEFont(CName(i)), KVFONT_OK);
    EXPECT_EQ(m_engine->GetShapeFontCacheCount(), 11u);
    // e01 is used again, so e02 is now the least recently used.
    ASSERT_EQ(m_engine->SelectShapeFont(CName(1), FONTKIND_E), KVFONT_OK);
    // In order of use the cache now holds e02 to e11 and then e01. Loading e12 needs a place, and
    // e02 gives way. Without the selection before, e01 would have gone.
    ASSERT_EQ(m_engine->SetCurEFont(CName(12)), KVFONT_OK);
    EXPECT_EQ(m_engine->GetShapeFontCacheCount(), 11u);
    EXPECT_EQ(m_engine->FindShapeFont(CName(2)), nullptr);
    EXPECT_NE(m_engine->FindShapeFont(CName(1)), nullptr);
    EXPECT_NE(m_engine->FindShapeFont(CName(12)), nullptr);
    // An evicted font is loaded again when it becomes current.
    ASSERT_EQ(m_engine->SetCurEFont(CName(2)), KVFONT_OK);
    EXPECT_NE(m_engine->FindShapeFont(CName(2)), nullptr);
    // Loading e02 again puts out another font, so the count stays at eleven.
    EXPECT_EQ(m_engine->GetShapeFontCacheCount(), 11u);
}

// The current fonts stay cached however many other shape fonts are loaded, so their characters can always be
// made (a current font that was evicted could never be loaded again: making it current again does nothing).
TEST_F(ShapeFontCacheTest, NeverEvictsTheCurrentFonts) {
    // The C font is loaded first and not used again while the E fonts go by, so by order of use
    // alone it would be the first to go. In all, 14 fonts are loaded for 11 places.
    ASSERT_EQ(m_engine->SetCurCFont(CString(u"norvdx.fnt")), KVFONT_OK);
    ASSERT_EQ(m_engine->SetCurEFont(CName(1)), KVFONT_OK);
    for (int i = 2; i <= 13; ++i)
        ASSERT_EQ(m_engine->SetCurEFont(CName(i)), KVFONT_OK);
    EXPECT_EQ(m_engine->GetShapeFontCacheCount(), 11u);
    ShapeFontItem* item = nullptr;
    // Selecting does not load, so success here proves that norvdx.fnt stayed in the cache the
    // whole time.
    EXPECT_EQ(m_engine->SelectShapeFont(CString(u"norvdx.fnt"), FONTKIND_C, &item), KVFONT_OK);
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->m_pFile, nullptr);
    EXPECT_NE(m_engine->FindShapeFont(CName(13)), nullptr);
}

TEST_F(FontEngineTest, StrokeCacheKeepsCopiesOfLettersDigitsCommaAndPoint) {
    KvGePolyLn line({KvGePt(0, 0, 0), KvGePt(1, 2, 0)});
    std::vector<KvGePolyLn*> strokes = {&line};
    // A hyphen is not a cached character: the call returns 0 and stores nothing, and the lookup
    // after it misses too.
    EXPECT_EQ(m_engine->CacheStrokes(CString(u"iso9.fnt"), u'-', 1.5, strokes), 0);
    const std::vector<KvGePolyLn>* cached = nullptr;
    double finalX = 0;
    EXPECT_EQ(m_engine->FindCachedStrokes(CString(u"iso9.fnt"), u'-', &cached, &finalX), 0);

    EXPECT_EQ(m_engine->CacheStrokes(CString(u"iso9.fnt"), u'x', 1.5, strokes), 1);
    line.AddPt(XYZ(5, 5, 0)); // the cache holds copies
    KvGePolyLn other({KvGePt(9, 9, 0)});
    std::vector<KvGePolyLn*> otherStrokes = {&other};
    // The result is 1 although nothing is stored, because the entry is already there. It says that
    // the character is in the cache, not that these strokes were taken.
    EXPECT_EQ(m_engine->CacheStrokes(CString(u"iso9.fnt"), u'x', 7.0, otherStrokes), 1);
    ASSERT_EQ(m_engine->FindCachedStrokes(CString(u"iso9.fnt"), u'x', &cached, &finalX), 1);
    ASSERT_EQ(cached->size(), 1u);
    // Two points rule out both mistakes at once: three would mean that the entry shares the
    // caller's line, one that the second call replaced it.
    EXPECT_EQ((*cached)[0].GetPtCount(), 2u);
    EXPECT_EQ((*cached)[0].GetPts()[1], XYZ(1, 2, 0));
    EXPECT_EQ(finalX, 1.5) << "an entry already present stays as it was";
    EXPECT_EQ(m_engine->FindCachedStrokes(CString(u"ISO9.FNT"), u'x', &cached, &finalX), 0) << "exact names";
    // The first and last characters of each accepted range, and the two single marks. The list
    // below has the direct neighbours of those ranges, such as '/' and ':' around the digits, so a
    // bound that is off by one fails.
    for (WCHAR ch : {u'0', u'9', u'A', u'Z', u'a', u'z', u',', u'.'})
        EXPECT_TRUE(CKvFontManager::IsCachedStrokeChar(ch)) << char(ch);
    for (WCHAR ch : {u' ', u'/', u':', u'@', u'[', u'`', u'{', u'-', WCHAR(0xB0A1)})
        EXPECT_FALSE(CKvFontManager::IsCachedStrokeChar(ch)) << int(ch);
}

TEST_F(FontEngineTest, StrokeCacheKeepsEachFontApart) {
    KvGePolyLn a({KvGePt(0, 0, 0), KvGePt(1, 0, 0)});
    KvGePolyLn b({KvGePt(0, 0, 0), KvGePt(0, 1, 0), KvGePt(1, 1, 0)});
    std::vector<KvGePolyLn*> aStrokes = {&a};
    std::vector<KvGePolyLn*> bStrokes = {&b};
    ASSERT_EQ(m_engine->CacheStrokes(CString(u"iso9.fnt"), u'x', 1.0, aStrokes), 1);
    // txt.shx is not among the listed fonts. The stroke cache goes by the name alone and does not
    // ask for a record.
    ASSERT_EQ(m_engine->CacheStrokes(CString(u"txt.shx"), u'x', 2.0, bStrokes), 1);
    // Asked in turn, each font answers with its own entry, and a code it lacks stays unknown.
    for (int round = 0; round < 2; ++round) {
        // With two rounds each font is asked right after the other one, so an answer kept from the
        // previous font would show as a wrong point count or advance.
        for (const auto& [font, points, advance] :
             {std::tuple{u"iso9.fnt", 2u, 1.0}, std::tuple{u"txt.shx", 3u, 2.0}}) {
            const std::vector<KvGePolyLn>* cached = nullptr;
            double finalX = 0;
            ASSERT_EQ(m_engine->FindCachedStrokes(CString(font), u'x', &cached, &finalX), 1);
            EXPECT_EQ((*cached)[0].GetPtCount(), points);
            EXPECT_EQ(finalX, advance);
            EXPECT_EQ(m_engine->FindCachedStrokes(CString(font), u'y', &cached, &finalX), 0);
        }
        // On a miss the outputs are not needed, and null pointers may be passed for them.
        EXPECT_EQ(m_engine->FindCachedStrokes(CString(u"other.shx"), u'x', nullptr, nullptr), 0);
    }
}

TEST_F(FontEngineTest, SmallCodeByteCountsAreThoseOfTheConversion) {
    const UINT acp = GetACP();
    // The conversion itself is the reference, so no table of expected counts is kept here. Each
    // page is compared for all 257 codes from 0 to 256.
    for (UINT codePage : {936u, 950u, 1252u, 65001u, 12345u}) {
        for (int c = 0; c <= 256; ++c) {
            // A single code unit without a terminator, which is why the length 1 is passed to the
            // conversion.
            const char16_t text[1] = {static_cast<char16_t>(c)};
            char bytes[8] = {};
            const int n = std::max(WideCharToMultiByte(codePage, 0, text, 1, bytes, 8, nullptr, nullptr), 0);
            ASSERT_EQ(m_engine->GetSmallCodeByteCount(codePage, static_cast<WCHAR>(c)), n)
                << "code page " << codePage << ", code " << c;
        }
    }
    // The ANSI code page answers for the one it stands for at the time.
    EXPECT_EQ(m_engine->GetSmallCodeByteCount(CP_ACP, 0xE9), acp == 1252 ? 1 : 2);
    // Switches to the other of 1252 and 936, and the expected count turns with it: 0xE9 takes one
    // byte in 1252 and two in 936. A count remembered under CP_ACP would now be wrong.
    ASSERT_TRUE(SetACP(acp == 1252 ? 936 : 1252));
    EXPECT_EQ(m_engine->GetSmallCodeByteCount(CP_ACP, 0xE9), acp == 1252 ? 2 : 1);
    // The code page set here outlasts the test, so the earlier one is put back.
    SetACP(acp);
    EXPECT_EQ(m_engine->GetSmallCodeByteCount(936, 257), 0) << "only codes up to 256";
}

TEST_F(FontEngineTest, SpacingFactorsAndBigFontCodePages) {
    double factor = 0;
    // Names match whatever the case, but only as a whole: there is a factor for "simplex" and for
    // "iso9.fnt", and none for "simplex.fnt".
    EXPECT_EQ(m_engine->GetFontCharXIntFac(CString(u"SIMPLEX"), factor), 1);
    EXPECT_EQ(factor, 0.8);
    EXPECT_EQ(m_engine->GetFontCharXIntFac(CString(u"iso9.FNT"), factor), 1);
    EXPECT_EQ(factor, 1.2);
    // A value that no factor above has, to show that a miss leaves the output untouched.
    factor = 3;
    EXPECT_EQ(m_engine->GetFontCharXIntFac(CString(u"simplex.fnt"), factor), 0);
    EXPECT_EQ(factor, 3);

    // BigFont.ini did not exist: it was restored from BigFontDef, whose "norvdx.fnt;3" does not change
    // class 1.
    EXPECT_EQ(pravel::test::ReadShxFile(m_fonts.Temp() / "BigFont.ini"),
              pravel::test::ReadShxFile(m_fonts.Loc() / "BigFontDef"));
    const struct {
        const char16_t* name;
        int result;
        int codePage;
    } cases[] = {{u"gbcbig.shx", KVFONT_OK, 950},
                 {u"GBCBIG.SHX", KVFONT_OK, 950},
                 {u"norvdx.fnt", KVFONT_OK, 936},
                 {u"norv_1.fnt", KVFONT_OK, 936},
                 {u"other.shx", 0, -1}};
    for (const auto& c : cases) {
        // Unlike the spacing factor, the code page is written on a miss as well: the 7 becomes -1.
        int codePage = 7;
        EXPECT_EQ(m_engine->GetCodePageFromFont(CString(c.name), codePage), c.result)
            << pravel::win::Utf16ToUtf8(c.name);
        EXPECT_EQ(codePage, c.codePage);
    }
    // An edited BigFont.ini is read as it is, also for a font asked for before.
    int codePage = 0;
    // The font is asked for while it is still unknown, so that a remembered miss would spoil the
    // answer after the file is edited.
    EXPECT_EQ(m_engine->GetCodePageFromFont(CString(u"extra.shx"), codePage), 0);
    // A line gives a font name and its class, and class 4 leads to code page 949 below.
    m_fonts.WriteText(m_fonts.Temp() / "BigFont.ini", "extra.shx;4\n");
    EXPECT_EQ(m_engine->UpDataCodePageFromBigFontMap(), KVFONT_OK);
    EXPECT_EQ(m_engine->GetCodePageFromFont(CString(u"extra.shx"), codePage), KVFONT_OK);
    EXPECT_EQ(codePage, 949);
}

TEST(CKvFontManagerAlone, WithoutConfigurationFilesNoClassOrFactorIsKnown) {
    KvTestHost host;
    KvTestFontFolder empty(true);
    CComPtr<IKvFontLib> lib = KvCreateTestFontLib(empty);
    // The library hands out the engine's address as an integer, which is cast back here. The
    // engine is used only while lib is held.
    LONG_PTR address = 0;
    lib->GetFontLib(&address);
    auto* engine = reinterpret_cast<CKvFontManager*>(address);
    EXPECT_EQ(engine->UpDataCodePageFromBigFontMap(), 0);
    int codePage = 0;
    EXPECT_EQ(engine->GetCodePageFromFont(CString(u"norvdx.fnt"), codePage), 0);
    EXPECT_EQ(codePage, -1);
    double factor = 0;
    EXPECT_EQ(engine->GetFontCharXIntFac(CString(u"simplex"), factor), 0);
    // BigFont.ini is restored from BigFontDef, and without that file none is created.
    EXPECT_FALSE(std::filesystem::exists(empty.Temp() / "BigFont.ini"));
    CString e, c;
    engine->GetDefaultFontName(e, c);
    EXPECT_EQ(e, CString(u"iso9.fnt")) << "the last defaults are not checked";
    EXPECT_EQ(c, CString(u"norvdx.fnt"));
}

// Both names are passed in and out: an unknown one is replaced by the default, and the caller
// learns which font is really current.
TEST_F(FontEngineTest, SetCurEAndCFontReplacesUnknownNamesByTheDefaults) {
    CString e = u"nosuch.shx";
    CString c = u"norvdx.fnt";
    EXPECT_EQ(SetCurEAndCFont(e, c), KVFONT_OK) << "an unknown E name does not show in the result";
    EXPECT_EQ(e, CString(u"iso9.fnt"));
    EXPECT_EQ(m_engine->GetCurEFont()->m_sName, CString(u"iso9.fnt"));
    EXPECT_EQ(m_engine->GetCurCFont()->m_sName, CString(u"norvdx.fnt"));

    e = u"simplex.fnt";
    c = u"nosuch.shx";
    // An unknown C name does show in the result, although the default C font has taken its place
    // and its name is handed back.
    EXPECT_EQ(SetCurEAndCFont(e, c), KVFONT_NOTFOUND);
    EXPECT_EQ(e, CString(u"simplex.fnt"));
    EXPECT_EQ(c, CString(u"norvdx.fnt"));
    EXPECT_EQ(m_engine->GetCurEFont()->m_sName, CString(u"simplex.fnt"));

    // A listed E font that cannot be loaded ends the call: the C font stays as it was.
    std::filesystem::remove(m_fonts.Loc() / "RIROR.shx");
    e = u"RIROR.shx";
    // The unknown C name is deliberate: had the call gone on to the C font, c would have come back
    // as norvdx.fnt.
    c = u"nosuch.shx";
    EXPECT_EQ(SetCurEAndCFont(e, c), 0);
    EXPECT_EQ(c, CString(u"nosuch.shx"));
}

TEST(CKvFontManagerAlone, SetCurEAndCFontWithoutAFontLibraryChangesNothing) {
    KvTestHost host;
    CString e = u"a";
    CString c = u"b";
    EXPECT_EQ(SetCurEAndCFont(e, c), 0);
    EXPECT_EQ(e, CString(u"a"));
    EXPECT_EQ(c, CString(u"b"));
    // There is no engine to work on, which is why the call above returns 0 and does not even
    // replace the names by defaults.
    EXPECT_EQ(KvGetFontManager(), nullptr);
}

} // namespace
