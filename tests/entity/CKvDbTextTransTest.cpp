// A text under transforms: moves, turns and scales; the readable mirror of frameless and framed texts about
// vertical, horizontal and slanted axes; the direction-only reversal; the rotation's normalisation and the
// flip of the glyph positions.
#include "tests/entity/TextFixture.h"
#include "tests/entity/TextOpsSupport.h"

#include "host/idl/IMatrix.h"
#include "host/idl/IPlane.h"
#include "host/idl/IVector.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"

#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;

// One text of the sheet.
struct SheetText {
    const char16_t* markup;
    double x, y;
    INT align;
    double degrees = 0.0;
    double width = 0.0, height = 0.0;
};

const SheetText kSheet[] = {
    {u"Mirror 镜像", 20, 10, 0},
    {u"Mirror 镜像", 20, 20, 4},
    {u"Mirror 镜像", 20, 30, 8},
    {u"Mirror base", 20, 40, 9},
    {u"Mirror base", 20, 50, 11},
    {u"Turned 30", 60, 10, 0, 30},
    {u"Turned 90", 60, 30, 4, 90},
    {u"Turned 200", 60, 50, 2, 200},
    {u"First row\\PSecond, longer row", 100, 10, 0},
    {u"Centred\\Pblock of rows", 100, 30, 4},
    {u"A framed text wraps in its frame", 10, -20, 0, 0, 30, 12},
    {u"Framed, centred", 50, -20, 4, 0, 30, 12},
    {u"Framed, bottom right", 90, -20, 8, 0, 30, 12},
    {u"Framed, turned", 130, -20, 0, 20, 30, 12},
};

struct Axis {
    const char* name;
    XYZ a, b;
};

const Axis kAxes[] = {
    {"vertical", XYZ(40, 0, 0), XYZ(40, 1, 0)},
    {"horizontal", XYZ(0, -8, 0), XYZ(1, -8, 0)},
    {"slanted", XYZ(0, 0, 0), XYZ(2, 1, 0)},
};

class TextTransTest : public KvTextTest {
protected:
    CComPtr<IKvDbText> SheetTextOf(const SheetText& i_Def) {
        CComPtr<IKvDbText> text = NewText(i_Def.x, i_Def.y);
        text->SetTextAlign(i_Def.align);
        text->SetRotation(i_Def.degrees * kDeg);
        text->SetAreaWidth(i_Def.width);
        text->SetAreaHeight(i_Def.height);
        Fill(text, i_Def.markup);
        return text;
    }
    CComPtr<IXYZ> Pt(const XYZ& i_Pt) {
        CComPtr<IXYZ> pt = m_host.Math<IXYZ>(MoXYZ);
        pt->PutXYZ(i_Pt.x, i_Pt.y, i_Pt.z);
        return pt;
    }
    HRESULT MirrorAbout(IKvDbText* i_ipText, const Axis& i_Axis) {
        i_ipText->SetMirrorAxisAng(std::atan2(i_Axis.b.y - i_Axis.a.y, i_Axis.b.x - i_Axis.a.x));
        return CComQIPtr<IKvDbEntity>(i_ipText)->Mirror(Pt(i_Axis.a), Pt(i_Axis.b), nullptr);
    }
    // Whether the text's record is the one given once its insertion point and rotation, when within 1e-9 of
    // the sheet's values (floating-point rounding of the transforms), are put back exactly.
    ::testing::AssertionResult SameRecord(IKvDbText* i_ipText, const SheetText& i_Def,
                                          const std::vector<BYTE>& i_Record) {
        const XYZ p = InsertOf(i_ipText);
        double r = TextValue<double>(i_ipText, &IKvDbText::GetRotation);
        const double turn = i_Def.degrees * kDeg;
        if (std::fabs(r - 2 * kPi) < 1e-9)
            r -= 2 * kPi;
        if (!PtNear(XYZ(i_Def.x, i_Def.y), p, 1e-9) || std::fabs(r - turn) > 1e-9)
            return ::testing::AssertionFailure() << "placed at " << PtText(p) << " turned by " << r;
        i_ipText->SetInsertPt(Pt(XYZ(i_Def.x, i_Def.y)));
        i_ipText->SetRotation(turn);
        if (Saved(i_ipText) != i_Record)
            return ::testing::AssertionFailure() << "the records differ beyond the placement";
        return ::testing::AssertionSuccess();
    }
    HRESULT Turn(IKvDbText* i_ipText, const XYZ& i_Base, double i_dAngle) {
        return CComQIPtr<IKvDbEntity>(i_ipText)->Rotate(Pt(i_Base), i_dAngle);
    }
};

