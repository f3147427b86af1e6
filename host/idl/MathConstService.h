// MathConstService: the host's mathematical constants object (MoMathConst): pi, the large number that stands
// for "no limit", angle conversions and the tolerance object ITol. Every value is that of the host
// mathematics library (CMT), read on each call. Conventions as in IXYZ.h.
//
// The vtable order is fixed: GetPI is the first method after IDispatch's (slot 7) and GetTol the ninth
// (slot 15).
#pragma once

#include "platform/com/Dispatch.h"

// The tolerance object: the distance below which lengths count as zero and the angle below which angles do.
struct ITol : IDispatch {
    PRAVEL_UUID(ITol, "{5007A5AB-CAF4-4897-B595-43C7665BA22E}");

    // CMT::GetTol().GetDist() and GetAng().
    virtual HRESULT GetDist(double* o_pdDist) = 0;
    virtual HRESULT GetAng(double* o_pdAng) = 0;

protected:
    ~ITol() = default;
};

struct MathConstService : IDispatch {
    PRAVEL_UUID(MathConstService, "{D66F8B63-8785-46C0-A901-9817EAB0B7BF}");

    virtual HRESULT GetPI(double* o_pdPI) = 0;
    // CMT::GetInfinite(), 1e20: far above 2pi and any drawing value; the upper end of an unbounded range
    // and the start of a search for a smallest angle.
    virtual HRESULT GetInfinite(double* o_pdValue) = 0;
    virtual HRESULT GetTwoPI(double* o_pdValue) = 0;
    virtual HRESULT GetHalfPI(double* o_pdValue) = 0;
    // 180 / pi and pi / 180.
    virtual HRESULT GetDegPerRad(double* o_pdValue) = 0;
    virtual HRESULT GetRadPerDeg(double* o_pdValue) = 0;
    // The tolerance values themselves, as the tolerance object gives them.
    virtual HRESULT GetDistTol(double* o_pdDist) = 0;
    virtual HRESULT GetAngTol(double* o_pdAng) = 0;
    // A tolerance object.
    virtual HRESULT GetTol(ITol** o_ppTol) = 0;

protected:
    ~MathConstService() = default;
};
