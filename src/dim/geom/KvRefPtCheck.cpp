/*
 * Follows the identities held by a reference point to the objects behind them, through
 * CPIDManager. AssertRefPtValid asks whether the two related objects of a bound point still exist,
 * and GetRefPtObjScale goes through the relation entries for an object that reports its scale.
 * Objects are looked up afresh on each call and their pointers are not kept.
 */
#include "src/dim/geom/KvRefPtCheck.h"

#include "host/dorrin/CPIDManager.h"
#include "host/dorrin/PID.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/InsertedObject.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"

#include <vector>

namespace {

constexpr LONG kBoundRelation = static_cast<LONG>(0x80000000u);
constexpr LONG kBoundStatus = 0x800000;

// The live object behind an identity, or null when the identity holds none.
IKvDbObject* LiveObject(LONG i_lID) {
    const PID* pid = CPIDManager::FindPID(i_lID);
    return pid != nullptr ? pid->m_pObject : nullptr;
}

// False when the relation's identity is present and leads to a record whose object is gone.
bool RelatedAlive(HRESULT (IKvDbRefPt::*i_fn)(VARIANT*), IKvDbRefPt* i_ipPt) {
    VARIANT id;
    VariantInit(&id);
    (i_ipPt->*i_fn)(&id);
    bool alive = true;
    if (id.vt == VT_I4) {
        // An identity the manager does not know counts as alive; only a known one without an
        // entity behind it fails.
        if (CPIDManager::FindPID(id.lVal) != nullptr) {
            CComQIPtr<IKvDbEntity> entity(LiveObject(id.lVal));
            alive = entity != nullptr;
        }
    }
    VariantClear(&id);
    return alive;
}

template <class Scaled>
bool ScaleOf(IKvDbObject* i_ipObj, double* o_pdScale) {
    CComQIPtr<Scaled> scaled(i_ipObj);
    return scaled != nullptr && SUCCEEDED(scaled->GetScale(o_pdScale));
}

} // namespace

HRESULT AssertRefPtValid(IUnknown* i_ipPt) {
    if (i_ipPt == nullptr)
        return E_FAIL;
    CComQIPtr<IKvDbRefPt> pt(i_ipPt);
    if (pt == nullptr)
        return E_FAIL;
    // Starts as a value other than the bound one, so a getter that writes nothing leaves the point
    // valid.
    LONG reln = 0x80000;
    pt->get_RelnType(&reln);
    if (reln != kBoundRelation)
        return S_OK;
    for (auto fn : {&IKvDbRefPt::GetReltnObj1, &IKvDbRefPt::GetReltnObj2}) {
        if (!RelatedAlive(fn, pt)) {
            pt->ClearStatus(kBoundStatus);
            return E_FAIL;
        }
    }
    return S_OK;
}

int GetRefPtObjScale(IKvDbRefPt* i_ipPt, double* o_pdScale) {
    if (i_ipPt == nullptr || o_pdScale == nullptr)
        return 0;
    *o_pdScale = 1.0;
    LONG type = 0;
    i_ipPt->get_type(&type);
    if (type == 0)
        return 0;
    std::vector<KvReltnCID> list;
    // The address travels as an integer, so the callee must fill exactly this vector type.
    i_ipPt->GetReltnCIDs(reinterpret_cast<LONG_PTR>(&list));
    for (const KvReltnCID& entry : list) {
        IKvDbObject* own = LiveObject(entry.lID);
        // An entry without a path settles the answer for the whole list, whereas one whose path
        // yields no scale passes on to the next.
        if (entry.path.empty()) {
            if (own == nullptr)
                return 0;
            // The scale is reset after a miss because a failed GetScale may have written to it.
            if (ScaleOf<IKvScaledObject>(own, o_pdScale) || ScaleOf<IKvScaledObject2>(own, o_pdScale))
                return 1;
            *o_pdScale = 1.0;
            return 0;
        }
        for (LONG id : entry.path) {
            IKvDbObject* listed = LiveObject(id);
            if (listed == nullptr || own == nullptr)
                continue;
            if (ScaleOf<IKvScaledObject>(listed, o_pdScale) || ScaleOf<IKvScaledObject2>(own, o_pdScale))
                return 1;
            *o_pdScale = 1.0;
        }
    }
    return 0;
}