// The corners of a framed text's frame, from its own values.
std::vector<XYZ> FrameCorners(IKvDbText* i_ipText) {
    const XYZ o = InsertOf(i_ipText);
    const double r = TextValue<double>(i_ipText, &IKvDbText::GetRotation);
    const double W = TextValue<double>(i_ipText, &IKvDbText::GetAreaWidth);
    const double H = TextValue<double>(i_ipText, &IKvDbText::GetAreaHeight);
    const INT a = TextValue<INT>(i_ipText, &IKvDbText::GetTextAlign);
    const double left = -(a % 3) * W / 2.0, top = (a / 3) * H / 2.0;
    const double c = std::cos(r), s = std::sin(r);
    auto at = [&](double u, double v) { return XYZ(o.x + u * c - v * s, o.y + u * s + v * c, 0.0); };
    return {at(left, top), at(left + W, top), at(left + W, top - H), at(left, top - H)};
}

TEST_F(TextTransTest, RotationsAreKeptWithinOneTurn) {
    CComPtr<IKvDbText> text = NewText();
    struct Case {
        double in, out;
    };
    for (const Case& c : {Case{-3 * kPi, kPi}, Case{5e-10, 0.0}, Case{5e-6, 5e-6}, Case{2 * kPi - 1e-12, 0.0},
                          Case{7.0, 7.0 - 2 * kPi}}) {
        text->SetRotation(c.in);
        EXPECT_NEAR(TextValue<double>(text, &IKvDbText::GetRotation), c.out, 1e-15) << c.in;
    }
    // Turns add up: 3pi/2 turned by pi/2 is 0, 0 turned by -pi/2 is 3pi/2.
    Fill(text, u"Ab");
    text->SetRotation(1.5 * kPi);
    ASSERT_EQ(Turn(text, XYZ(), kPi / 2), S_OK);
    EXPECT_EQ(TextValue<double>(text, &IKvDbText::GetRotation), 0.0);
    ASSERT_EQ(Turn(text, XYZ(), -kPi / 2), S_OK);
    EXPECT_NEAR(TextValue<double>(text, &IKvDbText::GetRotation), 1.5 * kPi, 1e-12);
}

