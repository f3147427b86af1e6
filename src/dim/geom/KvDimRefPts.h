// The steps of a dimension that holds a fixed row of reference points (the angular dimensions by two lines
// and by three points): their calculated points, a member handed out, whether the dimension was generated,
// the copy of the points from another dimension of the kind, their transform and check, and the points'
// part of the record, each point's own record in the row's order with no tag or count.
#pragma once

#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IMatrix.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvLoadCommit.h"

#include <array>
#include <cstddef>
#include <span>
#include <utility>

namespace pravel::dim {

// The calculated point of each (brought up to date from its binding when asked); the origin for a point
// that is missing or gives none.
template <std::size_t N>
std::array<CComPtr<IXYZ>, N> CalcPts(const std::array<IKvDbRefPt*, N>& i_Refs, bool i_bUpdate) {
    std::array<CComPtr<IXYZ>, N> pts;
    for (std::size_t i = 0; i < N; ++i) {
        if (i_Refs[i] != nullptr)
            i_Refs[i]->GetCalcPt(i_bUpdate ? VARIANT_TRUE : VARIANT_FALSE, &pts[i]);
        if (pts[i] == nullptr)
            pts[i] = KvDimGeom::NewPt(XYZ());
    }
    return pts;
}

// The calculated point of a reference point (brought up to date when asked); the origin without a point.
XYZ RefPtCalc(IKvDbRefPt* i_ipPt, bool i_bUpdate = true);

// The member itself, with a reference: E_INVALIDARG without an out-pointer, E_FAIL (the out-pointer null)
// when the member was never made.
HRESULT GiveRefPtMember(IKvDbRefPt* i_ipMember, IKvDbRefPt** o_ppPt);

// Whether the display data says it holds pieces (the dimension was generated).
bool HasDispData(IKvDispData* i_ipDisp);

// The first steps of CopyFrom: the source as the kind's interface Itf (S_FALSE when it is none; S_OK, the out
// source null, when it is the dimension itself), then each point the source gives set through the
// dimension's own setter. S_OK with the source handed out once the points are copied.
template <class Itf, std::size_t N>
HRESULT CopyRefPtsFrom(
    IKvDbObject* i_ipSource, Itf* i_ipSelf,
    const std::array<std::pair<HRESULT (Itf::*)(IKvDbRefPt**), HRESULT (Itf::*)(IKvDbRefPt*)>, N>& i_Points,
    CComPtr<Itf>& o_ipSource) {
    if (i_ipSource == nullptr)
        return E_INVALIDARG;
    CComPtr<Itf> src;
    if (FAILED(i_ipSource->QueryInterface(uuidof<Itf>(), reinterpret_cast<void**>(&src))) || src == nullptr)
        return S_FALSE;
    if (src.p == i_ipSelf)
        return S_OK;
    for (const auto& [get, put] : i_Points) {
        CComPtr<IKvDbRefPt> pt;
        if (SUCCEEDED((src->*get)(&pt)) && pt != nullptr)
            (i_ipSelf->*put)(pt);
    }
    o_ipSource = src;
    return S_OK;
}

// Each point there is transformed.
void TransRefPts(std::span<IKvDbRefPt* const> i_Pts, IMatrix* i_ipMat);
// S_FALSE at the first point that is missing or bound to an object that no longer exists (the points after
// it are not checked), else S_OK.
HRESULT AssertRefPtsValid(std::span<IKvDbRefPt* const> i_Pts);

// After the dimension's own record (i_hr, its result): each point's record; the first failure stops, a
// missing point is E_UNEXPECTED.
HRESULT SaveRefPts(std::span<IKvDbRefPt* const> i_Pts, IStream* i_ipStream, IKvDataBase* i_ipDb,
                   HRESULT i_hr);
// After the dimension's own record was read (i_hr): each point's record into a fresh point, taken over by
// the member when the commit runs; the first failure stops.
HRESULT LoadRefPts(std::span<IKvDbRefPt* const> i_Pts, IStream* i_ipStream, IKvDataBase* i_ipDb,
                   CKvLoadCommit& io_Commit, HRESULT i_hr);

} // namespace pravel::dim
