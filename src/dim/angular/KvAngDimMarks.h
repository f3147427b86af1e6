// The edit marks an angular or arc-length dimension draws at the ends of its arc when its text, its
// tolerance or its value was given by the user: three short strokes through each end (two crossed, one
// along the radius), and a small circle for a locked value (the shared marks, KvDimMarks.h).
#pragma once

#include "host/idl/IKvDimStyle.h"
#include "host/math/XYZ.h"
#include "src/dim/base/KvDimMarks.h"

// A style switch read as on when the style does not answer.
bool KvAngDimSwitchOn(IKvDimStyle* i_ipStyle, HRESULT (IKvDimStyle::*i_fn)(VARIANT_BOOL*));

// The three strokes through P, each from -L to +L about it: along the angle a + pi/4, along a - pi/4 and
// along the ray from the given point through P.
void KvAngDimMarkCross(KvDimMarks& io_Marks, const XYZ& i_P, double i_dAngle, const XYZ& i_RayFrom,
                       double i_dL);
