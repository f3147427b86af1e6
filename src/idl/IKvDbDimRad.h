// IKvDbDimRad, the radius dimension's own interface (CKvDbDimRad): after the radial accessors of
// IKvDbDimRadBase, the setter of everything at once. The arc point (DimLPt), the other end of the dimension
// line (DimRPt: the centre, or a point beyond the text), the location point and the centre are copied into
// the dimension, which keeps its own points for its whole life.
#pragma once

#include "src/idl/IKvDbDimRadBase.h"

struct IKvDbDimRad : IKvDbDimRadBase {
    PRAVEL_UUID(IKvDbDimRad, "{A782EC60-4839-4A0A-A3B9-05168ABC8880}");

    // Every defining value at once; the text is placed but nothing is generated.
    virtual HRESULT SetPara(IKvDbRefPt* i_ipLPt, IKvDbRefPt* i_ipRPt, IXYZ* i_ipLocPt, IXYZ* i_ipCenPt,
                            LONG i_lDragTxtLoc, double i_dVal, BSTR i_bsText, IKvDimStyle* i_ipStyle,
                            IKvDbDimTol* i_ipTol, BSTR i_bsPrefix, BSTR i_bsPostfix, BSTR i_bsNote) = 0;

protected:
    ~IKvDbDimRad() = default;
};
