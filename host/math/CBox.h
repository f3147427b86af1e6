// CBox: an axis-aligned 3D box of the host's mathematics library, with an empty state, growth by points and
// boxes, the point test, transformation, centre and extents.
#pragma once

#include "host/math/CMT.h"
#include "host/math/XYZ.h"

class CMatrix;

class CBox {
public:
    // The empty box: minimum at +CMT::GetInfinite(), maximum at -CMT::GetInfinite() on every axis.
    CBox() { SetEmpty(); }
    // The smallest box holding both corners, given in any order.
    CBox(const XYZ& i_Pt1, const XYZ& i_Pt2);

    void SetEmpty();
    // Empty when the minimum exceeds the maximum on any axis (the raw setters can make such a box).
    bool IsEmpty() const;

    const XYZ& GetMinPos() const { return m_Min; }
    const XYZ& GetMaxPos() const { return m_Max; }
    // Raw setters: the corner is stored as given.
    void SetMinPos(const XYZ& i_Pt) { m_Min = i_Pt; }
    void SetMaxPos(const XYZ& i_Pt) { m_Max = i_Pt; }

    void AddPt(const XYZ& i_Pt);
    // An empty box adds nothing.
    void AddBox(const CBox& i_Box);

    // True when the point lies in the box or within the tolerance outside it on every axis (the boundary
    // belongs to the box). An empty box holds no point.
    bool IfPtIn(const XYZ& i_Pt, double i_dTol = CMT::GetTol().GetDist()) const;

    // The box becomes the bounding box of its eight transformed corners; an empty box stays empty.
    CBox& Trans(const CMatrix& i_Mat);

    // The centre; (0, 0, 0) for an empty box.
    XYZ GetCentre() const;
    // Extents along x, y and z; 0 for an empty box.
    double GetWidth() const { return IsEmpty() ? 0.0 : m_Max.x - m_Min.x; }
    double GetHeight() const { return IsEmpty() ? 0.0 : m_Max.y - m_Min.y; }
    double GetDepth() const { return IsEmpty() ? 0.0 : m_Max.z - m_Min.z; }

private:
    XYZ m_Min;
    XYZ m_Max;
};
