#include "src/entity/IKvQelObjectImpl.h"

#include "host/idl/IKvDbObject.h"
#include "host/qel/QelObject.h"
#include "src/entity/KvHostObjects.h"

#include <utility>

IKvQelObjectImpl::~IKvQelObjectImpl() {
    ReleaseQelWrapperMember();
}

HRESULT IKvQelObjectImpl::PutQelWrapper(QelObject* i_pWrapper) {
    if (i_pWrapper != m_pQelObj) {
        ReleaseQelWrapperMember();
        m_pQelObj = i_pWrapper;
    }
    return S_OK;
}

HRESULT IKvQelObjectImpl::GetQelWrapper(QelObject** o_ppWrapper) {
    if (o_ppWrapper == nullptr)
        return E_POINTER;
    if (m_pQelObj == nullptr)
        CreateQelWrapper(&m_pQelObj);
    *o_ppWrapper = m_pQelObj;
    return S_OK;
}

HRESULT IKvQelObjectImpl::CloneForQel(IKvQelObject** o_ppClone) {
    if (o_ppClone == nullptr)
        return E_POINTER;
    *o_ppClone = nullptr;
    CComPtr<IKvDbObject> self;
    HRESULT hr = QueryInterface(uuidof<IKvDbObject>(), reinterpret_cast<void**>(&self));
    if (FAILED(hr))
        return hr;
    CComPtr<IKvDbObject> clone;
    hr = self->Clone(&clone);
    if (clone != nullptr)
        clone.QueryInterface(o_ppClone);
    return hr;
}

HRESULT IKvQelObjectImpl::CopyFromQel(IKvQelObject* i_ipSource) {
    if (i_ipSource == nullptr)
        return E_INVALIDARG;
    CComPtr<IKvDbObject> source, self;
    if (FAILED(i_ipSource->QueryInterface(uuidof<IKvDbObject>(), reinterpret_cast<void**>(&source))))
        return E_INVALIDARG;
    const HRESULT hr = QueryInterface(uuidof<IKvDbObject>(), reinterpret_cast<void**>(&self));
    return FAILED(hr) ? hr : self->CopyFrom(source);
}

void IKvQelObjectImpl::ReleaseQelWrapperMember() {
    ReleaseQelWrapper(std::exchange(m_pQelObj, nullptr));
}

void IKvQelObjectImpl::ReleaseQelWrapper(QelObject* wrapper) {
    if (wrapper == nullptr)
        return;
    wrapper->SetQelObject(nullptr);
    CComPtr<IKvClassFactoryList> ccfl = KvGetClassFactoryList();
    if (ccfl == nullptr || FAILED(ccfl->ReleaseQelWrapper(wrapper)))
        delete wrapper;
}

void IKvQelObjectImpl::RecreateQelWrapper() {
    ReleaseQelWrapperMember();
    CreateQelWrapper(&m_pQelObj);
}
