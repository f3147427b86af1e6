// IKvDbDim2LnsAng, the dual interface of the angular dimension between two lines (CKvDbDim2LnsAng): the two
// reference points of each line, the setter of everything at once and the text-drag mode. The methods stand
// in the order of the interface's table, after those of IKvDbDimension.
//
// Point getters hand out the member itself with a reference added (E_FAIL when it is missing); point setters
// copy the given point's data into the member, which the dimension keeps for its whole life.
#pragma once

#include "src/idl/IKvDbDimension.h"

struct IKvDbRefPt;

struct IKvDbDim2LnsAng : IKvDbDimension {
    PRAVEL_UUID(IKvDbDim2LnsAng, "{4F94EDCB-8B62-4E7F-915A-D65BE2BE0938}");

    virtual HRESULT get_LSPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_LSPt(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT get_LEPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_LEPt(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT get_RSPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_RSPt(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT get_REPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_REPt(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT SetPara(IKvDbRefPt* i_ipLSPt, IKvDbRefPt* i_ipLEPt, IKvDbRefPt* i_ipRSPt,
                            IKvDbRefPt* i_ipREPt, IXYZ* i_ipLocPt, double i_dVal, BSTR i_bsText,
                            IKvDimStyle* i_ipStyle, IKvDbDimTol* i_ipTol, BSTR i_bsPrefix, BSTR i_bsPostfix,
                            BSTR i_bsNote, int i_iDragTxtLoc) = 0;
    // Non-zero: the user placed the text; generation keeps TxtLocPt. Never saved.
    virtual HRESULT get_DragTxtLoc(LONG* o_plDrag) = 0;
    virtual HRESULT put_DragTxtLoc(LONG i_lDrag) = 0;

protected:
    ~IKvDbDim2LnsAng() = default;
};
