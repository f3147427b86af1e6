// CGA: algorithms of the host's curve library over several curves: whether a point lies inside a loop.
#pragma once

#include "host/ge/KvGeLnSeg.h"
#include "host/ge/KvGePolyLn.h"
#include "host/math/CMT.h"

#include <cstdint>
#include <vector>

class CGA {
public:
    // Answers of IsInLoop.
    enum ePtLoopPos : int32_t { PT_OUT_LOOP = 0, PT_IN_LOOP = 1, PT_ON_LOOP = 2 };

    // Where the point lies against the loop bounded by the edges, in the XY plane (z is ignored). The edges
    // may come in any order and direction. PT_ON_LOOP when the point lies within the distance tolerance of an
    // edge; otherwise the even-odd rule decides: inside when a ray from the point crosses the edges an odd
    // number of times (so the overlap of a self-crossing loop counts as outside). No edges: PT_OUT_LOOP.
    static int32_t IsInLoop(const XYZ& i_Pt, const std::vector<KvGeLnSeg>& i_Edges,
                            double i_dTol = CMT::GetTol().GetDist());
    // The polyline's vertices taken as a closed loop, whatever its closed flag.
    static int32_t IsInLoop(const XYZ& i_Pt, const KvGePolyLn& i_Loop,
                            double i_dTol = CMT::GetTol().GetDist());
};
