// CMT: the host's mathematical constants: pi, the process-wide tolerance, the large number that stands for
// "infinite", and the normalisation of angles to 0..2pi.
#pragma once

#include "host/math/CTol.h"

class CMT {
public:
    static constexpr double PI = 3.14159265358979323846;
    static constexpr double TWO_PI = 2.0 * PI;

    // Finite, so that an empty box (min +infinite, max -infinite) and a missed hit distance survive
    // arithmetic (sums, halves, squares) without turning into inf or NaN; far beyond any drawing coordinate
    // and above 2pi.
    static constexpr double INFINITE_VALUE = 1.0e20;

    // The tolerance every host geometry operation uses when the caller gives none: distance 1e-6, angle 1e-6.
    static const CTol& GetTol();
    static double GetInfinite() { return INFINITE_VALUE; }

    // The angle brought into [0, 2pi) (-0.0 and 2pi become 0); a non-finite angle gives NaN.
    static double NormAng(double i_dAng);
};
