// IKvDbDimTaper, the dual interface of the taper symbol (and, through IKvDbDimPitch, which adds nothing, of
// the pitch symbol) after IKvDbDimension: the leader from a point on the measured edge (SPt) to an end point
// (EPt), the base line (axis) against which the edge is measured (BaseLnPt), the direction of the symbol and
// the slope sense of the edge (Quadrant 1: run and rise of the same sign, 2: of different signs), whether the
// leader is drawn, and the direction of the reference line (TxtAng, radians). The reference point getters
// hand out the symbol's own points; the end point getter a copy.
#pragma once

#include "src/idl/IKvDbDimension.h"

struct IKvDbRefPt;

struct IKvDbDimTaper : IKvDbDimension {
    PRAVEL_UUID(IKvDbDimTaper, "{CCA004D2-9528-4823-A256-740CDEE2E765}");

    virtual HRESULT get_SPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_SPt(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT get_EPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT put_EPt(IXYZ* i_ipPt) = 0;
    virtual HRESULT get_SymbolDir(LONG* o_plDir) = 0;
    virtual HRESULT put_SymbolDir(LONG i_lDir) = 0;
    virtual HRESULT get_Quadrant(LONG* o_plQuadrant) = 0;
    virtual HRESULT put_Quadrant(LONG i_lQuadrant) = 0;
    virtual HRESULT get_BaseLnPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_BaseLnPt(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT get_HasLeadLine(VARIANT_BOOL* o_pvbHas) = 0;
    virtual HRESULT put_HasLeadLine(VARIANT_BOOL i_vbHas) = 0;
    // Sets the whole symbol at once and places its text beside the reference line.
    virtual HRESULT SetPara(IKvDbRefPt* i_ipSPt, IXYZ* i_ipEPt, double i_dTxtAng, LONG i_lSymbolDir,
                            LONG i_lQuadrant, VARIANT_BOOL i_vbLeadLine, double i_dVal, BSTR i_bsText,
                            IKvDimStyle* i_ipStyle, IKvDbRefPt* i_ipBaseLnPt, BSTR i_bsPrefix,
                            BSTR i_bsPostfix, BSTR i_bsNote) = 0;
    virtual HRESULT get_TxtAng(double* o_pdAngle) = 0;
    virtual HRESULT put_TxtAng(double i_dAngle) = 0;

protected:
    ~IKvDbDimTaper() = default;
};
