// IKvCollectionImpl<TColl, TItem>, the one implementation of the library's list collections
// (IKvListCollection: the rows of a geometric tolerance frame, the weld records of a weld symbol). A concrete
// collection derives from the ATL object root, its coclass and this template.
//
// The elements live in one array of nodes linked into a list by index, with a free list of unused nodes;
// the array is released when the list becomes empty. A position is a serial number that names its node:
// the node's index in the low bits and, above it, the serial the node took when its element was inserted,
// drawn from one counter of the process. A position is looked up before use (its node must hold an element
// with that serial), so a stale position, or one of another list, is refused rather than followed; positions
// stay opaque pointer-sized values for the callers.
#pragma once

#include "platform/com/ComPtr.h"
#include "platform/com/Dispatch.h"
#include "src/idl/IKvListCollection.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace pravel::symbol {

static_assert(sizeof(LONG_PTR) == 8, "positions carry a node index and a serial");
// Bits of a position that hold the node's index; the serials fill the bits above them.
inline constexpr unsigned kPositionIndexBits = 24;
inline constexpr uint64_t kMaxListNodes = uint64_t(1) << kPositionIndexBits;
inline constexpr uint64_t kMaxPositionSerial = (uint64_t(1) << (63 - kPositionIndexBits)) - 1;

// The next serial of the process (1 and up; it wraps long after any list could have used it up).
inline uint64_t NextPositionSerial() {
    static std::atomic<uint64_t> s_serial{0};
    return s_serial.fetch_add(1, std::memory_order_relaxed) % kMaxPositionSerial + 1;
}

} // namespace pravel::symbol

template <class TColl, class TItem>
class IKvCollectionImpl : public IDispatchImpl<TColl> {
public:
    IKvCollectionImpl() = default;
    IKvCollectionImpl(const IKvCollectionImpl&) = delete;
    IKvCollectionImpl& operator=(const IKvCollectionImpl&) = delete;

