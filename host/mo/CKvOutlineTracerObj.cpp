/*
 * Turns a set of drawing objects into one closed boundary polyline. SetObjects only remembers the
 * collection; TraceOutline walks it, has KvAddOutlineLines flatten each object into point lists,
 * passes these to KvTraceOuterOutline and wraps the resulting ring in a curve collection.
 * SetObjects should come first, as without it the trace runs on no lines.
 */
#include "host/mo/CKvOutlineTracerObj.h"

#include "host/db/CKvHostCurveEntity.h"
#include "host/db/DbEntityObjects.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbSolid.h"
#include "host/mo/KvMoValues.h"
#include "host/mo/KvOutline.h"
#include "host/mo/MathObjects.h"

HRESULT KvCreateOutlineTracer(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvOutlineTracerObj>(i_ipOuter, o_ppObj);
}

namespace {

void AddCurve(IUnknown* i_ipCurve, std::vector<std::vector<XYZ>>& io_Lines) {
    // An object without host curve data, or a null pointer, fails this query and adds nothing, so
    // mixed collections need no filtering beforehand.
    if (CComQIPtr<IKvHostCurveData> data = i_ipCurve) {
        std::vector<XYZ> pts;
        data->CurveGeom().Outline(pts);
        io_Lines.push_back(std::move(pts));
    }
}

} // namespace

void KvAddOutlineLines(IKvDbObject* i_ipObj, std::vector<std::vector<XYZ>>& io_Lines) {
    // Solids are recognised first and contribute one point list per loop; if the loops cannot be
    // obtained, the solid is skipped without an error.
    if (CComQIPtr<IKvDbSolid> solid = i_ipObj) {
        CComPtr<IKvGeCurveColl> loops;
        if (FAILED(solid->GetLooplist(&loops)) || loops == nullptr)
            return;
        LONG_PTR pos = 0;
        loops->GetHeadPosition(&pos);
        while (pos != 0) {
            CComPtr<IGeCurve> curve;
            if (FAILED(loops->GetNext(&pos, &curve)))
                break;
            AddCurve(curve, io_Lines);
        }
        return;
    }
    AddCurve(i_ipObj, io_Lines);
}

HRESULT CKvOutlineTracerObj::SetObjects(IKvDbObjColl* i_ipObjs) {
    // Holds a reference, not a copy, so objects added to the collection before the trace are
    // included. A null pointer clears the selection.
    m_ipObjs = i_ipObjs;
    return S_OK;
}

HRESULT CKvOutlineTracerObj::TraceOutline(IXYZ* i_ipOutsidePt, LONG i_lMode, IKvGeCurveColl** o_ppBoundary) {
    if (o_ppBoundary == nullptr)
        return E_POINTER;
    *o_ppBoundary = nullptr;
    XYZ outside;
    HRESULT hr = KvGetPt(i_ipOutsidePt, outside);
    if (FAILED(hr))
        return hr;
    if (i_lMode != kKvOutlineOuter)
        return E_INVALIDARG;
    std::vector<std::vector<XYZ>> lines;
    if (m_ipObjs != nullptr) {
        LONG_PTR pos = 0;
        m_ipObjs->GetHeadPosition(&pos);
        while (pos != 0) {
            CComPtr<IKvDbObject> obj;
            if (FAILED(m_ipObjs->GetNext(&pos, &obj)))
                break;
            KvAddOutlineLines(obj, lines);
        }
    }
    std::vector<XYZ> ring;
    // On success the ring must not be empty, as its last point is then removed. A rectangle traced
    // as five points, the first repeated, becomes four vertices, and SetClosed supplies the final
    // edge.
    if (!KvTraceOuterOutline(lines, outside, ring))
        return E_FAIL;
    // One closed polyline without the repeated first point.
    ring.pop_back();
    CComPtr<IGePolyline> poly;
    CComPtr<IKvGeCurveColl> coll;
    hr = KvCreateAs(&KvCreateDbPolyline, &poly);
    if (SUCCEEDED(hr))
        hr = KvCreateAs(&KvCreateGeCurveColl, &coll);
    // The count is set before the loop because SetVertexAt fills the vertices by index.
    if (SUCCEEDED(hr))
        hr = poly->SetVertexCount(LONG(ring.size()));
    for (std::size_t i = 0; i < ring.size() && SUCCEEDED(hr); ++i) {
        CComPtr<IXYZ> pt;
        hr = KvNewPt(ring[i], &pt);
        if (SUCCEEDED(hr))
            hr = poly->SetVertexAt(LONG(i), pt);
    }
    if (SUCCEEDED(hr))
        hr = poly->SetClosed(VARIANT_TRUE);
    CComQIPtr<IGeCurve> curve(poly);
    if (SUCCEEDED(hr))
        hr = curve ? coll->AddTail(curve, nullptr) : E_NOINTERFACE;
    // The collection is handed over only when every step has worked; otherwise the caller keeps
    // the null set at the start.
    if (SUCCEEDED(hr))
        *o_ppBoundary = coll.Detach();
    return hr;
}
