// ILine: the host's line object (MoLine), a directed line given by a start point and an end point: the axis
// of turns and mirrors, the carrier of directions and normals. A new line runs from (0, 0, 0) to (1, 0, 0).
// Conventions as in IXYZ.h.
//
// Parameters run along the line: 0 at the start point, 1 at the end point. A line whose points coincide
// within the distance tolerance has no direction: the queries that need one answer E_FAIL.
#pragma once

#include "platform/com/Dispatch.h"

struct IXYZ;
struct IVector;
struct IMatrix;

struct ILine : IDispatch {
    PRAVEL_UUID(ILine, "{DCD2A8B6-6958-48BD-8FD4-FC81E7E7B544}");

    // Start and end by coordinates, or from two points.
    virtual HRESULT PutXYZTwo(double i_dX1, double i_dY1, double i_dZ1, double i_dX2, double i_dY2,
                              double i_dZ2) = 0;
    virtual HRESULT PutIXYZTwo(IXYZ* i_ipStartPt, IXYZ* i_ipEndPt) = 0;
    // Moves the line to start at the point; the vector from start to end is kept.
    virtual HRESULT SetPt(IXYZ* i_ipPt) = 0;
    // The end point becomes the start point plus the vector.
    virtual HRESULT SetDir(IVector* i_ipDir) = 0;
    virtual HRESULT GetStartPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT GetEndPt(IXYZ** o_ppPt) = 0;
    // The unit direction from start to end.
    virtual HRESULT GetDir(IVector** o_ppDir) = 0;
    // The counterclockwise angle in the XY plane from the other line's direction to this line's, [0, 2pi):
    // against the line from (0, 0, 0) to (1, 0, 0) it is this line's direction angle.
    virtual HRESULT GetAngTo(ILine* i_ipLine, double* o_pdAng) = 0;
    // The unit normal in the XY plane, the direction turned by +90 degrees about z (to the left of the
    // line); the same at every parameter. E_FAIL for a line without an XY direction.
    virtual HRESULT GetNorm(double i_dPara, IVector** o_ppNorm) = 0;
    // The parameter of the foot of the perpendicular from the point.
    virtual HRESULT GetPara(IXYZ* i_ipPt, double* o_pdPara) = 0;
    virtual HRESULT GetPtAtPara(double i_dPara, IXYZ** o_ppPt) = 0;
    // Turns both points about the axis through the datum point; a zero axis gives E_INVALIDARG.
    virtual HRESULT Rotate(double i_dAng, IVector* i_ipAxis, IXYZ* i_ipDatum) = 0;
    virtual HRESULT Trans(IMatrix* i_ipMat) = 0;

protected:
    ~ILine() = default;
};
