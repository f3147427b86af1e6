// IKvDbDimCoordBase, the dual interface that the coordinate dimensions (coordinate, hole position, aligned
// and origin coordinate, coordinate with a bent leader) share after IKvDbDimension: the feature point, the
// user coordinate system (origin and angle of its X axis), the direction of the leader (1 along the user X
// axis, measuring Y; 2 along the user Y axis, measuring X), the coordinate flags (SignFlag: the coordinate is
// made absolute; OriArrow: a terminator at the leader start) and whether a marker is drawn at the origin.
// Flag getters answer 1 or 0; DrawOriPt is kept as the 16-bit value it was given.
#pragma once

#include "src/idl/IKvDbDimension.h"

struct IKvDbRefPt;

struct IKvDbDimCoordBase : IKvDbDimension {
    PRAVEL_UUID(IKvDbDimCoordBase, "{99C2281B-670D-46B2-99C5-8E63BF9EFF7E}");

    // The dimension's own feature point.
    virtual HRESULT get_StaPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_StaPt(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT get_UCSOrign(IXYZ** o_ppPt) = 0;
    virtual HRESULT put_UCSOrign(IXYZ* i_ipPt) = 0;
    virtual HRESULT get_UCSAngle(double* o_pdAngle) = 0;
    virtual HRESULT put_UCSAngle(double i_dAngle) = 0;
    virtual HRESULT put_Direction(LONG i_lDirection) = 0;
    virtual HRESULT get_Direction(LONG* o_plDirection) = 0;
    virtual HRESULT put_SignFlag(LONG i_lFlag) = 0;
    virtual HRESULT get_SignFlag(LONG* o_plFlag) = 0;
    virtual HRESULT put_DrawOriPt(VARIANT_BOOL i_vbDraw) = 0;
    virtual HRESULT get_DrawOriPt(VARIANT_BOOL* o_pvbDraw) = 0;
    virtual HRESULT put_OriArrow(LONG i_lFlag) = 0;
    virtual HRESULT get_OriArrow(LONG* o_plFlag) = 0;

protected:
    ~IKvDbDimCoordBase() = default;
};
