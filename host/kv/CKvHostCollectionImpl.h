// CKvHostCollectionImpl<TItf>: the one implementation of the host's ordered collections (IKvHostCollection
// and the interfaces derived from it: points, entities, objects, relations, grips, curves, properties,
// extension-data records). Positions are serial numbers of the elements, never reused within one collection,
// looked up before use: a stale or foreign position is refused, never followed.
//
// A concrete collection derives from CKvHostObjectRoot and from this template, lists its interfaces and
// implements what its interface adds; it reaches the items through Items() and the C++ helpers below.
#pragma once

#include "host/idl/IKvHostCollection.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Dispatch.h"
#include "platform/com/KvBlockPool.h"

#include <functional>
#include <iterator>
#include <list>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

// Compares two objects by identity (their IUnknown); false when either is null.
bool KvIsSameUnknown(IUnknown* i_ipA, IUnknown* i_ipB);

// The items of any collection of the host's shape (also one implemented elsewhere), walked head to tail;
// the walk's error when it fails.
template <class TItem>
HRESULT KvCollItems(IKvHostCollection<TItem>* i_ipColl, std::vector<CComPtr<TItem>>& o_Items) {
    o_Items.clear();
    if (i_ipColl == nullptr)
        return E_INVALIDARG;
    ULONG count = 0;
    if (SUCCEEDED(i_ipColl->GetCount(&count)))
        o_Items.reserve(count);
    LONG_PTR pos = 0;
    HRESULT hr = i_ipColl->GetHeadPosition(&pos);
    while (SUCCEEDED(hr) && pos != 0) {
        CComPtr<TItem> item;
        hr = i_ipColl->GetNext(&pos, &item);
        // The walk's own reference moves into the list: a reference count change is an interlocked one.
        if (SUCCEEDED(hr) && item)
            o_Items.push_back(std::move(item));
    }
    return hr;
}

template <class TItf>
class CKvHostCollectionImpl : public IDispatchImpl<TItf> {
public:
    using TItem = typename TItf::ItemType;

