// A coordinate dimension's text laid out first and placed afterwards: its extents are those a measurement of
// the markup gives, to the last bit, and once placed it is the text made in one step.
#include "src/dim/coord/KvCoordDimGen.h"

#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/IKvDbObject.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/geom/GetTxtImagineWidth.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/CKvDbText.h"
#include "src/entity/KvHostObjects.h"
#include "tests/dim/geom/DimGeomFixture.h"
#include "tests/support/DeviceTrace.h"

#include <string>

namespace {

using CoordTextTest = KvDimGeomTest;

KvLinearGenRun RunIn(IKvDimStyle* i_ipStyle) {
    KvLinearGenRun run;
    run.style = i_ipStyle;
    return run;
}

CComPtr<IKvAttribData> NewAttrib() {
    CComPtr<IKvAttribData> att;
    KvCreateDbObject(DoAttribData, &att);
    return att;
}

// The text as AddCoordText makes it in one step.
CComPtr<IKvDbText> OneStepText(const KvLinearGenRun& i_Run, IKvAttribData* i_ipAtt,
                               const std::u16string& i_Markup, const XYZ& i_At, double i_dAng,
                               double i_dFitArea) {
    CComPtr<IKvDbText> text;
    KvCreateDbObject(DoDbText, &text);
    CComPtr<IXYZ> at = KvDimGeom::NewPt(i_At);
    text->SetInsertPt(at);
    text->SetTextHeight(i_Run.h);
    if (i_dFitArea > 0.0)
        text->SetFitMode(2);
    text->SetAreaHeight(i_dFitArea > 0.0 ? i_dFitArea : 0.0);
    text->SetAreaWidth(i_dFitArea > 0.0 ? i_dFitArea : 0.0);
    text->SetRotation(i_dAng);
    text->SetTxtStyle(i_Run.txtStyle);
    text->SetTextAlign(4);
    text->SetHideFlag(0);
    CComQIPtr<IKvDbEntity>(text)->SetAttData(i_ipAtt);
    CComBSTR markup;
    markup.Attach(pravel::com::BstrAlloc(i_Markup));
    text->GenFromNorvFormatStr(markup, 1);
    return text;
}

std::string Drawn(IKvDbText* i_ipText) {
    KvTestDevice<CKvRecordingDevice> device;
    CComQIPtr<IKvDisplay>(i_ipText)->Draw(device.Itf());
    return device.Obj().GetTraceText();
}

// Plain values, signs, spaces, groups, a row break and texts that show nothing, in several heights, width
// factors, slants, spacings and fonts: the laid-out text gives exactly what the measurement gives, and a
// plain row is not laid out a second time for it.
TEST_F(CoordTextTest, LaidOutTextMeasuresAsTheMarkup) {
    const char16_t* const markups[] = {u"12.5",   u"-0.75", u"4x M6", u"1234567.891", u"W",
                                       u"{12}.5", u"1\\P2", u"",      u"{}",          u" 7 "};
    struct Variant {
        double height, eWid, oblique, spacing;
        const char16_t* font;
    } const variants[] = {
        {3.5, 1.0, 0.0, 0.0, nullptr},
        {2.5, 0.7, 0.0, 0.0, nullptr},
        {7.0, 1.0, 15.0, 0.2, nullptr},
        {3.5, 1.3, 0.0, 0.0, u"DejaVu Serif"},
    };
    for (const Variant& v : variants) {
        m_ipDim->SetTxtHeight(v.height);
        m_ipStyle->put_EWidFac(v.eWid);
        m_ipStyle->put_ObliqueAng(v.oblique);
        m_ipStyle->put_XIntFac(v.spacing);
        if (v.font != nullptr)
            m_ipStyle->put_EFontName(CComBSTR(v.font));
        for (const char16_t* markup : markups) {
            SCOPED_TRACE(std::u16string(markup).size());
            KvLinearGenRun run = RunIn(m_ipDim);
            pravel::dim::SetRunTexts(run, markup, u"", 1.0);
            KvTxtImagineCacheReset();
            const pravel::dim::KvCoordText shown = pravel::dim::LayOutCoordText(run, NewAttrib(), run.text);
            const unsigned long before = KvTxtImagineMeasureCount();
            const KvDimGeom::TextExtent extent = pravel::dim::CoordTextExtent(shown, run);
            const bool oneRow = std::u16string(markup) != u"1\\P2" && shown.laidOut;
            if (oneRow)
                EXPECT_EQ(KvTxtImagineMeasureCount(), before);
            KvTxtImagineCacheReset();
            const KvDimGeom::TextExtent measured = KvDimGeom::MeasureBox(run.style, run.h, run.text);
            EXPECT_EQ(extent.width, measured.width);
            EXPECT_EQ(extent.height, measured.height);
        }
    }
}

// Placed at its point and angle (framed or not, and when it read nothing), the laid-out text has the box,
// outline, markup and drawing of the text made in one step.
TEST_F(CoordTextTest, PlacedTextIsTheTextMadeInOneStep) {
    struct {
        const char16_t* markup;
        XYZ at;
        double angle, fit;
    } const cases[] = {
        {u"12.5", XYZ(10.0, -4.0, 0.0), 0.0, 0.0},  {u"-0.75", XYZ(-3.25, 8.5, 0.0), 1.2, 0.0},
        {u"4x M6", XYZ(100.0, 0.1, 0.0), 4.0, 0.0}, {u"1\\P2", XYZ(1.0, 2.0, 0.0), 0.3, 0.0},
        {u"M6", XYZ(5.0, 5.0, 0.0), 0.5, 3.5},      {u"", XYZ(2.0, 2.0, 0.0), 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        KvLinearGenRun run = RunIn(m_ipDim);
        pravel::dim::SetRunTexts(run, c.markup, u"", 1.0);
        CComPtr<IKvAttribData> att = NewAttrib();
        CComPtr<IKvDbText> reference = OneStepText(run, att, run.text, c.at, c.angle, c.fit);
        pravel::dim::KvCoordText shown = pravel::dim::LayOutCoordText(run, att, run.text, c.fit);
        pravel::dim::CoordTextExtent(shown, run);
        pravel::dim::PlaceCoordText(nullptr, shown, c.at, c.angle);
        ASSERT_NE(shown.text, nullptr);
        auto* placed = static_cast<CKvDbText*>(shown.text.p);
        auto* expected = static_cast<CKvDbText*>(reference.p);
        const KvEntityBox& a = placed->EntityBox();
        const KvEntityBox& b = expected->EntityBox();
        EXPECT_EQ(a.dMinX, b.dMinX);
        EXPECT_EQ(a.dMinY, b.dMinY);
        EXPECT_EQ(a.dMaxX, b.dMaxX);
        EXPECT_EQ(a.dMaxY, b.dMaxY);
        ASSERT_EQ(placed->Border().size(), expected->Border().size());
        for (std::size_t i = 0; i < placed->Border().size(); ++i) {
            EXPECT_EQ(placed->Border()[i].x, expected->Border()[i].x);
            EXPECT_EQ(placed->Border()[i].y, expected->Border()[i].y);
        }
        EXPECT_EQ(placed->IsUnited(), expected->IsUnited());
        CComBSTR got, want;
        shown.text->GetContents(&got);
        reference->GetContents(&want);
        EXPECT_EQ(std::u16string(pravel::com::BstrView(got)), std::u16string(pravel::com::BstrView(want)));
        EXPECT_EQ(Drawn(shown.text), Drawn(reference));
    }
}

} // namespace
