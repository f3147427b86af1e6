// CKvIXYZCollObj: the host's ordered point collection MoIXYZColl (IKvIXYZColl). Positions are serial numbers
// of the elements, never reused within one collection, looked up before use: a stale or foreign position is
// refused, never followed.
#pragma once

#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IXYZ.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "platform/com/ComPtr.h"

#include <list>
#include <unordered_map>

class CKvIXYZCollObj : public CKvHostObjectRoot, public IDispatchImpl<IKvIXYZColl> {
public:
    BEGIN_COM_MAP(CKvIXYZCollObj)
    COM_INTERFACE_ENTRY(IKvIXYZColl)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT GetCount(ULONG* o_pulCount) override;
    HRESULT IsEmpty(VARIANT_BOOL* o_pvbEmpty) override;
    HRESULT GetHead(IXYZ** o_ppPt) override;
    HRESULT GetTail(IXYZ** o_ppPt) override;
    HRESULT RemoveHead(IXYZ** o_ppPt) override;
    HRESULT RemoveTail(IXYZ** o_ppPt) override;
    HRESULT RemoveAll() override;
    HRESULT AddHead(IXYZ* i_ipPt, LONG_PTR* o_plpPosition) override;
    HRESULT AddTail(IXYZ* i_ipPt, LONG_PTR* o_plpPosition) override;
    HRESULT GetHeadPosition(LONG_PTR* o_plpPosition) override;
    HRESULT GetTailPosition(LONG_PTR* o_plpPosition) override;
    HRESULT GetNext(LONG_PTR* io_plpPosition, IXYZ** o_ppPt) override;
    HRESULT GetPrev(LONG_PTR* io_plpPosition, IXYZ** o_ppPt) override;
    HRESULT GetAt(LONG_PTR i_lpPosition, IXYZ** o_ppPt) override;
    HRESULT RemoveAt(LONG_PTR i_lpPosition) override;
    HRESULT FindIndex(ULONG i_ulIndex, LONG_PTR* o_plpPosition) override;
    HRESULT Clone(IKvIXYZColl** o_ppColl) override;

private:
    struct Node {
        LONG_PTR pos;
        CComPtr<IXYZ> pt;
    };
    using NodeList = std::list<Node>;

    HRESULT Insert(NodeList::iterator i_At, IXYZ* i_ipPt, LONG_PTR* o_plpPosition);
    // The element at the position: E_FAIL for 0, E_INVALIDARG for a position of no element.
    HRESULT Find(LONG_PTR i_lpPosition, NodeList::iterator& o_It);
    // Unlinks the element and hands its point to o_ppPt (released when that is null).
    void Unlink(NodeList::iterator i_It, IXYZ** o_ppPt);
    // Walks one step from the position; i_bForward chooses the direction.
    HRESULT Step(LONG_PTR* io_plpPosition, IXYZ** o_ppPt, bool i_bForward);

    NodeList m_Nodes;
    std::unordered_map<LONG_PTR, NodeList::iterator> m_Index;
    LONG_PTR m_lpLastPos = 0;
};
