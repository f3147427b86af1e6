// The text entity read from and written as the old product markup, through the factory-made text, merged
// (united) or not.
#include "tests/entity/TextFixture.h"

#include "src/glyph/CKvGlyphCompChapter.h"

namespace {

std::u16string Old(IKvDbText* i_ipText) {
    CComBSTR markup;
    EXPECT_EQ(i_ipText->GetOyrFormatStr(&markup), S_OK);
    return markup.m_str != nullptr ? std::u16string(markup.m_str, markup.Length()) : std::u16string();
}

std::u16string Library(IKvDbText* i_ipText) {
    CComBSTR markup;
    EXPECT_EQ(i_ipText->GetNorvFormatStr(&markup), S_OK);
    return markup.m_str != nullptr ? std::u16string(markup.m_str, markup.Length()) : std::u16string();
}

// Special characters, a fraction, deviations, a super/subscript, line toggles and a dimension tolerance.
constexpr const char16_t* kOldMarkup = u"%%d 1%d %p0.1 %&1%/2%b 20%+0.02%-0.01%b x%*p2%*p%*b %ulined%u "
                                       u"%TOLERANCEM20%+0.1%-0.2%b%TOL%%PREM%POST%";

TEST_F(KvTextTest, OldMarkupReadsAndWritesBackMergedOrNot) {
    for (const LONG unite : {0, 1}) {
        SCOPED_TRACE(unite);
        CComPtr<IKvDbText> text = NewText();
        ASSERT_EQ(text->GenFromOyrFormatStr(CComBSTR(kOldMarkup), unite), S_OK);
        EXPECT_EQ(Impl(text).IsUnited(), unite != 0);
        EXPECT_EQ(Old(text), kOldMarkup);
        // The contents are the library markup of what was read.
        EXPECT_EQ(Library(text), Contents(text));
        EXPECT_NE(Contents(text).find(u"\\V"), std::u16string::npos);
    }
}

// The plain content writes a dimension tolerance in the form of the old markup, as the old writer does.
TEST_F(KvTextTest, PlainContentWritesATolerancesOldForm) {
    constexpr const char16_t* kTolerance = u"%TOLERANCEM20%+0.1%-0.2%b%TOL%%PREM%POST%";
    CComPtr<IKvDbText> text = NewText();
    ASSERT_EQ(text->GenFromOyrFormatStr(CComBSTR(kTolerance), 0), S_OK);
    CComBSTR plain;
    ASSERT_EQ(text->GetNonFormatGontents(&plain), S_OK);
    EXPECT_EQ(std::u16string(plain.m_str, plain.Length()), kTolerance);
}

// A text filled from old markup keeps every character and composite in its library markup: another text
// filled from that writes the same old markup.
TEST_F(KvTextTest, OldMarkupIsKeptInTheLibraryMarkup) {
    CComPtr<IKvDbText> old = NewText();
    ASSERT_EQ(old->GenFromOyrFormatStr(CComBSTR(kOldMarkup), 1), S_OK);
    CComPtr<IKvDbText> again = NewText();
    Fill(again, Contents(old).c_str());
    EXPECT_EQ(Old(again), kOldMarkup);
    EXPECT_EQ(Contents(again), Contents(old));
}

TEST_F(KvTextTest, OldMarkupParagraphBreaksNeedAFrame) {
    CComPtr<IKvDbText> framed = NewText();
    framed->SetAreaHeight(20.0);
    framed->SetAreaWidth(50.0);
    ASSERT_EQ(framed->GenFromOyrFormatStr(CComBSTR(u"ab\r\ncd"), 1), S_OK);
    EXPECT_EQ(Old(framed), u"ab\r\ncd");
    CComPtr<IKvDbText> frameless = NewText();
    ASSERT_EQ(frameless->GenFromOyrFormatStr(CComBSTR(u"ab\r\ncd"), 0), S_OK);
    EXPECT_EQ(Old(frameless), u"abcd");
}

TEST_F(KvTextTest, OldMarkupOfNothing) {
    CComPtr<IKvDbText> text = NewText();
    text->SetContents(CComBSTR(u"kept"));
    EXPECT_EQ(text->GenFromOyrFormatStr(nullptr, 1), S_FALSE);
    EXPECT_EQ(text->GenFromOyrFormatStr(CComBSTR(u""), 1), S_FALSE);
    EXPECT_EQ(Contents(text), u"kept");
    // Only codes that make nothing.
    EXPECT_EQ(text->GenFromOyrFormatStr(CComBSTR(u"%u%b\r"), 1), S_FALSE);
    EXPECT_EQ(Contents(text), u"");
    EXPECT_EQ(Old(text), u"");
    EXPECT_EQ(text->GetOyrFormatStr(nullptr), E_INVALIDARG);
}

// With line-spacing style 100 the old markup comes after a carriage return, which reading drops; the
// contents do not change, so asking again gives the same.
TEST_F(KvTextTest, LineSpacingStyle100PutsACarriageReturnFirst) {
    for (const LONG unite : {0, 1}) {
        SCOPED_TRACE(unite);
        CComPtr<IKvDbText> text = NewText();
        ASSERT_EQ(text->GenFromOyrFormatStr(CComBSTR(u"a%ub"), unite), S_OK);
        text->SetYIntStyle(100);
        const std::u16string contents = Contents(text);
        EXPECT_EQ(Old(text), u"\ra%ub");
        EXPECT_EQ(Old(text), u"\ra%ub");
        EXPECT_EQ(Contents(text), contents);
        CComPtr<IKvDbText> back = NewText();
        ASSERT_EQ(back->GenFromOyrFormatStr(CComBSTR(u"\ra%ub"), unite), S_OK);
        EXPECT_EQ(Old(back), u"a%ub");
    }
}

} // namespace
