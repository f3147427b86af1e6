// CKvDbObjMgrImpl<T>: the table side (IKvDbObjMgr) of the host's tables (layers, line types). The members are
// kept in a host object collection, whose positions the table hands out; T is the table class, an IKvDbObject
// (through CKvHostDbObjectImpl) that becomes its members' owner. A table takes itself out of its members'
// owner links when it goes, so that a member that outlives its table has no owner rather than a dangling one.
#pragma once

#include "host/db/DbEntityObjects.h"
#include "host/db/KvHostRecord.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvDbObjMgr.h"
#include "host/idl/IKvDbObject.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "host/mo/KvMoValues.h"
#include "platform/com/ComPtr.h"

template <class T>
class CKvDbObjMgrImpl : public IDispatchImpl<IKvDbObjMgr> {
public:
    CKvDbObjMgrImpl() = default;
    CKvDbObjMgrImpl(const CKvDbObjMgrImpl&) = delete;
    CKvDbObjMgrImpl& operator=(const CKvDbObjMgrImpl&) = delete;
    ~CKvDbObjMgrImpl() { ReleaseMembers(); }

    // A table has no fields of its own: its record holds the header and an empty data block.
    struct HostFields {};
    HostFields m_Fields;
    static void WriteHostFields(const HostFields&, CKvRecordWriter&) {}
    static bool ReadHostFields(CKvRecordReader&, HostFields&) { return true; }

    HRESULT AddMember(IKvDbObject* i_ipObj) override {
        if (i_ipObj == nullptr)
            return E_INVALIDARG;
        HRESULT hr = Members();
        LONG_PTR pos = 0;
        if (SUCCEEDED(hr))
            hr = m_ipMembers->Find(i_ipObj, 0, &pos);
        if (hr != S_FALSE)
            return FAILED(hr) ? hr : S_FALSE;
        hr = m_ipMembers->AddTail(i_ipObj, nullptr);
        if (SUCCEEDED(hr))
            i_ipObj->SetOwner(Self());
        return hr;
    }
    HRESULT RemoveMember(IKvDbObject* i_ipObj) override {
        if (i_ipObj == nullptr)
            return E_INVALIDARG;
        LONG_PTR pos = 0;
        if (!m_ipMembers || m_ipMembers->Find(i_ipObj, 0, &pos) != S_OK)
            return S_FALSE;
        m_ipMembers->RemoveAt(pos);
        i_ipObj->SetOwner(nullptr);
        return S_OK;
    }
    HRESULT GetMemberCount(LONG* o_plCount) override {
        if (o_plCount == nullptr)
            return E_POINTER;
        ULONG count = 0;
        if (m_ipMembers)
            m_ipMembers->GetCount(&count);
        *o_plCount = static_cast<LONG>(count);
        return S_OK;
    }
    HRESULT GetHeadPosition(LONG_PTR* o_plpPosition) override {
        if (o_plpPosition == nullptr)
            return E_POINTER;
        *o_plpPosition = 0;
        return m_ipMembers ? m_ipMembers->GetHeadPosition(o_plpPosition) : S_OK;
    }
    HRESULT GetNext(LONG_PTR* io_plpPosition, IKvDbObject** o_ppObj) override {
        if (o_ppObj != nullptr)
            *o_ppObj = nullptr;
        if (!m_ipMembers)
            return io_plpPosition == nullptr || o_ppObj == nullptr ? E_POINTER
                   : *io_plpPosition == 0                          ? E_FAIL
                                                                   : E_INVALIDARG;
        return m_ipMembers->GetNext(io_plpPosition, o_ppObj);
    }
    HRESULT GetHeadStatusPosition(LONG i_lStatus, LONG_PTR* o_plpPosition) override {
        HRESULT hr = GetHeadPosition(o_plpPosition);
        if (SUCCEEDED(hr))
            hr = SkipToStatus(i_lStatus, *o_plpPosition);
        return hr;
    }
    HRESULT GetStatusNext(LONG i_lStatus, LONG_PTR* io_plpPosition, IKvDbObject** o_ppObj) override {
        if (io_plpPosition == nullptr || o_ppObj == nullptr)
            return E_POINTER;
        *o_ppObj = nullptr;
        if (*io_plpPosition != 0 && m_ipMembers) {
            CComPtr<IKvDbObject> at;
            if (SUCCEEDED(m_ipMembers->GetAt(*io_plpPosition, &at)) && !HasStatus(at, i_lStatus))
                return E_INVALIDARG;
        }
        LONG_PTR pos = *io_plpPosition;
        CComPtr<IKvDbObject> obj;
        HRESULT hr = GetNext(&pos, &obj);
        if (SUCCEEDED(hr))
            hr = SkipToStatus(i_lStatus, pos);
        if (FAILED(hr))
            return hr;
        *io_plpPosition = pos;
        *o_ppObj = obj.Detach();
        return S_OK;
    }

protected:
    // Takes the table out of every member's owner link and lets the members go.
    void ReleaseMembers() {
        if (!m_ipMembers)
            return;
        std::vector<CComPtr<IKvDbObject>> members;
        KvCollItems<IKvDbObject>(m_ipMembers, members);
        for (const CComPtr<IKvDbObject>& m : members)
            m->SetOwner(nullptr);
        m_ipMembers->RemoveAll();
    }

private:
    IKvDbObject* Self() { return static_cast<IKvDbObject*>(static_cast<T*>(this)); }
    HRESULT Members() { return m_ipMembers ? S_OK : KvCreateAs(&KvCreateObjColl, &m_ipMembers); }
    static bool HasStatus(IKvDbObject* i_ipObj, LONG i_lStatus) {
        BOOL has = FALSE;
        return SUCCEEDED(i_ipObj->JudgeStatus(i_lStatus, &has)) && has;
    }
    // Moves the position forward to the first member with the bits (0 when none is left).
    HRESULT SkipToStatus(LONG i_lStatus, LONG_PTR& io_lpPosition) {
        while (io_lpPosition != 0) {
            CComPtr<IKvDbObject> obj;
            HRESULT hr = m_ipMembers->GetAt(io_lpPosition, &obj);
            if (FAILED(hr))
                return hr;
            if (HasStatus(obj, i_lStatus))
                return S_OK;
            obj = nullptr;
            hr = m_ipMembers->GetNext(&io_lpPosition, &obj);
            if (FAILED(hr))
                return hr;
        }
        return S_OK;
    }

    CComPtr<IKvDbObjColl> m_ipMembers;
};
