// IKvDbDimArcLen, the dual interface of the arc-length dimension (CKvDbDimArcLen): the centre, start and end
// of the measured arc and the setter of everything at once. The methods stand in the order of the
// interface's table, after those of IKvDbDimension.
//
// Point getters hand out the member itself with a reference added; point setters copy the given point's
// data into the member, which the dimension keeps for its whole life.
#pragma once

#include "src/idl/IKvDbDimension.h"

struct IKvDbRefPt;

struct IKvDbDimArcLen : IKvDbDimension {
    PRAVEL_UUID(IKvDbDimArcLen, "{BE58F001-F2C0-4121-B66A-CD9BC0ACBD6C}");

    virtual HRESULT get_TopPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_TopPt(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT get_SPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_SPt(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT get_EPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_EPt(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT SetPara(IKvDbRefPt* i_ipTopPt, IKvDbRefPt* i_ipSPt, IKvDbRefPt* i_ipEPt, IXYZ* i_ipLocPt,
                            double i_dVal, BSTR i_bsText, IKvDimStyle* i_ipStyle, IKvDbDimTol* i_ipTol,
                            BSTR i_bsPrefix, BSTR i_bsPostfix, BSTR i_bsNote) = 0;

protected:
    ~IKvDbDimArcLen() = default;
};
