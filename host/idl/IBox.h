// IBox: the host's box object (MoBox), an axis-aligned box over CBox: its corners, union with boxes and
// rectangles, and the outside test. Conventions as in IXYZ.h.
//
// A new box is empty: minimum +CMT::GetInfinite(), maximum -CMT::GetInfinite() on every axis (the entity box
// of an entity that has never been generated reads the same). The corner setters store what they are given.
#pragma once

#include "platform/com/Dispatch.h"

struct IXYZ;
class CBox;

struct IBox : IDispatch {
    PRAVEL_UUID(IBox, "{EAD545DD-9C39-4CCB-B087-A77BF5561936}");

    virtual HRESULT SetMaxPosCoord(double i_dX, double i_dY, double i_dZ) = 0;
    virtual HRESULT SetMinPosCoord(double i_dX, double i_dY, double i_dZ) = 0;
    // Each out-pointer may be null (all three null: E_POINTER).
    virtual HRESULT GetMaxPosCoord(double* o_pdX, double* o_pdY, double* o_pdZ) = 0;
    virtual HRESULT GetMinPosCoord(double* o_pdX, double* o_pdY, double* o_pdZ) = 0;
    // New points at the corners.
    virtual HRESULT GetMaxPos(IXYZ** o_ppPt) = 0;
    virtual HRESULT GetMinPos(IXYZ** o_ppPt) = 0;
    virtual HRESULT GetCBox(CBox* o_pBox) = 0;
    virtual HRESULT SetCBox(const CBox* i_pBox) = 0;
    // Grows the box by the rectangle at z = 0; an empty rectangle (a minimum above its maximum) adds nothing.
    virtual HRESULT UnionByBoxCoord(double i_dMinX, double i_dMinY, double i_dMaxX, double i_dMaxY) = 0;
    // Grows the box by the other box; an empty box adds nothing.
    virtual HRESULT UnionByBox(IBox* i_ipBox) = 0;
    // TRUE when the rectangle lies wholly outside the box in the XY plane (touching within the distance
    // tolerance is not outside); an empty rectangle or an empty box is outside.
    virtual HRESULT IsOutBoxByCoord(double i_dMinX, double i_dMinY, double i_dMaxX, double i_dMaxY,
                                    BOOL* o_pbOut) = 0;
    virtual HRESULT SetEmpty() = 0;
    virtual HRESULT IsEmpty(VARIANT_BOOL* o_pvbEmpty) = 0;

protected:
    ~IBox() = default;
};
