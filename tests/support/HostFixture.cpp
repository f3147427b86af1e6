#include "tests/support/HostFixture.h"

#include "host/dorrin/CPIDManager.h"
#include "host/factory/CKvClassFactoryList.h"
#include "host/kv/CKvGlobalData.h"
#include "platform/com/ComRuntime.h"
#include "platform/win/Clipboard.h"
#include "platform/win/CodePage.h"
#include "platform/win/Registry.h"

KvTestHost::KvTestHost() {
    SetACP(936);
    CComPtr<IUnknown> unk;
    if (SUCCEEDED(KvCreateClassFactoryList(nullptr, &unk)))
        unk.QueryInterface(&m_factory);
    CKvGlobalData::SetCCFL(m_factory);
}

KvTestHost::~KvTestHost() {
    m_factory.Release();
    CKvGlobalData::ResetForTests();
    CPIDManager::ResetForTests();
    pravel::com::ResetClassTableForTests();
    RegistryResetForTests();
    ClipboardResetForTests();
}

CComPtr<IUnknown> KvTestHost::CreateWith(CreateFn i_fn, LONG i_lNumber) const {
    CComPtr<IUnknown> unk;
    (m_factory.p->*i_fn)(i_lNumber, nullptr, &unk);
    return unk;
}
