// The geometry of the host's curve entities (DoDbLine, DoDbArc, DoDbCircle, DoDbPolyline) in plain C++: a
// curve parametrised from 0 (start) to 1 (end) proportionally to its length, with points, tangents,
// nearest points, transformation, its box and the points it is drawn through. The COM entities and their
// IGeCurve implementation are built on it.
//
// Arcs are drawn through chords no farther than kKvArcChordHeight from the arc (at most kKvMaxArcChords
// chords, at least one per quarter turn).
#pragma once

#include "host/math/CBox.h"
#include "host/math/CMatrix.h"
#include "host/math/CVector.h"
#include "host/math/XYZ.h"

#include <memory>
#include <vector>

inline constexpr double kKvArcChordHeight = 0.01;
inline constexpr int kKvMaxArcChords = 1024;

class KvHostCurveGeom {
public:
    virtual ~KvHostCurveGeom() = default;
    virtual std::unique_ptr<KvHostCurveGeom> Copy() const = 0;

    virtual XYZ PtAt(double i_dPara) const = 0;
    // The unit tangent in the running sense (the zero vector on a curve of length 0).
    virtual CVector TanAt(double i_dPara) const = 0;
    // The second derivative with respect to the length along the curve.
    virtual CVector D2At(double i_dPara) const = 0;
    virtual double Length() const = 0;
    // The parameter of the nearest curve point.
    virtual double Nearest(const XYZ& i_Pt) const = 0;
    // The foot of the perpendicular from the point within the curve; false when there is none.
    virtual bool Foot(const XYZ& i_Pt, XYZ& o_Foot) const = 0;
    virtual bool IsClosed() const = 0;
    virtual void Reverse() = 0;
    // False, geometry unchanged, when the matrix would not keep the kind of curve.
    virtual bool Trans(const CMatrix& i_Mat) = 0;
    // The points the curve is drawn through, in order (a closed curve ends on its first point).
    virtual void Outline(std::vector<XYZ>& o_Pts) const = 0;
    virtual CBox Box() const = 0;
    // Whether every coordinate is finite.
    virtual bool IsFinite() const = 0;

    // The parameter of the point at the length along the curve (clamped to 0..1).
    double ParaAtLength(double i_dLength) const;
};

class KvLineGeom final : public KvHostCurveGeom {
public:
    XYZ m_Start;
    XYZ m_End;

    KvLineGeom() = default;
    KvLineGeom(const XYZ& i_Start, const XYZ& i_End) : m_Start(i_Start), m_End(i_End) {}
    std::unique_ptr<KvHostCurveGeom> Copy() const override { return std::make_unique<KvLineGeom>(*this); }
    XYZ PtAt(double i_dPara) const override;
    CVector TanAt(double i_dPara) const override;
    CVector D2At(double) const override { return {}; }
    double Length() const override { return m_Start.GetDistToPt(m_End); }
    double Nearest(const XYZ& i_Pt) const override;
    bool Foot(const XYZ& i_Pt, XYZ& o_Foot) const override;
    bool IsClosed() const override { return false; }
    void Reverse() override { std::swap(m_Start, m_End); }
    bool Trans(const CMatrix& i_Mat) override;
    void Outline(std::vector<XYZ>& o_Pts) const override { o_Pts = {m_Start, m_End}; }
    CBox Box() const override { return CBox(m_Start, m_End); }
    bool IsFinite() const override;
};

// An arc in a plane parallel to XY: centre, radius, the angle of its start point, its sweep (0, 2pi] and its
// sense (+1 counterclockwise, -1 clockwise). A circle is the closed arc of a full sweep that starts at angle
// 0 and runs counterclockwise unless reversed.
class KvArcGeom final : public KvHostCurveGeom {
public:
    XYZ m_Cen;
    double m_dRadius = 0.0;
    double m_dStartAng = 0.0;
    double m_dSweep = CMT::TWO_PI;
    int m_iSense = 1;
    bool m_bCircle = false;

    std::unique_ptr<KvHostCurveGeom> Copy() const override { return std::make_unique<KvArcGeom>(*this); }
    XYZ PtAt(double i_dPara) const override;
    CVector TanAt(double i_dPara) const override;
    CVector D2At(double i_dPara) const override;
    double Length() const override { return m_dRadius * m_dSweep; }
    double Nearest(const XYZ& i_Pt) const override;
    bool Foot(const XYZ& i_Pt, XYZ& o_Foot) const override;
    bool IsClosed() const override { return m_bCircle; }
    void Reverse() override;
    bool Trans(const CMatrix& i_Mat) override;
    void Outline(std::vector<XYZ>& o_Pts) const override;
    CBox Box() const override;
    bool IsFinite() const override;

    double AngAt(double i_dPara) const { return m_dStartAng + m_iSense * i_dPara * m_dSweep; }
    double EndAng() const;
    // The part of the sweep from the start to the angle, in the running sense, [0, 2pi).
    double SweepTo(double i_dAng) const;
    // Counterclockwise from the start to the end angle (equal angles: a full turn).
    void SetCcw(const XYZ& i_Cen, double i_dRadius, double i_dStartAng, double i_dEndAng);
};

class KvPolyGeom final : public KvHostCurveGeom {
public:
    std::vector<XYZ> m_Pts;
    bool m_bClosed = false;

    std::unique_ptr<KvHostCurveGeom> Copy() const override { return std::make_unique<KvPolyGeom>(*this); }
    XYZ PtAt(double i_dPara) const override;
    CVector TanAt(double i_dPara) const override;
    CVector D2At(double) const override { return {}; }
    double Length() const override;
    double Nearest(const XYZ& i_Pt) const override;
    bool Foot(const XYZ& i_Pt, XYZ& o_Foot) const override;
    bool IsClosed() const override { return m_bClosed; }
    void Reverse() override;
    bool Trans(const CMatrix& i_Mat) override;
    void Outline(std::vector<XYZ>& o_Pts) const override;
    CBox Box() const override;
    bool IsFinite() const override;

private:
    // The segments in order (closing one included).
    std::vector<KvLineGeom> Segments() const;
    // The segment and the parameter on it of the curve parameter.
    std::size_t Locate(double i_dPara, double& o_dSegPara) const;
};

// An angle in [0, 2pi).
double KvNormAng(double i_dAng);
