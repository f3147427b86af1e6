// The host fixture of every test that needs the host: installs the object factory and the global data as the
// host application does, and resets process-wide state after each test.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

// Installs the host: its factory becomes CKvGlobalData's, the stream filer is connected, the ANSI code page
// is 936. Everything installed is released and reset by Uninstall.
class KvTestHost {
public:
    KvTestHost();
    ~KvTestHost();
    KvTestHost(const KvTestHost&) = delete;
    KvTestHost& operator=(const KvTestHost&) = delete;

    IKvClassFactoryList* Factory() const { return m_factory; }
    // Creates by number and queries the interface; null when that fails.
    template <class Q>
    CComPtr<Q> Math(LONG i_lNumber) const {
        return Query<Q>(m_factory ? CreateWith(&IKvClassFactoryList::CreateMathObject, i_lNumber) : nullptr);
    }
    template <class Q>
    CComPtr<Q> Db(LONG i_lNumber) const {
        return Query<Q>(m_factory ? CreateWith(&IKvClassFactoryList::CreateDbObject, i_lNumber) : nullptr);
    }

private:
    using CreateFn = HRESULT (IKvClassFactoryList::*)(LONG, IUnknown*, IUnknown**);
    CComPtr<IUnknown> CreateWith(CreateFn i_fn, LONG i_lNumber) const;
    template <class Q>
    static CComPtr<Q> Query(const CComPtr<IUnknown>& i_unk) {
        CComPtr<Q> q;
        if (i_unk)
            i_unk.QueryInterface(&q);
        return q;
    }
    CComPtr<IKvClassFactoryList> m_factory;
};

// Base of test fixtures that need the host.
class KvHostTest : public ::testing::Test {
protected:
    KvTestHost m_host;
};
