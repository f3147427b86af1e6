// IKvDbDimCenterHole, the dual interface of the centre-hole symbol after IKvDbDimension: its form (Manner: 0
// the 60-degree V at the start point, 1 the designation on a leader, 2 the V set off with a bar), the
// arrowhead of the designation's leader, the start point, and the direction in which the V opens (Angle,
// radians). The symbol's text is IKvDbDimension's Text.
#pragma once

#include "src/idl/IKvDbDimension.h"

struct IKvDbRefPt;

// The dispatch ids of the members.
enum eKvCenterHoleDispId : LONG {
    kCenterHoleDispManner = 101,
    kCenterHoleDispDrawArrow = 102,
    kCenterHoleDispRefStartPoint = 104,
    kCenterHoleDispAngle = 111,
};

struct IKvDbDimCenterHole : IKvDbDimension {
    PRAVEL_UUID(IKvDbDimCenterHole, "{B9F0F533-217B-4973-B708-CBCA3B85B7C0}");

    virtual HRESULT get_Manner(INT* o_piManner) = 0;
    virtual HRESULT put_Manner(INT i_iManner) = 0;
    virtual HRESULT get_DrawArrow(VARIANT_BOOL* o_pvbDraw) = 0;
    virtual HRESULT put_DrawArrow(VARIANT_BOOL i_vbDraw) = 0;
    virtual HRESULT get_RefStartPoint(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_RefStartPoint(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT get_Angle(double* o_pdAngle) = 0;
    virtual HRESULT put_Angle(double i_dAngle) = 0;

protected:
    ~IKvDbDimCenterHole() = default;
};
