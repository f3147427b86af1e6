// IKvIXYZColl: the host's ordered point collection (MoIXYZColl), with the vocabulary of the host's
// collections: head and tail, positions, walking forward and backward, zero-based FindIndex. Conventions as
// in IXYZ.h.
//
// The collection holds a counted reference to each point it is given (not a copy). A position names one
// element, as a pointer-sized integer, until that element is removed; 0 is no position (before the head or
// after the tail). A position that names no element of this collection gives E_INVALIDARG; position 0 where
// an element is needed gives E_FAIL.
#pragma once

#include "platform/com/Dispatch.h"

struct IXYZ;

struct IKvIXYZColl : IDispatch {
    PRAVEL_UUID(IKvIXYZColl, "{BB906311-6D20-46FC-8A5D-55C94755BF0A}");

    virtual HRESULT GetCount(ULONG* o_pulCount) = 0;
    // VARIANT_TRUE when there is no element.
    virtual HRESULT IsEmpty(VARIANT_BOOL* o_pvbEmpty) = 0;
    // The head (tail) point, or null when the collection is empty; S_OK both ways.
    virtual HRESULT GetHead(IXYZ** o_ppPt) = 0;
    virtual HRESULT GetTail(IXYZ** o_ppPt) = 0;
    // Unlinks the head (tail) element and hands its reference to the caller (released when o_ppPt is null);
    // E_FAIL on an empty collection.
    virtual HRESULT RemoveHead(IXYZ** o_ppPt) = 0;
    virtual HRESULT RemoveTail(IXYZ** o_ppPt) = 0;
    virtual HRESULT RemoveAll() = 0;
    // Puts the point in front of the head (behind the tail); the new position is written when
    // o_plpPosition is given.
    virtual HRESULT AddHead(IXYZ* i_ipPt, LONG_PTR* o_plpPosition) = 0;
    virtual HRESULT AddTail(IXYZ* i_ipPt, LONG_PTR* o_plpPosition) = 0;
    // 0 when the collection is empty.
    virtual HRESULT GetHeadPosition(LONG_PTR* o_plpPosition) = 0;
    virtual HRESULT GetTailPosition(LONG_PTR* o_plpPosition) = 0;
    // The point at the position; the position moves to the next (previous) element, 0 past the end.
    virtual HRESULT GetNext(LONG_PTR* io_plpPosition, IXYZ** o_ppPt) = 0;
    virtual HRESULT GetPrev(LONG_PTR* io_plpPosition, IXYZ** o_ppPt) = 0;
    virtual HRESULT GetAt(LONG_PTR i_lpPosition, IXYZ** o_ppPt) = 0;
    virtual HRESULT RemoveAt(LONG_PTR i_lpPosition) = 0;
    // The position of the zero-based index; 0 and S_FALSE when the index is not below the count.
    virtual HRESULT FindIndex(ULONG i_ulIndex, LONG_PTR* o_plpPosition) = 0;
    // A new collection of new points with the same coordinates, in the same order.
    virtual HRESULT Clone(IKvIXYZColl** o_ppColl) = 0;

protected:
    ~IKvIXYZColl() = default;
};
