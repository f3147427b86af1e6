/*
 * Keeps a list of entity pieces and one bounding box, and passes drawing, selection, relation and
 * status requests on to the pieces. Most requests take a snapshot of the list through GetPieces
 * and go through ForEachPiece, which reports the first failure. The box is stored separately from
 * the list: GenDispData, Trans and ResetBox measure it from the pieces, while SetBox, CopyFrom and
 * Load put in a given one. CopyFrom and Load first build their new pieces aside and then swap them
 * in with ReplacePieces, so a piece that cannot be cloned or read leaves the old contents in
 * place.
 */
#include "host/db/CKvDispData.h"

#include "host/db/CKvHostDbObjectImpl.h"
#include "host/db/DbEntityObjects.h"
#include "host/db/KvEntityBox.h"
#include "host/db/KvHostRecord.h"
#include "host/idl/IKvDbEntity.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "host/mo/KvMoValues.h"
#include "platform/com/StreamIo.h"

#include <algorithm>
#include <cmath>

HRESULT KvCreateDispData(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvDispData>(i_ipOuter, o_ppObj);
}

namespace {

// 36 bytes: the four binary64 box coordinates and the int32 piece count. Load reads exactly this
// much before the pieces, so it must change together with what Save writes.
constexpr ULONG kHeadBytes = 4 * 8 + 4;

// An earlier failure wins over a later one, and success codes such as S_FALSE come out as S_OK.
HRESULT FirstFailure(HRESULT i_hrFirst, HRESULT i_hr) {
    return FAILED(i_hrFirst) ? i_hrFirst : (FAILED(i_hr) ? i_hr : S_OK);
}

} // namespace

// The other methods use m_ipPieces without a null check, so the collection has to exist before any
// of them runs.
HRESULT CKvDispData::FinalConstruct() {
    return KvCreateAs(&KvCreateEntColl, &m_ipPieces);
}

// The returned vector holds its own references, so a piece that changes the collection while it is
// being called does not disturb the caller's loop.
CKvDispData::Pieces CKvDispData::GetPieces() const {
    Pieces pieces;
    KvCollItems<IKvDbEntity>(m_ipPieces, pieces);
    return pieces;
}

// A failing piece does not stop the loop: with results S_OK, E_FAIL, E_POINTER all three pieces
// are called and E_FAIL is returned. An empty list gives S_OK.
template <class F>
HRESULT CKvDispData::ForEachPiece(F i_Fn) const {
    HRESULT first = S_OK;
    for (const CComPtr<IKvDbEntity>& piece : GetPieces())
        first = FirstFailure(first, i_Fn(piece.p));
    return first;
}

HRESULT CKvDispData::IsEmpty(VARIANT_BOOL* o_pvbEmpty) {
    return m_ipPieces->IsEmpty(o_pvbEmpty);
}

// The box goes with the pieces, otherwise IsInArea and GetBox would still answer for the removed
// ones.
HRESULT CKvDispData::Clear() {
    m_Box.SetEmpty();
    return m_ipPieces->RemoveAll();
}

HRESULT CKvDispData::Draw(IKvGiDevice* i_ipDevice) {
    if (i_ipDevice == nullptr)
        return E_INVALIDARG;
    return ForEachPiece([&](IKvDbEntity* p) { return p->Draw(i_ipDevice); });
}

HRESULT CKvDispData::Drag(IKvGiDevice* i_ipDevice) {
    if (i_ipDevice == nullptr)
        return E_INVALIDARG;
    return ForEachPiece([&](IKvDbEntity* p) { return p->Drag(i_ipDevice); });
}

HRESULT CKvDispData::GenDispData(IKvGiDevice* i_ipDevice) {
    if (i_ipDevice == nullptr)
        return E_INVALIDARG;
    const HRESULT hr = ForEachPiece([&](IKvDbEntity* p) { return p->Regenerate(i_ipDevice); });
    // Regenerating can change the extent of the pieces, so the box is measured again, even after a
    // failure. Its S_FALSE for an empty box is dropped; the caller gets the pieces' result.
    ResetBox();
    return hr;
}