    HRESULT GetCount(ULONG* o_plCount) override {
        if (o_plCount == nullptr)
            return E_INVALIDARG;
        *o_plCount = m_ulCount;
        return S_OK;
    }
    HRESULT IsEmpty(BOOL* o_pbEmpty) override {
        if (o_pbEmpty == nullptr)
            return E_INVALIDARG;
        // A 16-bit automation value into the low half of the out-value, as callers of the interface expect.
        const VARIANT_BOOL empty = m_ulCount == 0 ? VARIANT_TRUE : VARIANT_FALSE;
        std::memcpy(o_pbEmpty, &empty, sizeof empty);
        return S_OK;
    }
    HRESULT GetHead(TItem** o_ppItem) override { return HandOut(m_uHead, o_ppItem); }
    HRESULT GetTail(TItem** o_ppItem) override { return HandOut(m_uTail, o_ppItem); }
    HRESULT RemoveHead(TItem** o_ppItem) override { return RemoveEnd(m_uHead, o_ppItem); }
    HRESULT RemoveTail(TItem** o_ppItem) override { return RemoveEnd(m_uTail, o_ppItem); }
    HRESULT RemoveHeadNoReturn() override { return RemoveEnd(m_uHead, nullptr); }
    HRESULT RemoveTailNoReturn() override { return RemoveEnd(m_uTail, nullptr); }
    HRESULT RemoveItem(TItem* i_pItem) override {
        if (i_pItem == nullptr)
            return E_INVALIDARG;
        for (uint32_t i = m_uHead; i != kNil; i = m_Nodes[i].uNext) {
            if (m_Nodes[i].ipItem.p == i_pItem) {
                Unlink(i, nullptr);
                break;
            }
        }
        return S_OK;
    }
    HRESULT RemoveAll() override {
        // The items are released after the list is empty, so that a release that reaches back into this
        // list finds it consistent.
        std::vector<Node> nodes = std::move(m_Nodes);
        m_Nodes = {};
        m_uHead = m_uTail = m_uFree = kNil;
        m_ulCount = 0;
        return S_OK;
    }
    HRESULT AddHead(TItem* i_pItem, LONG_PTR* o_lpPosition) override {
        return Insert(i_pItem, kNil, m_uHead, o_lpPosition);
    }
    HRESULT AddHeadColl(TColl* i_pColl) override {
        std::vector<CComPtr<TItem>> items;
        const HRESULT hr = ItemsOf(i_pColl, items);
        if (FAILED(hr))
            return hr;
        return InsertAll(items, kNil, m_uHead);
    }
    HRESULT AddTail(TItem* i_pItem, LONG_PTR* o_lpPosition) override {
        return Insert(i_pItem, m_uTail, kNil, o_lpPosition);
    }
    HRESULT AddTailColl(TColl* i_pColl) override {
        std::vector<CComPtr<TItem>> items;
        const HRESULT hr = ItemsOf(i_pColl, items);
        if (FAILED(hr))
            return hr;
        return InsertAll(items, m_uTail, kNil);
    }
    HRESULT GetHeadPosition(LONG_PTR* o_pPos) override { return PositionOut(m_uHead, o_pPos); }
    HRESULT GetTailPosition(LONG_PTR* o_pPos) override { return PositionOut(m_uTail, o_pPos); }
    HRESULT GetNext(LONG_PTR* io_pPos, TItem** o_ppItem) override { return Step(io_pPos, o_ppItem, true); }
    HRESULT GetPrev(LONG_PTR* io_pPos, TItem** o_ppItem) override { return Step(io_pPos, o_ppItem, false); }
    HRESULT GetAt(LONG_PTR i_pos, TItem** o_ppItem) override {
        if (o_ppItem == nullptr)
            return E_INVALIDARG;
        uint32_t node = kNil;
        const HRESULT hr = Locate(i_pos, E_FAIL, node);
        return FAILED(hr) ? hr : HandOut(node, o_ppItem);
    }
    HRESULT SetAt(LONG_PTR i_pos, TItem* i_pItem) override {
        if (i_pItem == nullptr)
            return E_INVALIDARG;
        uint32_t node = kNil;
        const HRESULT hr = Locate(i_pos, E_FAIL, node);
        if (SUCCEEDED(hr) && m_Nodes[node].ipItem.p != i_pItem)
            m_Nodes[node].ipItem = i_pItem;
        return hr;
    }
    HRESULT RemoveAt(LONG_PTR i_pos) override {
        uint32_t node = kNil;
        const HRESULT hr = Locate(i_pos, E_INVALIDARG, node);
        if (SUCCEEDED(hr))
            Unlink(node, nullptr);
        return hr;
    }
    HRESULT InsertAfter(TItem* i_pItem, LONG_PTR* io_lpPosition) override {
        return InsertNear(i_pItem, io_lpPosition, true);
    }
    HRESULT InsertBefore(TItem* i_pItem, LONG_PTR* io_lpPosition) override {
        return InsertNear(i_pItem, io_lpPosition, false);
    }
    HRESULT Find(TItem* i_pItem, LONG_PTR i_posStart, LONG_PTR* o_pPos) override {
        if (i_pItem == nullptr || o_pPos == nullptr)
            return E_INVALIDARG;
        uint32_t node = m_uHead;
        if (i_posStart != 0) {
            const HRESULT hr = Locate(i_posStart, E_INVALIDARG, node);
            if (FAILED(hr))
                return hr;
            node = m_Nodes[node].uNext;
        }
        for (; node != kNil; node = m_Nodes[node].uNext) {
            if (m_Nodes[node].ipItem.p == i_pItem) {
                *o_pPos = PositionOf(node);
                return S_OK;
            }
        }
        *o_pPos = 0;
        return S_OK;
    }
    HRESULT FindIndex(ULONG i_lIndex, LONG_PTR* o_lpPosition) override {
        if (o_lpPosition == nullptr)
            return E_INVALIDARG;
        uint32_t node = kNil;
        if (i_lIndex < m_ulCount) {
            // From the nearer end.
            if (i_lIndex <= m_ulCount / 2) {
                node = m_uHead;
                for (ULONG i = 0; i < i_lIndex; ++i)
                    node = m_Nodes[node].uNext;
            } else {
                node = m_uTail;
                for (ULONG i = m_ulCount - 1; i > i_lIndex; --i)
                    node = m_Nodes[node].uPrev;
            }
        }
        *o_lpPosition = PositionOf(node);
        return S_OK;
    }
    HRESULT MoveToHead(LONG_PTR i_pos) override {
        uint32_t node = kNil;
        const HRESULT hr = Locate(i_pos, E_FAIL, node);
        if (SUCCEEDED(hr) && node != m_uHead) {
            Detach(node);
            Link(node, kNil, m_uHead);
        }
        return hr;
    }
    HRESULT MoveToTail(LONG_PTR i_pos) override {
        uint32_t node = kNil;
        const HRESULT hr = Locate(i_pos, E_FAIL, node);
        if (SUCCEEDED(hr) && node != m_uTail) {
            Detach(node);
            Link(node, m_uTail, kNil);
        }
        return hr;
    }
    HRESULT SwapElements(LONG_PTR i_pos1, LONG_PTR i_pos2) override {
        uint32_t a = kNil, b = kNil;
        HRESULT hr = Locate(i_pos1, E_INVALIDARG, a);
        if (SUCCEEDED(hr))
            hr = Locate(i_pos2, E_INVALIDARG, b);
        if (FAILED(hr) || a == b)
            return hr;
        // Exchanging the places of two nodes is exchanging what they hold: each position keeps naming its
        // element, which now stands where the other one stood.
        if (m_Nodes[a].uNext == b) {
            Detach(a);
            Link(a, b, m_Nodes[b].uNext);
        } else if (m_Nodes[b].uNext == a) {
            Detach(b);
            Link(b, a, m_Nodes[a].uNext);
        } else {
            const uint32_t aPrev = m_Nodes[a].uPrev, aNext = m_Nodes[a].uNext;
            const uint32_t bPrev = m_Nodes[b].uPrev, bNext = m_Nodes[b].uNext;
            Detach(a);
            Detach(b);
            Link(a, bPrev, bNext);
            Link(b, aPrev, aNext);
        }
        return S_OK;
    }

