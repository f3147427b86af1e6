// ModifyDimTextLoc on real linear dimensions: the text moved freely or led out by mode, everything else of
// the given dimension kept in the new one, and what it refuses with the given dimension unchanged.
#include "src/dim/geom/ModifyDimTextLoc.h"

#include "host/idl/IKvAttribData.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "src/dim/angular/CKvDbDim2LnsAng.h"
#include "src/dim/base/CKvDbDimension.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/linear/CKvDbDimLinear.h"
#include "tests/dim/linear/LinearDimFixture.h"

#include <algorithm>
#include <string>

namespace {

class ModifyDimTextLocTest : public KvLinearDimTest {
protected:
    void SetUp() override {
        KvLinearDimTest::SetUp();
        m_ipDim->SetTxtVPos(0);
        m_ipDim->SetDrawTxtFrm(VARIANT_FALSE);
    }
    static CComPtr<IKvDbDimLinear> Moved(int i_iMode, IXYZ* i_ipPt, IKvDbDimension* i_ipDim) {
        CComPtr<IKvDbDimLinear> out;
        IKvDbDimension* moved = ModifyDimTextLoc(i_iMode, 0.0, i_ipPt, i_ipDim);
        if (moved != nullptr) {
            moved->QueryInterface(uuidof<IKvDbDimLinear>(), reinterpret_cast<void**>(&out));
            moved->Release();
        }
        return out;
    }
    static VARIANT_BOOL Flag(IKvDbDimension* i_ipDim, HRESULT (IKvDbDimension::*i_Get)(VARIANT_BOOL*)) {
        VARIANT_BOOL vb = 1;
        (i_ipDim->*i_Get)(&vb);
        return vb;
    }
    static std::u16string Str(IKvDbDimension* i_ipDim, HRESULT (IKvDbDimension::*i_Get)(BSTR*)) {
        CComBSTR s;
        (i_ipDim->*i_Get)(&s);
        return s.m_str == nullptr ? std::u16string() : std::u16string(s.m_str, SysStringLen(s.m_str));
    }
};

// Mode 0 drags the text to the point; any other mode leads it out from the middle of the dimension line to a
// horizontal shoulder at the point, the text above the shoulder on the side away from the line's middle.
TEST_F(ModifyDimTextLocTest, TheTextMovesByMode) {
    struct Row {
        int iMode;
        double dX, dY;
    };
    for (const Row& row : {Row{0, 40, 30}, Row{1, 30, 20}, Row{-3, -20, 15}}) {
        SCOPED_TRACE(testing::Message() << "mode " << row.iMode << " to " << row.dX);
        CComPtr<IKvDbDimLinear> src = NewLinear(0, 0, 20, 0, 7, 10);
        const std::vector<BYTE> before = Saved(src);
        CComPtr<IKvDbDimLinear> dim = Moved(row.iMode, Pt(row.dX, row.dY), src);
        ASSERT_NE(dim, nullptr);
        EXPECT_NE(dim.p, src.p);
        LONG type = -1, drag = 0;
        dim->GetType(&type);
        dim->get_DragTxtLoc(&drag);
        EXPECT_EQ(type, kDimTypeLinear);
        EXPECT_EQ(drag, 1);
        const VARIANT_BOOL lead = row.iMode != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        EXPECT_EQ(Flag(dim, &IKvDbDimension::get_HasTextLeadLn), lead);
        VARIANT_BOOL edit = 1;
        dim->get_IsEditLeadLn(&edit);
        EXPECT_EQ(edit, lead);
        const XYZ loc = Get(dim, &IKvDbDimension::get_LocPt), txt = Get(dim, &IKvDbDimension::get_TxtLocPt);
        if (row.iMode == 0) {
            EXPECT_TRUE(XYNear(loc, 7, 10));
            EXPECT_TRUE(XYNear(txt, row.dX, row.dY));
        } else {
            EXPECT_TRUE(XYNear(loc, 10, 10));
            const double h = 3.5;
            const Box b = Measure(u"20", h);
            const double along = b.width / 2 + h * KvDimGeom::EWidFacOf(m_ipDim);
            EXPECT_TRUE(XYNear(txt, row.dX + (row.dX > 10 ? along : -along), row.dY + 1.0 + b.height / 2));
        }
        EXPECT_EQ(Saved(src), before);

        // The new dimension generates with the moved text, led out on a lead line in the other modes.
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const std::vector<LONG> codes = LineCodes(dim);
        const bool hasLeg = std::find(codes.begin(), codes.end(), kLinPieceLeadLine) != codes.end();
        EXPECT_EQ(hasLeg, row.iMode != 0);
        const std::vector<XYZ> texts = TextPoints(dim);
        ASSERT_FALSE(texts.empty());
        EXPECT_TRUE(XYNear(texts[0], txt.x, txt.y));
        if (row.iMode != 0) {
            for (const Piece& p : Pieces(dim)) {
                if (p.lCode == kLinPieceLeadLine) {
                    EXPECT_TRUE(XYNear(p.a, 10, 10));
                }
            }
        }
    }
}

// The new dimension was once built afresh from a few values, losing the attributes, the overrides and the
// note and showing the base value as its text; it is now a copy with only the text's place changed.
TEST_F(ModifyDimTextLocTest, EverythingElseOfTheDimensionIsKept) {
    CComPtr<IKvDbDimLinear> src = NewLinear(0, 0, 20, 0, 7, 10);
    CComPtr<IKvAttribData> att;
    Ent(src)->GetAttData(&att);
    ASSERT_NE(att, nullptr);
    att->put_RGBColor(0x3366CC);
    att->put_LineWidth(0.5f);
    ASSERT_EQ(src->SetOverrideProperty(kDimOvrTxtHeight, CComVariant(5.0)), S_OK);
    src->put_NoteText(CComBSTR(u"note"));
    src->put_Text(CComBSTR(u"ABC"));
    src->put_Prefix(CComBSTR(u"%%c"));
    const std::u16string base = Str(src, &IKvDbDimension::get_BaseValue);
    ASSERT_FALSE(base.empty());
    ASSERT_EQ(Ent(src)->Generate(), S_OK);
    const std::vector<BYTE> before = Saved(src);

    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        CComPtr<IKvDbDimLinear> dim = Moved(mode, Pt(30, 20), src);
        ASSERT_NE(dim, nullptr);
        CComPtr<IKvAttribData> copied;
        Ent(dim)->GetAttData(&copied);
        ASSERT_NE(copied, nullptr);
        DWORD rgb = 0;
        float width = 0;
        copied->get_RGBColor(&rgb);
        copied->get_LineWidth(&width);
        EXPECT_EQ(rgb, 0x3366CCu);
        EXPECT_FLOAT_EQ(width, 0.5f);
        CComVariant height;
        EXPECT_EQ(dim->GetOverrideProperty(kDimOvrTxtHeight, &height), S_OK);
        EXPECT_EQ(height.vt, VT_R8);
        EXPECT_DOUBLE_EQ(height.dblVal, 5.0);
        EXPECT_EQ(Str(dim, &IKvDbDimension::get_NoteText), u"note");
        EXPECT_EQ(Str(dim, &IKvDbDimension::get_Text), u"ABC");
        EXPECT_EQ(Str(dim, &IKvDbDimension::get_Prefix), u"%%c");
        EXPECT_EQ(Str(dim, &IKvDbDimension::get_BaseValue), base);
        double value = 0;
        dim->get_Value(&value);
        EXPECT_DOUBLE_EQ(value, 20.0);
        if (mode != 0) {
            // The overridden height places the user's text.
            const Box b = Measure(u"ABC", 5.0);
            const double along = b.width / 2 + 5.0 * KvDimGeom::EWidFacOf(m_ipDim);
            EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_TxtLocPt), 30 + along, 20 + 1.0 + b.height / 2));
        }
        // The copied pieces are gone: they showed the text where it was.
        VARIANT_BOOL empty = VARIANT_FALSE;
        CComPtr<IKvDispData> disp;
        Ent(dim)->GetDispData(&disp);
        ASSERT_NE(disp, nullptr);
        disp->IsEmpty(&empty);
        EXPECT_EQ(empty, VARIANT_TRUE);
    }
    EXPECT_EQ(Saved(src), before);
}

