#include "host/mo/KvRectilinearOutline.h"

#include "host/mo/KvOutline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// A segment along an axis, its ends ordered: horizontal when y1 == y2, else vertical.
struct Seg {
    double x1, y1, x2, y2;
    bool IsH() const { return y1 == y2; }
};

struct Box {
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    void Add(double x, double y) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    bool Meets(const Box& o) const {
        return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
    bool Holds(const Box& o) const {
        return minX <= o.minX && o.maxX <= maxX && minY <= o.minY && o.maxY <= maxY;
    }
    bool Holds(double x, double y) const { return minX <= x && x <= maxX && minY <= y && y <= maxY; }
    double DistanceTo(const XYZ& p) const {
        const double dx = std::max({minX - p.x, 0.0, p.x - maxX}),
                     dy = std::max({minY - p.y, 0.0, p.y - maxY});
        return std::hypot(dx, dy);
    }
};

bool Same(const XYZ& a, const XYZ& b) {
    return a.x == b.x && a.y == b.y;
}

Seg SegOf(const XYZ& a, const XYZ& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool OnSeg(const Seg& s, double x, double y) {
    return s.x1 <= x && x <= s.x2 && s.y1 <= y && y <= s.y2;
}

Box BoxOf(const XYZ& a, const XYZ& b) {
    Box box;
    box.Add(a.x, a.y);
    box.Add(b.x, b.y);
    return box;
}

double DistanceToSeg(const XYZ& p, double x1, double y1, double x2, double y2) {
    const double dx = std::max({std::min(x1, x2) - p.x, 0.0, p.x - std::max(x1, x2)});
    const double dy = std::max({std::min(y1, y2) - p.y, 0.0, p.y - std::max(y1, y2)});
    return std::hypot(dx, dy);
}

enum : unsigned char { kUnused, kCore, kOther };

// Far more lines than a frame of four rows draws.
constexpr std::size_t kMaxCoreLines = 200;

// The working sets, kept per thread so that a trace allocates nothing once they have grown.
struct Scratch {
    std::vector<unsigned char> kind;
    std::vector<Seg> core;
    std::vector<double> xs, ys;
    std::vector<unsigned char> hWall, vWall, node;
    std::vector<int> face, stack, next;
    std::vector<XYZ> ring;
};

// The one point where a piece of the others may end on the core: true with o_bTouch false when none does;
// false when a piece comes so near that only general noding can tell.
bool OthersKeepApart(const std::vector<std::vector<XYZ>>& i_Lines, const Scratch& s, const Box& i_Core,
                     bool& o_bTouch, XYZ& o_Touch, Box& o_Others) {
    o_bTouch = false;
    for (std::size_t i = 0; i < i_Lines.size(); ++i) {
        if (s.kind[i] != kOther)
            continue;
        const std::vector<XYZ>& pts = i_Lines[i];
        for (std::size_t k = 0; k < pts.size(); ++k)
            o_Others.Add(pts[k].x, pts[k].y);
        for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
            if (!BoxOf(pts[k], pts[k + 1]).Meets(i_Core))
                continue;
            const XYZ &a = pts[k], &b = pts[k + 1];
            if (a.x != b.x && a.y != b.y)
                return false;
            const Seg o = SegOf(a, b);
            for (const Seg& c : s.core) {
                const double x1 = std::max(o.x1, c.x1), x2 = std::min(o.x2, c.x2);
                const double y1 = std::max(o.y1, c.y1), y2 = std::min(o.y2, c.y2);
                if (x1 > x2 || y1 > y2)
                    continue;
                // Overlapping along a line, or met elsewhere than at the piece's free end: noding decides.
                if (x1 != x2 || y1 != y2)
                    return false;
                const XYZ at(x1, y1, 0.0);
                const bool freeEnd = !Same(pts.front(), pts.back()) &&
                                     ((k == 0 && Same(a, at)) || (k + 2 == pts.size() && Same(b, at)));
                if (!freeEnd || (o_bTouch && !Same(o_Touch, at)))
                    return false;
                o_bTouch = true;
                o_Touch = at;
            }
        }
    }
    if (!o_bTouch)
        return true;
    // The end must be free among the others too, so that no face of theirs runs through it.
    int near = 0;
    for (std::size_t i = 0; i < i_Lines.size(); ++i) {
        if (s.kind[i] != kOther)
            continue;
        const std::vector<XYZ>& pts = i_Lines[i];
        for (std::size_t k = 0; k + 1 < pts.size(); ++k)
            near += BoxOf(pts[k], pts[k + 1]).Holds(o_Touch.x, o_Touch.y) ? 1 : 0;
    }
    return near == 1;
}

// Drops the core lines with an end on no other core line, until none is left: they bound no face.
void PruneDangling(const std::vector<std::vector<XYZ>>& i_Lines, std::vector<unsigned char>& io_Kind) {
    auto attached = [&](std::size_t self, const XYZ& end) {
        for (std::size_t j = 0; j < i_Lines.size(); ++j) {
            if (j == self || io_Kind[j] != kCore)
                continue;
            const std::vector<XYZ>& pts = i_Lines[j];
            for (std::size_t k = 0; k + 1 < pts.size(); ++k)
                if (OnSeg(SegOf(pts[k], pts[k + 1]), end.x, end.y))
                    return true;
        }
        return false;
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < i_Lines.size(); ++i) {
            const std::vector<XYZ>& pts = i_Lines[i];
            if (io_Kind[i] != kCore || Same(pts.front(), pts.back()))
                continue;
            if (!attached(i, pts.front()) || !attached(i, pts.back())) {
                io_Kind[i] = kOther;
                changed = true;
            }
        }
    }
}