// Shared by IsInBox (i_bWindow true: every piece must be inside) and IsIntWithBox (false: one
// piece that meets the box is enough). The distance reported is the smallest among the pieces hit.
// If two pieces hit at 5 and 2 and a third misses, the window test gives FALSE and 0, the other
// TRUE and 2.
HRESULT CKvDispData::Select(IMatrix* i_ipMat, IBox* i_ipBox, BOOL* o_pbIn, double* o_pdDist, bool i_bWindow) {
    if (o_pbIn == nullptr || o_pdDist == nullptr)
        return E_POINTER;
    if (i_ipBox == nullptr)
        return E_INVALIDARG;
    *o_pbIn = FALSE;
    *o_pdDist = 0.0;
    const Pieces pieces = GetPieces();
    // Starting from !empty() keeps display data without pieces from passing the window test, where
    // no piece could turn the flag off.
    bool all = !pieces.empty(), any = false;
    double best = 0.0;
    for (const CComPtr<IKvDbEntity>& piece : pieces) {
        BOOL in = FALSE;
        double dist = 0.0;
        // A piece whose test fails counts as a miss; the error itself is not passed on.
        if (FAILED(i_bWindow ? piece->IsInBox(i_ipMat, i_ipBox, &in, &dist)
                             : piece->IsIntWithBox(i_ipMat, i_ipBox, &in, &dist)))
            in = FALSE;
        if (!in) {
            all = false;
            continue;
        }
        // The first hit is taken as it is, because best starts at 0 and a plain minimum would stay
        // there.
        best = any ? std::min(best, dist) : dist;
        any = true;
    }
    if (i_bWindow ? all : any) {
        *o_pbIn = TRUE;
        *o_pdDist = best;
    }
    return S_OK;
}

HRESULT CKvDispData::IsInBox(IMatrix* i_ipMat, IBox* i_ipBox, BOOL* o_pbIn, double* o_pdDist) {
    return Select(i_ipMat, i_ipBox, o_pbIn, o_pdDist, true);
}

HRESULT CKvDispData::IsIntWithBox(IMatrix* i_ipMat, IBox* i_ipBox, BOOL* o_pbIn, double* o_pdDist) {
    return Select(i_ipMat, i_ipBox, o_pbIn, o_pdDist, false);
}

