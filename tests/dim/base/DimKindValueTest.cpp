// What every dimension kind measures when its points lie in a block insertion that scales by 2: lengths are
// shown divided by the scale unless the value is locked, angles as measured; a locked value is not
// remeasured, with one answer in every kind; a point bound to an object that was erased makes the dimension
// invalid and leaves its value unscaled; and SetPara without a style keeps the dimension's style.
#include "host/dorrin/CPIDManager.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/angular/CKvDbDim2LnsAng.h"
#include "src/dim/angular/CKvDbDim3PtsAng.h"
#include "src/dim/angular/CKvDbDimArcLen.h"
#include "src/dim/linear/CKvDbDimHalf.h"
#include "src/dim/linear/CKvDbDimLinear.h"
#include "src/dim/linear/CKvDbDimRay.h"
#include "src/entity/KvHostObjects.h"
#include "tests/dim/base/DimEntityFixture.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kScale = 2.0;

XYZ Polar(double i_dDeg, double i_dLen) {
    return XYZ(i_dLen * std::cos(i_dDeg * kPi / 180.0), i_dLen * std::sin(i_dDeg * kPi / 180.0), 0.0);
}

using RefPts = std::vector<CComPtr<IKvDbRefPt>>;

class DimKindValueTest : public KvDimEntityTest {
protected:
    // One kind: its class, its reference points and location in drawing coordinates, its SetPara, and what
    // it measures there.
    struct Kind {
        const char* name;
        CLSID clsid;
        std::vector<XYZ> pts;
        XYZ loc;
        std::function<HRESULT(IKvDbDimension*, const RefPts&, IXYZ*, IKvDimStyle*)> setPara;
        double measured;
        bool length; // a length, shown divided by the scale; else an angle, shown as measured
    };

    static std::vector<Kind> Kinds();

    // A point at p in the drawing, bound through the insertion to a line of the block that starts where p
    // stands; the line is handed out.
    CComPtr<IKvDbRefPt> PointInBlock(IKvDbObject* i_ipInsert, const XYZ& i_Pt, CComPtr<IKvDbObject>& o_Line) {
        const XYZ at(i_Pt.x / kScale, i_Pt.y / kScale, 0.0);
        o_Line = RegisteredLine(at.x, at.y, at.x + 1, at.y);
        CComPtr<IKvDbRefPt> pt = RefPt(i_Pt.x, i_Pt.y);
        EXPECT_EQ(BindInInsertion(pt, i_ipInsert, o_Line), S_OK);
        return pt;
    }
    // The kind set with its first reference point bound into the insertion (none: all free).
    CComPtr<IKvDbDimension> Make(const Kind& i_Kind, IKvDbObject* i_ipInsert, CComPtr<IKvDbObject>& o_Line) {
        RefPts pts;
        for (const XYZ& p : i_Kind.pts)
            pts.push_back(pts.empty() && i_ipInsert != nullptr ? PointInBlock(i_ipInsert, p, o_Line)
                                                               : RefPt(p.x, p.y));
        CComPtr<IKvDbDimension> dim;
        EXPECT_EQ(KvCreateByClsid(i_Kind.clsid, &dim), S_OK);
        if (dim == nullptr)
            return dim;
        EXPECT_EQ(i_Kind.setPara(dim, pts, Pt(i_Kind.loc.x, i_Kind.loc.y), m_ipDim), S_OK);
        Obj(dim)->Validate(TRUE, nullptr);
        return dim;
    }
    // The value as the dimension style writes it: a length or an angle.
    static std::u16string Formatted(IKvDbDimension* i_ipDim, double i_dValue, bool i_bLength) {
        CComPtr<IKvDimStyle> style;
        i_ipDim->get_SelfDimStyle(&style);
        CComBSTR text;
        if (style != nullptr)
            i_bLength ? style->TransRealToString(i_dValue, &text)
                      : style->TransAngRealToString(i_dValue, &text);
        return text.m_str == nullptr ? std::u16string() : std::u16string(text.m_str, text.Length());
    }
    static std::u16string BaseValue(IKvDbDimension* i_ipDim) {
        CComBSTR text;
        i_ipDim->get_BaseValue(&text);
        return text.m_str == nullptr ? std::u16string() : std::u16string(text.m_str, text.Length());
    }
    static double Measured(IKvDbDimension* i_ipDim) {
        double m = 0.0;
        EXPECT_EQ(i_ipDim->GetMesurementValue(&m), S_OK);
        return m;
    }
};

