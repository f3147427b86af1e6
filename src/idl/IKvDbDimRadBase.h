// IKvDbDimRadBase, the dual interface that the radial dimensions (radius, large-radius arc) share after
// IKvDbDimension: the two reference points that end the dimension line, the centre of the measured circle or
// arc, and the drag flag of the text (0 placed automatically, 1 dragged, 2 the automatic place reached the
// dragged one). The reference point getters hand out the dimension's own points; the centre getter a copy.
#pragma once

#include "src/idl/IKvDbDimension.h"

struct IKvDbRefPt;

struct IKvDbDimRadBase : IKvDbDimension {
    PRAVEL_UUID(IKvDbDimRadBase, "{0D2FFA83-392D-457C-A9D6-00AEC10EC2A0}");

    virtual HRESULT get_DragTxtLoc(LONG* o_plDrag) = 0;
    virtual HRESULT put_DragTxtLoc(LONG i_lDrag) = 0;
    // S_FALSE, nothing written, when the dimension has no such point.
    virtual HRESULT get_DimLPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_DimLPt(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT get_DimRPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_DimRPt(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT get_CenPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT put_CenPt(IXYZ* i_ipPt) = 0;

protected:
    ~IKvDbDimRadBase() = default;
};
