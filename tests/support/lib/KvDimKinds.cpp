#include "tests/support/lib/KvDimKinds.h"

#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IXYZ.h"
#include "platform/com/CComBSTR.h"
#include "src/entity/KvHostObjects.h"
#include "src/idl/IKvDbDim2LnsAng.h"
#include "src/idl/IKvDbDim3PtsAng.h"
#include "src/idl/IKvDbDimArcLen.h"
#include "src/idl/IKvDbDimBigArc.h"
#include "src/idl/IKvDbDimCenterHole.h"
#include "src/idl/IKvDbDimChamfer.h"
#include "src/idl/IKvDbDimCoord.h"
#include "src/idl/IKvDbDimCrdLeader.h"
#include "src/idl/IKvDbDimCrdList.h"
#include "src/idl/IKvDbDimDia.h"
#include "src/idl/IKvDbDimHalf.h"
#include "src/idl/IKvDbDimLeader.h"
#include "src/idl/IKvDbDimLinear.h"
#include "src/idl/IKvDbDimOriAlign.h"
#include "src/idl/IKvDbDimRad.h"
#include "src/idl/IKvDbDimRay.h"
#include "src/idl/IKvDbDimTaper.h"
#include "src/idl/PravelCoClasses.h"

#include <string_view>

namespace {

CLSID ClassId(std::u16string_view i_sClass) {
    for (const KvCoClassEntry& entry : pravel::idl::kCoClasses)
        if (i_sClass == entry.szClass)
            return entry.clsid;
    return CLSID{};
}

CComPtr<IXYZ> Pt(double i_dX, double i_dY) {
    CComPtr<IXYZ> pt;
    if (SUCCEEDED(KvCreateMathObject(MoXYZ, &pt)))
        pt->PutXYZ(i_dX, i_dY, 0.0);
    return pt;
}

CComPtr<IKvDbRefPt> RefPt(double i_dX, double i_dY) {
    CComPtr<IKvDbRefPt> pt;
    if (SUCCEEDED(KvCreateDbObject(DoDbRefPt, &pt)))
        pt->SetCalcPt(Pt(i_dX, i_dY));
    return pt;
}

template <class Itf>
CComPtr<Itf> Make(std::u16string_view i_sClass) {
    CComPtr<Itf> dim;
    if (SUCCEEDED(KvCreateByClsid(ClassId(i_sClass), &dim)))
        CComQIPtr<IKvDbObject>(dim)->Validate(TRUE, nullptr);
    return dim;
}

constexpr double kRightAngle = 1.5707963267948966;

const KvDimKind kKinds[] = {
    {"linear",
     [](IKvDimStyle* s) -> CComPtr<IKvDbDimension> {
         CComPtr<IKvDbDimLinear> d = Make<IKvDbDimLinear>(u"CKvDbDimLinear");
         if (d == nullptr || d->SetPara(RefPt(0, 0), RefPt(30, 0), Pt(15, 10), kRightAngle, 0.0, 0, 0.0,
                                        nullptr, s, nullptr, nullptr, nullptr, nullptr) != S_OK)
             return nullptr;
         return CComPtr<IKvDbDimension>(d.p);
     }},
    {"aligned linear",
     [](IKvDimStyle* s) -> CComPtr<IKvDbDimension> {
         CComPtr<IKvDbDimLinear> d = Make<IKvDbDimLinear>(u"CKvDbDimLinear");
         if (d == nullptr || d->SetPara(RefPt(3.3, 1.7), RefPt(27.1, 13.9), Pt(9.7, 19.3), 2.0445, 0.4737, 0,
                                        0.0, nullptr, s, nullptr, nullptr, nullptr, nullptr) != S_OK)
             return nullptr;
         return CComPtr<IKvDbDimension>(d.p);
     }},
    {"half",
     [](IKvDimStyle* s) -> CComPtr<IKvDbDimension> {
         CComPtr<IKvDbDimHalf> d = Make<IKvDbDimHalf>(u"CKvDbDimHalf");
         if (d == nullptr || FAILED(d->SetPara(RefPt(0, 0), RefPt(20, 0), Pt(10, 8), kRightAngle, 0.0, 5.0, 0,
                                               0.0, nullptr, s, nullptr, nullptr, nullptr, nullptr)))
             return nullptr;
         return CComPtr<IKvDbDimension>(d.p);
     }},
    {"ray",
     [](IKvDimStyle* s) -> CComPtr<IKvDbDimension> {
         CComPtr<IKvDbDimRay> d = Make<IKvDbDimRay>(u"CKvDbDimRay");
         if (d == nullptr || FAILED(d->SetPara(RefPt(0, 0), RefPt(25, 10), Pt(12, 8), 0, 0.0, nullptr, s,
                                               nullptr, nullptr, nullptr, nullptr)))
             return nullptr;
         return CComPtr<IKvDbDimension>(d.p);
     }},
    {"oblique ray",
     [](IKvDimStyle* s) -> CComPtr<IKvDbDimension> {
         CComPtr<IKvDbDimRay> d = Make<IKvDbDimRay>(u"CKvDbDimRay");
         if (d == nullptr || FAILED(d->SetPara(RefPt(1.1, 2.3), RefPt(-17.9, 23.7), Pt(-5.3, 16.1), 0, 0.0,
                                               nullptr, s, nullptr, nullptr, nullptr, nullptr)))
             return nullptr;
         return CComPtr<IKvDbDimension>(d.p);
     }},
    {"two-line angular",
     [](IKvDimStyle* s) -> CComPtr<IKvDbDimension> {
         CComPtr<IKvDbDim2LnsAng> d = Make<IKvDbDim2LnsAng>(u"CKvDbDim2LnsAng");
         if (d == nullptr ||
             FAILED(d->SetPara(RefPt(0, 0), RefPt(20, 0), RefPt(0, 0), RefPt(14, 14), Pt(15, 6), 0.0, nullptr,
                               s, nullptr, nullptr, nullptr, nullptr, 0)))
             return nullptr;
         return CComPtr<IKvDbDimension>(d.p);
     }},
    {"three-point angular",
     [](IKvDimStyle* s) -> CComPtr<IKvDbDimension> {
         CComPtr<IKvDbDim3PtsAng> d = Make<IKvDbDim3PtsAng>(u"CKvDbDim3PtsAng");
         if (d == nullptr || FAILED(d->SetPara(RefPt(0, 0), RefPt(10, 0), RefPt(0, 10), Pt(12, 12), 0.0,
                                               nullptr, s, nullptr, nullptr, nullptr, nullptr, 0)))
             return nullptr;
         return CComPtr<IKvDbDimension>(d.p);
     }},
    {"arc length",
     [](IKvDimStyle* s) -> CComPtr<IKvDbDimension> {
         CComPtr<IKvDbDimArcLen> d = Make<IKvDbDimArcLen>(u"CKvDbDimArcLen");
         if (d == nullptr || FAILED(d->SetPara(RefPt(0, 0), RefPt(10, 0), RefPt(0, 10), Pt(14, 14), 0.0,
                                               nullptr, s, nullptr, nullptr, nullptr, nullptr)))
             return nullptr;
         return CComPtr<IKvDbDimension>(d.p);
     }},
    {"radius",
     [](IKvDimStyle* s) -> CComPtr<IKvDbDimension> {
         CComPtr<IKvDbDimRad> d = Make<IKvDbDimRad>(u"CKvDbDimRad");
         if (d == nullptr || FAILED(d->SetPara(RefPt(8.66, 5), RefPt(0, 0), Pt(4.33, 2.5), Pt(0, 0), 0, 0.0,
                                               nullptr, s, nullptr, nullptr, nullptr, nullptr)))
             return nullptr;
         return CComQIPtr<IKvDbDimension>(d);
     }},
    {"diameter",
     [](IKvDimStyle* s) -> CComPtr<IKvDbDimension> {
         CComPtr<IKvDbDimDia> d = Make<IKvDbDimDia>(u"CKvDbDimDia");
         if (d == nullptr || FAILED(d->SetPara(RefPt(-9, -4), RefPt(9, 4), Pt(3, 1.33), 0, 0.0, nullptr, s,
                                               nullptr, nullptr, nullptr, nullptr)))
             return nullptr;
         return CComQIPtr<IKvDbDimension>(d);
     }},
    {"jogged radius",
     [](IKvDimStyle* s) -> CComPtr<IKvDbDimension> {
         CComPtr<IKvDbDimBigArc> d = Make<IKvDbDimBigArc>(u"CKvDbDimBigArc");
         if (d == nullptr ||
             FAILED(d->SetPara(RefPt(0, 0), Pt(0, -20), Pt(6, -24), RefPt(6, -40), Pt(0, -250), 0.0, nullptr,
                               s, nullptr, nullptr, nullptr, nullptr)))
             return nullptr;
         return CComQIPtr<IKvDbDimension>(d);
     }},
    {"coordinate",
     [](IKvDimStyle* s) -> CComPtr<IKvDbDimension> {
         CComPtr<IKvDbDimCoord> d = Make<IKvDbDimCoord>(u"CKvDbDimCoord");
         if (d == nullptr || FAILED(d->SetPara(RefPt(12.5, 7.25), Pt(30, 20), Pt(1, 2), 0.3, 0.0, nullptr, 1,
                                               s, nullptr, 1, 0, nullptr, nullptr, nullptr)))
             return nullptr;
         return CComQIPtr<IKvDbDimension>(d);
     }},
    {"hole position",
     [](IKvDimStyle* s) -> CComPtr<IKvDbDimension> {
         CComPtr<IKvDbDimHolePos> d = Make<IKvDbDimHolePos>(u"CKvDbDimHolePos");
         if (d == nullptr || FAILED(d->SetPara(RefPt(12.5, 7.25), Pt(14, 30), Pt(1, 2), 0.0, 0.0, nullptr, s,
                                               nullptr, 2, 1, nullptr, nullptr, nullptr)))
             return nullptr;
         return CComQIPtr<IKvDbDimension>(d);
     }},
    {"aligned coordinate",
     [](IKvDimStyle* s) -> CComPtr<IKvDbDimension> {
         CComPtr<IKvDbDimOriAlign> d = Make<IKvDbDimOriAlign>(u"CKvDbDimOriAlign");
         if (d == nullptr ||
             FAILED(d->SetPara(Pt(20, 15), RefPt(12.5, 7.25), Pt(30, 8), Pt(1, 2), 0.0, 0.0, nullptr, 0, 0, 0,
                               s, nullptr, 1, 0, nullptr, nullptr, nullptr)))
             return nullptr;
         return CComQIPtr<IKvDbDimension>(d);
     }},
    {"origin coordinate",
     [](IKvDimStyle* s) -> CComPtr<IKvDbDimension> {
         CComPtr<IKvDbDimOrigin> d = Make<IKvDbDimOrigin>(u"CKvDbDimOrigin");
         if (d == nullptr || FAILED(d->SetPara(RefPt(-12.5, 7.25), Pt(20, 3), VARIANT_TRUE, Pt(1, 2), 0.0,
                                               33.5, nullptr, s, nullptr, nullptr, nullptr, nullptr)))
             return nullptr;
         return CComQIPtr<IKvDbDimension>(d);
     }},
    {"bent-leader coordinate",
     [](IKvDimStyle* s) -> CComPtr<IKvDbDimension> {
         CComPtr<IKvDbDimCrdLeader> d = Make<IKvDbDimCrdLeader>(u"CKvDbDimCrdLeader");
         if (d == nullptr ||
             FAILED(d->SetPara(RefPt(12.5, 7.25), Pt(20, 9), Pt(26, 15), Pt(34, 16), Pt(1, 2), 0.0, 0, 0.0,
                               nullptr, s, nullptr, 1, 0, nullptr, nullptr, nullptr)))
             return nullptr;
         return CComQIPtr<IKvDbDimension>(d);
     }},
    {"taper",
     [](IKvDimStyle* s) -> CComPtr<IKvDbDimension> {
         CComPtr<IKvDbDimTaper> d = Make<IKvDbDimTaper>(u"CKvDbDimTaper");
         if (d == nullptr || FAILED(d->SetPara(RefPt(0, 0), Pt(10, 20), 0.0, 1, 1, VARIANT_TRUE, 5.0, nullptr,
                                               s, RefPt(0, -10), nullptr, nullptr, nullptr)))
             return nullptr;
         return CComQIPtr<IKvDbDimension>(d);
     }},
    {"pitch",
     [](IKvDimStyle* s) -> CComPtr<IKvDbDimension> {
         CComPtr<IKvDbDimTaper> d = Make<IKvDbDimTaper>(u"CKvDbDimPitch");
         if (d == nullptr ||
             FAILED(d->SetPara(RefPt(0, 0), Pt(-10, 20), 3.14159265358979323846, 0, 2, VARIANT_TRUE, 10.0,
                               nullptr, s, RefPt(0, -10), nullptr, nullptr, nullptr)))
             return nullptr;
         return CComQIPtr<IKvDbDimension>(d);
     }},
    {"centre hole",
     [](IKvDimStyle* s) -> CComPtr<IKvDbDimension> {
         CComPtr<IKvDbDimCenterHole> d = Make<IKvDbDimCenterHole>(u"CKvDbDimCenterHole");
         if (d == nullptr || FAILED(d->put_RefDimStyle(s)) || FAILED(d->put_RefStartPoint(RefPt(5, 5))) ||
             FAILED(d->put_Angle(2.0)) || FAILED(d->put_Text(CComBSTR(u"A4/8.5"))))
             return nullptr;
         return CComQIPtr<IKvDbDimension>(d);
     }},
    {"leader",
     [](IKvDimStyle* s) -> CComPtr<IKvDbDimension> {
         CComPtr<IKvDbDimLeader> d = Make<IKvDbDimLeader>(u"CKvDbDimLeader");
         if (d == nullptr || FAILED(d->put_MidFstPt(Pt(10, 10))) || FAILED(d->put_MidSndPt(Pt(20, 10))) ||
             FAILED(d->SetPara(RefPt(0, 0), Pt(30, 15), Pt(40, 15), CComBSTR(u"NOTE^/ROW"), s, VARIANT_TRUE,
                               nullptr)))
             return nullptr;
         return CComQIPtr<IKvDbDimension>(d);
     }},
    {"chamfer",
     [](IKvDimStyle* s) -> CComPtr<IKvDbDimension> {
         CComPtr<IKvDbDimChamfer> d = Make<IKvDbDimChamfer>(u"CKvDbDimChamfer");
         if (d == nullptr ||
             FAILED(d->SetPara(RefPt(0, 0), Pt(10, 10), Pt(18, 10), 2.0, 45.0, CComBSTR(u""), s, FALSE, 1)))
             return nullptr;
         return CComQIPtr<IKvDbDimension>(d);
     }},
    {"list leader",
     [](IKvDimStyle* s) -> CComPtr<IKvDbDimension> {
         CComPtr<IKvDbDimCrdList> d = Make<IKvDbDimCrdList>(u"CKvDbDimCrdList");
         if (d == nullptr ||
             FAILED(d->SetPara(RefPt(0, 0), Pt(10, 10), Pt(20, 10), CComBSTR(u"LIST"), s, -1)))
             return nullptr;
         return CComQIPtr<IKvDbDimension>(d);
     }},
};

} // namespace

std::span<const KvDimKind> KvDimKinds() {
    return kKinds;
}
