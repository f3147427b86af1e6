// Installs the host's object factory as the global data's (CKvGlobalData::SetCCFL) while it lives, as the
// host application does, for tests of the glyph engine that create host objects by number.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "platform/com/ComPtr.h"

class KvTestFactoryScope {
public:
    KvTestFactoryScope();
    ~KvTestFactoryScope();
    KvTestFactoryScope(const KvTestFactoryScope&) = delete;
    KvTestFactoryScope& operator=(const KvTestFactoryScope&) = delete;

private:
    CComPtr<IKvClassFactoryList> m_ipFactory;
};
