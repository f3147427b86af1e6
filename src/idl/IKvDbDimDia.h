// IKvDbDimDia, the diameter dimension's own interface (CKvDbDimDia): the text-drag mode, the two ends of the
// diameter line and the setter of everything at once, after those of IKvDbDimension.
//
// The point getters hand out the member itself with a reference added (S_FALSE when it was never made); once
// the dimension was generated a point setter only takes the direction of the given point and turns the
// diameter about its centre.
#pragma once

#include "src/idl/IKvDbDimension.h"

struct IKvDbRefPt;

struct IKvDbDimDia : IKvDbDimension {
    PRAVEL_UUID(IKvDbDimDia, "{83166ECB-EC3F-41DA-9502-1C63B6FCC8E9}");

    // 0 placed by the style, 1 dragged by the user, 2 dragged and reached by the automatic place.
    virtual HRESULT get_DragTxtLoc(LONG* o_plDrag) = 0;
    virtual HRESULT put_DragTxtLoc(LONG i_lDrag) = 0;
    virtual HRESULT get_DimLPt(IKvDbRefPt** o_ppPt) = 0;
    // E_INVALIDARG for a null point.
    virtual HRESULT put_DimLPt(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT get_DimRPt(IKvDbRefPt** o_ppPt) = 0;
    // S_FALSE, nothing changed, for a null point.
    virtual HRESULT put_DimRPt(IKvDbRefPt* i_ipPt) = 0;
    // Every defining value at once; the text is placed but nothing is generated.
    virtual HRESULT SetPara(IKvDbRefPt* i_ipLPt, IKvDbRefPt* i_ipRPt, IXYZ* i_ipLocPt, LONG i_lDragTxtLoc,
                            double i_dVal, BSTR i_bsText, IKvDimStyle* i_ipStyle, IKvDbDimTol* i_ipTol,
                            BSTR i_bsPrefix, BSTR i_bsPostfix, BSTR i_bsNote) = 0;

protected:
    ~IKvDbDimDia() = default;
};
