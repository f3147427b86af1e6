// IKvDbDimBigArc, the jogged radius dimension's own interface (CKvDbDimBigArc): after the radial accessors of
// IKvDbDimRadBase, the two bends of the jogged dimension line and the setter of everything at once. The bend
// getters hand out copies; the reference points given to SetPara are copied into the dimension, which keeps
// its own points for its whole life.
#pragma once

#include "src/idl/IKvDbDimRadBase.h"

struct IKvDbDimBigArc : IKvDbDimRadBase {
    PRAVEL_UUID(IKvDbDimBigArc, "{1AC3920E-B353-421E-B517-4CECBC667899}");

    // The first bend: the first leg runs from the arc point to here and carries the text.
    virtual HRESULT get_MidFstPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT put_MidFstPt(IXYZ* i_ipPt) = 0;
    // The second bend: the jog runs from the first bend to here, the last leg on to DimRPt.
    virtual HRESULT get_MidSndPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT put_MidSndPt(IXYZ* i_ipPt) = 0;
    // Every defining value at once; nothing is generated.
    virtual HRESULT SetPara(IKvDbRefPt* i_ipLPt, IXYZ* i_ipMidFstPt, IXYZ* i_ipMidSndPt, IKvDbRefPt* i_ipRPt,
                            IXYZ* i_ipCenPt, double i_dVal, BSTR i_bsText, IKvDimStyle* i_ipStyle,
                            IKvDbDimTol* i_ipTol, BSTR i_bsPrefix, BSTR i_bsPostfix, BSTR i_bsNote) = 0;

protected:
    ~IKvDbDimBigArc() = default;
};