    HRESULT GetCount(ULONG* o_pulCount) override {
        if (o_pulCount == nullptr)
            return E_POINTER;
        *o_pulCount = static_cast<ULONG>(m_Nodes.size());
        return S_OK;
    }
    HRESULT IsEmpty(VARIANT_BOOL* o_pvbEmpty) override {
        if (o_pvbEmpty == nullptr)
            return E_POINTER;
        *o_pvbEmpty = m_Nodes.empty() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT GetHead(TItem** o_ppItem) override {
        return HandOut(m_Nodes.empty() ? nullptr : m_Nodes.front().item.p, o_ppItem);
    }
    HRESULT GetTail(TItem** o_ppItem) override {
        return HandOut(m_Nodes.empty() ? nullptr : m_Nodes.back().item.p, o_ppItem);
    }
    HRESULT RemoveHead(TItem** o_ppItem) override { return RemoveEnd(o_ppItem, true); }
    HRESULT RemoveTail(TItem** o_ppItem) override { return RemoveEnd(o_ppItem, false); }
    HRESULT RemoveAll() override {
        m_Index.clear();
        m_Nodes.clear();
        return S_OK;
    }
    HRESULT AddHead(TItem* i_ipItem, LONG_PTR* o_plpPosition) override {
        return Insert(m_Nodes.begin(), i_ipItem, o_plpPosition);
    }
    HRESULT AddTail(TItem* i_ipItem, LONG_PTR* o_plpPosition) override {
        return Insert(m_Nodes.end(), i_ipItem, o_plpPosition);
    }
    HRESULT GetHeadPosition(LONG_PTR* o_plpPosition) override {
        if (o_plpPosition == nullptr)
            return E_POINTER;
        *o_plpPosition = m_Nodes.empty() ? 0 : m_Nodes.front().pos;
        return S_OK;
    }
    HRESULT GetTailPosition(LONG_PTR* o_plpPosition) override {
        if (o_plpPosition == nullptr)
            return E_POINTER;
        *o_plpPosition = m_Nodes.empty() ? 0 : m_Nodes.back().pos;
        return S_OK;
    }
    HRESULT GetNext(LONG_PTR* io_plpPosition, TItem** o_ppItem) override {
        return Step(io_plpPosition, o_ppItem, true);
    }
    HRESULT GetPrev(LONG_PTR* io_plpPosition, TItem** o_ppItem) override {
        return Step(io_plpPosition, o_ppItem, false);
    }
    HRESULT GetAt(LONG_PTR i_lpPosition, TItem** o_ppItem) override {
        if (o_ppItem == nullptr)
            return E_POINTER;
        *o_ppItem = nullptr;
        typename NodeList::iterator it;
        const HRESULT hr = Locate(i_lpPosition, it);
        return FAILED(hr) ? hr : HandOut(it->item, o_ppItem);
    }
    HRESULT RemoveAt(LONG_PTR i_lpPosition) override {
        typename NodeList::iterator it;
        const HRESULT hr = Locate(i_lpPosition, it);
        if (SUCCEEDED(hr))
            Unlink(it, nullptr);
        return hr;
    }
    HRESULT FindIndex(ULONG i_ulIndex, LONG_PTR* o_plpPosition) override {
        if (o_plpPosition == nullptr)
            return E_POINTER;
        *o_plpPosition = 0;
        if (i_ulIndex >= m_Nodes.size())
            return S_FALSE;
        *o_plpPosition = std::next(m_Nodes.begin(), i_ulIndex)->pos;
        return S_OK;
    }
    HRESULT SetAt(LONG_PTR i_lpPosition, TItem* i_ipItem) override {
        if (i_ipItem == nullptr)
            return E_INVALIDARG;
        typename NodeList::iterator it;
        const HRESULT hr = Locate(i_lpPosition, it);
        if (SUCCEEDED(hr))
            it->item = i_ipItem;
        return hr;
    }
    HRESULT Find(TItem* i_ipItem, LONG_PTR i_lpStartAfter, LONG_PTR* o_plpPosition) override {
        if (o_plpPosition == nullptr)
            return E_POINTER;
        *o_plpPosition = 0;
        if (i_ipItem == nullptr)
            return E_INVALIDARG;
        auto it = m_Nodes.begin();
        if (i_lpStartAfter != 0) {
            const HRESULT hr = Locate(i_lpStartAfter, it);
            if (FAILED(hr))
                return hr;
            ++it;
        }
        for (; it != m_Nodes.end(); ++it) {
            if (KvIsSameUnknown(it->item, i_ipItem)) {
                *o_plpPosition = it->pos;
                return S_OK;
            }
        }
        return S_FALSE;
    }

    // The items in order (each held by the returned pointers), safe to walk while the collection changes.
    std::vector<CComPtr<TItem>> Items() const {
        std::vector<CComPtr<TItem>> items;
        items.reserve(m_Nodes.size());
        for (const Node& n : m_Nodes)
            items.push_back(n.item);
        return items;
    }
    std::size_t ItemCount() const { return m_Nodes.size(); }
    // Removes the first element holding this very item; false when there is none.
    bool RemoveItemByIdentity(IUnknown* i_ipItem) {
        for (auto it = m_Nodes.begin(); it != m_Nodes.end(); ++it) {
            if (KvIsSameUnknown(it->item, i_ipItem)) {
                Unlink(it, nullptr);
                return true;
            }
        }
        return false;
    }

private:
    struct Node {
        LONG_PTR pos;
        CComPtr<TItem> item;
    };
    // Elements come and go by the dozen while an entity generates: their nodes are the thread's kept blocks.
    using NodeList = std::list<Node, KvBlockPoolAllocator<Node>>;

    static HRESULT HandOut(TItem* i_ipItem, TItem** o_ppItem) {
        if (o_ppItem == nullptr)
            return E_POINTER;
        *o_ppItem = i_ipItem;
        if (i_ipItem != nullptr)
            i_ipItem->AddRef();
        return S_OK;
    }
    HRESULT Insert(typename NodeList::iterator i_At, TItem* i_ipItem, LONG_PTR* o_plpPosition) {
        if (i_ipItem == nullptr)
            return E_INVALIDARG;
        try {
            const LONG_PTR pos = m_lpLastPos + 1;
            auto it = m_Nodes.insert(i_At, Node{pos, i_ipItem});
            try {
                m_Index.emplace(pos, it);
            } catch (...) {
                m_Nodes.erase(it);
                throw;
            }
            m_lpLastPos = pos;
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        if (o_plpPosition != nullptr)
            *o_plpPosition = m_lpLastPos;
        return S_OK;
    }
    // The element at the position: E_FAIL for 0, E_INVALIDARG for a position of no element.
    HRESULT Locate(LONG_PTR i_lpPosition, typename NodeList::iterator& o_It) {
        if (i_lpPosition == 0)
            return E_FAIL;
        const auto found = m_Index.find(i_lpPosition);
        if (found == m_Index.end())
            return E_INVALIDARG;
        o_It = found->second;
        return S_OK;
    }
    // Unlinks the element and hands its item to o_ppItem (released when that is null).
    void Unlink(typename NodeList::iterator i_It, TItem** o_ppItem) {
        if (o_ppItem != nullptr)
            *o_ppItem = i_It->item.Detach();
        m_Index.erase(i_It->pos);
        m_Nodes.erase(i_It);
    }
    HRESULT RemoveEnd(TItem** o_ppItem, bool i_bHead) {
        if (o_ppItem != nullptr)
            *o_ppItem = nullptr;
        if (m_Nodes.empty())
            return E_FAIL;
        Unlink(i_bHead ? m_Nodes.begin() : std::prev(m_Nodes.end()), o_ppItem);
        return S_OK;
    }
    // Walks one step from the position; i_bForward chooses the direction.
    HRESULT Step(LONG_PTR* io_plpPosition, TItem** o_ppItem, bool i_bForward) {
        if (io_plpPosition == nullptr || o_ppItem == nullptr)
            return E_POINTER;
        *o_ppItem = nullptr;
        typename NodeList::iterator it;
        const HRESULT hr = Locate(*io_plpPosition, it);
        if (FAILED(hr))
            return hr;
        HandOut(it->item, o_ppItem);
        if (i_bForward) {
            ++it;
            *io_plpPosition = it == m_Nodes.end() ? 0 : it->pos;
        } else {
            *io_plpPosition = it == m_Nodes.begin() ? 0 : std::prev(it)->pos;
        }
        return S_OK;
    }

    NodeList m_Nodes;
    std::unordered_map<LONG_PTR, typename NodeList::iterator, std::hash<LONG_PTR>, std::equal_to<LONG_PTR>,
                       KvBlockPoolAllocator<std::pair<const LONG_PTR, typename NodeList::iterator>>>
        m_Index;
    LONG_PTR m_lpLastPos = 0;
};
