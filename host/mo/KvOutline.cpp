#include "host/mo/KvOutline.h"

#include "host/mo/KvRectilinearOutline.h"

#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// One GEOS context per call: the tracer keeps no state and GEOS no global one.
class GeosContext {
public:
    GeosContext() : m_h(GEOS_init_r()) {}
    ~GeosContext() { GEOS_finish_r(m_h); }
    GeosContext(const GeosContext&) = delete;
    GeosContext& operator=(const GeosContext&) = delete;
    GEOSContextHandle_t get() const { return m_h; }

private:
    GEOSContextHandle_t m_h;
};

struct GeomDeleter {
    GEOSContextHandle_t h;
    void operator()(GEOSGeometry* g) const {
        if (g != nullptr)
            GEOSGeom_destroy_r(h, g);
    }
};
using GeomPtr = std::unique_ptr<GEOSGeometry, GeomDeleter>;

GEOSGeometry* LineString(GEOSContextHandle_t h, const std::vector<XYZ>& i_Pts) {
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, unsigned(i_Pts.size()), 2);
    if (seq == nullptr)
        return nullptr;
    for (unsigned i = 0; i < i_Pts.size(); ++i)
        GEOSCoordSeq_setXY_r(h, seq, i, i_Pts[i].x, i_Pts[i].y);
    return GEOSGeom_createLineString_r(h, seq);
}

bool RingOf(GEOSContextHandle_t h, const GEOSGeometry* i_Polygon, double i_dZ, std::vector<XYZ>& o_Ring) {
    const GEOSGeometry* ring = GEOSGetExteriorRing_r(h, i_Polygon);
    const GEOSCoordSequence* seq = ring != nullptr ? GEOSGeom_getCoordSeq_r(h, ring) : nullptr;
    unsigned n = 0;
    if (seq == nullptr || !GEOSCoordSeq_getSize_r(h, seq, &n) || n < 4)
        return false;
    o_Ring.clear();
    for (unsigned i = 0; i < n; ++i) {
        double x = 0.0, y = 0.0;
        GEOSCoordSeq_getXY_r(h, seq, i, &x, &y);
        o_Ring.emplace_back(x, y, i_dZ);
    }
    double twiceArea = 0.0;
    for (std::size_t i = 0; i + 1 < o_Ring.size(); ++i)
        twiceArea += o_Ring[i].x * o_Ring[i + 1].y - o_Ring[i + 1].x * o_Ring[i].y;
    if (twiceArea < 0.0)
        std::reverse(o_Ring.begin(), o_Ring.end());
    // The ring starts at its lowest, then leftmost corner, whichever vertex GEOS began it with.
    o_Ring.pop_back();
    const auto first = std::min_element(o_Ring.begin(), o_Ring.end(), [](const XYZ& a, const XYZ& b) {
        return a.y < b.y || (a.y == b.y && a.x < b.x);
    });
    std::rotate(o_Ring.begin(), first, o_Ring.end());
    o_Ring.push_back(o_Ring.front());
    return true;
}

} // namespace

