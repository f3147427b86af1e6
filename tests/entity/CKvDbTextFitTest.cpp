// Fitting a text: the compression its layout applied or its width commands ask for (GetTextMinXFac), the
// press into a frame by a matrix, the paper scale, the last row's size and the first character's left side
// bearing.
#include "tests/entity/TextFixture.h"
#include "tests/entity/TextOpsSupport.h"

#include "host/idl/IMatrix.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvStringGlyph.h"

namespace {

class TextFitTest : public KvTextTest {
protected:
    double MinXFac(IKvDbText* i_ipText, HRESULT i_hr = S_OK) {
        double f = -1.0;
        EXPECT_EQ(i_ipText->GetTextMinXFac(&f), i_hr);
        return f;
    }
};

TEST_F(TextFitTest, WidthCommandsGiveTheirSmallestFactor) {
    CComPtr<IKvDbText> text = NewText();
    struct Case {
        const char16_t* contents;
        double factor;
    };
    // A command right after another's ";" counts too (formerly it was skipped: 0.8).
    for (const Case& c : {Case{u"\\W0.8;ab\\W0.6;cd", 0.6}, Case{u"\\W0.8;\\W0.6;cd", 0.6},
                          Case{u"\\W1.2;ab", 1.0}, Case{u"\\W0;ab\\W0.5;cd", 1.0}, Case{u"\\w0.5;ab", 1.0},
                          Case{u"\\W0.9^0.7;ab", 0.7}, Case{u"{\\W0.75;ab}", 0.75}}) {
        text->SetContents(CComBSTR(c.contents));
        EXPECT_DOUBLE_EQ(MinXFac(text), c.factor) << std::string(c.contents, c.contents + 8);
    }
    // Without commands, the larger of the style's width factors, even above 1.
    m_ipStyle->put_EWidFac(1.3);
    m_ipStyle->put_CWidFac(0.8);
    text->SetContents(CComBSTR(u"ab"));
    EXPECT_DOUBLE_EQ(MinXFac(text), 1.3);
}

TEST_F(TextFitTest, AFittingTextReportsItsCompression) {
    CComPtr<IKvDbText> text = NewText();
    text->SetAreaWidth(10);
    text->SetAreaHeight(5);
    text->SetFitMode(1);
    Fill(text, u"A row far too long for its frame\\Pshort");
    ASSERT_TRUE(Impl(text).IsUnited());
    const double f = MinXFac(text);
    EXPECT_GT(f, 0.1);
    EXPECT_LT(f, 0.6);
    // It is merged and visible again afterwards.
    EXPECT_TRUE(Impl(text).IsUnited());
    EXPECT_EQ(TextValue<INT>(text, &IKvDbText::GetVisiable), 1);
    // An uncompressed fitting text reports its width factor.
    CComPtr<IKvDbText> roomy = NewText();
    roomy->SetAreaWidth(100);
    roomy->SetAreaHeight(20);
    roomy->SetFitMode(1);
    Fill(roomy, u"short");
    EXPECT_DOUBLE_EQ(MinXFac(roomy), 1.0);
    // A half-defined frame is refused with 1.0, the text unchanged.
    roomy->SetAreaHeight(0);
    EXPECT_DOUBLE_EQ(MinXFac(roomy, S_FALSE), 1.0);
}

TEST_F(TextFitTest, PressingAFramelessTextGivesItAFrame) {
    CComPtr<IKvDbText> text = NewText(10, 4);
    Fill(text, u"Pressed");
    const KvTextBorder row = Impl(text).Border();
    const double width = row[0].GetDistToPt(row[1]);
    const double height = row[0].GetDistToPt(row[3]);
    CComPtr<IMatrix> squeeze = m_host.Math<IMatrix>(MoMatrix);
    CComPtr<IXYZ> origin = m_host.Math<IXYZ>(MoXYZ);
    squeeze->SetScaleByPt(origin, 0.5, 1.0, 1.0);
    EXPECT_EQ(text->Press(nullptr), E_INVALIDARG);
    ASSERT_EQ(text->Press(squeeze), S_OK);
    EXPECT_NEAR(TextValue<double>(text, &IKvDbText::GetAreaWidth), width / 2, 1e-9);
    EXPECT_NEAR(TextValue<double>(text, &IKvDbText::GetAreaHeight), height, 1e-9);
    EXPECT_EQ(TextValue<INT>(text, &IKvDbText::GetFitMode), 1);
    EXPECT_TRUE(PtNear(XYZ(5, 4, 0), InsertOf(text)));
    // A framed text is not pressed again; one without rows cannot be.
    ASSERT_EQ(text->Press(squeeze), S_OK);
    EXPECT_NEAR(TextValue<double>(text, &IKvDbText::GetAreaWidth), width / 2, 1e-9);
    EXPECT_EQ(NewText()->Press(squeeze), S_FALSE);
}

TEST_F(TextFitTest, ThePaperScaleAccumulatesAndRefusesNonPositiveFactors) {
    CComPtr<IKvDbText> text = NewText();
    text->SetAreaWidth(10);
    for (double f : {2.0, 0.0, -1.0, 2.0})
        EXPECT_EQ(text->SetScaleChange(f), S_OK);
    EXPECT_EQ(TextValue<double>(text, &IKvDbText::GetScaleChange), 4.0);
    EXPECT_EQ(TextValue<double>(text, &IKvDbText::GetAreaWidth), 40.0);
    EXPECT_EQ(text->GetScaleChange(nullptr), E_INVALIDARG);
}

TEST_F(TextFitTest, TheBorderSizeIsTheLastRowsAndTheLeftSpaceTheFirstCharacters) {
    CComPtr<IKvDbText> text = NewText();
    Fill(text, u"A longer first row\\Pshort");
    const KvTextBorder& b = Impl(text).Border();
    ASSERT_EQ(b.size(), 8u);
    double w = 0, h = 0;
    ASSERT_EQ(Impl(text).GetBorderSize(&w, &h), S_OK);
    EXPECT_DOUBLE_EQ(w, b[4].GetDistToPt(b[5]));
    EXPECT_DOUBLE_EQ(h, b[5].GetDistToPt(b[6]));
    EXPECT_LT(w, b[0].GetDistToPt(b[1]));

    // The merged run's bearing is its first character's (formerly a paragraph was measured and nothing
    // written).
    double space = -7.0;
    ASSERT_EQ(text->GetLeftSpace(&space), S_OK);
    const auto* run = dynamic_cast<const CKvStringGlyph*>(Impl(text).Root()->GetTextList().front());
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(space, run->GetLeftBearing());
    CComPtr<IKvDbText> fraction = NewText();
    Fill(fraction, u"\\V\\H0.5x;1^2|a;b");
    space = -7.0;
    ASSERT_EQ(fraction->GetLeftSpace(&space), S_OK);
    EXPECT_EQ(space, 0.0);
}

} // namespace
