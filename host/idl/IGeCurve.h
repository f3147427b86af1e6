// IGeCurve: a curve of the host's geometry (line segment, arc, circle, polyline), answered by the host curve
// entities (DoDbLine, DoDbArc, DoDbCircle, DoDbPolyline, which hand out themselves through
// IKvDbEntity::GetInnerObj) and by the curve math objects; and IKvGeCurveColl (MoGeCurveColl), an ordered
// collection of curves (loops of solids). Conventions as in IXYZ.h and IKvHostCollection.h.
//
// Every curve is parametrised from 0 at its start point to 1 at its end point, proportionally to its length
// (a closed curve starts and ends at the same point). Points and vectors handed out are new objects.
// Parameters outside 0..1 are refused with E_INVALIDARG. Directions follow the running sense of the curve.
#pragma once

#include "host/idl/IKvHostCollection.h"

struct IXYZ;
struct IVector;
struct IMatrix;
struct IKvIXYZColl;

struct IGeCurve : IDispatch {
    PRAVEL_UUID(IGeCurve, "{12DC5749-4011-4035-B01E-21E32F38BCB0}");

    virtual HRESULT GetPt(double i_dPara, IXYZ** o_ppPt) = 0;
    // The parameter of the curve point nearest to the point.
    virtual HRESULT GetPara(IXYZ* i_ipPt, double* o_pdPara) = 0;
    // The foot of the perpendicular from the point onto the curve; null with S_FALSE when there is none
    // (a foot off a segment's ends or off an arc's sweep).
    virtual HRESULT GetPerpPt(IXYZ* i_ipPt, IXYZ** o_ppFoot) = 0;
    // The nearest curve point's parameter and its distance from the point (either out may be null).
    virtual HRESULT GetDistToPt(IXYZ* i_ipPt, double* o_pdPara, double* o_pdDist) = 0;
    // VARIANT_TRUE when the point lies on the curve within the distance tolerance.
    virtual HRESULT IsOn(IXYZ* i_ipPt, VARIANT_BOOL* o_pvbOn) = 0;
    virtual HRESULT IsClosed(VARIANT_BOOL* o_pvbClosed) = 0;
    // A new curve of the same kind and geometry (for an entity: a new entity of its class, attributes
    // included, no identity).
    virtual HRESULT GetCopy(IGeCurve** o_ppCurve) = 0;
    // Takes the other's geometry; E_INVALIDARG for a curve of another kind.
    virtual HRESULT CopyFrom(IGeCurve* i_ipCurve) = 0;
    // Reverses the running sense (start and end change places).
    virtual HRESULT Anti() = 0;
    // Transforms the geometry; a matrix that would not keep the kind of curve (an arc under unequal scales)
    // gives E_INVALIDARG, curve unchanged.
    virtual HRESULT Trans(IMatrix* i_ipMat) = 0;
    virtual HRESULT GetLength(double* o_pdLength) = 0;
    // The length along the curve between the two parameters (negative when the second is before the first).
    virtual HRESULT GetLengthBetween(double i_dPara1, double i_dPara2, double* o_pdLength) = 0;
    // The unit tangent at the parameter; at the start and at the end point.
    virtual HRESULT GetVec(double i_dPara, IVector** o_ppVec) = 0;
    virtual HRESULT GetStaPtVec(IVector** o_ppVec) = 0;
    virtual HRESULT GetEndPtVec(IVector** o_ppVec) = 0;
    // The unit normal in the XY plane at the parameter: the tangent turned by +90 degrees (to the left).
    virtual HRESULT GetNorm(double i_dPara, IVector** o_ppNorm) = 0;
    virtual HRESULT GetStartPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT GetEndPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT GetSAndEPts(IXYZ** o_ppStartPt, IXYZ** o_ppEndPt) = 0;
    // Appends i_lCount points spaced i_dStep along the curve from the length i_dStartLen on; points that
    // would lie beyond the curve's end by more than the tolerance are left out (S_FALSE when any was).
    virtual HRESULT GetEqualLenPts(double i_dStartLen, double i_dStep, LONG i_lCount, IKvIXYZColl* io_ipPts,
                                   double i_dTol) = 0;
    // The point (written into the given point object), the first and second derivatives with respect to the
    // length along the curve and the unit normal at the parameter; each output but the point may be null.
    virtual HRESULT GetAllVals(double i_dPara, IXYZ* io_ipPt, IVector** o_ppD1, IVector** o_ppD2,
                               IVector** o_ppNorm) = 0;

protected:
    ~IGeCurve() = default;
};

struct IKvGeCurveColl : IKvHostCollection<IGeCurve> {
    PRAVEL_UUID(IKvGeCurveColl, "{209F6C79-2CA9-4AA0-BA17-6CE40D314737}");

protected:
    ~IKvGeCurveColl() = default;
};
