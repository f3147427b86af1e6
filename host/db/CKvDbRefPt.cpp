/*
 * Keeps a point that can be bound to a curve of another database object and recomputed from it on
 * request. SetReltnObj records the object's id and a path of inserts, and derives a curve
 * parameter from the present point. Evaluate goes the other way, from parameter to local point and
 * through PathMatrix to the world point. The last world point stays in m_Data.pt, so it can still
 * be returned when evaluation fails. Objects are held by id and looked up at each use.
 */
#include "host/db/CKvDbRefPt.h"

#include "host/db/KvHostCurveGeom.h"
#include "host/db/KvHostRecord.h"
#include "host/db/RefPtObjects.h"
#include "host/dorrin/CPIDManager.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/InsertedObject.h"
#include "host/math/KvFinite.h"
#include "host/mo/KvMoValues.h"
#include "platform/com/Variant.h"

#include <cmath>

HRESULT KvCreateDbRefPt(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvDbRefPt>(i_ipOuter, o_ppObj);
}

namespace {

// The pointer is borrowed, without an AddRef. Id 0 stands for no object, and an id that FindPID
// does not know gives null as well.
IKvDbObject* ObjectOf(LONG i_lID) {
    PID* p = i_lID != 0 ? CPIDManager::FindPID(i_lID) : nullptr;
    return p != nullptr ? p->m_pObject : nullptr;
}

LONG IdOf(IKvDbObject* i_ipObj) {
    LONG id = 0;
    if (i_ipObj != nullptr)
        i_ipObj->GetID(&id);
    return id;
}

// The id values of a VT_EMPTY or VT_ARRAY | VT_I4 path; false for anything else.
bool ReadIds(const VARIANT& i_var, std::vector<LONG>& o_Ids) {
    o_Ids.clear();
    if (i_var.vt == VT_EMPTY)
        return true;
    if (i_var.vt != (VT_ARRAY | VT_I4) || i_var.parray == nullptr || SafeArrayGetDim(i_var.parray) != 1)
        return false;
    // The array's own bounds are honoured: bounds 1 to 3 give three ids, read at 1, 2 and 3. The
    // starting values describe an empty range.
    LONG lo = 0, hi = -1;
    SafeArrayGetLBound(i_var.parray, 1, &lo);
    SafeArrayGetUBound(i_var.parray, 1, &hi);
    if (hi - lo + 1 > kKvMaxRefPtPath)
        return false;
    for (LONG i = lo; i <= hi; ++i) {
        LONG id = 0;
        if (FAILED(SafeArrayGetElement(i_var.parray, &i, &id)))
            return false;
        o_Ids.push_back(id);
    }
    return true;
}

// The caller owns the new array and must destroy it or hand it to a VARIANT. An empty list gives
// an array of no elements, not null.
HRESULT NewIdArray(const std::vector<LONG>& i_Ids, SAFEARRAY** o_ppArray) {
    *o_ppArray = SafeArrayCreateVector(VT_I4, 0, ULONG(i_Ids.size()));
    if (*o_ppArray == nullptr)
        return E_OUTOFMEMORY;
    for (LONG i = 0; i < LONG(i_Ids.size()); ++i) {
        LONG v = i_Ids[std::size_t(i)];
        SafeArrayPutElement(*o_ppArray, &i, &v);
    }
    return S_OK;
}

bool ReadIdList(CKvStreamRecordIn& io_In, std::vector<LONG>& o_Ids) {
    LONG n = 0;
    // The count is checked before the resize, so a damaged record cannot ask for a huge
    // allocation.
    if (FAILED(io_In.ReadI32(n)) || n < 0 || n > kKvMaxRefPtPath)
        return false;
    o_Ids.resize(std::size_t(n));
    for (LONG& id : o_Ids)
        if (FAILED(io_In.ReadI32(id)))
            return false;
    return true;
}

// What Load accepts beyond reading the fields.
bool IsLoadable(const CKvDbRefPt::Data& i_Data) {
    // CopyFrom applies the same test when it copies directly from an object of this class, so both
    // ways of copying accept the same data.
    return std::isfinite(i_Data.dPara) && KvIsFinitePt(i_Data.pt) &&
           (i_Data.lType == kKvRefPtFree || i_Data.lType == kKvRefPtBound ||
            i_Data.lType == kKvRefPtBoundInInsert) &&
           (i_Data.lSnap == kKvRefPtSnapCurve || i_Data.lSnap == kKvRefPtSnapCentre) &&
           i_Data.path.size() <= std::size_t(kKvMaxRefPtPath) &&
           i_Data.tags.size() <= std::size_t(kKvMaxRefPtPath);
}

} // namespace

