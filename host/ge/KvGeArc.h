// KvGeArc: a circular arc of the host's curve library in a plane parallel to XY, running counterclockwise
// (seen from +z) from its start angle to its end angle; a full circle when both are equal. Its points,
// length, the angle test and the discretisation into a polyline within a chord height.
//
// Angles are radians from the x axis, stored normalised to [0, 2pi); the sweep (counterclockwise from start
// to end) lies in (0, 2pi], 2pi being the full circle. An arc may cross the x axis (start 350 deg, end 10
// deg: sweep 20 deg). Parameter t of 0..1 runs along the sweep: angle = start + t * sweep.
#pragma once

#include "host/math/CMT.h"
#include "host/math/XYZ.h"

#include <cstdint>

class KvGePolyLn;

class KvGeArc {
public:
    // The discretisation never makes more segments than this, however small the chord height asked.
    static constexpr int32_t MAX_DSCRT_SEGS = 4096;

    // The unit circle about the origin.
    KvGeArc() = default;

    // Setters refuse a negative or non-finite radius and non-finite angles or points: false, arc unchanged.
    // The arc's plane is z = the centre's z; the z of the other points given is not used.
    bool SetByCenRadAng(const XYZ& i_Cen, double i_dRadius, double i_dStartAng, double i_dEndAng);
    // The counterclockwise arc about i_Cen from i_StartPt to the direction of i_EndPt, its radius the
    // distance of i_StartPt from the centre in XY; a full circle when the two points coincide (IsSame) or lie
    // in the same direction.
    bool SetByCenPts(const XYZ& i_Cen, const XYZ& i_StartPt, const XYZ& i_EndPt);

    const XYZ& GetCenter() const { return m_Cen; }
    double GetRadius() const { return m_dRadius; }
    double GetStartAng() const { return m_dStartAng; }
    double GetEndAng() const { return m_dEndAng; }
    double GetSweepAng() const { return m_dSweep; }
    bool IsFullCircle() const { return m_dSweep == CMT::TWO_PI; }
    double GetLength() const { return m_dRadius * m_dSweep; }

    XYZ GetPtAtAng(double i_dAng) const;
    // Parameter 0 gives exactly GetStartPt, 1 exactly GetEndPt.
    XYZ GetPtAtPar(double i_dPar) const;
    XYZ GetStartPt() const { return GetPtAtAng(m_dStartAng); }
    XYZ GetEndPt() const { return GetPtAtAng(m_dEndAng); }
    XYZ GetMidPt() const { return GetPtAtPar(0.5); }

    // True when the direction i_dAng lies within the arc's sweep, its ends included, within the tolerance.
    bool IsAngOn(double i_dAng, double i_dTol = CMT::GetTol().GetAng()) const;

    // Replaces the points of o_PolyLn (left open) by vertices on the arc from parameter i_dStartPar to
    // i_dEndPar (0 <= start < end <= 1; otherwise false, polyline untouched), evenly spaced in angle, with
    // the fewest segments (at least one) such that no chord lies farther than i_dHeight from its arc. The
    // ends are exactly GetPtAtPar(i_dStartPar) and GetPtAtPar(i_dEndPar). A height that is not positive, or
    // too small for MAX_DSCRT_SEGS segments, gives MAX_DSCRT_SEGS segments.
    bool DscrtByHeight(double i_dStartPar, double i_dEndPar, double i_dHeight, KvGePolyLn& o_PolyLn) const;
    // The whole arc.
    bool DscrtByHeight(double i_dHeight, KvGePolyLn& o_PolyLn) const {
        return DscrtByHeight(0.0, 1.0, i_dHeight, o_PolyLn);
    }

    // The number of equal segments that DscrtByHeight uses for the part of the arc of the given sweep.
    int32_t GetDscrtSegCount(double i_dSweep, double i_dHeight) const;

private:
    XYZ m_Cen;
    double m_dRadius = 1.0;
    double m_dStartAng = 0.0;
    double m_dEndAng = 0.0;
    double m_dSweep = CMT::TWO_PI;
};
