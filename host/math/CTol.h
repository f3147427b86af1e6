// CTol: the pair of tolerances of the host's geometry, a distance and an angle.
#pragma once

class CTol {
public:
    // Distances up to 1e-6 drawing units and angles up to 1e-6 radians count as zero by default.
    static constexpr double DEFAULT_DIST = 1.0e-6;
    static constexpr double DEFAULT_ANG = 1.0e-6;

    constexpr CTol() = default;
    constexpr CTol(double i_dDist, double i_dAng) : m_dDist(i_dDist), m_dAng(i_dAng) {}

    constexpr double GetDist() const { return m_dDist; }
    constexpr double GetAng() const { return m_dAng; }

    // A negative or non-numeric tolerance is refused: false, the value unchanged.
    constexpr bool SetDist(double i_dDist) { return SetNonNegative(m_dDist, i_dDist); }
    constexpr bool SetAng(double i_dAng) { return SetNonNegative(m_dAng, i_dAng); }

private:
    static constexpr bool SetNonNegative(double& o_dField, double i_dValue) {
        if (!(i_dValue >= 0.0))
            return false;
        o_dField = i_dValue;
        return true;
    }

    double m_dDist = DEFAULT_DIST;
    double m_dAng = DEFAULT_ANG;
};
