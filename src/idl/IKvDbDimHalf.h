// IKvDbDimHalf, the half dimension's own interface (CKvDbDimHalf): the linear family's interface plus the
// length by which the dimension line runs past the undrawn side, and the setter of everything at once. The
// methods stand in the order of the interface's table, after those of IKvDbDimLinearBase.
#pragma once

#include "src/idl/IKvDbDimLinear.h"

struct IKvDbDimHalf : IKvDbDimLinearBase {
    PRAVEL_UUID(IKvDbDimHalf, "{6BDECD71-5A81-4B2B-A83A-0A7C384E94AA}");

    virtual HRESULT get_ExtLen(double* o_pdLen) = 0;
    virtual HRESULT put_ExtLen(double i_dLen) = 0;
    // Every defining value at once; the text is placed but nothing is generated.
    virtual HRESULT SetPara(IKvDbRefPt* i_ipLPt, IKvDbRefPt* i_ipRPt, IXYZ* i_ipLocPt, double i_dBLAng,
                            double i_dDLAng, double i_dExtLen, int i_iDragTxtLoc, double i_dVal,
                            BSTR i_bsText, IKvDimStyle* i_ipStyle, IKvDbDimTol* i_ipTol, BSTR i_bsPrefix,
                            BSTR i_bsPostfix, BSTR i_bsNote) = 0;

protected:
    ~IKvDbDimHalf() = default;
};