TEST_F(ModifyDimTextLocTest, WhatCannotBeMovedGivesNothing) {
    CComPtr<IKvDbDimLinear> linear = NewLinear(0, 0, 20, 0, 7, 10);
    const std::vector<BYTE> linearBefore = Saved(linear);
    EXPECT_EQ(Moved(0, nullptr, linear), nullptr);
    EXPECT_EQ(Moved(1, Pt(1, 1), nullptr), nullptr);
    EXPECT_EQ(Saved(linear), linearBefore);

    // Dimensions of other kinds.
    CComPtr<IKvDbDimension> generic, angular;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimension, &generic), S_OK);
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDim2LnsAng, &angular), S_OK);
    Obj(angular)->Validate(TRUE, nullptr);
    const std::vector<BYTE> angularBefore = Saved(angular);
    for (IKvDbDimension* other : {generic.p, angular.p})
        for (int mode : {0, 1})
            EXPECT_EQ(Moved(mode, Pt(30, 20), other), nullptr);
    EXPECT_EQ(Saved(angular), angularBefore);

    // A dimension line parallel to its extension lines meets them nowhere.
    linear->put_DimLnAngle(kHalfPi);
    const std::vector<BYTE> before = Saved(linear);
    for (int mode : {0, 1})
        EXPECT_EQ(Moved(mode, Pt(30, 20), linear), nullptr);
    EXPECT_EQ(Saved(linear), before);
}

} // namespace