// Null for a free point and also for a bound one whose object is not found, so callers must expect
// null even when IsBound holds. The pointer is borrowed.
IKvDbObject* CKvDbRefPt::BoundObject() const {
    return IsBound() ? ObjectOf(m_Data.lObjID) : nullptr;
}

// Multiplies the matrices of the inserts, each later one on the left: the path {a, b} gives b * a,
// so the order of ids matters. An empty path gives the default matrix. One id that is not an
// insert, or whose matrix cannot be read, makes the whole path fail.
std::optional<CMatrix> CKvDbRefPt::PathMatrix() const {
    CMatrix running;
    for (LONG id : m_Data.path) {
        CComQIPtr<InsertedObject> insert(ObjectOf(id));
        CComPtr<IMatrix> mat;
        CMatrix m;
        if (!insert || FAILED(insert->GetMatrix(&mat)) || FAILED(KvGetMat(mat, m)))
            return std::nullopt;
        running = m * running;
    }
    return running;
}

namespace {

// The ends of a straight segment; a point bound to one keeps its place on the line's extension (a parameter
// below 0 or above 1), so that a symbol standing beyond the end of a line stays there.
bool SegmentEnds(IGeCurve* i_ipCurve, XYZ& o_Start, XYZ& o_End) {
    CComQIPtr<IGeLineSeg> segment(i_ipCurve);
    CComPtr<IXYZ> s, e;
    return segment != nullptr && SUCCEEDED(i_ipCurve->GetStartPt(&s)) && SUCCEEDED(i_ipCurve->GetEndPt(&e)) &&
           SUCCEEDED(KvGetPt(s, o_Start)) && SUCCEEDED(KvGetPt(e, o_End));
}

} // namespace

HRESULT CKvDbRefPt::BoundCurve(IGeCurve** o_ppCurve) const {
    *o_ppCurve = nullptr;
    IKvDbObject* obj = BoundObject();
    if (obj == nullptr)
        return E_FAIL;
    // An entity is first asked for the inner curve that the tags select. If that yields nothing,
    // the object itself has to be the curve.
    if (CComQIPtr<IKvDbEntity> ent = obj) {
        SAFEARRAY* tags = nullptr;
        NewIdArray(m_Data.tags, &tags);
        const HRESULT hr = ent->GetInnerObj(tags, o_ppCurve);
        SafeArrayDestroy(tags);
        if (SUCCEEDED(hr) && *o_ppCurve != nullptr)
            return S_OK;
    }
    return obj->QueryInterface(o_ppCurve);
}

