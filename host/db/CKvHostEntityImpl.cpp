#include "host/db/CKvHostEntityImpl.h"

#include "host/db/KvHostCurveGeom.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Whether the segment meets the rectangle (Liang-Barsky clipping in XY).
bool SegmentMeetsBox(const XYZ& i_A, const XYZ& i_B, const CBox& i_Box) {
    const double tol = CMT::GetTol().GetDist();
    const double x0 = i_Box.GetMinPos().x - tol, y0 = i_Box.GetMinPos().y - tol;
    const double x1 = i_Box.GetMaxPos().x + tol, y1 = i_Box.GetMaxPos().y + tol;
    const double dx = i_B.x - i_A.x, dy = i_B.y - i_A.y;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {i_A.x - x0, x1 - i_A.x, i_A.y - y0, y1 - i_A.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    return true;
}

} // namespace

bool KvOutlinesCrossBox(const std::vector<std::vector<XYZ>>& i_Outlines, const CBox& i_Box) {
    if (i_Box.IsEmpty())
        return false;
    for (const std::vector<XYZ>& outline : i_Outlines) {
        if (outline.size() == 1 && SegmentMeetsBox(outline[0], outline[0], i_Box))
            return true;
        for (std::size_t i = 0; i + 1 < outline.size(); ++i)
            if (SegmentMeetsBox(outline[i], outline[i + 1], i_Box))
                return true;
    }
    return false;
}

double KvOutlinesDistTo(const std::vector<std::vector<XYZ>>& i_Outlines, const XYZ& i_Pt) {
    double best = std::numeric_limits<double>::infinity();
    for (const std::vector<XYZ>& outline : i_Outlines) {
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const XYZ& b = outline[i + 1 < outline.size() ? i + 1 : i];
            const KvLineGeom seg(outline[i], b);
            best = std::min(best, i_Pt.GetDistToPt(seg.PtAt(seg.Nearest(i_Pt))));
        }
    }
    return std::isfinite(best) ? best : 0.0;
}

HRESULT KvAppendSnapPts(const std::vector<std::vector<XYZ>>& i_Outlines, const std::vector<XYZ>& i_Grips,
                        LONG i_lMode, IXYZ* i_ipPickPt, IKvIXYZColl* io_ipPts) {
    std::vector<XYZ> pts;
    for (const std::vector<XYZ>& outline : i_Outlines) {
        if (outline.empty())
            continue;
        if ((i_lMode & kKvSnapEnd) != 0) {
            pts.push_back(outline.front());
            pts.push_back(outline.back());
        }
        if ((i_lMode & kKvSnapMid) != 0) {
            KvPolyGeom poly;
            poly.m_Pts = outline;
            pts.push_back(poly.PtAt(0.5));
        }
    }
    pts.insert(pts.end(), i_Grips.begin(), i_Grips.end());
    if ((i_lMode & kKvSnapNear) != 0 && i_ipPickPt != nullptr) {
        XYZ pick;
        HRESULT hr = KvGetPt(i_ipPickPt, pick);
        if (FAILED(hr))
            return hr;
        double best = std::numeric_limits<double>::infinity();
        XYZ nearest;
        for (const std::vector<XYZ>& outline : i_Outlines) {
            KvPolyGeom poly;
            poly.m_Pts = outline;
            const XYZ p = poly.PtAt(poly.Nearest(pick));
            if (!outline.empty() && pick.GetDistToPt(p) < best) {
                best = pick.GetDistToPt(p);
                nearest = p;
            }
        }
        if (std::isfinite(best))
            pts.push_back(nearest);
    }
    return KvAppendPts(pts, io_ipPts);
}

HRESULT KvAppendPts(const std::vector<XYZ>& i_Pts, IKvIXYZColl* io_ipPts) {
    for (const XYZ& p : i_Pts) {
        CComPtr<IXYZ> pt;
        HRESULT hr = KvNewPt(p, &pt);
        if (SUCCEEDED(hr))
            hr = io_ipPts->AddTail(pt, nullptr);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}