// Answers from the stored box without asking the pieces, so the result is as current as the last
// change of m_Box.
HRESULT CKvDispData::IsInArea(IBox* i_ipBox, VARIANT_BOOL* o_pvbIn) {
    if (o_pvbIn == nullptr)
        return E_POINTER;
    CBox area;
    const HRESULT hr = KvReadBoxObj(i_ipBox, area);
    if (FAILED(hr))
        return hr;
    *o_pvbIn = KvIsBoxInBox(m_Box, area) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// The given box stands until the next measurement or replacement, for example by GenDispData,
// Trans or Clear; the pieces are not consulted.
HRESULT CKvDispData::SetBox(double i_dMinX, double i_dMinY, double i_dMaxX, double i_dMaxY) {
    m_Box = KvFlatBox(i_dMinX, i_dMinY, i_dMaxX, i_dMaxY);
    return S_OK;
}

// Joins the boxes of the pieces that can give one and skips the others. S_FALSE tells that the
// result is still empty, as it is with no pieces.
HRESULT CKvDispData::ResetBox() {
    m_Box.SetEmpty();
    for (const CComPtr<IKvDbEntity>& piece : GetPieces()) {
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
        if (SUCCEEDED(piece->GetBoxCoord(&x0, &y0, &x1, &y1)))
            m_Box.AddBox(KvFlatBox(x0, y0, x1, y1));
    }
    return m_Box.IsEmpty() ? S_FALSE : S_OK;
}

HRESULT CKvDispData::GetBox(IBox** o_ppBox) {
    return KvNewBoxObj(m_Box, o_ppBox);
}

HRESULT CKvDispData::Trans(IMatrix* i_ipMat) {
    if (i_ipMat == nullptr)
        return E_INVALIDARG;
    const HRESULT hr = m_ipPieces->Trans(i_ipMat);
    // The box is measured from the moved pieces instead of being transformed itself, so a box
    // given through SetBox does not survive a transformation.
    ResetBox();
    return hr;
}

// The old list is gone before the first piece is added, and a failing AddTail leaves a shorter
// list. Callers therefore finish everything else that can fail beforehand.
HRESULT CKvDispData::ReplacePieces(const Pieces& i_Pieces) {
    m_ipPieces->RemoveAll();
    for (const CComPtr<IKvDbEntity>& piece : i_Pieces) {
        const HRESULT hr = m_ipPieces->AddTail(piece, nullptr);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT CKvDispData::CopyFrom(IKvDispData* i_ipSource) {
    if (i_ipSource == nullptr)
        return E_INVALIDARG;
    if (i_ipSource == static_cast<IKvDispData*>(this))
        return S_OK;
    // The piece list is reached through IKvDispDataPieces, so a source offering just IKvDispData
    // is refused with E_NOINTERFACE.
    CComQIPtr<IKvDispDataPieces> source(i_ipSource);
    if (!source)
        return E_NOINTERFACE;
    CComPtr<IKvDbEntColl> coll;
    CComPtr<IBox> box;
    Pieces originals, clones;
    CBox copyBox;
    HRESULT hr = source->GetPieceColl(&coll);
    if (SUCCEEDED(hr))
        hr = KvCollItems<IKvDbEntity>(coll, originals);
    if (SUCCEEDED(hr))
        hr = i_ipSource->GetBox(&box);
    if (SUCCEEDED(hr))
        hr = KvReadBoxObj(box, copyBox);
    // After the first failure hr makes the remaining steps do nothing, and the return below the
    // loop then leaves this object untouched.
    for (const CComPtr<IKvDbEntity>& piece : originals) {
        CComPtr<IKvDbObject> clone;
        CComPtr<IKvDbEntity> ent;
        if (SUCCEEDED(hr))
            hr = piece->Clone(&clone);
        if (SUCCEEDED(hr))
            hr = clone->QueryInterface(&ent);
        if (SUCCEEDED(hr))
            clones.push_back(ent);
    }
    if (FAILED(hr))
        return hr;
    // The source's box is taken over as it stands, so one given there through SetBox is kept.
    m_Box = copyBox;
    return ReplacePieces(clones);
}

HRESULT CKvDispData::ClearStatus(LONG i_lStatus) {
    return ForEachPiece([&](IKvDbEntity* p) { return p->ClearStatus(i_lStatus); });
}

HRESULT CKvDispData::DiffuseStatus(LONG i_lStatus) {
    return ForEachPiece([&](IKvDbEntity* p) { return p->DiffuseStatus(i_lStatus); });
}

HRESULT CKvDispData::GetRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl) {
    if (io_ipColl == nullptr)
        return E_INVALIDARG;
    // The pieces all receive the same collection, so after a failure it may already hold relations
    // from other pieces.
    return ForEachPiece([&](IKvDbEntity* p) { return p->GetRelations(i_lRelnType, io_ipColl); });
}

// An object is related if it is one of the pieces or if a piece says so. The first hit ends the
// search, and a piece that fails counts as not related.
HRESULT CKvDispData::IsDirectRelateTo(LONG i_lStatus, IKvDbObject* i_ipObj, BOOL* o_pbRelate) {
    if (o_pbRelate == nullptr)
        return E_POINTER;
    *o_pbRelate = 0;
    for (const CComPtr<IKvDbEntity>& piece : GetPieces()) {
        BOOL relate = 0;
        if (KvIsSameUnknown(piece, i_ipObj) ||
            (SUCCEEDED(piece->IsDirectRelateTo(i_lStatus, i_ipObj, &relate)) && relate != 0)) {
            *o_pbRelate = -1;
            break;
        }
    }
    return S_OK;
}

HRESULT CKvDispData::UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb) {
    return ForEachPiece([&](IKvDbEntity* p) { return p->UpdateRelation(i_lpIdMap, i_ipDb); });
}

HRESULT CKvDispData::AssertValid() {
    return ForEachPiece([](IKvDbEntity* p) { return p->AssertValid(); });
}

HRESULT CKvDispData::LoadPieces(IStream* i_ipStream, IKvDataBase* i_ipDb, LONG i_lCount, Pieces& o_Pieces) {
    for (LONG i = 0; i < i_lCount; ++i) {
        // The piece's class id opens its record; the piece reads the whole record itself.
        ULONGLONG at = 0, remaining = 0;
        HRESULT hr = pravel::com::StreamPosition(i_ipStream, at, remaining);
        GUID clsid{};
        if (SUCCEEDED(hr))
            hr = remaining < 16 ? E_FAIL : pravel::com::ReadExact(i_ipStream, &clsid, 16);
        if (FAILED(hr))
            return hr;
        // The id was read just to choose the class. The stream goes back to it because the piece's
        // Load expects its record from the first byte.
        pravel::com::RestorePosition(i_ipStream, at);
        CKvRecordReader r(reinterpret_cast<const BYTE*>(&clsid), 16);
        GUID id{};
        r.Guid(id);
        CComPtr<IKvDbObject> obj;
        CComPtr<IKvDbEntity> ent;
        hr = KvCreateDbObjectByClsid(id, &obj);
        // The entity interface is asked for before Load, so a class that is no entity is refused
        // before its record is read.
        if (SUCCEEDED(hr))
            hr = obj->QueryInterface(&ent);
        if (SUCCEEDED(hr))
            hr = obj->Load(nullptr, i_ipStream, i_ipDb);
        if (FAILED(hr))
            return hr;
        o_Pieces.push_back(ent);
    }
    return S_OK;
}

// The head is read through the record reader, the pieces straight from the stream behind it.
// Failures other than E_OUTOFMEMORY are reported as E_FAIL.
HRESULT CKvDispData::Load(IStorage*, IStream* i_ipStream, IKvDataBase* i_ipDb) {
    CKvStreamRecordIn in(i_ipStream);
    HRESULT hr = in.Start();
    if (FAILED(hr))
        return hr;
    std::vector<BYTE> head;
    double box[4] = {};
    LONG count = 0;
    hr = in.Read(head, kHeadBytes);
    if (SUCCEEDED(hr)) {
        CKvRecordReader r(head);
        for (double& v : box)
            r.F64(v);
        r.I32(count);
        // The count is checked before it drives the loop in LoadPieces, and a NaN coordinate is
        // refused because its comparisons are all false.
        if (count < 0 || count > kMaxPieces ||
            std::any_of(std::begin(box), std::end(box), [](double v) { return std::isnan(v); }))
            hr = E_FAIL;
    }
    Pieces pieces;
    if (SUCCEEDED(hr))
        hr = LoadPieces(i_ipStream, i_ipDb, count, pieces);
    if (FAILED(hr))
        return in.Fail(hr == E_OUTOFMEMORY ? hr : E_FAIL);
    hr = ReplacePieces(pieces);
    // The box comes from the record and is not measured again, so a saved box given through SetBox
    // returns unchanged.
    m_Box = KvFlatBox(box[0], box[1], box[2], box[3]);
    return hr;
}

HRESULT CKvDispData::Save(IStorage*, IStream* i_ipStream, IKvDataBase* i_ipDb) {
    if (i_ipStream == nullptr)
        return E_POINTER;
    // The count and the loop use the same snapshot, so the number written matches the pieces that
    // follow it.
    const Pieces pieces = GetPieces();
    CKvRecordWriter w;
    w.F64(m_Box.GetMinPos().x);
    w.F64(m_Box.GetMinPos().y);
    w.F64(m_Box.GetMaxPos().x);
    w.F64(m_Box.GetMaxPos().y);
    w.I32(static_cast<LONG>(pieces.size()));
    HRESULT hr = w.WriteTo(i_ipStream);
    for (const CComPtr<IKvDbEntity>& piece : pieces) {
        if (FAILED(hr))
            break;
        piece->SetStatus(kKvStatusValid);
        hr = piece->Save(nullptr, i_ipStream, i_ipDb);
        // A piece that writes nothing would leave the count wrong.
        if (hr == S_FALSE)
            hr = E_FAIL;
    }
    return hr;
}

HRESULT CKvDispData::GetClassID(CLSID* o_pClsid) {
    if (o_pClsid == nullptr)
        return E_POINTER;
    *o_pClsid = CLSID_KvDispData;
    return S_OK;
}

// Hands out the live collection, not a copy: changes made through it change this display data but
// leave m_Box as it was.
HRESULT CKvDispData::GetPieceColl(IKvDbEntColl** o_ppColl) {
    return m_ipPieces.CopyTo(o_ppColl);
}

// The piece must also be an IKvDbEntity. It is added at the end, and the box does not grow with it
// until ResetBox or another measurement.
HRESULT CKvDispData::AddPiece(IKvDisplay* i_ipPiece) {
    if (i_ipPiece == nullptr)
        return E_INVALIDARG;
    CComQIPtr<IKvDbEntity> ent(i_ipPiece);
    if (!ent)
        return E_NOINTERFACE;
    return m_ipPieces->AddTail(ent, nullptr);
}