// Recomputes the world point from object, path and parameter. m_Data.pt is written only at the
// very end, so a failure returns false and keeps the last point.
bool CKvDbRefPt::Evaluate() {
    if (!IsBound())
        return false;
    CComPtr<IGeCurve> curve;
    const std::optional<CMatrix> mat = PathMatrix();
    if (!mat || FAILED(BoundCurve(&curve)))
        return false;
    XYZ local;
    CComQIPtr<IGeArc> arc(curve);
    CComQIPtr<IGeCircle> circle(curve);
    CComPtr<IXYZ> cen;
    double radius = 0.0;
    if (arc)
        arc->GetCenter(&cen), arc->GetRadius(&radius);
    else if (circle)
        circle->GetCenter(&cen), circle->GetRadius(&radius);
    // With a centre, dPara is an angle in radians: centre (10, 0), radius 5 and angle pi/2 give
    // (10, 5). For the centre snap the offset is left out and the point is the centre itself.
    if (cen != nullptr) {
        if (FAILED(KvGetPt(cen, local)))
            return false;
        if (m_Data.lSnap == kKvRefPtSnapCurve) {
            local.x += radius * std::cos(m_Data.dPara);
            local.y += radius * std::sin(m_Data.dPara);
        }
    } else if (XYZ s, e; SegmentEnds(curve, s, e)) {
        // The parameter is not clamped: 1.5 on a segment from (0, 0) to (10, 0) gives (15, 0).
        local = s + (e - s) * m_Data.dPara;
    } else {
        // Other curves get no extension: the parameter is clamped, so 1.5 gives the point at 1.
        CComPtr<IXYZ> p;
        if (FAILED(curve->GetPt(std::clamp(m_Data.dPara, 0.0, 1.0), &p)) || FAILED(KvGetPt(p, local)))
            return false;
    }
    const XYZ world = mat->TransPt(local);
    if (!KvIsFinitePt(world))
        return false;
    m_Data.pt = world;
    return true;
}

// Drops the object and path but keeps the point, parameter, snap and tags, so the point stays
// where it last stood.
void CKvDbRefPt::Unbind() {
    m_Data.lType = kKvRefPtFree;
    m_Data.lObjID = 0;
    m_Data.path.clear();
    m_Data.lStatus &= ~kKvRefPtStatusBound;
}

HRESULT CKvDbRefPt::CopyFrom(IKvDbRelation* i_ipSource) {
    if (i_ipSource == nullptr)
        return E_INVALIDARG;
    CComQIPtr<IKvDbRefPt> source(i_ipSource);
    // A relation of another kind is no error; S_FALSE tells the caller that nothing was copied.
    if (!source)
        return S_FALSE;
    if (source.p == static_cast<IKvDbRefPt*>(this))
        return S_OK;
    // Reference points copy through their record; one of this host's own is copied as loading its record
    // would leave it, without writing the record.
    HRESULT hr = S_OK;
    // Saved first, because both ways of copying replace the whole record, status included.
    const LONG status = m_Data.lStatus;
    if (const auto* own = dynamic_cast<const CKvDbRefPt*>(source.p)) {
        hr = IsLoadable(own->m_Data) ? S_OK : E_FAIL;
        if (SUCCEEDED(hr))
            m_Data = own->m_Data;
    } else {
        CComPtr<IStream> stream;
        hr = CMemoryStream::Create(nullptr, 0, &stream);
        if (SUCCEEDED(hr))
            hr = source->Save(nullptr, stream, nullptr);
        // Saving leaves the stream position behind the record, so it must go back to the start
        // before Load can read.
        if (SUCCEEDED(hr))
            hr = stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
        if (FAILED(hr))
            return hr;
        hr = Load(nullptr, stream, nullptr);
    }
    // The relation keeps its own status, but a bound point carries the bound bit.
    m_Data.lStatus = (status & ~kKvRefPtStatusBound) | (IsBound() ? kKvRefPtStatusBound : 0);
    return hr;
}

// The clone does not take over the source's status bits: CopyFrom keeps those of the fresh target
// and sets just the bound bit to match the binding.
HRESULT CKvDbRefPt::Clone(IKvDbRelation** o_ppClone) {
    if (o_ppClone == nullptr)
        return E_POINTER;
    *o_ppClone = nullptr;
    CComPtr<IKvDbRelation> clone;
    HRESULT hr = KvCreateAs(&KvCreateDbRefPt, &clone);
    if (SUCCEEDED(hr))
        hr = clone->CopyFrom(this);
    if (SUCCEEDED(hr))
        *o_ppClone = clone.Detach();
    return hr;
}

