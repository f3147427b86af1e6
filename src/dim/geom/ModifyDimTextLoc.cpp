#include "src/dim/geom/ModifyDimTextLoc.h"

#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbRefPt.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvLinearDimGeom.h"
#include "src/dim/geom/KvPlaceDimTxt.h"
#include "src/idl/IKvDbDimLinear.h"

#include <string>

using namespace KvDimGeom;

namespace {

// The calculated point of a derive point, brought up to date with the geometry it is bound to.
CComPtr<IXYZ> CalcPtOf(IKvDbDimLinearBase* i_ipDim, HRESULT (IKvDbDimLinearBase::*i_Get)(IKvDbRefPt**)) {
    CComPtr<IKvDbRefPt> ref;
    CComPtr<IXYZ> pt;
    if (SUCCEEDED((i_ipDim->*i_Get)(&ref)) && ref != nullptr)
        ref->GetCalcPt(VARIANT_TRUE, &pt);
    return pt;
}

std::u16string DisplayText(IKvDbDimension* i_ipDim) {
    CComBSTR text;
    if (FAILED(i_ipDim->RegenText(&text)) || text.m_str == nullptr)
        return {};
    return std::u16string(text.m_str, SysStringLen(text.m_str));
}

} // namespace

IKvDbDimension* ModifyDimTextLoc(int i_iMode, double /*i_dUnused*/, IXYZ* i_ipPt, IKvDbDimension* i_ipDim) {
    const CKvLibraryLock lock;
    if (i_ipPt == nullptr || i_ipDim == nullptr)
        return nullptr;
    LONG type = kDimTypeGeneric;
    CComQIPtr<IKvDbObject> source(i_ipDim);
    if (FAILED(i_ipDim->GetType(&type)) || type != kDimTypeLinear || source == nullptr)
        return nullptr;

    // Everything is kept from the given dimension (attributes, overrides, note, user text); the copy is read
    // for the geometry, so that nothing it recomputes on the way touches the given one.
    CComPtr<IKvDbObject> clone;
    if (FAILED(source->Clone(&clone)) || clone == nullptr)
        return nullptr;
    CComQIPtr<IKvDbDimLinear> dim(clone);
    CComQIPtr<IKvDbEntity> entity(clone);
    if (dim == nullptr || entity == nullptr)
        return nullptr;
    // The copied pieces show the text where it was; the next Draw generates the moved one.
    entity->ClearDispData();

    CComPtr<IXYZ> lPt = CalcPtOf(dim, &IKvDbDimLinearBase::get_DeriveLPt);
    CComPtr<IXYZ> rPt = CalcPtOf(dim, &IKvDbDimLinearBase::get_DeriveRPt);
    CComPtr<IXYZ> locPt;
    double dimLnAng = 0.0, borderLnAng = 0.0;
    if (lPt == nullptr || rPt == nullptr || FAILED(dim->get_LocPt(&locPt)) || locPt == nullptr ||
        FAILED(dim->get_DimLnAngle(&dimLnAng)) || FAILED(dim->get_BorderLnAngle(&borderLnAng)))
        return nullptr;
    CComPtr<IXYZ> intL, intR;
    if (CalLinearDimIntPts(dimLnAng, borderLnAng, lPt, rPt, locPt, &intL, &intR) != 1 || intL == nullptr ||
        intR == nullptr)
        return nullptr;

    CComPtr<IXYZ> txtLoc;
    const bool leadOut = i_iMode != 0;
    if (!leadOut) {
        txtLoc = NewPt(PtOf(i_ipPt));
    } else {
        CComPtr<IKvDimStyle> style;
        double paper = 1.0;
        dim->get_SelfDimStyle(&style);
        dim->get_PaperScale(&paper);
        CComPtr<IXYZ> mid = NewPt(PtOf(intL).GetMidPt(PtOf(intR)));
        if (style == nullptr || mid == nullptr)
            return nullptr;
        CComPtr<IXYZ> end;
        ExtendDimLnForTxt(style, paper, DisplayText(dim), mid, i_ipPt, &end, &txtLoc, nullptr);
        dim->put_LocPt(mid);
    }
    if (txtLoc == nullptr)
        return nullptr;
    const VARIANT_BOOL lead = leadOut ? VARIANT_TRUE : VARIANT_FALSE;
    dim->put_TxtLocPt(txtLoc);
    dim->put_HasTextLeadLn(lead);
    dim->put_IsEditLeadLn(lead);
    dim->put_DragTxtLoc(1);
    IKvDbDimension* out = dim.Detach();
    return out;
}
