#include "tests/support/lib/KvHostileSetters.h"

#include "host/idl/IKvDbEntity.h"
#include "host/idl/IXYZ.h"
#include "platform/com/CComVariant.h"
#include "platform/com/ComPtr.h"
#include "platform/com/DllExports.h"
#include "src/entity/KvHostObjects.h"
#include "src/idl/IKvCappSpecialSign.h"
#include "src/idl/IKvDbCurveText.h"
#include "src/idl/IKvDbDimCenterHole.h"
#include "src/idl/IKvDbDimChamfer.h"
#include "src/idl/IKvDbDimCoordBase.h"
#include "src/idl/IKvDbDimCuts.h"
#include "src/idl/IKvDbDimDatum.h"
#include "src/idl/IKvDbDimGeoTol.h"
#include "src/idl/IKvDbDimHalf.h"
#include "src/idl/IKvDbDimLeader.h"
#include "src/idl/IKvDbDimLinear.h"
#include "src/idl/IKvDbDimRough.h"
#include "src/idl/IKvDbDimTaper.h"
#include "src/idl/IKvDbDimTol.h"
#include "src/idl/IKvDbDimWeld.h"
#include "src/idl/IKvDbDimension.h"
#include "src/idl/IKvDbText.h"

namespace {

template <class Itf, class Fn>
HRESULT Through(IUnknown* i_ipObj, Fn i_fnSet) {
    CComPtr<Itf> itf;
    if (i_ipObj == nullptr || FAILED(i_ipObj->QueryInterface(uuidof<Itf>(), reinterpret_cast<void**>(&itf))))
        return E_NOINTERFACE;
    return i_fnSet(itf.p);
}

// A point at (v, v, 0); null when the host cannot make one.
CComPtr<IXYZ> Pt(double i_dValue) {
    CComPtr<IXYZ> pt;
    if (SUCCEEDED(KvCreateMathObject(MoXYZ, &pt)))
        pt->PutXYZ(i_dValue, i_dValue, 0.0);
    return pt;
}

template <class Itf, HRESULT (Itf::*Set)(double)>
KvHostileSetter Value(const char* i_sName) {
    return {i_sName, [](IUnknown* o, double v, bool) {
                return Through<Itf>(o, [v](Itf* p) { return (p->*Set)(v); });
            }};
}

template <class Itf, HRESULT (Itf::*Set)(IXYZ*)>
KvHostileSetter Point(const char* i_sName, HRESULT (*i_pfnSettle)(IUnknown*) = nullptr) {
    return {i_sName,
            [](IUnknown* o, double v, bool null) {
                return Through<Itf>(o, [v, null](Itf* p) { return (p->*Set)(null ? nullptr : Pt(v).p); });
            },
            i_pfnSettle};
}

// The coordinate, hole position and aligned dimensions measure their value again on every put of the
// origin, a refused one included: the origin they hold, put back.
HRESULT PutOwnOrigin(IUnknown* i_ipObj) {
    return Through<IKvDbDimCoordBase>(i_ipObj, [](IKvDbDimCoordBase* p) {
        CComPtr<IXYZ> origin;
        const HRESULT hr = p->get_UCSOrign(&origin);
        return FAILED(hr) ? hr : p->put_UCSOrign(origin);
    });
}

const KvHostileSetter kSetters[] = {
    {"SetBoxCoord",
     [](IUnknown* o, double v, bool) {
         return Through<IKvDbObject>(o, [v](IKvDbObject* p) { return p->SetBoxCoord(v, v, v, v); });
     }},
    Point<IKvDbText, &IKvDbText::SetInsertPt>("SetInsertPt"),
    Value<IKvDbText, &IKvDbText::SetRotation>("SetRotation"),
    Value<IKvDbText, &IKvDbText::SetTextHeight>("SetTextHeight"),
    Value<IKvDbText, &IKvDbText::SetAreaHeight>("SetAreaHeight"),
    Value<IKvDbText, &IKvDbText::SetAreaWidth>("SetAreaWidth"),
    Value<IKvDbText, &IKvDbText::SetScaleChange>("IKvDbText::SetScaleChange"),
    Value<IKvDbText, &IKvDbText::SetMirrorAxisAng>("SetMirrorAxisAng"),
    Value<IKvDbText, &IKvDbText::SetTextEWidFac>("SetTextEWidFac"),
    Value<IKvDbText, &IKvDbText::SetTextCWidFac>("SetTextCWidFac"),
    Value<IKvDbText, &IKvDbText::SetYIntFac>("SetYIntFac"),
    Value<IKvDbText, &IKvDbText::SetIndent>("SetIndent"),
    Value<IKvDbText, &IKvDbText::SetRowHeight>("SetRowHeight"),
    Value<IKvDbText, &IKvDbText::SetChapterHeight>("SetChapterHeight"),
    Value<IKvDbText, &IKvDbText::SetCurHight>("SetCurHight"),
    Value<IKvDbText, &IKvDbText::SetCurObliqueAng>("SetCurObliqueAng"),
    Value<IKvDbText, &IKvDbText::SetCurTxtEWidFac>("SetCurTxtEWidFac"),
    Value<IKvDbText, &IKvDbText::SetCurTxtCWidFac>("SetCurTxtCWidFac"),
    Value<IKvCappSpecialSign, &IKvCappSpecialSign::SetSignHeight>("SetSignHeight"),
    Value<IKvDbCurveText, &IKvDbCurveText::put_OffsetDist>("put_OffsetDist"),
    Value<IKvDbCurveText, &IKvDbCurveText::put_StartPara>("put_StartPara"),
    Value<IKvDbCurveText, &IKvDbCurveText::put_MidPara>("put_MidPara"),
    Value<IKvDbCurveText, &IKvDbCurveText::put_EndPara>("put_EndPara"),
    Value<IKvDbCurveText, &IKvDbCurveText::put_TxtHeight>("put_TxtHeight"),
    Value<IKvDbCurveText, &IKvDbCurveText::put_SpaceFactor>("put_SpaceFactor"),
    Value<IKvDbDimension, &IKvDbDimension::put_Value>("put_Value"),
    Value<IKvDbDimension, &IKvDbDimension::put_PaperScale>("put_PaperScale"),
    Value<IKvDbDimension, &IKvDbDimension::SetScaleChange>("IKvDbDimension::SetScaleChange"),
    Point<IKvDbDimension, &IKvDbDimension::put_LocPt>("put_LocPt"),
    Point<IKvDbDimension, &IKvDbDimension::put_TxtLocPt>("put_TxtLocPt"),
    Point<IKvDbDimension, &IKvDbDimension::put_NoteLocPt>("put_NoteLocPt"),
    {"SetOverrideProperty(text height)",
     [](IUnknown* o, double v, bool) {
         return Through<IKvDbDimension>(
             o, [v](IKvDbDimension* p) { return p->SetOverrideProperty(kDimOvrTxtHeight, CComVariant(v)); });
     }},
    Value<IKvDbDimLinearBase, &IKvDbDimLinearBase::put_DimLnAngle>("put_DimLnAngle"),
    Value<IKvDbDimLinearBase, &IKvDbDimLinearBase::put_BorderLnAngle>("put_BorderLnAngle"),
    Point<IKvDbDimLinearBase, &IKvDbDimLinearBase::put_IntLPt>("put_IntLPt"),
    Point<IKvDbDimLinearBase, &IKvDbDimLinearBase::put_IntRPt>("put_IntRPt"),
    Value<IKvDbDimHalf, &IKvDbDimHalf::put_ExtLen>("put_ExtLen"),
    Point<IKvDbDimCoordBase, &IKvDbDimCoordBase::put_UCSOrign>("put_UCSOrign", &PutOwnOrigin),
    Value<IKvDbDimCoordBase, &IKvDbDimCoordBase::put_UCSAngle>("put_UCSAngle"),
    Point<IKvDbDimTaper, &IKvDbDimTaper::put_EPt>("IKvDbDimTaper::put_EPt"),
    Value<IKvDbDimTaper, &IKvDbDimTaper::put_TxtAng>("put_TxtAng"),
    Point<IKvDbDimChamfer, &IKvDbDimChamfer::put_MidFstPt>("put_MidFstPt"),
    Point<IKvDbDimChamfer, &IKvDbDimChamfer::put_MidSndPt>("put_MidSndPt"),
    Point<IKvDbDimChamfer, &IKvDbDimChamfer::put_EPt>("IKvDbDimChamfer::put_EPt"),
    Value<IKvDbDimChamfer, &IKvDbDimChamfer::put_Angle>("put_Angle"),
    Value<IKvDbDimCenterHole, &IKvDbDimCenterHole::put_Angle>("IKvDbDimCenterHole::put_Angle"),
    Value<IKvDbDimDevTolBase, &IKvDbDimDevTolBase::put_BaseVal>("IKvDbDimDevTolBase::put_BaseVal"),
    Value<IKvDbDimDevTolBase, &IKvDbDimDevTolBase::put_UpTol>("put_UpTol"),
    Value<IKvDbDimDevTolBase, &IKvDbDimDevTolBase::put_DownTol>("put_DownTol"),
    Value<IKvDbDimAssemTol, &IKvDbDimAssemTol::put_BaseVal>("IKvDbDimAssemTol::put_BaseVal"),
    Point<IKvDbDimLeader, &IKvDbDimLeader::put_MidFstPt>("IKvDbDimLeader::put_MidFstPt"),
    Point<IKvDbDimLeader, &IKvDbDimLeader::put_MidSndPt>("IKvDbDimLeader::put_MidSndPt"),
    Point<IKvDbDimLeader, &IKvDbDimLeader::put_EPt>("IKvDbDimLeader::put_EPt"),
    Value<IKvDbDimGeoTol, &IKvDbDimGeoTol::SetScaleChange>("IKvDbDimGeoTol::SetScaleChange"),
    Value<IKvDbDimDatum, &IKvDbDimDatum::SetScaleChange>("IKvDbDimDatum::SetScaleChange"),
    Value<IKvDbDimRough, &IKvDbDimRough::SetScaleChange>("IKvDbDimRough::SetScaleChange"),
    Value<IKvDbDimWeld, &IKvDbDimWeld::SetScaleChange>("IKvDbDimWeld::SetScaleChange"),
    Value<IKvDbDimCuts, &IKvDbDimCuts::SetScaleChange>("IKvDbDimCuts::SetScaleChange"),
};

} // namespace

CComPtr<IKvDbObject> KvNewValidObject(const CLSID& i_Clsid) {
    CComPtr<IClassFactory> factory;
    CComPtr<IUnknown> unk;
    if (FAILED(DllGetClassObject(i_Clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory))) ||
        FAILED(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&unk))))
        return nullptr;
    CComQIPtr<IKvDbObject> obj(unk);
    if (obj != nullptr)
        obj->Validate(TRUE, nullptr);
    return obj;
}

std::span<const KvHostileSetter> KvHostileSetters() {
    return kSetters;
}
