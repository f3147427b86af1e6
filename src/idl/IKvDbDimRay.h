// IKvDbDimRay, the ray dimension's own interface (CKvDbDimRay): the text-drag mode, the start and the end of
// the dimension line, and the setter of everything at once. The methods stand in the order of the
// interface's table (dispatch ids 0x65 to 0x68), after those of IKvDbDimension.
//
// Point getters hand out the member itself with a reference added; once the dimension was generated a point
// setter projects the given point onto the ray from the other point through the location point.
#pragma once

#include "src/idl/IKvDbDimension.h"

struct IKvDbRefPt;

struct IKvDbDimRay : IKvDbDimension {
    PRAVEL_UUID(IKvDbDimRay, "{B0C74FB2-C96B-4102-B010-789776B2EC82}");

    // 0 placed by the style, 1 dragged by the user, 2 dragged and confirmed.
    virtual HRESULT get_DragTxtLoc(LONG* o_plDrag) = 0;
    virtual HRESULT put_DragTxtLoc(LONG i_lDrag) = 0;
    virtual HRESULT get_DimLPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_DimLPt(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT get_DimRPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_DimRPt(IKvDbRefPt* i_ipPt) = 0;
    // Every defining value at once; the text is placed but nothing is generated.
    virtual HRESULT SetPara(IKvDbRefPt* i_ipLPt, IKvDbRefPt* i_ipRPt, IXYZ* i_ipLocPt, LONG i_lDragTxtLoc,
                            double i_dVal, BSTR i_bsText, IKvDimStyle* i_ipStyle, IKvDbDimTol* i_ipTol,
                            BSTR i_bsPrefix, BSTR i_bsPostfix, BSTR i_bsNote) = 0;

protected:
    ~IKvDbDimRay() = default;
};
