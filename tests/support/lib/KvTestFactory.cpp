/*
 * Creates the class factory list and registers it with the global data; if creation fails, a null
 * factory is registered instead.
 */
#include "tests/support/lib/KvTestFactory.h"

#include "host/factory/CKvClassFactoryList.h"
#include "host/kv/CKvGlobalData.h"

KvTestFactoryScope::KvTestFactoryScope() {
    CComPtr<IUnknown> unknown;
    if (SUCCEEDED(KvCreateClassFactoryList(nullptr, &unknown)))
        unknown.QueryInterface(&m_ipFactory);
    CKvGlobalData::SetCCFL(m_ipFactory);
}

KvTestFactoryScope::~KvTestFactoryScope() {
    CKvGlobalData::SetCCFL(nullptr);
}
