// The text's record against damaged and unusual input: a load that fails leaves the text byte-identical
// (a sweep of byte flips over whole records), empty contents and contents holding U+0000 save and load by
// their stored length, and generation without usable fonts fails with the contents kept.
#include "tests/entity/TextFixture.h"

#include "src/glyph/KvFontAccess.h"
#include "tests/support/ObjectRecord.h"

#include <random>

namespace {

class TextRecordTest : public KvTextTest {
protected:
    // Loads the bytes into the existing text; the load's result.
    static HRESULT LoadInto(IKvDbText* i_ipText, const std::vector<BYTE>& i_Bytes) {
        return KvLoadRecord(CComQIPtr<IKvDbObject>(i_ipText), i_Bytes);
    }
};

// Loading a damaged record into an existing text changed it although the load failed (96 of 2,000 variants):
// a contents length running into the next record was checked only after the data was applied. Every variant
// of 1 to 4 flipped bytes that fails to load now leaves the filled text exactly as it was.
TEST_F(TextRecordTest, AFailedLoadLeavesTheTextByteIdentical) {
    const char16_t* const sources[] = {u"Sweep 12.5 \u4E2D", u"x\\S2^3;y", u"{\\Fiso9.fnt;ab}\\P2nd row"};
    std::mt19937 random(33);
    int failed = 0;
    int changed = 0;
    for (const char16_t* source : sources) {
        CComPtr<IKvDbText> original = NewText(3.0, 4.0);
        Fill(original, source);
        const std::vector<BYTE> record = Saved(original);
        CComPtr<IKvDbText> target = NewText();
        Fill(target, u"target text");
        const std::vector<BYTE> before = Saved(target);
        for (int variant = 0; variant < 700; ++variant) {
            std::vector<BYTE> bytes = record;
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int f = 0; f < flips; ++f)
                bytes[random() % bytes.size()] ^= static_cast<BYTE>(1 + random() % 255);
            if (SUCCEEDED(LoadInto(target, bytes))) {
                // A good load changes the text; the next variant starts from the filled text again.
                ASSERT_EQ(LoadInto(target, before), S_OK);
                ASSERT_EQ(Saved(target), before);
                continue;
            }
            ++failed;
            if (Saved(target) != before)
                ++changed;
        }
    }
    EXPECT_GT(failed, 0);
    EXPECT_EQ(changed, 0) << "of " << failed << " failed loads";
}

// An empty text could not be saved (E_OUTOFMEMORY, nothing written): its empty contents became a null
// string. A new text, one filled from "" or "{}" and a cleared one save, and load back as empty.
TEST_F(TextRecordTest, EmptyTextsSaveAndLoadAsEmpty) {
    CComPtr<IKvDbText> fresh = NewText();
    CComPtr<IKvDbText> braces = NewText();
    braces->GenFromNorvFormatStr(CComBSTR(u"{}"), 1);
    CComPtr<IKvDbText> cleared = NewText();
    Fill(cleared, u"abc");
    cleared->ClearContents();
    cleared->SetContents(CComBSTR(u""));
    for (IKvDbText* text : {fresh.p, braces.p, cleared.p}) {
        const std::vector<BYTE> saved = Saved(text);
        ASSERT_FALSE(saved.empty());
        CComPtr<IKvDbText> loaded = Loaded(saved);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(Contents(loaded), u"");
        EXPECT_EQ(Saved(loaded), saved);
    }
}

// "a\0b c" was saved whole but loaded back as "a": strings are read by their stored length.
TEST_F(TextRecordTest, ContentsWithANulLoadWhole) {
    const std::u16string contents(u"a\0b c", 5);
    CComPtr<IKvDbText> text = NewText();
    CComBSTR bs(static_cast<int>(contents.size()), contents.data());
    text->SetContents(bs);
    const std::vector<BYTE> saved = Saved(text);
    CComPtr<IKvDbText> loaded = Loaded(saved);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Contents(loaded), contents);
    EXPECT_EQ(Saved(loaded), saved);
}

// Without a font that can be made current, texts generated with S_OK and width 0, so the host never learnt
// that nothing could be measured. Generation now fails and the contents stay as they were.
TEST_F(TextRecordTest, GenerationWithoutUsableFontsFailsAndKeepsTheContents) {
    CComPtr<IKvDbText> text = NewText();
    Fill(text, u"kept");
    m_ipStyle->put_EFontName(CComBSTR(u"no such western font"));
    m_ipStyle->put_CFontName(CComBSTR(u"no such chinese font"));
    CComPtr<IKvFontLib> lib = KvGetFontLib();
    ASSERT_NE(lib, nullptr);
    CComBSTR e, c;
    lib->GetDefaultFontName(&e, &c);
    lib->SetDefaultFontName(CComBSTR(u"no such default"), CComBSTR(u"no such default"));
    EXPECT_EQ(CComQIPtr<IKvDbEntity>(text)->Generate(), E_FAIL);
    EXPECT_EQ(text->GenFromNorvFormatStr(CComBSTR(u"new"), 1), E_FAIL);
    EXPECT_EQ(Contents(text), u"kept");
    lib->SetDefaultFontName(e, c);
}

} // namespace
