// IKvDbRefPt (DoDbRefPt): a reference point, a relation that binds a point of a dimension or symbol to a
// point of another entity, so that the point follows the entity. Conventions as in IXYZ.h and
// IKvDbRelation.h.
//
// A point keeps its calculated point (world coordinates) and, while bound, the entity it is bound to (by the
// entity's id value: a point never keeps an entity alive), the path of inserted objects (InsertedObject:
// block insertions) through which that entity stands in the drawing, listed from the one that holds the
// entity outwards, the snap (kKvRefPtSnapCurve: the curve point at the parameter; kKvRefPtSnapCentre: the
// centre of an arc or circle) and the parameter: for an arc or circle the direction angle of the point
// from the centre (radians), for a straight segment the parameter along its line (0 at the start, 1 at
// the end, beyond them on the line's extension), for other curves the curve parameter 0..1. The point's
// object coordinates (OCS) are those of the bound entity: the calculated point carried back through the
// path's matrices.
//
// type: kKvRefPtFree (0) a free point; kKvRefPtBound (1) bound directly; kKvRefPtBoundInInsert (10) bound
// through a path. Putting type 0 unbinds. A bound point carries status kKvRefPtStatusBound (0x800000).
// RelnType is 0x80000000 (a point binding).
//
// Updating (GetCalcPt with i_vbUpdate not 0, RecalcRefPt): the calculated point becomes the entity's point
// at the snap and parameter, carried through the matrices of the path (each inserted object's matrix applied
// after the ones before it); when the entity or an object of the path no longer exists, the point keeps its
// last calculated place. SetCalcPt and Trans move the calculated point only; a bound point goes back to its
// entity at the next update.
//
// The record (little-endian): RelnType, status, type, snap (int32 each), parameter, x, y, z (binary64),
// the entity's id value (int32, 0 for none), the path (int32 count, then the id values), the tags (int32
// count, then int32 values). Counts above kKvMaxRefPtPath, non-finite numbers and unknown types or snaps
// mark the record damaged (E_FAIL, point unchanged, stream put back).
#pragma once

#include "host/idl/IKvDbRelation.h"
#include "platform/com/SafeArray.h"

#include <vector>

struct IXYZ;
struct IMatrix;
struct IKvDbObjColl;

inline constexpr LONG kKvRefPtFree = 0;
inline constexpr LONG kKvRefPtBound = 1;
inline constexpr LONG kKvRefPtBoundInInsert = 10;
inline constexpr LONG kKvRefPtSnapCurve = 0;
inline constexpr LONG kKvRefPtSnapCentre = 1;
inline constexpr LONG kKvRefPtStatusBound = 0x800000;
inline constexpr LONG kKvRelnTypePointBinding = static_cast<LONG>(0x80000000u);
inline constexpr LONG kKvMaxRefPtPath = 1024;

// One related object of a reference point (GetReltnCIDs): its id value and the id values of the inserted
// objects it is reached through.
struct KvReltnCID {
    LONG lID = 0;
    std::vector<LONG> path;
};

struct IKvDbRefPt : IKvDbRelation {
    PRAVEL_UUID(IKvDbRefPt, "{B8E3F2A1-6C4D-4E9B-9A17-3D5C0F8E2B64}");

    virtual HRESULT get_type(LONG* o_plType) = 0;
    virtual HRESULT put_type(LONG i_lType) = 0;
    // A new point; brought up to date from the binding first when i_vbUpdate is not 0.
    virtual HRESULT GetCalcPt(VARIANT_BOOL i_vbUpdate, IXYZ** o_ppPt) = 0;
    virtual HRESULT SetCalcPt(IXYZ* i_ipPt) = 0;
    virtual HRESULT Trans(IMatrix* i_ipMat) = 0;
    virtual HRESULT SetOCSPt(IXYZ* i_ipPt) = 0;
    virtual HRESULT GetOCSPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT RecalcRefPt() = 0;
    // Appends the bound entity (when it exists) to the collection.
    virtual HRESULT GetReferenceObjects(IKvDbObjColl* io_ipObjs) = 0;
    // Binds the point to the object (registered: its id value is not 0, else E_INVALIDARG) through the path
    // (VT_EMPTY, or an array of VT_I4 id values); the parameter becomes that of the entity's point nearest to
    // the calculated point. A null object unbinds.
    virtual HRESULT SetReltnObj(VARIANT i_varPath, IKvDbObject* i_ipObj) = 0;
    // The path (VT_EMPTY when there is none, else VT_ARRAY | VT_I4) and the bound entity (null with S_FALSE
    // when the point is free or the entity no longer exists).
    virtual HRESULT GetReltnObj(VARIANT* o_pvarPath, IKvDbObject** o_ppObj) = 0;
    // The parameter and the tags that name the part of the entity (handed to IKvDbEntity::GetInnerObj).
    virtual HRESULT SetPara(SAFEARRAY* i_pTags, double i_dPara) = 0;
    virtual HRESULT GetPara(SAFEARRAY** o_ppTags, double* o_pdPara) = 0;
    virtual HRESULT SetSnap(LONG i_lSnap) = 0;
    virtual HRESULT GetSnap(LONG* o_plSnap) = 0;
    // The id value of the first related object as VT_I4 (CPIDManager::FindPID leads to its record), VT_EMPTY
    // when there is none; a point relates to one object, so the second is always VT_EMPTY.
    virtual HRESULT GetReltnObj1(VARIANT* o_pvarID) = 0;
    virtual HRESULT GetReltnObj2(VARIANT* o_pvarID) = 0;
    // Appends one KvReltnCID per related object to the std::vector<KvReltnCID> at i_lpList.
    virtual HRESULT GetReltnCIDs(LONG_PTR i_lpList) = 0;

protected:
    ~IKvDbRefPt() = default;
};
