// IGeEllipse: the host's elliptic curve (MoObj18) beside IGeCurve: an ellipse or elliptic arc in a plane
// parallel to XY, given by its centre, its two radii, the rotation of its major axis from the x axis, and
// the eccentric angles (radians) of its start and end, running counterclockwise from start to end (a full
// ellipse when they are equal) until Anti or a mirror reverses it. Conventions as in IGeCurve.h.
#pragma once

#include "platform/com/Dispatch.h"

struct IXYZ;

struct IGeEllipse : IDispatch {
    PRAVEL_UUID(IGeEllipse, "{1F8C5E27-A3D9-4B60-9E14-7D2B6C0A85F3}");

    // Radii finite, the major not below the minor and the minor above 0, angles finite; else E_INVALIDARG.
    virtual HRESULT SetByCenAxes(IXYZ* i_ipCen, double i_dMajorRadius, double i_dMinorRadius,
                                 double i_dRotation, double i_dStartAng, double i_dEndAng) = 0;
    virtual HRESULT GetCenter(IXYZ** o_ppCen) = 0;
    virtual HRESULT GetMajorRadius(double* o_pdRadius) = 0;
    virtual HRESULT GetMinorRadius(double* o_pdRadius) = 0;
    virtual HRESULT GetRotation(double* o_pdAng) = 0;
    virtual HRESULT GetStartAng(double* o_pdAng) = 0;
    virtual HRESULT GetEndAng(double* o_pdAng) = 0;

protected:
    ~IGeEllipse() = default;
};