    // The items in order, each held by the returned pointers.
    std::vector<CComPtr<TItem>> Items() const {
        std::vector<CComPtr<TItem>> items;
        items.reserve(m_ulCount);
        for (uint32_t i = m_uHead; i != kNil; i = m_Nodes[i].uNext)
            items.push_back(m_Nodes[i].ipItem);
        return items;
    }

protected:
    ~IKvCollectionImpl() = default;

private:
    static constexpr uint32_t kNil = UINT32_MAX;
    struct Node {
        CComPtr<TItem> ipItem;
        uint64_t nSerial = 0; // 0 for a free node
        uint32_t uPrev = kNil;
        uint32_t uNext = kNil;
    };

    LONG_PTR PositionOf(uint32_t i_uNode) const {
        if (i_uNode == kNil)
            return 0;
        return static_cast<LONG_PTR>((m_Nodes[i_uNode].nSerial << pravel::symbol::kPositionIndexBits) |
                                     i_uNode);
    }
    // The live node the position names: i_hrZero for position 0, E_INVALIDARG for one that names none.
    HRESULT Locate(LONG_PTR i_pos, HRESULT i_hrZero, uint32_t& o_uNode) const {
        if (i_pos == 0)
            return i_hrZero;
        const auto bits = static_cast<uint64_t>(i_pos);
        const uint64_t index = bits & (pravel::symbol::kMaxListNodes - 1);
        const uint64_t serial = bits >> pravel::symbol::kPositionIndexBits;
        if (i_pos < 0 || index >= m_Nodes.size() || serial == 0 || m_Nodes[index].nSerial != serial)
            return E_INVALIDARG;
        o_uNode = static_cast<uint32_t>(index);
        return S_OK;
    }
    HRESULT PositionOut(uint32_t i_uNode, LONG_PTR* o_pPos) const {
        if (o_pPos == nullptr)
            return E_INVALIDARG;
        *o_pPos = PositionOf(i_uNode);
        return S_OK;
    }
    HRESULT HandOut(uint32_t i_uNode, TItem** o_ppItem) const {
        if (o_ppItem == nullptr)
            return E_INVALIDARG;
        *o_ppItem = nullptr;
        if (i_uNode != kNil && m_Nodes[i_uNode].ipItem != nullptr) {
            *o_ppItem = m_Nodes[i_uNode].ipItem.p;
            (*o_ppItem)->AddRef();
        }
        return S_OK;
    }
    // Links a node between two neighbours (kNil for the list's ends).
    void Link(uint32_t i_uNode, uint32_t i_uPrev, uint32_t i_uNext) {
        m_Nodes[i_uNode].uPrev = i_uPrev;
        m_Nodes[i_uNode].uNext = i_uNext;
        (i_uPrev == kNil ? m_uHead : m_Nodes[i_uPrev].uNext) = i_uNode;
        (i_uNext == kNil ? m_uTail : m_Nodes[i_uNext].uPrev) = i_uNode;
    }
    void Detach(uint32_t i_uNode) {
        const uint32_t prev = m_Nodes[i_uNode].uPrev, next = m_Nodes[i_uNode].uNext;
        (prev == kNil ? m_uHead : m_Nodes[prev].uNext) = next;
        (next == kNil ? m_uTail : m_Nodes[next].uPrev) = prev;
    }
    // A free node (E_OUTOFMEMORY when none can be had), not yet linked.
    HRESULT NewNode(uint32_t& o_uNode) {
        if (m_uFree == kNil) {
            if (m_Nodes.size() >= pravel::symbol::kMaxListNodes)
                return E_OUTOFMEMORY;
            try {
                m_Nodes.emplace_back();
            } catch (const std::bad_alloc&) {
                return E_OUTOFMEMORY;
            }
            o_uNode = static_cast<uint32_t>(m_Nodes.size() - 1);
        } else {
            o_uNode = m_uFree;
            m_uFree = m_Nodes[o_uNode].uNext;
        }
        return S_OK;
    }
    HRESULT Insert(TItem* i_pItem, uint32_t i_uPrev, uint32_t i_uNext, LONG_PTR* o_lpPosition) {
        if (i_pItem == nullptr)
            return E_INVALIDARG;
        uint32_t node = kNil;
        const HRESULT hr = NewNode(node);
        if (FAILED(hr))
            return hr;
        m_Nodes[node].ipItem = i_pItem;
        m_Nodes[node].nSerial = pravel::symbol::NextPositionSerial();
        Link(node, i_uPrev, i_uNext);
        ++m_ulCount;
        if (o_lpPosition != nullptr)
            *o_lpPosition = PositionOf(node);
        return S_OK;
    }
    // The items between two neighbours, in order; the nodes are reserved first, so that a failure adds none.
    HRESULT InsertAll(const std::vector<CComPtr<TItem>>& i_Items, uint32_t i_uPrev, uint32_t i_uNext) {
        if (m_Nodes.size() + i_Items.size() > pravel::symbol::kMaxListNodes)
            return E_OUTOFMEMORY;
        try {
            m_Nodes.reserve(m_Nodes.size() + i_Items.size());
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        uint32_t prev = i_uPrev;
        for (const CComPtr<TItem>& item : i_Items) {
            LONG_PTR pos = 0;
            Insert(item, prev, i_uNext, &pos);
            prev = static_cast<uint32_t>(static_cast<uint64_t>(pos) & (pravel::symbol::kMaxListNodes - 1));
        }
        return S_OK;
    }
    // Unlinks the node, frees it and hands its item to o_ppItem (released when that is null).
    void Unlink(uint32_t i_uNode, TItem** o_ppItem) {
        Detach(i_uNode);
        CComPtr<TItem> item;
        item.Attach(m_Nodes[i_uNode].ipItem.Detach());
        m_Nodes[i_uNode].nSerial = 0;
        m_Nodes[i_uNode].uPrev = kNil;
        m_Nodes[i_uNode].uNext = m_uFree;
        m_uFree = i_uNode;
        if (--m_ulCount == 0)
            RemoveAll();
        if (o_ppItem != nullptr)
            *o_ppItem = item.Detach();
    }
    HRESULT RemoveEnd(uint32_t i_uNode, TItem** o_ppItem) {
        if (o_ppItem != nullptr)
            *o_ppItem = nullptr;
        if (i_uNode == kNil)
            return E_FAIL;
        Unlink(i_uNode, o_ppItem);
        return S_OK;
    }
    HRESULT Step(LONG_PTR* io_pPos, TItem** o_ppItem, bool i_bForward) const {
        if (io_pPos == nullptr || o_ppItem == nullptr)
            return E_INVALIDARG;
        uint32_t node = kNil;
        const HRESULT hr = Locate(*io_pPos, E_FAIL, node);
        if (FAILED(hr))
            return hr;
        HandOut(node, o_ppItem);
        *io_pPos = PositionOf(i_bForward ? m_Nodes[node].uNext : m_Nodes[node].uPrev);
        return S_OK;
    }
    HRESULT InsertNear(TItem* i_pItem, LONG_PTR* io_lpPosition, bool i_bAfter) {
        if (i_pItem == nullptr || io_lpPosition == nullptr)
            return E_INVALIDARG;
        if (*io_lpPosition == 0)
            return i_bAfter ? Insert(i_pItem, m_uTail, kNil, io_lpPosition)
                            : Insert(i_pItem, kNil, m_uHead, io_lpPosition);
        uint32_t node = kNil;
        const HRESULT hr = Locate(*io_lpPosition, E_INVALIDARG, node);
        if (FAILED(hr))
            return hr;
        return i_bAfter ? Insert(i_pItem, node, m_Nodes[node].uNext, io_lpPosition)
                        : Insert(i_pItem, m_Nodes[node].uPrev, node, io_lpPosition);
    }
    // The other collection's items, walked through its own interface before anything is added, so that a
    // collection added to itself, or one whose walk fails, leaves this list as it was.
    static HRESULT ItemsOf(TColl* i_pColl, std::vector<CComPtr<TItem>>& o_Items) {
        if (i_pColl == nullptr)
            return E_INVALIDARG;
        LONG_PTR pos = 0;
        HRESULT hr = i_pColl->GetHeadPosition(&pos);
        try {
            while (SUCCEEDED(hr) && pos != 0) {
                CComPtr<TItem> item;
                hr = i_pColl->GetNext(&pos, &item);
                if (SUCCEEDED(hr) && item != nullptr)
                    o_Items.push_back(item);
            }
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return FAILED(hr) ? hr : S_OK;
    }

    std::vector<Node> m_Nodes;
    uint32_t m_uHead = kNil;
    uint32_t m_uTail = kNil;
    uint32_t m_uFree = kNil;
    ULONG m_ulCount = 0;
};
