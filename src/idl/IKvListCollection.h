// IKvListCollection<TColl, TItem>: the shape of the library's ordered list collections of drafting-symbol
// records (rows of a geometric tolerance frame, weld records). TColl is the concrete collection interface
// (which derives from this with its own interface id), TItem the item interface. Its 28 methods stand in the
// order of the interface.
//
// The list holds one counted reference per element. A position names one element as an opaque
// pointer-sized integer until that element is removed; 0 is no position (before the head, after the tail).
// A position that names no live element of this very list is refused with E_INVALIDARG; position 0 where an
// element is needed gives E_FAIL where the method says so. Null out-pointers give E_INVALIDARG, except the
// optional position outputs and the item outputs of RemoveHead and RemoveTail. Every method that fails
// leaves the list as it was.
#pragma once

#include "platform/com/Dispatch.h"

template <class TColl, class TItem>
struct IKvListCollection : IDispatch {
    using ItemType = TItem;

    virtual HRESULT GetCount(ULONG* o_plCount) = 0;
    // Writes -1 (empty) or 0 into the low 16 bits of *o_pbEmpty; the upper bits are left as they were.
    virtual HRESULT IsEmpty(BOOL* o_pbEmpty) = 0;
    // The head (tail) item with a reference; null and S_OK on an empty list.
    virtual HRESULT GetHead(TItem** o_ppItem) = 0;
    virtual HRESULT GetTail(TItem** o_ppItem) = 0;
    // Unlinks the head (tail) and hands the list's reference to the caller (released for a null
    // out-pointer); E_FAIL on an empty list.
    virtual HRESULT RemoveHead(TItem** o_ppItem) = 0;
    virtual HRESULT RemoveTail(TItem** o_ppItem) = 0;
    virtual HRESULT RemoveHeadNoReturn() = 0;
    virtual HRESULT RemoveTailNoReturn() = 0;
    // Removes the first element that holds this very pointer; S_OK also when there is none.
    virtual HRESULT RemoveItem(TItem* i_pItem) = 0;
    virtual HRESULT RemoveAll() = 0;
    // Inserts before the head; the new position is written when the out-pointer is given.
    virtual HRESULT AddHead(TItem* i_pItem, LONG_PTR* o_lpPosition) = 0;
    // The other collection's items, in their order, in front of the head.
    virtual HRESULT AddHeadColl(TColl* i_pColl) = 0;
    virtual HRESULT AddTail(TItem* i_pItem, LONG_PTR* o_lpPosition) = 0;
    // The other collection's items, in their order, behind the tail.
    virtual HRESULT AddTailColl(TColl* i_pColl) = 0;
    virtual HRESULT GetHeadPosition(LONG_PTR* o_pPos) = 0;
    virtual HRESULT GetTailPosition(LONG_PTR* o_pPos) = 0;
    // The item at the position; the position moves to the next (previous) element, 0 past the end.
    virtual HRESULT GetNext(LONG_PTR* io_pPos, TItem** o_ppItem) = 0;
    virtual HRESULT GetPrev(LONG_PTR* io_pPos, TItem** o_ppItem) = 0;
    virtual HRESULT GetAt(LONG_PTR i_pos, TItem** o_ppItem) = 0;
    // Replaces the element's item (nothing when it is the same pointer).
    virtual HRESULT SetAt(LONG_PTR i_pos, TItem* i_pItem) = 0;
    // E_INVALIDARG for position 0.
    virtual HRESULT RemoveAt(LONG_PTR i_pos) = 0;
    // Inserts after (before) the element at *io_lpPosition, at the tail (head) for position 0, and writes
    // the new element's position back.
    virtual HRESULT InsertAfter(TItem* i_pItem, LONG_PTR* io_lpPosition) = 0;
    virtual HRESULT InsertBefore(TItem* i_pItem, LONG_PTR* io_lpPosition) = 0;
    // The first element after i_posStart (from the head for 0) holding this very pointer, or 0.
    virtual HRESULT Find(TItem* i_pItem, LONG_PTR i_posStart, LONG_PTR* o_pPos) = 0;
    // The position of the zero-based index, or 0 when the index is not below the count.
    virtual HRESULT FindIndex(ULONG i_lIndex, LONG_PTR* o_lpPosition) = 0;
    virtual HRESULT MoveToHead(LONG_PTR i_pos) = 0;
    virtual HRESULT MoveToTail(LONG_PTR i_pos) = 0;
    // Exchanges the places of two elements (nothing when the positions are equal).
    virtual HRESULT SwapElements(LONG_PTR i_pos1, LONG_PTR i_pos2) = 0;

protected:
    ~IKvListCollection() = default;
};