// Reads into a local record and stores it only when every field was read and IsLoadable accepts
// it, so a failed load leaves the point unchanged. Ids are not looked up here, so a missing object
// does not fail the load.
HRESULT CKvDbRefPt::Load(IStorage*, IStream* i_ipStream, IKvDataBase*) {
    CKvStreamRecordIn in(i_ipStream);
    HRESULT hr = in.Start();
    if (FAILED(hr))
        return hr;
    Data d;
    bool ok = SUCCEEDED(in.ReadI32(d.lRelnType)) && SUCCEEDED(in.ReadI32(d.lStatus)) &&
              SUCCEEDED(in.ReadI32(d.lType)) && SUCCEEDED(in.ReadI32(d.lSnap)) &&
              SUCCEEDED(in.ReadF64(d.dPara)) && SUCCEEDED(in.ReadF64(d.pt.x)) &&
              SUCCEEDED(in.ReadF64(d.pt.y)) && SUCCEEDED(in.ReadF64(d.pt.z)) &&
              SUCCEEDED(in.ReadI32(d.lObjID)) && ReadIdList(in, d.path) && ReadIdList(in, d.tags);
    ok = ok && IsLoadable(d);
    if (!ok)
        return in.Fail(E_FAIL);
    m_Data = std::move(d);
    return S_OK;
}

// The order and width of the fields must match Load exactly; a change to one needs the same change
// in the other.
HRESULT CKvDbRefPt::Save(IStorage*, IStream* i_ipStream, IKvDataBase*) {
    CKvRecordWriter w;
    w.I32(m_Data.lRelnType);
    w.I32(m_Data.lStatus);
    w.I32(m_Data.lType);
    w.I32(m_Data.lSnap);
    w.F64(m_Data.dPara);
    w.F64(m_Data.pt.x);
    w.F64(m_Data.pt.y);
    w.F64(m_Data.pt.z);
    w.I32(m_Data.lObjID);
    // Each list goes out as its length followed by its ids, the form ReadIdList expects, with path
    // before tags.
    for (const std::vector<LONG>* ids : {&m_Data.path, &m_Data.tags}) {
        w.I32(LONG(ids->size()));
        for (LONG id : *ids)
            w.I32(id);
    }
    return w.WriteTo(i_ipStream);
}

HRESULT CKvDbRefPt::GetClassID(CLSID* o_pClsid) {
    if (o_pClsid == nullptr)
        return E_POINTER;
    *o_pClsid = CLSID_KvDbRefPt;
    return S_OK;
}

HRESULT CKvDbRefPt::SetStatus(LONG i_lStatus) {
    m_Data.lStatus |= i_lStatus;
    return S_OK;
}

HRESULT CKvDbRefPt::ClearStatus(LONG i_lStatus) {
    m_Data.lStatus &= ~i_lStatus;
    return S_OK;
}

// Hands the deduction to the bound object and takes over the bits if the object then has them. A
// free point or an object that is not found still gives S_OK.
HRESULT CKvDbRefPt::DeduceStatus(LONG i_lStatus) {
    IKvDbObject* obj = BoundObject();
    if (obj == nullptr)
        return S_OK;
    obj->DeduceStatus(i_lStatus);
    BOOL has = FALSE;
    if (SUCCEEDED(obj->JudgeStatus(i_lStatus, &has)) && has)
        m_Data.lStatus |= i_lStatus;
    return S_OK;
}

// All the bits asked for must be set: with status 6, asking for 2 or 6 gives TRUE and asking for 3
// gives FALSE. A mask of 0 is ruled out separately, as it would otherwise match any status.
HRESULT CKvDbRefPt::JudgeStatus(LONG i_lStatus, BOOL* o_pbHas) {
    if (o_pbHas == nullptr)
        return E_POINTER;
    *o_pbHas = i_lStatus != 0 && (m_Data.lStatus & i_lStatus) == i_lStatus ? TRUE : FALSE;
    return S_OK;
}

HRESULT CKvDbRefPt::DiffuseStatus(LONG i_lStatus) {
    return SetStatus(i_lStatus);
}

