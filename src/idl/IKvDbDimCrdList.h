// IKvDbDimCrdList, the dual interface of the list leader after IKvDbDimension: the start point bound to
// another entity (SPt), the end point where the shoulder starts (EPt), whether the leader line is drawn
// (HasLeadLine, 1 or 0, shown as -1 or 0) and the setter of everything. The start point getter hands out
// the leader's own reference point, the end point getter a copy.
#pragma once

#include "src/idl/IKvDbDimension.h"

struct IKvDbRefPt;

struct IKvDbDimCrdList : IKvDbDimension {
    PRAVEL_UUID(IKvDbDimCrdList, "{A1AA0633-58B2-437D-9EA8-46C8298EBA92}");

    virtual HRESULT get_SPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_SPt(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT get_EPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT put_EPt(IXYZ* i_ipPt) = 0;
    virtual HRESULT get_HasLeadLine(BOOL* o_pbHas) = 0;
    virtual HRESULT put_HasLeadLine(BOOL i_bHas) = 0;
    virtual HRESULT SetPara(IKvDbRefPt* i_ipSPt, IXYZ* i_ipEPt, IXYZ* i_ipLocPt, BSTR i_bsText,
                            IKvDimStyle* i_ipStyle, BOOL i_vbLeadLn) = 0;

protected:
    ~IKvDbDimCrdList() = default;
};
