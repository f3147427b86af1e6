// IKvDbDim3PtsAng, the dual interface of the angular dimension by three points (CKvDbDim3PtsAng): the vertex
// and one point on each side, the setter of everything at once and the text-drag mode. The methods stand in
// the order of the interface's table, after those of IKvDbDimension.
//
// Point getters hand out the member itself with a reference added; point setters copy the given point's
// data into the member, which the dimension keeps for its whole life.
#pragma once

#include "src/idl/IKvDbDimension.h"

struct IKvDbRefPt;

struct IKvDbDim3PtsAng : IKvDbDimension {
    PRAVEL_UUID(IKvDbDim3PtsAng, "{62238154-01FB-4385-A4B9-C03FEAACDB7A}");

    virtual HRESULT get_TopPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_TopPt(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT get_SPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_SPt(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT get_EPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_EPt(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT SetPara(IKvDbRefPt* i_ipTopPt, IKvDbRefPt* i_ipSPt, IKvDbRefPt* i_ipEPt, IXYZ* i_ipLocPt,
                            double i_dVal, BSTR i_bsText, IKvDimStyle* i_ipStyle, IKvDbDimTol* i_ipTol,
                            BSTR i_bsPrefix, BSTR i_bsPostfix, BSTR i_bsNote, int i_iDragTxtLoc) = 0;
    // Non-zero: the user placed the text; generation keeps TxtLocPt. Never saved.
    virtual HRESULT get_DragTxtLoc(LONG* o_plDrag) = 0;
    virtual HRESULT put_DragTxtLoc(LONG i_lDrag) = 0;

protected:
    ~IKvDbDim3PtsAng() = default;
};
