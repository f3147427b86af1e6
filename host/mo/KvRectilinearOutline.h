// KvRectilinearOutline: the outer outline of KvTraceOuterOutline (host/mo/KvOutline.h) without general
// noding, for the common input of frames: a core of lines that run exactly along the axes, and other pieces
// (a leader, its arrow, a mark) that keep apart from it.
//
// The core's cells are rectangles over a grid of its few distinct coordinates; what the outside cannot reach
// is the united region, and its boundary, walked counterclockwise, keeps every vertex of the core and the one
// point where another piece may end on it: the nodes that noding would put there, none computed, so the ring
// is the general path's, vertex for vertex. Whenever that cannot be shown from the input (a slanted or
// crossing line near the core, two regions, a pinched face, another piece that might be nearer to the outside
// point), the fast path declines and the general path decides.
#pragma once

#include "host/math/XYZ.h"

#include <cmath>
#include <vector>

// Two distances from the outside point nearer than this count as a tie, which only the general path settles.
inline double KvOutlineTieTolerance(double i_dDistance) {
    return 1e-9 * (1.0 + std::fabs(i_dDistance));
}

// The core's region as the fast path found it.
struct KvCoreOutline {
    std::vector<XYZ> m_Ring;            // closed, counterclockwise, from its lowest, then leftmost corner
    double m_dDistance = 0.0;           // from the outside point
    bool m_bOthersFarther = false;      // no face of the other pieces can be as near to the outside point
    std::vector<unsigned char> m_Other; // per line: 1 for the other pieces
};

// True when the fast path applies. With m_bOthersFarther, m_Ring is the ring KvTraceOuterOutline gives;
// otherwise it is that ring unless a face of the other pieces alone is nearer to the outside point: their
// faces are the same with the core as without it, since they keep apart from it.
bool KvTraceRectilinearOutline(const std::vector<std::vector<XYZ>>& i_Lines, const XYZ& i_OutsidePt,
                               KvCoreOutline& o_Core);
