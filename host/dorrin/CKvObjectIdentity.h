// The identity record a database object owns and the link to its owner's record, with the identity and owner
// operations that every database object answers alike, host objects and the library's entities.
#pragma once

#include "host/dorrin/CPIDManager.h"
#include "host/dorrin/PID.h"
#include "host/idl/IKvDbObject.h"

class CKvObjectIdentity {
public:
    CKvObjectIdentity() : m_pPID(new PID) {}
    ~CKvObjectIdentity() { delete m_pPID; }
    CKvObjectIdentity(const CKvObjectIdentity&) = delete;
    CKvObjectIdentity& operator=(const CKvObjectIdentity&) = delete;

protected:
    // A new record takes the object and the status of the record it replaces; the old record is deleted
    // unless it is the same one. E_INVALIDARG for null.
    HRESULT SetIdentityPID(PID* i_pPID, IKvDbObject* i_ipSelf) {
        if (i_pPID == nullptr)
            return E_INVALIDARG;
        const LONG status = m_pPID->m_lStatus;
        if (i_pPID != m_pPID)
            delete m_pPID;
        m_pPID = i_pPID;
        m_pPID->m_pObject = i_ipSelf;
        m_pPID->m_lStatus = status;
        return S_OK;
    }
    HRESULT SetIdentityOwner(IKvDbObject* i_ipOwner) {
        m_pOwnerPID = CPIDManager::GetSelfPID(i_ipOwner);
        return S_OK;
    }
    // The owner's object with a reference, or null.
    HRESULT GetIdentityOwner(IKvDbObject** o_ppOwner) const {
        if (o_ppOwner == nullptr)
            return E_POINTER;
        *o_ppOwner = m_pOwnerPID != nullptr ? m_pOwnerPID->m_pObject : nullptr;
        if (*o_ppOwner != nullptr)
            (*o_ppOwner)->AddRef();
        return S_OK;
    }
    // Without an owner record: E_FAIL.
    HRESULT SetIdentityOwnerID(LONG i_lID) {
        if (m_pOwnerPID == nullptr)
            return E_FAIL;
        m_pOwnerPID->m_lID = i_lID;
        return S_OK;
    }
    HRESULT GetIdentityOwnerID(LONG* o_plID) const {
        if (o_plID == nullptr)
            return E_POINTER;
        if (m_pOwnerPID == nullptr)
            return E_FAIL;
        *o_plID = m_pOwnerPID->m_lID;
        return S_OK;
    }

    // Writes a value to an out-pointer; E_POINTER for null.
    template <class V>
    static HRESULT Out(V* o_pOut, V i_Value) {
        if (o_pOut == nullptr)
            return E_POINTER;
        *o_pOut = i_Value;
        return S_OK;
    }

    PID* m_pPID;
    PID* m_pOwnerPID = nullptr;
};