// Inserts on the path count as direct relations too, since the world point depends on their
// matrices.
HRESULT CKvDbRefPt::IsDirectRelateTo(IKvDbObject* i_ipObj, BOOL* o_pbRelate) {
    if (o_pbRelate == nullptr)
        return E_POINTER;
    *o_pbRelate = VARIANT_FALSE;
    const LONG id = IdOf(i_ipObj);
    if (id == 0 || !IsBound())
        return S_OK;
    if (id == m_Data.lObjID || std::find(m_Data.path.begin(), m_Data.path.end(), id) != m_Data.path.end())
        *o_pbRelate = VARIANT_TRUE;
    return S_OK;
}

// i_lpIdMap carries a pointer to a KvIdMap of old to new ids. Ids that are not in the map keep
// their value, and a null map changes nothing.
HRESULT CKvDbRefPt::UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase*) {
    const auto* map = reinterpret_cast<const KvIdMap*>(i_lpIdMap);
    if (map == nullptr)
        return S_OK;
    auto renumber = [map](LONG& io_lID) {
        auto it = map->find(io_lID);
        if (it != map->end())
            io_lID = it->second;
    };
    renumber(m_Data.lObjID);
    for (LONG& id : m_Data.path)
        renumber(id);
    return S_OK;
}

HRESULT CKvDbRefPt::get_RelnType(LONG* o_plType) {
    if (o_plType == nullptr)
        return E_POINTER;
    *o_plType = m_Data.lRelnType;
    return S_OK;
}

HRESULT CKvDbRefPt::put_RelnType(LONG i_lType) {
    m_Data.lRelnType = i_lType;
    return S_OK;
}

HRESULT CKvDbRefPt::get_type(LONG* o_plType) {
    if (o_plType == nullptr)
        return E_POINTER;
    *o_plType = m_Data.lType;
    return S_OK;
}

// A bound type changes the type field alone; the object and path come from SetReltnObj, which also
// sets the type from the path it is given.
HRESULT CKvDbRefPt::put_type(LONG i_lType) {
    if (i_lType == kKvRefPtFree) {
        Unbind();
        return S_OK;
    }
    if (i_lType != kKvRefPtBound && i_lType != kKvRefPtBoundInInsert)
        return E_INVALIDARG;
    m_Data.lType = i_lType;
    return S_OK;
}

// A failed evaluation does not fail the call: the caller then gets the last stored point.
// RecalcRefPt reports whether the evaluation worked.
HRESULT CKvDbRefPt::GetCalcPt(VARIANT_BOOL i_vbUpdate, IXYZ** o_ppPt) {
    if (o_ppPt == nullptr)
        return E_POINTER;
    if (i_vbUpdate != 0)
        Evaluate();
    return KvNewPt(m_Data.pt, o_ppPt);
}

// Parameter and binding stay as they are, so for a bound point the next successful Evaluate
// replaces the position set here.
HRESULT CKvDbRefPt::SetCalcPt(IXYZ* i_ipPt) {
    return KvGetFinitePt(i_ipPt, m_Data.pt);
}

HRESULT CKvDbRefPt::Trans(IMatrix* i_ipMat) {
    CMatrix m;
    const HRESULT hr = KvGetMat(i_ipMat, m);
    if (FAILED(hr))
        return hr;
    const XYZ p = m.TransPt(m_Data.pt);
    if (!KvIsFinitePt(p))
        return E_INVALIDARG;
    m_Data.pt = p;
    return S_OK;
}

// Takes a point in the local coordinates of the bound curve and stores it in world coordinates. If
// the path cannot be resolved, the point is stored as given.
HRESULT CKvDbRefPt::SetOCSPt(IXYZ* i_ipPt) {
    XYZ p;
    HRESULT hr = KvGetPt(i_ipPt, p);
    if (FAILED(hr))
        return hr;
    const std::optional<CMatrix> mat = PathMatrix();
    const XYZ world = mat ? mat->TransPt(p) : p;
    if (!KvIsFinitePt(world))
        return E_INVALIDARG;
    m_Data.pt = world;
    return S_OK;
}