// The thread's working sets, reached through one pointer in the initial thread storage: the library's other
// thread-local variables are found by a call for their address at every use. A pointer keeps the initial
// storage small, since the library may be loaded after the program started.
Scratch& ThreadScratch() {
    [[gnu::tls_model("initial-exec")]] thread_local Scratch* t_pScratch = nullptr;
    if (t_pScratch == nullptr) [[unlikely]] {
        thread_local Scratch scratch;
        t_pScratch = &scratch;
    }
    return *t_pScratch;
}

std::size_t IndexOf(const std::vector<double>& i_Values, double v) {
    return std::size_t(std::lower_bound(i_Values.begin(), i_Values.end(), v) - i_Values.begin());
}

void SortUnique(std::vector<double>& io_Values) {
    std::sort(io_Values.begin(), io_Values.end());
    io_Values.erase(std::unique(io_Values.begin(), io_Values.end()), io_Values.end());
}

} // namespace

bool KvTraceRectilinearOutline(const std::vector<std::vector<XYZ>>& i_Lines, const XYZ& i_OutsidePt,
                               KvCoreOutline& o_Core) {
    if (!std::isfinite(i_OutsidePt.x) || !std::isfinite(i_OutsidePt.y))
        return false;
    Scratch& s = ThreadScratch();
    s.kind.assign(i_Lines.size(), kUnused);
    const double z = KvOutlineHeight(i_Lines);
    std::size_t coreLines = 0;
    for (std::size_t i = 0; i < i_Lines.size(); ++i) {
        const std::vector<XYZ>& pts = i_Lines[i];
        if (pts.size() < 2)
            continue;
        bool axial = true;
        for (std::size_t k = 0; k < pts.size(); ++k) {
            if (!std::isfinite(pts[k].x) || !std::isfinite(pts[k].y))
                return false;
            // Repeated points are left to the general path, which drops them.
            if (k > 0 && Same(pts[k - 1], pts[k]))
                return false;
            if (k > 0 && pts[k - 1].x != pts[k].x && pts[k - 1].y != pts[k].y)
                axial = false;
        }
        s.kind[i] = axial ? kCore : kOther;
        coreLines += axial ? 1 : 0;
    }
    // The core's lines are compared pairwise: a large core is left to the general path, whose noding grows
    // more slowly.
    if (coreLines == 0 || coreLines > kMaxCoreLines)
        return false;
    PruneDangling(i_Lines, s.kind);

    s.core.clear();
    s.xs.clear();
    s.ys.clear();
    Box core;
    for (std::size_t i = 0; i < i_Lines.size(); ++i) {
        if (s.kind[i] != kCore)
            continue;
        const std::vector<XYZ>& pts = i_Lines[i];
        for (std::size_t k = 0; k < pts.size(); ++k) {
            s.xs.push_back(pts[k].x);
            s.ys.push_back(pts[k].y);
            core.Add(pts[k].x, pts[k].y);
            if (k + 1 < pts.size())
                s.core.push_back(SegOf(pts[k], pts[k + 1]));
        }
    }
    if (s.core.empty())
        return false;
    // A crossing of two core lines inside both would be a computed node.
    for (const Seg& a : s.core)
        for (const Seg& b : s.core)
            if (a.IsH() && !b.IsH() && a.x1 < b.x1 && b.x1 < a.x2 && b.y1 < a.y1 && a.y1 < b.y2)
                return false;
    bool touch = false;
    XYZ touchPt;
    Box others;
    if (!OthersKeepApart(i_Lines, s, core, touch, touchPt, others) || others.Holds(core))
        return false;
    if (touch) {
        s.xs.push_back(touchPt.x);
        s.ys.push_back(touchPt.y);
    }

    // The grid: cells between consecutive coordinates, walls where core lines run.
    SortUnique(s.xs);
    SortUnique(s.ys);
    const std::size_t nx = s.xs.size(), ny = s.ys.size();
    if (nx < 2 || ny < 2)
        return false;
    const std::size_t cx = nx - 1, cy = ny - 1;
    s.hWall.assign(cx * ny, 0);
    s.vWall.assign(nx * cy, 0);
    for (const Seg& g : s.core) {
        if (g.IsH()) {
            const std::size_t j = IndexOf(s.ys, g.y1);
            for (std::size_t i = IndexOf(s.xs, g.x1), e = IndexOf(s.xs, g.x2); i < e; ++i)
                s.hWall[j * cx + i] = 1;
        } else {
            const std::size_t i = IndexOf(s.xs, g.x1);
            for (std::size_t j = IndexOf(s.ys, g.y1), e = IndexOf(s.ys, g.y2); j < e; ++j)
                s.vWall[i * cy + j] = 1;
        }
    }
    s.node.assign(nx * ny, 0);
    for (std::size_t i = 0; i < i_Lines.size(); ++i)
        if (s.kind[i] == kCore)
            for (const XYZ& p : i_Lines[i])
                s.node[IndexOf(s.ys, p.y) * nx + IndexOf(s.xs, p.x)] = 1;
    if (touch)
        s.node[IndexOf(s.ys, touchPt.y) * nx + IndexOf(s.xs, touchPt.x)] = 1;

    // Faces: 0 is the one the outside reaches, cells outside the grid included.
    const std::size_t cells = cx * cy;
    s.face.assign(cells, -1);
    auto fill = [&](int id) {
        while (!s.stack.empty()) {
            const std::size_t c = std::size_t(s.stack.back());
            s.stack.pop_back();
            const std::size_t i = c % cx, j = c / cx;
            auto go = [&](bool open, std::size_t to) {
                if (open && s.face[to] < 0) {
                    s.face[to] = id;
                    s.stack.push_back(int(to));
                }
            };
            go(i > 0 && !s.vWall[i * cy + j], c - 1);
            go(i + 1 < cx && !s.vWall[(i + 1) * cy + j], c + 1);
            go(j > 0 && !s.hWall[j * cx + i], c - cx);
            go(j + 1 < cy && !s.hWall[(j + 1) * cx + i], c + cx);
        }
    };
    s.stack.clear();
    for (std::size_t c = 0; c < cells; ++c) {
        const std::size_t i = c % cx, j = c / cx;
        const bool open = (i == 0 && !s.vWall[j]) || (i + 1 == cx && !s.vWall[cx * cy + j]) ||
                          (j == 0 && !s.hWall[i]) || (j + 1 == cy && !s.hWall[cy * cx + i]);
        if (open && s.face[c] < 0) {
            s.face[c] = 0;
            s.stack.push_back(int(c));
        }
    }
    fill(0);
    int faces = 0;
    for (std::size_t c = 0; c < cells; ++c)
        if (s.face[c] < 0) {
            s.face[c] = ++faces;
            s.stack.push_back(int(c));
            fill(faces);
        }
    if (faces == 0)
        return false;
    auto faceAt = [&](std::ptrdiff_t i, std::ptrdiff_t j) {
        return i < 0 || j < 0 || i >= std::ptrdiff_t(cx) || j >= std::ptrdiff_t(cy)
                   ? 0
                   : s.face[std::size_t(j) * cx + i];
    };

    // No face may meet itself at a corner (its ring would touch itself): around each grid point the cells
    // between two walls form a sector, and no face may hold two sectors.
    for (std::size_t j = 0; j < ny; ++j)
        for (std::size_t i = 0; i < nx; ++i) {
            const std::ptrdiff_t si = std::ptrdiff_t(i), sj = std::ptrdiff_t(j);
            const int around[4] = {faceAt(si - 1, sj - 1), faceAt(si, sj - 1), faceAt(si, sj),
                                   faceAt(si - 1, sj)};
            // The wall after each cell, counterclockwise: below, right, above, left of the point.
            const bool wall[4] = {j > 0 && s.vWall[i * cy + j - 1] != 0, i < cx && s.hWall[j * cx + i] != 0,
                                  j < cy && s.vWall[i * cy + j] != 0, i > 0 && s.hWall[j * cx + i - 1] != 0};
            int walls = 0, first = 0;
            for (int k = 0; k < 4; ++k)
                if (wall[k])
                    ++walls, first = k;
            if (walls < 2)
                continue;
            int sectorFace[4], sectors = 0;
            for (int k = 1; k <= 4; ++k) {
                const int at = (first + k) % 4;
                if (wall[(at + 3) % 4])
                    sectorFace[sectors++] = around[at];
            }
            for (int a = 0; a < sectors; ++a)
                for (int b = a + 1; b < sectors; ++b)
                    if (sectorFace[a] == sectorFace[b])
                        return false;
        }

    // The united region's boundary, counterclockwise: every grid point on it leads to the next.
    s.next.assign(nx * ny, -1);
    std::size_t edges = 0;
    int start = -1;
    auto link = [&](std::size_t from, std::size_t to) {
        if (s.next[from] >= 0)
            return false;
        s.next[from] = int(to);
        start = int(from);
        ++edges;
        return true;
    };
    for (std::size_t j = 0; j < ny; ++j)
        for (std::size_t i = 0; i < cx; ++i) {
            const bool below = faceAt(std::ptrdiff_t(i), std::ptrdiff_t(j) - 1) != 0;
            const bool above = faceAt(std::ptrdiff_t(i), std::ptrdiff_t(j)) != 0;
            if (above != below &&
                !(above ? link(j * nx + i, j * nx + i + 1) : link(j * nx + i + 1, j * nx + i)))
                return false;
        }
    for (std::size_t j = 0; j < cy; ++j)
        for (std::size_t i = 0; i < nx; ++i) {
            const bool left = faceAt(std::ptrdiff_t(i) - 1, std::ptrdiff_t(j)) != 0;
            const bool right = faceAt(std::ptrdiff_t(i), std::ptrdiff_t(j)) != 0;
            if (left != right &&
                !(right ? link((j + 1) * nx + i, j * nx + i) : link(j * nx + i, (j + 1) * nx + i)))
                return false;
        }
    s.ring.clear();
    double best = std::numeric_limits<double>::infinity();
    std::size_t walked = 0;
    for (int v = start; walked == 0 || v != start; v = s.next[std::size_t(v)]) {
        if (v < 0 || s.next[std::size_t(v)] < 0 || ++walked > edges)
            return false;
        const std::size_t i = std::size_t(v) % nx, j = std::size_t(v) / nx;
        const std::size_t w = std::size_t(s.next[std::size_t(v)]);
        best = std::min(best, DistanceToSeg(i_OutsidePt, s.xs[i], s.ys[j], s.xs[w % nx], s.ys[w / nx]));
        if (s.node[std::size_t(v)])
            s.ring.emplace_back(s.xs[i], s.ys[j], z);
    }
    // One loop holds every boundary edge: one region, no hole.
    if (walked != edges || s.ring.size() < 3)
        return false;
    const std::size_t pi =
        std::size_t(std::upper_bound(s.xs.begin(), s.xs.end(), i_OutsidePt.x) - s.xs.begin());
    const std::size_t pj =
        std::size_t(std::upper_bound(s.ys.begin(), s.ys.end(), i_OutsidePt.y) - s.ys.begin());
    if (faceAt(std::ptrdiff_t(pi) - 1, std::ptrdiff_t(pj) - 1) != 0)
        best = 0.0;
    // Every face of the others lies in their box.
    o_Core.m_dDistance = best;
    o_Core.m_bOthersFarther =
        others.minX > others.maxX || others.DistanceTo(i_OutsidePt) > best + KvOutlineTieTolerance(best);
    o_Core.m_Other.resize(i_Lines.size());
    for (std::size_t i = 0; i < i_Lines.size(); ++i)
        o_Core.m_Other[i] = s.kind[i] == kOther ? 1 : 0;
    const auto first = std::min_element(s.ring.begin(), s.ring.end(), [](const XYZ& a, const XYZ& b) {
        return a.y < b.y || (a.y == b.y && a.x < b.x);
    });
    std::vector<XYZ>& ring = o_Core.m_Ring;
    ring.assign(first, s.ring.end());
    ring.insert(ring.end(), s.ring.begin(), first);
    ring.push_back(ring.front());
    return true;
}
