// What every dimension kind measures when its points lie in a block insertion that scales by 2: lengths are
// shown divided by the scale unless the value is locked, angles as measured; a locked value is not
// remeasured, with one answer in every kind; and a point bound to an object that was erased makes the
// dimension invalid and leaves its value unscaled.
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
    // One kind: its reference points and location in drawing coordinates, how it is made from them, and
    // what it measures there.
    struct Kind {
        const char* name;
        std::vector<XYZ> pts;
        XYZ loc;
        std::function<CComPtr<IKvDbDimension>(DimKindValueTest&, const RefPts&, IXYZ*)> make;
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
    // The kind made with its first reference point bound into the insertion, the others free.
    CComPtr<IKvDbDimension> MakeInBlock(const Kind& i_Kind, IKvDbObject* i_ipInsert,
                                        CComPtr<IKvDbObject>& o_Line) {
        RefPts pts;
        for (const XYZ& p : i_Kind.pts)
            pts.push_back(pts.empty() ? PointInBlock(i_ipInsert, p, o_Line) : RefPt(p.x, p.y));
        CComPtr<IKvDbDimension> dim = i_Kind.make(*this, pts, Pt(i_Kind.loc.x, i_Kind.loc.y));
        if (dim != nullptr)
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

template <class I>
CComPtr<I> Made(REFCLSID i_Clsid) {
    CComPtr<I> dim;
    EXPECT_EQ(KvCreateByClsid(i_Clsid, &dim), S_OK);
    return dim;
}

std::vector<DimKindValueTest::Kind> DimKindValueTest::Kinds() {
    const XYZ o(0, 0, 0);
    return {
        {"linear",
         {o, XYZ(20, 0, 0)},
         XYZ(10, 7, 0),
         [](DimKindValueTest& t, const RefPts& p, IXYZ* loc) {
             CComPtr<IKvDbDimLinear> dim = Made<IKvDbDimLinear>(CLSID_KvDbDimLinear);
             EXPECT_EQ(dim->SetPara(p[0], p[1], loc, kPi / 2, 0.0, 0, 0.0, nullptr, t.m_ipDim, nullptr,
                                    nullptr, nullptr, nullptr),
                       S_OK);
             return CComPtr<IKvDbDimension>(CComQIPtr<IKvDbDimension>(dim));
         },
         20.0,
         true},
        {"half",
         {o, XYZ(20, 0, 0)},
         XYZ(10, 7, 0),
         [](DimKindValueTest& t, const RefPts& p, IXYZ* loc) {
             CComPtr<IKvDbDimHalf> dim = Made<IKvDbDimHalf>(CLSID_KvDbDimHalf);
             EXPECT_EQ(dim->SetPara(p[0], p[1], loc, kPi / 2, 0.0, 0.0, 0, 0.0, nullptr, t.m_ipDim, nullptr,
                                    nullptr, nullptr, nullptr),
                       S_OK);
             return CComPtr<IKvDbDimension>(CComQIPtr<IKvDbDimension>(dim));
         },
         40.0,
         true},
        {"ray",
         {o, XYZ(20, 0, 0)},
         XYZ(10, 3, 0),
         [](DimKindValueTest& t, const RefPts& p, IXYZ* loc) {
             CComPtr<IKvDbDimRay> dim = Made<IKvDbDimRay>(CLSID_KvDbDimRay);
             EXPECT_EQ(dim->SetPara(p[0], p[1], loc, 0, 0.0, nullptr, t.m_ipDim, nullptr, nullptr, nullptr,
                                    nullptr),
                       S_OK);
             return CComPtr<IKvDbDimension>(CComQIPtr<IKvDbDimension>(dim));
         },
         20.0,
         true},
        {"two-line angle",
         {Polar(0, 5), Polar(0, 50), Polar(60, 5), Polar(60, 50)},
         Polar(30, 20),
         [](DimKindValueTest& t, const RefPts& p, IXYZ* loc) {
             CComPtr<IKvDbDim2LnsAng> dim = Made<IKvDbDim2LnsAng>(CLSID_KvDbDim2LnsAng);
             EXPECT_EQ(dim->SetPara(p[0], p[1], p[2], p[3], loc, 0.0, nullptr, t.m_ipDim, nullptr, nullptr,
                                    nullptr, nullptr, 0),
                       S_OK);
             return CComPtr<IKvDbDimension>(CComQIPtr<IKvDbDimension>(dim));
         },
         kPi / 3,
         false},
        {"three-point angle",
         {o, Polar(0, 10), Polar(60, 10)},
         Polar(30, 20),
         [](DimKindValueTest& t, const RefPts& p, IXYZ* loc) {
             CComPtr<IKvDbDim3PtsAng> dim = Made<IKvDbDim3PtsAng>(CLSID_KvDbDim3PtsAng);
             EXPECT_EQ(dim->SetPara(p[0], p[1], p[2], loc, 0.0, nullptr, t.m_ipDim, nullptr, nullptr, nullptr,
                                    nullptr, 0),
                       S_OK);
             return CComPtr<IKvDbDimension>(CComQIPtr<IKvDbDimension>(dim));
         },
         kPi / 3,
         false},
        {"arc length",
         {o, Polar(0, 10), Polar(60, 10)},
         Polar(30, 15),
         [](DimKindValueTest& t, const RefPts& p, IXYZ* loc) {
             CComPtr<IKvDbDimArcLen> dim = Made<IKvDbDimArcLen>(CLSID_KvDbDimArcLen);
             EXPECT_EQ(dim->SetPara(p[0], p[1], p[2], loc, 0.0, nullptr, t.m_ipDim, nullptr, nullptr, nullptr,
                                    nullptr),
                       S_OK);
             return CComPtr<IKvDbDimension>(CComQIPtr<IKvDbDimension>(dim));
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
        CComPtr<IKvDbDimension> dim = MakeInBlock(kind, insert, line);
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
        CComPtr<IKvDbDimension> dim = MakeInBlock(kind, insert, line);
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
