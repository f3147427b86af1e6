// KvGeLnSeg: a straight line segment of the host's curve library: its ends, length and direction, the closest
// point and distance to a point, and the crossing with another segment or line.
#pragma once

#include "host/math/CMT.h"
#include "host/math/CVector.h"
#include "host/math/XYZ.h"

class CMatrix;

class KvGeLnSeg {
public:
    KvGeLnSeg() = default;
    KvGeLnSeg(const XYZ& i_StartPt, const XYZ& i_EndPt) : m_StartPt(i_StartPt), m_EndPt(i_EndPt) {}

    const XYZ& GetStartPt() const { return m_StartPt; }
    const XYZ& GetEndPt() const { return m_EndPt; }
    void SetStartPt(const XYZ& i_Pt) { m_StartPt = i_Pt; }
    void SetEndPt(const XYZ& i_Pt) { m_EndPt = i_Pt; }

    double GetLength() const { return m_StartPt.GetDistToPt(m_EndPt); }
    // The unit direction from start to end; the zero vector for a segment of length 0.
    CVector GetDir() const { return (m_EndPt - m_StartPt).GetNormal(); }
    XYZ GetMidPt() const { return m_StartPt.GetMidPt(m_EndPt); }

    // The point of the segment (i_bExtend: of its infinite line, the foot of the perpendicular) nearest to
    // i_Pt; the start point for a segment of length 0.
    XYZ GetClosestPt(const XYZ& i_Pt, bool i_bExtend = false) const;
    double GetDistToPt(const XYZ& i_Pt, bool i_bExtend = false) const {
        return GetClosestPt(i_Pt, i_bExtend).GetDistToPt(i_Pt);
    }

    // The crossing with i_Seg in the XY plane; o_Pt gets its x and y and the z of this segment there.
    // Segments count as crossing when the point lies on both within the distance tolerance (touching ends
    // cross); with i_bExtend both are taken as infinite lines. False, o_Pt untouched, for segments of length
    // 0 and for lines parallel within the angle tolerance (collinear overlapping ones included).
    bool IntWith(const KvGeLnSeg& i_Seg, XYZ& o_Pt, bool i_bExtend = false) const;

    KvGeLnSeg& Trans(const CMatrix& i_Mat);

private:
    XYZ m_StartPt;
    XYZ m_EndPt;
};