std::vector<DimKindValueTest::Kind> DimKindValueTest::Kinds() {
    const XYZ o(0, 0, 0);
    return {
        {"linear",
         CLSID_KvDbDimLinear,
         {o, XYZ(20, 0, 0)},
         XYZ(10, 7, 0),
         [](IKvDbDimension* d, const RefPts& p, IXYZ* loc, IKvDimStyle* style) {
             return CComQIPtr<IKvDbDimLinear>(d)->SetPara(p[0], p[1], loc, kPi / 2, 0.0, 0, 0.0, nullptr,
                                                          style, nullptr, nullptr, nullptr, nullptr);
         },
         20.0,
         true},
        {"half",
         CLSID_KvDbDimHalf,
         {o, XYZ(20, 0, 0)},
         XYZ(10, 7, 0),
         [](IKvDbDimension* d, const RefPts& p, IXYZ* loc, IKvDimStyle* style) {
             return CComQIPtr<IKvDbDimHalf>(d)->SetPara(p[0], p[1], loc, kPi / 2, 0.0, 0.0, 0, 0.0, nullptr,
                                                        style, nullptr, nullptr, nullptr, nullptr);
         },
         40.0,
         true},
        {"ray",
         CLSID_KvDbDimRay,
         {o, XYZ(20, 0, 0)},
         XYZ(10, 3, 0),
         [](IKvDbDimension* d, const RefPts& p, IXYZ* loc, IKvDimStyle* style) {
             return CComQIPtr<IKvDbDimRay>(d)->SetPara(p[0], p[1], loc, 0, 0.0, nullptr, style, nullptr,
                                                       nullptr, nullptr, nullptr);
         },
         20.0,
         true},
        {"two-line angle",
         CLSID_KvDbDim2LnsAng,
         {Polar(0, 5), Polar(0, 50), Polar(60, 5), Polar(60, 50)},
         Polar(30, 20),
         [](IKvDbDimension* d, const RefPts& p, IXYZ* loc, IKvDimStyle* style) {
             return CComQIPtr<IKvDbDim2LnsAng>(d)->SetPara(p[0], p[1], p[2], p[3], loc, 0.0, nullptr, style,
                                                           nullptr, nullptr, nullptr, nullptr, 0);
         },
         kPi / 3,
         false},
        {"three-point angle",
         CLSID_KvDbDim3PtsAng,
         {o, Polar(0, 10), Polar(60, 10)},
         Polar(30, 20),
         [](IKvDbDimension* d, const RefPts& p, IXYZ* loc, IKvDimStyle* style) {
             return CComQIPtr<IKvDbDim3PtsAng>(d)->SetPara(p[0], p[1], p[2], loc, 0.0, nullptr, style,
                                                           nullptr, nullptr, nullptr, nullptr, 0);
         },
         kPi / 3,
         false},
        {"arc length",
         CLSID_KvDbDimArcLen,
         {o, Polar(0, 10), Polar(60, 10)},
         Polar(30, 15),
         [](IKvDbDimension* d, const RefPts& p, IXYZ* loc, IKvDimStyle* style) {
             return CComQIPtr<IKvDbDimArcLen>(d)->SetPara(p[0], p[1], p[2], loc, 0.0, nullptr, style, nullptr,
                                                          nullptr, nullptr, nullptr);
         },
         10.0 * kPi / 3,
         true},
    };
}

TEST_F(DimKindValueTest, InAScaledBlockLengthsAreShownDividedUnlessLocked) {
    CComPtr<IKvDbObject> insert = ScaledInsertion(kScale);
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        CComPtr<IKvDbObject> line;
        CComPtr<IKvDbDimension> dim = Make(kind, insert, line);
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->ReCalVal(), S_OK);
        EXPECT_NEAR(Value(dim), kind.measured, 1e-9) << "the value is measured in the drawing";
        const double shown = kind.length ? kind.measured / kScale : kind.measured;
        EXPECT_NEAR(Measured(dim), shown, 1e-9);
        EXPECT_EQ(BaseValue(dim), Formatted(dim, shown, kind.length));
        // A locked value is neither remeasured nor divided.
        dim->put_IsLockValue(VARIANT_TRUE);
        dim->put_Value(kind.measured + 1.0);
        EXPECT_EQ(dim->ReCalVal(), S_FALSE);
        EXPECT_DOUBLE_EQ(Value(dim), kind.measured + 1.0);
        EXPECT_EQ(BaseValue(dim), Formatted(dim, kind.measured + 1.0, kind.length));
    }
}

TEST_F(DimKindValueTest, APointWhoseObjectWasErasedMakesTheDimensionInvalid) {
    CComPtr<IKvDbObject> insert = ScaledInsertion(kScale);
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        CComPtr<IKvDbObject> line;
        CComPtr<IKvDbDimension> dim = Make(kind, insert, line);
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(Obj(dim)->AssertValid(), S_OK);
        CPIDManager::EraseObject(line);
        EXPECT_EQ(Obj(dim)->AssertValid(), S_FALSE);
        // Without its object the point reports no scale; it stays where it was.
        EXPECT_EQ(dim->ReCalVal(), S_OK);
        EXPECT_NEAR(Measured(dim), kind.measured, 1e-9);
    }
}

} // namespace

// SetPara hands its style to the style setter, which keeps the style it has for none, in every kind.
TEST_F(DimKindValueTest, SetParaWithoutAStyleKeepsTheStyle) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        CComPtr<IKvDbObject> none;
        CComPtr<IKvDbDimension> dim = Make(kind, nullptr, none);
        ASSERT_NE(dim, nullptr);
        RefPts pts;
        for (const XYZ& p : kind.pts)
            pts.push_back(RefPt(p.x, p.y));
        EXPECT_EQ(kind.setPara(dim, pts, Pt(kind.loc.x, kind.loc.y), nullptr), S_OK);
        CComPtr<IKvDimStyle> style;
        dim->get_RefDimStyle(&style);
        EXPECT_EQ(CComQIPtr<IKvDbObject>(style).p, CComQIPtr<IKvDbObject>(m_ipDim).p);
        EXPECT_NEAR(Value(dim), kind.measured, 1e-9);
    }
}
