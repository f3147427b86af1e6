// KvEllipseGeom: the geometry of the host's elliptic curve (MoObj18) on the curve base of the host
// (KvHostCurveGeom): parameter 0..1 proportional to the length, which is measured over kKvEllipseSamples
// chords of equal eccentric angle; drawn through chords within kKvArcChordHeight.
#pragma once

#include "host/db/KvHostCurveGeom.h"

inline constexpr int kKvEllipseSamples = 720;

class KvEllipseGeom final : public KvHostCurveGeom {
public:
    XYZ m_Cen;
    double m_dMajor = 1.0;
    double m_dMinor = 1.0;
    double m_dRotation = 0.0;
    double m_dStartAng = 0.0;      // eccentric angle of the start, [0, 2pi)
    double m_dSweep = CMT::TWO_PI; // (0, 2pi]
    int m_iSense = 1;

    // False, geometry unchanged, for radii or angles out of range (host/idl/IGeEllipse.h).
    bool Set(const XYZ& i_Cen, double i_dMajor, double i_dMinor, double i_dRotation, double i_dStartAng,
             double i_dEndAng);
    double EndAng() const { return KvNormAng(m_dStartAng + m_iSense * m_dSweep); }

    std::unique_ptr<KvHostCurveGeom> Copy() const override { return std::make_unique<KvEllipseGeom>(*this); }
    XYZ PtAt(double i_dPara) const override;
    CVector TanAt(double i_dPara) const override;
    CVector D2At(double i_dPara) const override;
    double Length() const override;
    double Nearest(const XYZ& i_Pt) const override;
    bool Foot(const XYZ& i_Pt, XYZ& o_Foot) const override;
    bool IsClosed() const override { return m_dSweep >= CMT::TWO_PI; }
    void Reverse() override;
    bool Trans(const CMatrix& i_Mat) override;
    void Outline(std::vector<XYZ>& o_Pts) const override;
    CBox Box() const override;
    bool IsFinite() const override;

private:
    // The eccentric angle at the curve parameter, and back.
    double AngAt(double i_dPara) const;
    double ParaOfAng(double i_dAng) const;
    XYZ PtAtAng(double i_dAng) const;
    CVector D1AtAng(double i_dAng) const; // derivative by the eccentric angle
    CVector D2AtAng(double i_dAng) const;
    // Cumulative lengths at kKvEllipseSamples + 1 equal angle steps along the sweep.
    std::vector<double> Lengths() const;
};
