#include "host/db/CKvDbSolid.h"

#include "host/db/CKvHostCurveEntity.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IKvGiDevice.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "host/math/KvFinite.h"

#include <algorithm>
#include <cmath>

HRESULT KvCreateDbSolid(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvDbSolid>(i_ipOuter, o_ppObj);
}

namespace {

constexpr int kSamples = 64;

} // namespace

bool KvSolidGeom::IsFinite() const {
    for (const auto& loop : loops)
        if (!std::all_of(loop.begin(), loop.end(), [](const XYZ& p) { return KvIsFinitePt(p); }))
            return false;
    return !hasPick || KvIsFinitePt(pick);
}

bool KvCurvePolygon(IGeCurve* i_ipCurve, std::vector<XYZ>& o_Pts) {
    o_Pts.clear();
    if (CComQIPtr<IKvHostCurveData> host(i_ipCurve); host) {
        host->CurveGeom().Outline(o_Pts);
    } else {
        for (int i = 0; i <= kSamples; ++i) {
            CComPtr<IXYZ> pt;
            XYZ p;
            if (FAILED(i_ipCurve->GetPt(static_cast<double>(i) / kSamples, &pt)) || FAILED(KvGetPt(pt, p)) ||
                !KvIsFinitePt(p))
                return false;
            o_Pts.push_back(p);
        }
    }
    if (o_Pts.size() > 1 && o_Pts.back().IsSame(o_Pts.front()))
        o_Pts.pop_back();
    return !o_Pts.empty();
}

const CLSID& CKvDbSolid::HostClassID() {
    return CLSID_KvDbSolid;
}

void CKvDbSolid::WriteHostFields(const HostFields& i_Fields, CKvRecordWriter& io_Writer) {
    const KvSolidGeom& g = i_Fields.geom;
    io_Writer.I32(g.flag);
    io_Writer.U8(g.hasPick ? 1 : 0);
    if (g.hasPick)
        KvWritePt(g.pick, io_Writer);
    io_Writer.I32(static_cast<LONG>(g.loops.size()));
    for (const auto& loop : g.loops) {
        io_Writer.I32(static_cast<LONG>(loop.size()));
        for (const XYZ& p : loop)
            KvWritePt(p, io_Writer);
    }
}

bool CKvDbSolid::ReadHostFields(CKvRecordReader& io_Reader, HostFields& o_Fields) {
    KvSolidGeom& g = o_Fields.geom;
    BYTE pick = 0;
    LONG loops = 0;
    if (!io_Reader.I32(g.flag) || !io_Reader.U8(pick) || pick > 1)
        return false;
    g.hasPick = pick == 1;
    if (g.hasPick && !KvReadPt(io_Reader, g.pick))
        return false;
    if (!io_Reader.I32(loops) || loops < 0 || loops > kMaxLoops ||
        static_cast<std::size_t>(loops) > io_Reader.Remaining() / 4)
        return false;
    g.loops.resize(static_cast<std::size_t>(loops));
    for (auto& loop : g.loops) {
        LONG count = 0;
        if (!io_Reader.I32(count) || count < 1 ||
            static_cast<std::size_t>(count) > io_Reader.Remaining() / 24)
            return false;
        loop.resize(static_cast<std::size_t>(count));
        for (XYZ& p : loop)
            if (!KvReadPt(io_Reader, p))
                return false;
    }
    return true;
}

bool CKvDbSolid::TransGeom(const CMatrix& i_Mat) {
    // A point carried out of range fails the whole move; the caller puts the fields back.
    KvSolidGeom& g = m_Fields.geom;
    for (auto& loop : g.loops)
        for (XYZ& p : loop)
            if (!KvIsFinitePt(p = i_Mat.TransPt(p)))
                return false;
    if (g.hasPick && !KvIsFinitePt(g.pick = i_Mat.TransPt(g.pick)))
        return false;
    return true;
}

CBox CKvDbSolid::GeomBox() const {
    CBox box;
    for (const auto& loop : m_Fields.geom.loops)
        for (const XYZ& p : loop)
            box.AddPt(p);
    return box;
}

void CKvDbSolid::GeomOutlines(std::vector<std::vector<XYZ>>& o_Outlines) const {
    o_Outlines = m_Fields.geom.loops;
    for (auto& outline : o_Outlines)
        outline.push_back(outline.front());
}

