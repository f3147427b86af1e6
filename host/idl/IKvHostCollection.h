// IKvHostCollection<TItem>: the shape every ordered collection of the host shares (entities, database
// objects, relations, grips, properties, property groups, extension-data records): head and tail, positions,
// walking forward and backward, zero-based FindIndex. Each collection interface derives from it with its own
// interface id and adds what is particular to it.
//
// A collection holds a counted reference to each item it is given (not a copy); a null item is refused with
// E_INVALIDARG. A position names one element, as a pointer-sized integer, until that element is removed; 0 is
// no position (before the head or after the tail). Positions are serial numbers that are never reused within
// one collection: a position that names no element of the collection gives E_INVALIDARG, position 0 where an
// element is needed gives E_FAIL. Null out-pointers give E_POINTER, except the optional position outputs.
#pragma once

#include "platform/com/Dispatch.h"

template <class TItem>
struct IKvHostCollection : IDispatch {
    using ItemType = TItem;

    virtual HRESULT GetCount(ULONG* o_pulCount) = 0;
    // VARIANT_TRUE when there is no element.
    virtual HRESULT IsEmpty(VARIANT_BOOL* o_pvbEmpty) = 0;
    // The head (tail) item, or null when the collection is empty; S_OK both ways.
    virtual HRESULT GetHead(TItem** o_ppItem) = 0;
    virtual HRESULT GetTail(TItem** o_ppItem) = 0;
    // Unlinks the head (tail) element and hands its reference to the caller (released when o_ppItem is
    // null); E_FAIL on an empty collection.
    virtual HRESULT RemoveHead(TItem** o_ppItem) = 0;
    virtual HRESULT RemoveTail(TItem** o_ppItem) = 0;
    virtual HRESULT RemoveAll() = 0;
    // Puts the item in front of the head (behind the tail); the new position is written when o_plpPosition
    // is given (callers that need none pass null).
    virtual HRESULT AddHead(TItem* i_ipItem, LONG_PTR* o_plpPosition) = 0;
    virtual HRESULT AddTail(TItem* i_ipItem, LONG_PTR* o_plpPosition) = 0;
    // 0 when the collection is empty.
    virtual HRESULT GetHeadPosition(LONG_PTR* o_plpPosition) = 0;
    virtual HRESULT GetTailPosition(LONG_PTR* o_plpPosition) = 0;
    // The item at the position; the position moves to the next (previous) element, 0 past the end.
    virtual HRESULT GetNext(LONG_PTR* io_plpPosition, TItem** o_ppItem) = 0;
    virtual HRESULT GetPrev(LONG_PTR* io_plpPosition, TItem** o_ppItem) = 0;
    virtual HRESULT GetAt(LONG_PTR i_lpPosition, TItem** o_ppItem) = 0;
    virtual HRESULT RemoveAt(LONG_PTR i_lpPosition) = 0;
    // The position of the zero-based index; 0 and S_FALSE when the index is not below the count.
    virtual HRESULT FindIndex(ULONG i_ulIndex, LONG_PTR* o_plpPosition) = 0;
    // Replaces the item at the position (the old one is released).
    virtual HRESULT SetAt(LONG_PTR i_lpPosition, TItem* i_ipItem) = 0;
    // The position of the first element, after i_lpStartAfter (0: from the head), that holds this very
    // object (compared by identity); 0 and S_FALSE when there is none.
    virtual HRESULT Find(TItem* i_ipItem, LONG_PTR i_lpStartAfter, LONG_PTR* o_plpPosition) = 0;

protected:
    ~IKvHostCollection() = default;
};