namespace {

// The GEOS path over the lines i_pOnly marks (all of them without it). Without faces it gives the hull when
// asked to, else nothing; o_pDistance takes the chosen region's distance from the outside point.
bool TraceWithGeos(const std::vector<std::vector<XYZ>>& i_Lines, const std::vector<unsigned char>* i_pOnly,
                   const XYZ& i_OutsidePt, bool i_bHull, std::vector<XYZ>& o_Ring, double* o_pDistance) {
    // Not a number until the trace has run: a failure, not the want of a face.
    if (o_pDistance != nullptr)
        *o_pDistance = std::numeric_limits<double>::quiet_NaN();
    GeosContext ctx;
    GEOSContextHandle_t h = ctx.get();
    std::vector<GEOSGeometry*> lines;
    // The ring's height is the first line's, whichever lines are traced.
    const double z = KvOutlineHeight(i_Lines);
    for (std::size_t i = 0; i < i_Lines.size(); ++i) {
        const std::vector<XYZ>& pts = i_Lines[i];
        if (pts.size() < 2 || (i_pOnly != nullptr && (*i_pOnly)[i] == 0))
            continue;
        if (GEOSGeometry* g = LineString(h, pts))
            lines.push_back(g);
    }
    if (lines.empty())
        return false;
    GeomPtr all(GEOSGeom_createCollection_r(h, GEOS_MULTILINESTRING, lines.data(), unsigned(lines.size())),
                GeomDeleter{h});
    if (!all) {
        for (GEOSGeometry* g : lines)
            GEOSGeom_destroy_r(h, g);
        return false;
    }
    // Noding splits the lines where they cross, so that the faces between them can be found.
    GeomPtr noded(GEOSNode_r(h, all.get()), GeomDeleter{h});
    if (!noded)
        return false;
    const GEOSGeometry* input = noded.get();
    GeomPtr faces(GEOSPolygonize_r(h, &input, 1), GeomDeleter{h});
    GeomPtr region(nullptr, GeomDeleter{h});
    if (faces && GEOSGetNumGeometries_r(h, faces.get()) > 0)
        region.reset(GEOSCoverageUnion_r(h, faces.get()));
    else if (i_bHull)
        region.reset(GEOSConvexHull_r(h, noded.get()));
    else if (faces && o_pDistance != nullptr)
        *o_pDistance = std::numeric_limits<double>::infinity();
    if (!region)
        return false;

    GeomPtr outside(GEOSGeom_createPointFromXY_r(h, i_OutsidePt.x, i_OutsidePt.y), GeomDeleter{h});
    const GEOSGeometry* best = nullptr;
    double bestDist = std::numeric_limits<double>::infinity();
    const int count = GEOSGetNumGeometries_r(h, region.get());
    for (int i = 0; i < count; ++i) {
        const GEOSGeometry* part = GEOSGetGeometryN_r(h, region.get(), i);
        double d = 0.0;
        if (part == nullptr || GEOSGeomTypeId_r(h, part) != GEOS_POLYGON || GEOSisEmpty_r(h, part) != 0)
            continue;
        double area = 0.0;
        GEOSArea_r(h, part, &area);
        if (!(area > 0.0) || !outside || !GEOSDistance_r(h, part, outside.get(), &d))
            continue;
        if (d < bestDist) {
            bestDist = d;
            best = part;
        }
    }
    if (o_pDistance != nullptr)
        *o_pDistance = bestDist;
    return best != nullptr && RingOf(h, best, z, o_Ring);
}

} // namespace

double KvOutlineHeight(const std::vector<std::vector<XYZ>>& i_Lines) {
    for (const std::vector<XYZ>& pts : i_Lines)
        if (pts.size() >= 2)
            return pts.front().z;
    return 0.0;
}

bool KvTraceOuterOutline(const std::vector<std::vector<XYZ>>& i_Lines, const XYZ& i_OutsidePt,
                         std::vector<XYZ>& o_Ring) {
    return KvTraceOuterOutlineFast(i_Lines, i_OutsidePt, o_Ring) ||
           KvTraceOuterOutlineGeneral(i_Lines, i_OutsidePt, o_Ring);
}

bool KvTraceOuterOutlineGeneral(const std::vector<std::vector<XYZ>>& i_Lines, const XYZ& i_OutsidePt,
                                std::vector<XYZ>& o_Ring) {
    return TraceWithGeos(i_Lines, nullptr, i_OutsidePt, true, o_Ring, nullptr);
}

bool KvTraceOuterOutlineFast(const std::vector<std::vector<XYZ>>& i_Lines, const XYZ& i_OutsidePt,
                             std::vector<XYZ>& o_Ring) {
    KvCoreOutline core;
    if (!KvTraceRectilinearOutline(i_Lines, i_OutsidePt, core))
        return false;
    if (!core.m_bOthersFarther) {
        std::vector<XYZ> theirs;
        double distance = 0.0;
        const bool found = TraceWithGeos(i_Lines, &core.m_Other, i_OutsidePt, false, theirs, &distance);
        const double tie = KvOutlineTieTolerance(core.m_dDistance);
        if (found && distance < core.m_dDistance - tie) {
            o_Ring = std::move(theirs);
            return true;
        }
        // A failure, or a face about as near as the core's: the general path decides.
        if (found ? !(distance > core.m_dDistance + tie) : !std::isinf(distance))
            return false;
    }
    o_Ring = std::move(core.m_Ring);
    return true;
}