HRESULT CKvDbSolid::DrawGeom(IKvGiDevice* i_ipDevice) {
    std::vector<double> pts;
    std::vector<LONG> counts;
    for (const auto& loop : m_Fields.geom.loops) {
        counts.push_back(static_cast<LONG>(loop.size()));
        for (const XYZ& p : loop) {
            pts.push_back(p.x);
            pts.push_back(p.y);
            pts.push_back(p.z);
        }
    }
    if (counts.empty())
        return S_OK;
    return i_ipDevice->FillPolyPolygon(pts.data(), static_cast<LONG>(pts.size() / 3), counts.data(),
                                       static_cast<LONG>(counts.size()));
}

HRESULT CKvDbSolid::SetLooplist(IKvGeCurveColl* i_ipLoops) {
    std::vector<CComPtr<IGeCurve>> curves;
    HRESULT hr = KvCollItems<IGeCurve>(i_ipLoops, curves);
    if (FAILED(hr))
        return hr;
    if (curves.size() > static_cast<std::size_t>(kMaxLoops))
        return E_INVALIDARG;
    std::vector<std::vector<XYZ>> loops;
    for (const CComPtr<IGeCurve>& curve : curves) {
        std::vector<XYZ> pts;
        if (!KvCurvePolygon(curve, pts))
            return E_INVALIDARG;
        loops.push_back(std::move(pts));
    }
    m_Fields.geom.loops = std::move(loops);
    return S_OK;
}

HRESULT CKvDbSolid::GetLooplist(IKvGeCurveColl** o_ppLoops) {
    if (o_ppLoops == nullptr)
        return E_POINTER;
    *o_ppLoops = nullptr;
    CComPtr<IKvGeCurveColl> coll;
    HRESULT hr = KvCreateAs(&KvCreateGeCurveColl, &coll);
    for (const auto& loop : m_Fields.geom.loops) {
        CComPtr<IGePolyline> poly;
        CComPtr<IGeCurve> curve;
        if (SUCCEEDED(hr))
            hr = KvCreateAs(&KvCreateDbPolyline, &poly);
        if (SUCCEEDED(hr))
            hr = poly->SetVertexCount(static_cast<LONG>(loop.size()));
        for (std::size_t i = 0; SUCCEEDED(hr) && i < loop.size(); ++i) {
            CComPtr<IXYZ> pt;
            hr = KvNewPt(loop[i], &pt);
            if (SUCCEEDED(hr))
                hr = poly->SetVertexAt(static_cast<LONG>(i), pt);
        }
        if (SUCCEEDED(hr))
            hr = poly->SetClosed(VARIANT_TRUE);
        if (SUCCEEDED(hr))
            hr = poly->QueryInterface(&curve);
        if (SUCCEEDED(hr))
            hr = coll->AddTail(curve, nullptr);
    }
    if (SUCCEEDED(hr))
        *o_ppLoops = coll.Detach();
    return hr;
}

HRESULT CKvDbSolid::GetLoopCount(LONG* o_plCount) {
    if (o_plCount == nullptr)
        return E_POINTER;
    *o_plCount = static_cast<LONG>(m_Fields.geom.loops.size());
    return S_OK;
}

HRESULT CKvDbSolid::SetPickPt(IXYZ* i_ipPt) {
    if (i_ipPt == nullptr) {
        m_Fields.geom.hasPick = false;
        return S_OK;
    }
    const HRESULT hr = KvGetFinitePt(i_ipPt, m_Fields.geom.pick);
    if (SUCCEEDED(hr))
        m_Fields.geom.hasPick = true;
    return hr;
}

HRESULT CKvDbSolid::GetPickPt(IXYZ** o_ppPt) {
    if (o_ppPt == nullptr)
        return E_POINTER;
    *o_ppPt = nullptr;
    return m_Fields.geom.hasPick ? KvNewPt(m_Fields.geom.pick, o_ppPt) : S_FALSE;
}

HRESULT CKvDbSolid::SetFlag(LONG i_lFlag) {
    m_Fields.geom.flag = i_lFlag;
    return S_OK;
}

HRESULT CKvDbSolid::GetFlag(LONG* o_plFlag) {
    if (o_plFlag == nullptr)
        return E_POINTER;
    *o_plFlag = m_Fields.geom.flag;
    return S_OK;
}
