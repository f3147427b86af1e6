// IKvDbDimLeader, the dual interface of the leader after IKvDbDimension: the start point bound to the drawing
// (the arrowhead end), the first and second intermediate points and the end point of the polyline, whether
// the leader line is drawn, the setter of everything, and the whole point collection (the intermediate
// points in order, the end point last). Point getters hand out copies; the start point and collection
// getters the leader's own objects.
#pragma once

#include "src/idl/IKvDbDimension.h"

struct IKvDbRefPt;
struct IKvIXYZColl;

struct IKvDbDimLeader : IKvDbDimension {
    PRAVEL_UUID(IKvDbDimLeader, "{51FB7E2F-FAEB-4207-BEE8-6E5DB9B26573}");

    virtual HRESULT get_SPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_SPt(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT get_MidFstPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT put_MidFstPt(IXYZ* i_ipPt) = 0;
    virtual HRESULT get_MidSndPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT put_MidSndPt(IXYZ* i_ipPt) = 0;
    virtual HRESULT get_EPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT put_EPt(IXYZ* i_ipPt) = 0;
    virtual HRESULT get_HasLeadLine(VARIANT_BOOL* o_pvbHas) = 0;
    virtual HRESULT put_HasLeadLine(VARIANT_BOOL i_vbHas) = 0;
    virtual HRESULT SetPara(IKvDbRefPt* i_ipSPt, IXYZ* i_ipEPt, IXYZ* i_ipLocPt, BSTR i_bsText,
                            IKvDimStyle* i_ipStyle, VARIANT_BOOL i_vbLeadLine, IKvDbDimTol* i_ipTol) = 0;
    virtual HRESULT get_PtColl(IKvIXYZColl** o_ppColl) = 0;
    virtual HRESULT put_PtColl(IKvIXYZColl* i_ipColl) = 0;

protected:
    ~IKvDbDimLeader() = default;
};
