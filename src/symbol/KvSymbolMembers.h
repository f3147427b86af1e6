// What the drafting-symbol entities do alike with their member objects: members made through the host's
// factory and handed out, leader points taken as copies, a start point copied from another, the style a
// style reference refers to, the relations the members carry (listed, updated, asked about, and the modified
// status deduced from them), and a transform of the leader and the start point that keeps the start point's
// binding status over the regeneration that follows.
#pragma once

#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDbRelation.h"
#include "host/idl/IKvDbReltnColl.h"
#include "host/idl/IKvDbSolid.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IMatrix.h"
#include "host/idl/StyleRef.h"
#include "platform/com/ComPtr.h"
#include "src/dim/geom/KvBlankingBorder.h"
#include "src/entity/IKvDbObjectImpl.h"
#include "src/entity/KvHostObjects.h"

#include <span>
#include <vector>

namespace pravel::symbol {

// A made member that came back empty counts as a failed creation.
template <class Q>
HRESULT KvMadeMember(HRESULT i_hr, const CComPtr<Q>& i_ip) {
    return FAILED(i_hr) ? i_hr : i_ip == nullptr ? E_OUTOFMEMORY : S_OK;
}

// The members a symbol makes at its construction, in order, through the host's factory: after the first
// that cannot be made (KvMadeMember's answer) nothing more is made.
class KvSymbolMemberMaker {
public:
    explicit KvSymbolMemberMaker(HRESULT i_hr) : m_hr(i_hr) {}
    // A database object, a math object, or a list object of the host's class number.
    template <class Q>
    KvSymbolMemberMaker& Db(LONG i_lNumber, CComPtr<Q>& o_ip) {
        return Made([&] { return KvCreateDbObject(i_lNumber, &o_ip); }, o_ip);
    }
    template <class Q>
    KvSymbolMemberMaker& Math(LONG i_lNumber, CComPtr<Q>& o_ip) {
        return Made([&] { return KvCreateMathObject(i_lNumber, &o_ip); }, o_ip);
    }
    template <class Q>
    KvSymbolMemberMaker& List(LONG i_lNumber, CComPtr<Q>& o_ip) {
        return Made([&] { return KvCreateListObject(i_lNumber, &o_ip); }, o_ip);
    }
    // A member i_Make makes into o_ip.
    template <class Make, class Q>
    KvSymbolMemberMaker& Made(Make i_Make, const CComPtr<Q>& o_ip) {
        if (SUCCEEDED(m_hr))
            m_hr = KvMadeMember(i_Make(), o_ip);
        return *this;
    }
    HRESULT Result() const { return m_hr; }

private:
    HRESULT m_hr;
};

// The member with a new reference; E_INVALIDARG for a null out-pointer.
template <class Q>
HRESULT KvGiveMember(const CComPtr<Q>& i_ip, Q** o_pp) {
    if (o_pp == nullptr)
        return E_INVALIDARG;
    *o_pp = nullptr;
    return i_ip.CopyTo(o_pp);
}

// The value into the out-pointer; E_INVALIDARG for a null one.
template <class V>
HRESULT KvGiveValue(V i_Value, V* o_p) {
    if (o_p == nullptr)
        return E_INVALIDARG;
    *o_p = i_Value;
    return S_OK;
}

// The objects of a list collection (GetHeadPosition, GetNext) in order, null ones passed over: the walk's
// error, with the objects walked so far.
template <class I, class Coll>
HRESULT KvListObjects(Coll* i_ipColl, std::vector<CComPtr<I>>& o_Objects) {
    LONG_PTR pos = 0;
    HRESULT hr = i_ipColl->GetHeadPosition(&pos);
    while (SUCCEEDED(hr) && pos != 0) {
        CComPtr<I> object;
        hr = i_ipColl->GetNext(&pos, &object);
        if (SUCCEEDED(hr) && object != nullptr)
            o_Objects.push_back(object);
    }
    return hr;
}
// The own list collection holding the objects in order in place of its own.
template <class I, class Coll>
void KvReplaceObjects(Coll* io_ipOwn, const std::vector<CComPtr<I>>& i_Objects) {
    io_ipOwn->RemoveAll();
    for (const CComPtr<I>& object : i_Objects)
        io_ipOwn->AddTail(object, nullptr);
}
// The own list collection given clones of the source's objects in order, in place of its own (emptied for
// a null source); an object that cannot be cloned is passed over, and a walk that fails keeps the clones
// made so far.
template <class I, class Coll>
void KvTakeClonesOf(Coll* io_ipOwn, Coll* i_ipSource) {
    std::vector<CComPtr<I>> objects, clones;
    if (i_ipSource != nullptr)
        KvListObjects<I>(i_ipSource, objects);
    for (const CComPtr<I>& object : objects) {
        CComPtr<I> clone;
        if (SUCCEEDED(object->Clone(&clone)) && clone != nullptr)
            clones.push_back(clone);
    }
    KvReplaceObjects(io_ipOwn, clones);
}

// The angle in [0, 2pi) (a value that is not finite stays so).
double KvSymbolNormalAngle(double i_dAng);

// The blanking border with a new reference: E_INVALIDARG for a null out-pointer, E_FAIL (null written) when
// the symbol has none.
inline HRESULT KvGiveHideBorder(IKvDbSolid* i_ipBorder, IKvDbSolid** o_ppBorder) {
    if (o_ppBorder == nullptr)
        return E_INVALIDARG;
    *o_ppBorder = nullptr;
    if (i_ipBorder == nullptr)
        return E_FAIL;
    i_ipBorder->AddRef();
    *o_ppBorder = i_ipBorder;
    return S_OK;
}
// The given border becomes the symbol's; null also turns its blanking off.
inline void KvPutHideBorder(CComPtr<IKvDbSolid>& io_ipBorder, LONG& io_lBlankingEnabled,
                            IKvDbSolid* i_ipBorder) {
    if (i_ipBorder == nullptr)
        io_lBlankingEnabled = 0;
    io_ipBorder = i_ipBorder;
}

// The own points replaced by new copies of the given ones, in order: S_FALSE for null, nothing for the own
// collection; the copies are made first, so that a failure changes nothing.
HRESULT KvPutLeaderPoints(IKvIXYZColl* io_ipOwn, IKvIXYZColl* i_ipGiven);
// The own reference point copies the given one (nothing for itself); E_INVALIDARG for null.
HRESULT KvPutRefPoint(IKvDbRefPt* io_ipOwn, IKvDbRefPt* i_ipGiven);

// The object the reference refers to, queried for Q; null when it refers to nothing or to no Q.
template <class Q>
CComPtr<Q> KvReferencedStyle(StyleRef* i_ipRef) {
    CComPtr<IKvDbObject> obj;
    CComPtr<Q> style;
    if (i_ipRef != nullptr && SUCCEEDED(i_ipRef->GetRefObj(&obj)) && obj != nullptr)
        obj->QueryInterface(&style);
    return style;
}
// The reference made to refer to the style (a database object); nothing for null; E_INVALIDARG for an
// object that is no database object.
HRESULT KvReferStyle(StyleRef* io_ipRef, IUnknown* i_ipStyle);
// A clone of the referenced style as Q (null when it refers to nothing or the clone is no Q).
template <class Q>
CComPtr<Q> KvCloneReferencedStyle(StyleRef* i_ipRef) {
    CComPtr<IKvDbObject> referenced, clone;
    CComPtr<Q> copy;
    if (i_ipRef != nullptr && SUCCEEDED(i_ipRef->GetRefObj(&referenced)) && referenced != nullptr &&
        SUCCEEDED(referenced->Clone(&clone)) && clone != nullptr)
        clone->QueryInterface(&copy);
    return copy;
}

// The kinds of relation a symbol entity lists besides the entity base's: its style reference, its bound
// members (points, or the view it follows), or both.
inline constexpr LONG kSymbolRelnStyle = KVDB_VALID;
inline constexpr LONG kSymbolRelnBound = kKvRelnTypePointBinding;
inline constexpr LONG kSymbolRelnBoth = KVDB_RELATION_TYPE;

// The members a symbol's relations run through besides its style reference, in the kind's order.
using KvBoundMembers = std::span<IKvDbRelation* const>;

// Adds the style reference and the bound members (null ones passed over) that the kind asks for.
void KvAddSymbolRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl, IKvDbRelation* i_ipStyle,
                          KvBoundMembers i_Bound);
