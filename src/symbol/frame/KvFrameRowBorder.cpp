#include "src/symbol/frame/KvFrameRowBorder.h"

#include "host/idl/IGeCurve.h"
#include "platform/com/ComPtr.h"
#include "src/dim/geom/KvBlankingBorder.h"
#include "src/entity/KvHostObjects.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pravel::symbol {

namespace {

// More lines than any row of cells draws; the tracer leaves such a set to its general path.
constexpr std::size_t kMaxRowLines = 200;

bool Finite(const XYZ& i_Pt) {
    return std::isfinite(i_Pt.x) && std::isfinite(i_Pt.y) && std::isfinite(i_Pt.z);
}

// Whether the spans tile [i_dFrom, i_dTo], each beginning where the last one ended: a gap or an overlap is
// the tracer's general case.
bool Tiles(std::vector<std::pair<double, double>>& io_Spans, double i_dFrom, double i_dTo) {
    std::sort(io_Spans.begin(), io_Spans.end());
    double reached = i_dFrom;
    for (const auto& [from, to] : io_Spans) {
        if (from != reached)
            return false;
        reached = to;
    }
    return !io_Spans.empty() && reached == i_dTo;
}

// The line ends at the height, by x, each once.
std::vector<double> EndsAt(const std::vector<KvFrameLine>& i_Lines, double i_dY) {
    std::vector<double> xs;
    for (const KvFrameLine& line : i_Lines)
        for (const XYZ* end : {&line.a, &line.b})
            if (end->y == i_dY)
                xs.push_back(end->x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    return xs;
}

} // namespace

bool KvFrameRowOutline(const std::vector<KvFrameLine>& i_Lines, std::vector<XYZ>& o_Ring) {
    if (i_Lines.empty() || i_Lines.size() > kMaxRowLines)
        return false;
    double bottom = i_Lines.front().a.y, top = bottom;
    double left = i_Lines.front().a.x, right = left;
    for (const KvFrameLine& line : i_Lines) {
        // A line of no extent in the plane, or a slanted one, is the tracer's general case.
        if (!Finite(line.a) || !Finite(line.b) || (line.a.x == line.b.x && line.a.y == line.b.y) ||
            (line.a.x != line.b.x && line.a.y != line.b.y))
            return false;
        for (const XYZ* end : {&line.a, &line.b}) {
            bottom = std::min(bottom, end->y), top = std::max(top, end->y);
            left = std::min(left, end->x), right = std::max(right, end->x);
        }
    }
    if (!(bottom < top) || !(left < right))
        return false;
    std::vector<std::pair<double, double>> lower, upper;
    bool leftEdge = false, rightEdge = false;
    for (const KvFrameLine& line : i_Lines) {
        for (const XYZ* end : {&line.a, &line.b})
            if (end->y != bottom && end->y != top)
                return false;
        if (line.a.x == line.b.x) {
            // Upright: from one height to the other, as no end lies between them.
            leftEdge = leftEdge || line.a.x == left;
            rightEdge = rightEdge || line.a.x == right;
            continue;
        }
        (line.a.y == bottom ? lower : upper)
            .emplace_back(std::min(line.a.x, line.b.x), std::max(line.a.x, line.b.x));
    }
    if (!leftEdge || !rightEdge || !Tiles(lower, left, right) || !Tiles(upper, left, right))
        return false;
    const double z = i_Lines.front().a.z;
    const std::vector<double> below = EndsAt(i_Lines, bottom), above = EndsAt(i_Lines, top);
    o_Ring.clear();
    o_Ring.reserve(below.size() + above.size());
    for (double x : below)
        o_Ring.emplace_back(x, bottom, z);
    for (auto x = above.rbegin(); x != above.rend(); ++x)
        o_Ring.emplace_back(*x, top, z);
    return true;
}

HRESULT KvNewRowBorder(const std::vector<XYZ>& i_Ring, IKvDbSolid** o_ppSolid) {
    if (o_ppSolid == nullptr)
        return E_POINTER;
    *o_ppSolid = nullptr;
    CComPtr<IKvGeCurveColl> loops;
    HRESULT hr = KvCreateMathObject(MoGeCurveColl, &loops);
    if (SUCCEEDED(hr) && loops == nullptr)
        hr = E_OUTOFMEMORY;
    if (SUCCEEDED(hr))
        hr = KvAddRingLoop(loops, i_Ring.data(), i_Ring.size());
    return FAILED(hr) ? hr : KvNewBlankingSolid(loops, o_ppSolid);
}

} // namespace pravel::symbol