TEST_F(TextTransTest, AMoveShiftsThePlacementAndLeavesTheTree) {
    CComPtr<IKvDbText> text = SheetTextOf(kSheet[5]);
    const KvTextBorder before = Impl(text).Border();
    const KvEntityBox box = Impl(text).EntityBox();
    const CKvGlyph* first = Impl(text).Root()->GetTextList().front();
    ASSERT_EQ(CComQIPtr<IKvDbEntity>(text)->Move(Pt(XYZ(1, 1, 0)), Pt(XYZ(4, -1, 0))), S_OK);
    EXPECT_TRUE(PtNear(XYZ(63, 8, 0), InsertOf(text)));
    ASSERT_EQ(Impl(text).Border().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(PtNear(XYZ(before[i].x + 3, before[i].y - 2, 0), Impl(text).Border()[i], 1e-12));
    EXPECT_NEAR(Impl(text).EntityBox().dMinX, box.dMinX + 3, 1e-12);
    EXPECT_NEAR(Impl(text).EntityBox().dMaxY, box.dMaxY - 2, 1e-12);
    EXPECT_EQ(Impl(text).Root()->GetTextList().front(), first);
    EXPECT_NEAR(TextValue<double>(text, &IKvDbText::GetRotation), 30 * kDeg, 1e-15);
}

TEST_F(TextTransTest, AScaleScalesHeightAndFrameAndRebuildsTheTree) {
    CComPtr<IKvDbText> text = SheetTextOf(kSheet[10]);
    const double width = Impl(text).Border()[1].x - Impl(text).Border()[0].x;
    ASSERT_EQ(CComQIPtr<IKvDbEntity>(text)->Scale(Pt(XYZ()), 2.0), S_OK);
    EXPECT_EQ(TextValue<double>(text, &IKvDbText::GetTextHeight), 5.0);
    EXPECT_EQ(TextValue<double>(text, &IKvDbText::GetAreaWidth), 60.0);
    EXPECT_EQ(TextValue<double>(text, &IKvDbText::GetAreaHeight), 24.0);
    EXPECT_TRUE(PtNear(XYZ(20, -40, 0), InsertOf(text)));
    EXPECT_NEAR(Impl(text).Border()[1].x - Impl(text).Border()[0].x, 2 * width, 1e-9);
    // A factor within 0.001 of 1 is no scale.
    ASSERT_EQ(CComQIPtr<IKvDbEntity>(text)->Scale(Pt(XYZ()), 1.0005), S_OK);
    EXPECT_EQ(TextValue<double>(text, &IKvDbText::GetTextHeight), 5.0);
}

// Every text of the sheet, mirrored about each axis, stays unmirrored (readable) and covers the mirror image
// of what it covered; mirrored back it is the text it was, byte for byte but for the rounding of its place.
TEST_F(TextTransTest, MirroredTextsStayReadableWhereTheMirrorPutsThem) {
    for (const Axis& axis : kAxes) {
        for (const SheetText& def : kSheet) {
            SCOPED_TRACE(std::string(axis.name) + " axis, text at " + PtText(XYZ(def.x, def.y)));
            CComPtr<IKvDbText> text = SheetTextOf(def);
            const bool framed = def.width > 0.0;
            const std::vector<XYZ> before = framed ? FrameCorners(text) : BlockCorners(Impl(text));
            const std::vector<BYTE> record = Saved(text);
            ASSERT_EQ(MirrorAbout(text, axis), S_OK);
            EXPECT_EQ(TextValue<INT>(text, &IKvDbText::GetMirrState), 0);
            std::vector<XYZ> expected;
            for (const XYZ& p : before)
                expected.push_back(MirroredPt(p, axis.a, axis.b));
            EXPECT_TRUE(SamePointSet(expected, framed ? FrameCorners(text) : BlockCorners(Impl(text))));
            ASSERT_EQ(MirrorAbout(text, axis), S_OK);
            EXPECT_TRUE(SameRecord(text, def, record));
        }
    }
}

TEST_F(TextTransTest, AFramedTextTakesTheMirroredAlignment) {
    struct Case {
        INT align;
        int axis;
        INT mirrored;
    };
    for (const Case& c : {Case{0, 0, 2}, Case{0, 1, 6}, Case{4, 0, 4}, Case{5, 0, 3}, Case{7, 1, 1},
                          Case{9, 0, 11}, Case{10, 0, 10}, Case{9, 1, 6}, Case{11, 1, 8}}) {
        SheetText def = kSheet[10];
        def.align = c.align;
        CComPtr<IKvDbText> text = SheetTextOf(def);
        const XYZ insert = InsertOf(text);
        ASSERT_EQ(MirrorAbout(text, kAxes[c.axis]), S_OK);
        EXPECT_EQ(TextValue<INT>(text, &IKvDbText::GetTextAlign), c.mirrored) << c.align << " " << c.axis;
        EXPECT_TRUE(PtNear(MirroredPt(insert, kAxes[c.axis].a, kAxes[c.axis].b), InsertOf(text)));
    }
}

TEST_F(TextTransTest, ADirectionReversalKeepsTheTextReadableAtTheMirroredPoint) {
    CComPtr<IKvDbText> text = SheetTextOf(kSheet[0]);
    text->SetCfgMirrState(1);
    ASSERT_EQ(MirrorAbout(text, kAxes[0]), S_OK);
    EXPECT_EQ(TextValue<double>(text, &IKvDbText::GetRotation), 0.0);
    EXPECT_TRUE(PtNear(XYZ(60, 10, 0), InsertOf(text)));
    // The rows follow at once (formerly only at the next draw, which the old box could keep off the screen).
    ASSERT_FALSE(Impl(text).Border().empty());
    EXPECT_NEAR(Impl(text).Border()[0].x, 60.0, 1.0);
    // Other configurations refuse mirrors and leave the text alone.
    text->SetCfgMirrState(2);
    const std::vector<BYTE> record = Saved(text);
    EXPECT_EQ(MirrorAbout(text, kAxes[0]), S_FALSE);
    EXPECT_EQ(Saved(text), record);
}

// A frameless text drawn mirrored reads again after a mirror: it moves there with its direction reversed
// (formerly it stayed where it was).
TEST_F(TextTransTest, AMirroredFramelessTextMovesToTheMirroredPlace) {
    CComPtr<IKvDbText> text = NewText(20, 10);
    text->SetMirrState(1);
    Fill(text, u"Mirror");
    ASSERT_EQ(MirrorAbout(text, kAxes[0]), S_OK);
    EXPECT_TRUE(PtNear(XYZ(60, 10, 0), InsertOf(text)));
    EXPECT_NEAR(TextValue<double>(text, &IKvDbText::GetRotation), 0.0, 1e-15);
    EXPECT_EQ(TextValue<INT>(text, &IKvDbText::GetMirrState), 1);
}

// The scale of a mirroring transform applies to the text (formerly only the point moved).
TEST_F(TextTransTest, AScaledMirrorScalesTheText) {
    CComPtr<IKvDbText> text = SheetTextOf(kSheet[0]);
    CComPtr<IMatrix> mirror = m_host.Math<IMatrix>(MoMatrix);
    CComPtr<IPlane> plane = m_host.Math<IPlane>(MoPlane);
    CComPtr<IVector> normal = m_host.Math<IVector>(MoVector);
    normal->PutXYZ(1, 0, 0);
    plane->Set(Pt(XYZ()), normal);
    mirror->InitToPlnMirrorMat(plane);
    CComPtr<IMatrix> scale = m_host.Math<IMatrix>(MoMatrix);
    scale->InitToScaleMat(Pt(XYZ()), 2.0);
    CComPtr<IMatrix> both;
    ASSERT_EQ(scale->Multi(mirror, &both), S_OK);
    const std::vector<XYZ> before = BlockCorners(Impl(text));
    ASSERT_EQ(CComQIPtr<IKvDbEntity>(text)->Trans(both), S_OK);
    EXPECT_EQ(TextValue<double>(text, &IKvDbText::GetTextHeight), 5.0);
    std::vector<XYZ> expected;
    for (const XYZ& p : before)
        expected.push_back(XYZ(-2 * p.x, 2 * p.y, 0));
    EXPECT_TRUE(SamePointSet(expected, BlockCorners(Impl(text)), 1e-6));
}

TEST_F(TextTransTest, FourQuarterTurnsGiveTheTextBack) {
    for (const SheetText& def : kSheet) {
        CComPtr<IKvDbText> text = SheetTextOf(def);
        const std::vector<BYTE> record = Saved(text);
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(Turn(text, XYZ(10, 5, 0), kPi / 2), S_OK);
        EXPECT_TRUE(SameRecord(text, def, record)) << PtText(XYZ(def.x, def.y));
    }
}

TEST_F(TextTransTest, TurnChapterNegatesTheGlyphPositions) {
    CComPtr<IKvDbText> text = NewText();
    Fill(text, u"abc", 0);
    std::vector<double> before;
    for (CKvGlyph* child : Impl(text).Root()->GetChildList())
        for (CKvGlyph* glyph : static_cast<CKvGlyphCompParagraph*>(child)->GetChildList()) {
            double x = 0, y = 0;
            glyph->GetRelativePos(x, y);
            before.push_back(x);
        }
    ASSERT_EQ(text->TurnChapter(), S_OK);
    std::size_t i = 0;
    for (CKvGlyph* child : Impl(text).Root()->GetChildList())
        for (CKvGlyph* glyph : static_cast<CKvGlyphCompParagraph*>(child)->GetChildList()) {
            double x = 0, y = 0;
            glyph->GetRelativePos(x, y);
            EXPECT_EQ(x, -before[i++]);
        }
    EXPECT_EQ(i, 3u);
}

} // namespace