// The style reference, then every bound member (null ones passed over), takes the id map of a copy into
// another database.
void KvUpdateSymbolRelations(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb, IKvDbRelation* i_ipStyle,
                             KvBoundMembers i_Bound);
// Whether the style reference or a bound member, as the kind asks, relates directly to the object; true is
// only ever written.
void KvSymbolRelatesTo(LONG i_lStatus, IKvDbObject* i_ipObj, IKvDbRelation* i_ipStyle, KvBoundMembers i_Bound,
                       BOOL* io_pbRelate);
// The style reference, each bound member in order, then the text style's reference deduce their modified
// status; the first that has it gives it up, and true is returned (the entity then takes the status). Null
// members are passed over.
bool KvTakeModifiedStatus(IKvDbRelation* i_ipStyle, KvBoundMembers i_Bound, IKvDbRelation* i_ipTextStyle);
// The StyleRef held as an override value (VT_UNKNOWN), or null.
CComPtr<IKvDbRelation> KvStyleRefOf(const VARIANT& i_Value);

// The opening of a blanking symbol's drawing: the symbol generates first when it shows nothing yet, so that
// its border is painted before its pieces; a hidden symbol paints none. i_Border gives the border to paint
// (built where the kind builds it).
template <class Generate, class Border>
void KvPaintBorderFirst(IKvGiDevice* i_ipDevice, IKvDispData* i_ipDispData, bool i_bHidden,
                        Generate i_Generate, Border i_Border) {
    VARIANT_BOOL empty = VARIANT_TRUE;
    i_ipDispData->IsEmpty(&empty);
    if (empty != VARIANT_FALSE)
        i_Generate();
    if (!i_bHidden)
        DrawBlankingBorder(i_ipDevice, i_Border());
}

// Transforms the start point and every leader point by the matrix.
void KvTransLeader(IKvDbRefPt* i_ipStart, IKvIXYZColl* i_ipLeader, IMatrix* i_ipMat);
// The angle of a symbol standing on a surface after the transform: turned with it, or, for a mirroring
// one, mirrored so that the side the symbol stands on (the angle + pi/2) is mirrored with the surface
// (reflecting the angle alone would put the symbol on the other side). False, with nothing written, when
// the matrix gives no angle.
bool KvTurnedSymbolAngle(IMatrix* i_ipMat, double i_dAng, double& o_dAng);
// The scale of the matrix (1 when it gives none).
double KvMatrixScale(IMatrix* i_ipMat);
// Runs the regeneration with the start point's binding status cleared, so that it draws no extension line
// to the bound object, and restores the status afterwards.
template <class Regenerate>
void KvRegenerateUnbound(IKvDbRefPt* i_ipStart, Regenerate i_Regenerate) {
    BOOL bound = FALSE;
    i_ipStart->JudgeStatus(kKvRefPtStatusBound, &bound);
    i_ipStart->ClearStatus(kKvRefPtStatusBound);
    i_Regenerate();
    if (bound)
        i_ipStart->SetStatus(kKvRefPtStatusBound);
}

} // namespace pravel::symbol
