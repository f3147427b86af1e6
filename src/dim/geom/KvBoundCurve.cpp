/*
 * Finds the entity a reference point is related to, takes a copy of its inner curve and moves that
 * copy by the combined matrix of the insertions on the path. The relation's path and tags are
 * owned here, so each is released once it has been read.
 */
#include "src/dim/geom/KvBoundCurve.h"

#include "host/dorrin/CPIDManager.h"
#include "host/dorrin/PID.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IMatrix.h"
#include "host/idl/InsertedObject.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "src/entity/KvHostObjects.h"

#include <vector>

namespace pravel::dim {

namespace {

std::vector<LONG> PathIds(const VARIANT& i_Path) {
    std::vector<LONG> ids;
    if (i_Path.vt != (VT_ARRAY | VT_I4) || i_Path.parray == nullptr)
        return ids;
    // The bounds start as an empty range, so an array whose bounds cannot be read gives no ids.
    LONG lo = 0, hi = -1;
    SafeArrayGetLBound(i_Path.parray, 1, &lo);
    SafeArrayGetUBound(i_Path.parray, 1, &hi);
    for (LONG i = lo; i <= hi; ++i) {
        LONG id = 0;
        if (SUCCEEDED(SafeArrayGetElement(i_Path.parray, &i, &id)))
            ids.push_back(id);
    }
    return ids;
}

} // namespace

CComPtr<IGeCurve> BoundCurveInDrawing(IKvDbRefPt* i_ipPt) {
    BOOL bound = FALSE;
    if (i_ipPt == nullptr || FAILED(i_ipPt->JudgeStatus(kKvRefPtStatusBound, &bound)) || !bound)
        return nullptr;
    VARIANT path;
    VariantInit(&path);
    CComPtr<IKvDbObject> obj;
    i_ipPt->GetReltnObj(&path, &obj);
    // The ids are copied out first, because clearing the variant destroys the array they sit in.
    const std::vector<LONG> ids = PathIds(path);
    VariantClear(&path);
    SAFEARRAY* tags = nullptr;
    double para = 0.0;
    i_ipPt->GetPara(&tags, &para);
    CComQIPtr<IKvDbEntity> entity(obj);
    CComPtr<IGeCurve> inner;
    if (entity != nullptr)
        entity->GetInnerObj(tags, &inner);
    if (tags != nullptr)
        SafeArrayDestroy(tags);
    // The transform at the end changes the curve in place, so it must work on a clone and not on
    // the entity's own geometry.
    CComQIPtr<IKvDbObject> innerObj(inner);
    CComPtr<IKvDbObject> clone;
    if (innerObj == nullptr || FAILED(innerObj->Clone(&clone)) || clone == nullptr)
        return nullptr;
    CComQIPtr<IGeCurve> curve(clone);
    CComPtr<IMatrix> mat;
    if (curve == nullptr || FAILED(KvCreateMathObject(MoMatrix, &mat)) || mat == nullptr)
        return nullptr;
    // For ids 7 then 9 the result is M9.Multi(M7.Multi(start)), so the order matters. An id that
    // leads to no insertion or matrix is skipped and the others still count.
    for (LONG id : ids) {
        const PID* pid = CPIDManager::FindPID(id);
        CComQIPtr<InsertedObject> insert(pid != nullptr ? pid->m_pObject : nullptr);
        CComPtr<IMatrix> own, product;
        if (insert == nullptr || FAILED(insert->GetMatrix(&own)) || own == nullptr ||
            FAILED(own->Multi(mat, &product)) || product == nullptr)
            continue;
        mat = product;
    }
    curve->Trans(mat);
    return curve;
}

} // namespace pravel::dim
