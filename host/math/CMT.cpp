#include "host/math/CMT.h"

#include <cmath>

const CTol& CMT::GetTol() {
    static const CTol s_Tol;
    return s_Tol;
}

double CMT::NormAng(double i_dAng) {
    double a = std::fmod(i_dAng, TWO_PI);
    if (a < 0.0)
        a += TWO_PI;
    // A tiny negative angle plus 2pi rounds to 2pi itself, which lies outside the range.
    if (a >= TWO_PI || a == 0.0)
        a = 0.0;
    return a;
}
