// IKvDbDimLinearBase, the interface of the linear family (the linear and the half dimension): two derive
// points measured across two extension lines that share one direction, and a dimension line through the
// location point; and IKvDbDimLinear, the linear dimension's own interface, which adds SetPara. The methods
// stand in the order of the interface's table (dispatch ids 0x65 to 0x6d, then 0xc9).
//
// The two intersection points of the dimension line with the extension lines are never stored: a get
// computes a new point (S_FALSE and no point when the lines are parallel).
#pragma once

#include "src/idl/IKvDbDimension.h"

struct IKvDbRefPt;

struct IKvDbDimLinearBase : IKvDbDimension {
    PRAVEL_UUID(IKvDbDimLinearBase, "{171A300F-E584-461D-98A8-43E369A8AA89}");

    virtual HRESULT get_DimLnAngle(double* o_pdAng) = 0;
    virtual HRESULT put_DimLnAngle(double i_dAng) = 0;
    virtual HRESULT get_BorderLnAngle(double* o_pdAng) = 0;
    virtual HRESULT put_BorderLnAngle(double i_dAng) = 0;
    // 0 placed by the style, 1 dragged by the user, 2 dragged and confirmed.
    virtual HRESULT get_DragTxtLoc(LONG* o_plDrag) = 0;
    virtual HRESULT put_DragTxtLoc(LONG i_lDrag) = 0;
    virtual HRESULT get_IsEditLeadLn(VARIANT_BOOL* o_pvbEdit) = 0;
    virtual HRESULT put_IsEditLeadLn(VARIANT_BOOL i_vbEdit) = 0;
    virtual HRESULT get_IntLPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT put_IntLPt(IXYZ* i_ipPt) = 0;
    virtual HRESULT get_IntRPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT put_IntRPt(IXYZ* i_ipPt) = 0;
    // The member itself with a reference added; a put copies the given point's binding into the member.
    virtual HRESULT get_DeriveLPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_DeriveLPt(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT get_DeriveRPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_DeriveRPt(IKvDbRefPt* i_ipPt) = 0;
    // How Update re-aims the dimension line when the derive points moved (0 to 4); frozen once a run-time
    // extension wrapper exists.
    virtual HRESULT get_DimLnDirMode(ULONG* o_pulMode) = 0;
    virtual HRESULT put_DimLnDirMode(ULONG i_ulMode) = 0;

protected:
    ~IKvDbDimLinearBase() = default;
};

struct IKvDbDimLinear : IKvDbDimLinearBase {
    PRAVEL_UUID(IKvDbDimLinear, "{6A152BDB-FF45-44FB-9BFE-4D6EA2047115}");

    // Every defining value at once; the text is placed but nothing is generated.
    virtual HRESULT SetPara(IKvDbRefPt* i_ipLPt, IKvDbRefPt* i_ipRPt, IXYZ* i_ipLocPt, double i_dBLAng,
                            double i_dDLAng, int i_iDragTxtLoc, double i_dVal, BSTR i_bsText,
                            IKvDimStyle* i_ipStyle, IKvDbDimTol* i_ipTol, BSTR i_bsPrefix, BSTR i_bsPostfix,
                            BSTR i_bsNote) = 0;

protected:
    ~IKvDbDimLinear() = default;
};