HRESULT CKvDbRefPt::GetOCSPt(IXYZ** o_ppPt) {
    if (o_ppPt == nullptr)
        return E_POINTER;
    // Going from world to local needs the inverse of the path matrix. If the path cannot be
    // resolved or the matrix has no inverse, the world point is returned unchanged.
    std::optional<CMatrix> mat = PathMatrix();
    if (mat && !mat->Invert())
        mat.reset();
    return KvNewPt(mat ? mat->TransPt(m_Data.pt) : m_Data.pt, o_ppPt);
}

// S_FALSE marks a free point with nothing to compute, E_FAIL a bound one that could not be
// evaluated and keeps its last point.
HRESULT CKvDbRefPt::RecalcRefPt() {
    if (!IsBound())
        return S_FALSE;
    return Evaluate() ? S_OK : E_FAIL;
}

HRESULT CKvDbRefPt::GetReferenceObjects(IKvDbObjColl* io_ipObjs) {
    if (io_ipObjs == nullptr)
        return E_INVALIDARG;
    IKvDbObject* obj = BoundObject();
    return obj != nullptr ? io_ipObjs->AddTail(obj, nullptr) : S_FALSE;
}

// Binds the point, or frees it when the object is null. Position the point beforehand, because its
// place at this moment decides the parameter; a later SetPara replaces that parameter.
HRESULT CKvDbRefPt::SetReltnObj(VARIANT i_varPath, IKvDbObject* i_ipObj) {
    if (i_ipObj == nullptr) {
        Unbind();
        return S_OK;
    }
    std::vector<LONG> path;
    const LONG id = IdOf(i_ipObj);
    if (id == 0 || !ReadIds(i_varPath, path))
        return E_INVALIDARG;
    // BoundCurve and GetOCSPt work on m_Data, so the new binding must be in place before they are
    // called. The copy brings the former state back if the object yields no curve or local point.
    const Data old = m_Data;
    m_Data.lObjID = id;
    m_Data.path = std::move(path);
    m_Data.lType = m_Data.path.empty() ? kKvRefPtBound : kKvRefPtBoundInInsert;
    m_Data.lStatus |= kKvRefPtStatusBound;
    // The parameter of the entity's point nearest to where the point stands.
    CComPtr<IGeCurve> curve;
    CComPtr<IXYZ> ocs;
    XYZ local;
    if (FAILED(BoundCurve(&curve)) || FAILED(GetOCSPt(&ocs)) || FAILED(KvGetPt(ocs, local))) {
        m_Data = old;
        return E_INVALIDARG;
    }
    CComQIPtr<IGeArc> arc(curve);
    CComQIPtr<IGeCircle> circle(curve);
    CComPtr<IXYZ> cen;
    if (arc)
        arc->GetCenter(&cen);
    else if (circle)
        circle->GetCenter(&cen);
    XYZ c;
    // On a segment the parameter comes from projection: start (0, 0), end (10, 0) and point (15,
    // 3) give 150 / 100 = 1.5. A segment of zero length gives 0 / 0, fails the finite test and is
    // left to GetPara.
    XYZ s, e;
    // The reverse of the angle step in Evaluate: centre (10, 0) and point (10, 8) give atan2(8,
    // 0), which is pi/2. The distance of 8 is not kept.
    if (cen != nullptr && SUCCEEDED(KvGetPt(cen, c)))
        m_Data.dPara = KvNormAng(std::atan2(local.y - c.y, local.x - c.x));
    else if (SegmentEnds(curve, s, e) &&
             std::isfinite((local - s).GetDotProd(e - s) / (e - s).GetDotProd(e - s)))
        m_Data.dPara = (local - s).GetDotProd(e - s) / (e - s).GetDotProd(e - s);
    else
        curve->GetPara(ocs, &m_Data.dPara);
    // The stored point has not moved yet; RecalcRefPt, or GetCalcPt with update, brings it onto
    // the curve.
    return S_OK;
}

