// IKvDbDimCrdLeader, the dual interface of the coordinate dimension with a bent leader after
// IKvDbDimCoordBase: the bend point on the first run (MidFstPt), the end of the jog (EPt), a user flag
// HasLeadLine (1 or 0, shown as -1 or 0) and the setter of everything. Point getters hand out copies.
#pragma once

#include "src/idl/IKvDbDimCoordBase.h"

struct IKvDbDimCrdLeader : IKvDbDimCoordBase {
    PRAVEL_UUID(IKvDbDimCrdLeader, "{B5F6A2DF-B97B-4E2E-9ABE-44A94F2D054C}");

    virtual HRESULT get_MidFstPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT put_MidFstPt(IXYZ* i_ipPt) = 0;
    virtual HRESULT get_EPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT put_EPt(IXYZ* i_ipPt) = 0;
    virtual HRESULT get_HasLeadLine(BOOL* o_pbHas) = 0;
    virtual HRESULT put_HasLeadLine(BOOL i_bHas) = 0;
    virtual HRESULT SetPara(IKvDbRefPt* i_ipSPt, IXYZ* i_ipMidFstPt, IXYZ* i_ipEPt, IXYZ* i_ipLocPt,
                            IXYZ* i_ipOrign, double i_dUCSAng, BOOL i_vbLeadLine, double i_dVal,
                            BSTR i_bsText, IKvDimStyle* i_ipStyle, IKvDbDimTol* i_ipTol, LONG i_lDirection,
                            LONG i_lSignFlag, BSTR i_bsPrefix, BSTR i_bsPostfix, BSTR i_bsNote) = 0;

protected:
    ~IKvDbDimCrdLeader() = default;
};
