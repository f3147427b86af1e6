#include "host/mo/CKvIXYZCollObj.h"

#include "host/mo/KvMoValues.h"
#include "host/mo/MathObjects.h"

#include <new>

HRESULT KvCreateIXYZColl(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvIXYZCollObj>(i_ipOuter, o_ppObj);
}

namespace {

HRESULT HandOut(IXYZ* i_ipPt, IXYZ** o_ppPt) {
    if (o_ppPt == nullptr)
        return E_POINTER;
    *o_ppPt = i_ipPt;
    if (i_ipPt != nullptr)
        i_ipPt->AddRef();
    return S_OK;
}

} // namespace

HRESULT CKvIXYZCollObj::Insert(NodeList::iterator i_At, IXYZ* i_ipPt, LONG_PTR* o_plpPosition) {
    if (i_ipPt == nullptr)
        return E_INVALIDARG;
    try {
        const LONG_PTR pos = m_lpLastPos + 1;
        auto it = m_Nodes.insert(i_At, Node{pos, i_ipPt});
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

HRESULT CKvIXYZCollObj::Find(LONG_PTR i_lpPosition, NodeList::iterator& o_It) {
    if (i_lpPosition == 0)
        return E_FAIL;
    const auto found = m_Index.find(i_lpPosition);
    if (found == m_Index.end())
        return E_INVALIDARG;
    o_It = found->second;
    return S_OK;
}

void CKvIXYZCollObj::Unlink(NodeList::iterator i_It, IXYZ** o_ppPt) {
    if (o_ppPt != nullptr)
        *o_ppPt = i_It->pt.Detach();
    m_Index.erase(i_It->pos);
    m_Nodes.erase(i_It);
}

HRESULT CKvIXYZCollObj::Step(LONG_PTR* io_plpPosition, IXYZ** o_ppPt, bool i_bForward) {
    if (io_plpPosition == nullptr || o_ppPt == nullptr)
        return E_POINTER;
    *o_ppPt = nullptr;
    NodeList::iterator it;
    const HRESULT hr = Find(*io_plpPosition, it);
    if (FAILED(hr))
        return hr;
    HandOut(it->pt, o_ppPt);
    if (i_bForward) {
        ++it;
        *io_plpPosition = it == m_Nodes.end() ? 0 : it->pos;
    } else {
        *io_plpPosition = it == m_Nodes.begin() ? 0 : std::prev(it)->pos;
    }
    return S_OK;
}

HRESULT CKvIXYZCollObj::GetCount(ULONG* o_pulCount) {
    if (o_pulCount == nullptr)
        return E_POINTER;
    *o_pulCount = static_cast<ULONG>(m_Nodes.size());
    return S_OK;
}

HRESULT CKvIXYZCollObj::IsEmpty(VARIANT_BOOL* o_pvbEmpty) {
    if (o_pvbEmpty == nullptr)
        return E_POINTER;
    *o_pvbEmpty = m_Nodes.empty() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CKvIXYZCollObj::GetHead(IXYZ** o_ppPt) {
    return HandOut(m_Nodes.empty() ? nullptr : m_Nodes.front().pt.p, o_ppPt);
}

HRESULT CKvIXYZCollObj::GetTail(IXYZ** o_ppPt) {
    return HandOut(m_Nodes.empty() ? nullptr : m_Nodes.back().pt.p, o_ppPt);
}

HRESULT CKvIXYZCollObj::RemoveHead(IXYZ** o_ppPt) {
    if (o_ppPt != nullptr)
        *o_ppPt = nullptr;
    if (m_Nodes.empty())
        return E_FAIL;
    Unlink(m_Nodes.begin(), o_ppPt);
    return S_OK;
}

HRESULT CKvIXYZCollObj::RemoveTail(IXYZ** o_ppPt) {
    if (o_ppPt != nullptr)
        *o_ppPt = nullptr;
    if (m_Nodes.empty())
        return E_FAIL;
    Unlink(std::prev(m_Nodes.end()), o_ppPt);
    return S_OK;
}

HRESULT CKvIXYZCollObj::RemoveAll() {
    m_Index.clear();
    m_Nodes.clear();
    return S_OK;
}

HRESULT CKvIXYZCollObj::AddHead(IXYZ* i_ipPt, LONG_PTR* o_plpPosition) {
    return Insert(m_Nodes.begin(), i_ipPt, o_plpPosition);
}

HRESULT CKvIXYZCollObj::AddTail(IXYZ* i_ipPt, LONG_PTR* o_plpPosition) {
    return Insert(m_Nodes.end(), i_ipPt, o_plpPosition);
}

HRESULT CKvIXYZCollObj::GetHeadPosition(LONG_PTR* o_plpPosition) {
    if (o_plpPosition == nullptr)
        return E_POINTER;
    *o_plpPosition = m_Nodes.empty() ? 0 : m_Nodes.front().pos;
    return S_OK;
}

HRESULT CKvIXYZCollObj::GetTailPosition(LONG_PTR* o_plpPosition) {
    if (o_plpPosition == nullptr)
        return E_POINTER;
    *o_plpPosition = m_Nodes.empty() ? 0 : m_Nodes.back().pos;
    return S_OK;
}

HRESULT CKvIXYZCollObj::GetNext(LONG_PTR* io_plpPosition, IXYZ** o_ppPt) {
    return Step(io_plpPosition, o_ppPt, true);
}

HRESULT CKvIXYZCollObj::GetPrev(LONG_PTR* io_plpPosition, IXYZ** o_ppPt) {
    return Step(io_plpPosition, o_ppPt, false);
}

HRESULT CKvIXYZCollObj::GetAt(LONG_PTR i_lpPosition, IXYZ** o_ppPt) {
    if (o_ppPt == nullptr)
        return E_POINTER;
    *o_ppPt = nullptr;
    NodeList::iterator it;
    const HRESULT hr = Find(i_lpPosition, it);
    if (FAILED(hr))
        return hr;
    return HandOut(it->pt, o_ppPt);
}

HRESULT CKvIXYZCollObj::RemoveAt(LONG_PTR i_lpPosition) {
    NodeList::iterator it;
    const HRESULT hr = Find(i_lpPosition, it);
    if (SUCCEEDED(hr))
        Unlink(it, nullptr);
    return hr;
}

HRESULT CKvIXYZCollObj::FindIndex(ULONG i_ulIndex, LONG_PTR* o_plpPosition) {
    if (o_plpPosition == nullptr)
        return E_POINTER;
    *o_plpPosition = 0;
    if (i_ulIndex >= m_Nodes.size())
        return S_FALSE;
    auto it = m_Nodes.begin();
    std::advance(it, i_ulIndex);
    *o_plpPosition = it->pos;
    return S_OK;
}

HRESULT CKvIXYZCollObj::Clone(IKvIXYZColl** o_ppColl) {
    if (o_ppColl == nullptr)
        return E_POINTER;
    *o_ppColl = nullptr;
    CComPtr<IKvIXYZColl> coll;
    HRESULT hr = KvCreateAs(&KvCreateIXYZColl, &coll);
    for (auto it = m_Nodes.begin(); SUCCEEDED(hr) && it != m_Nodes.end(); ++it) {
        CComPtr<IXYZ> pt;
        hr = KvCreateAs(&KvCreateXYZ, &pt);
        if (SUCCEEDED(hr))
            hr = pt->PutIXYZ(it->pt);
        if (SUCCEEDED(hr))
            hr = coll->AddTail(pt, nullptr);
    }
    if (SUCCEEDED(hr))
        *o_ppColl = coll.Detach();
    return hr;
}