HRESULT CKvDbRefPt::GetReltnObj(VARIANT* o_pvarPath, IKvDbObject** o_ppObj) {
    if (o_ppObj == nullptr)
        return E_POINTER;
    *o_ppObj = nullptr;
    if (o_pvarPath != nullptr) {
        // The caller's VARIANT must be initialised, since it is cleared here. It stays empty for a
        // free point or an empty path.
        VariantClear(o_pvarPath);
        if (IsBound() && !m_Data.path.empty()) {
            SAFEARRAY* ids = nullptr;
            const HRESULT hr = NewIdArray(m_Data.path, &ids);
            if (FAILED(hr))
                return hr;
            // The array now belongs to the caller's VARIANT, whose VariantClear will free it.
            o_pvarPath->vt = VT_ARRAY | VT_I4;
            o_pvarPath->parray = ids;
        }
    }
    IKvDbObject* obj = BoundObject();
    if (obj == nullptr)
        return S_FALSE;
    obj->AddRef();
    *o_ppObj = obj;
    return S_OK;
}

// Null tags empty the stored list rather than keep it. Both arguments are checked before either is
// stored.
HRESULT CKvDbRefPt::SetPara(SAFEARRAY* i_pTags, double i_dPara) {
    if (!std::isfinite(i_dPara))
        return E_INVALIDARG;
    std::vector<LONG> tags;
    if (i_pTags != nullptr) {
        // Wraps the caller's array so that ReadIds can check and read it. It must not be cleared,
        // as that would destroy an array the caller still owns.
        VARIANT v;
        v.vt = VT_ARRAY | VT_I4;
        v.parray = i_pTags;
        if (!ReadIds(v, tags))
            return E_INVALIDARG;
    }
    m_Data.tags = std::move(tags);
    m_Data.dPara = i_dPara;
    return S_OK;
}

HRESULT CKvDbRefPt::GetPara(SAFEARRAY** o_ppTags, double* o_pdPara) {
    if (o_pdPara == nullptr)
        return E_POINTER;
    *o_pdPara = m_Data.dPara;
    if (o_ppTags != nullptr)
        return NewIdArray(m_Data.tags, o_ppTags);
    return S_OK;
}

HRESULT CKvDbRefPt::SetSnap(LONG i_lSnap) {
    if (i_lSnap != kKvRefPtSnapCurve && i_lSnap != kKvRefPtSnapCentre)
        return E_INVALIDARG;
    m_Data.lSnap = i_lSnap;
    return S_OK;
}

HRESULT CKvDbRefPt::GetSnap(LONG* o_plSnap) {
    if (o_plSnap == nullptr)
        return E_POINTER;
    *o_plSnap = m_Data.lSnap;
    return S_OK;
}

// Gives the stored id without looking the object up, so it may name one that is no longer found. A
// free point gives an empty VARIANT.
HRESULT CKvDbRefPt::GetReltnObj1(VARIANT* o_pvarID) {
    if (o_pvarID == nullptr)
        return E_POINTER;
    VariantClear(o_pvarID);
    if (IsBound()) {
        o_pvarID->vt = VT_I4;
        o_pvarID->lVal = m_Data.lObjID;
    }
    return S_OK;
}

// A reference point binds to one object, so the second id is reported as empty, with S_OK.
HRESULT CKvDbRefPt::GetReltnObj2(VARIANT* o_pvarID) {
    if (o_pvarID == nullptr)
        return E_POINTER;
    VariantClear(o_pvarID);
    return S_OK;
}

// i_lpList carries a pointer to the caller's vector. The entry is appended, so several relations
// can add to one list; a free point adds nothing.
HRESULT CKvDbRefPt::GetReltnCIDs(LONG_PTR i_lpList) {
    auto* list = reinterpret_cast<std::vector<KvReltnCID>*>(i_lpList);
    if (list == nullptr)
        return E_INVALIDARG;
    if (IsBound())
        list->push_back(KvReltnCID{m_Data.lObjID, m_Data.path});
    return S_OK;
}
