// IKvDbDimChamfer, the dual interface of the chamfer dimension after IKvDbDimension: first the leader part
// (the start point on the chamfer edge, the two middle points and the end point of the leg, whether the
// leader is drawn), then the chamfer's own size notation (its angle in degrees, and whether a 45-degree
// chamfer is written as "C" and its size). Point getters hand out copies; the start point getter the
// dimension's own reference point.
#pragma once

#include "src/idl/IKvDbDimension.h"

struct IKvDbRefPt;

struct IKvDbDimChamfer : IKvDbDimension {
    PRAVEL_UUID(IKvDbDimChamfer, "{DAED0D56-9653-4D26-9555-9FAD04242188}");

    virtual HRESULT get_SPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_SPt(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT get_MidFstPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT put_MidFstPt(IXYZ* i_ipPt) = 0;
    virtual HRESULT get_MidSndPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT put_MidSndPt(IXYZ* i_ipPt) = 0;
    virtual HRESULT get_EPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT put_EPt(IXYZ* i_ipPt) = 0;
    virtual HRESULT get_HasLeadLine(VARIANT_BOOL* o_pvbHas) = 0;
    virtual HRESULT put_HasLeadLine(VARIANT_BOOL i_vbHas) = 0;
    virtual HRESULT get_Angle(double* o_pdAngle) = 0;
    virtual HRESULT put_Angle(double i_dAngle) = 0;
    virtual HRESULT get_Chamfer45Mode(SHORT* o_psMode) = 0;
    virtual HRESULT put_Chamfer45Mode(SHORT i_sMode) = 0;
    virtual HRESULT SetPara(IKvDbRefPt* i_ipSPt, IXYZ* i_ipEPt, IXYZ* i_ipLocPt, double i_dVal, double i_dAng,
                            BSTR i_bsText, IKvDimStyle* i_ipStyle, BOOL i_bLeadLn,
                            SHORT i_iChamfer45Mode) = 0;

protected:
    ~IKvDbDimChamfer() = default;
};
