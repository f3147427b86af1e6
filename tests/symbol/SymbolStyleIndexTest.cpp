// The style position lookups of the symbols' property sheets: 1-based places among the owner's valid
// objects, matched by exact name, objects of other kinds counted but never matched.
#include "src/symbol/KvSymbolStyleIndex.h"

#include "host/db/CKvStyleTable.h"
#include "host/idl/IKvDbObjMgr.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDimStyle.h"
#include "tests/symbol/SymbolFixture.h"

#include <gtest/gtest.h>

namespace {

using StyleIndexTest = SymbolTest;

TEST_F(StyleIndexTest, PlacesCountTheOwnersValidObjects) {
    CComPtr<IUnknown> made;
    ASSERT_EQ(KvCreateStyleTable(nullptr, &made), S_OK);
    CComQIPtr<IKvDbObjMgr> table(made);
    ASSERT_NE(table, nullptr);
    CComPtr<IKvGeoTolStyle> hidden = NewStyle(1), a = NewStyle(1), b = NewStyle(1), stray = NewStyle(1);
    CComPtr<IKvDimStyle> dim = m_host.Db<IKvDimStyle>(DoDimStyle);
    hidden->put_Name(CComBSTR(u"B"));
    dim->put_Name(CComBSTR(u"B"));
    a->put_Name(CComBSTR(u"A"));
    b->put_Name(CComBSTR(u"B"));
    stray->put_Name(CComBSTR(u"b"));
    // Valid: the dimension style (place 1), A (2), B (3); the hidden one is not counted.
    for (IUnknown* s : {static_cast<IUnknown*>(hidden.p), static_cast<IUnknown*>(dim.p),
                        static_cast<IUnknown*>(a.p), static_cast<IUnknown*>(b.p)}) {
        CComQIPtr<IKvDbObject> obj(s);
        table->AddMember(obj);
        if (s != hidden.p)
            obj->SetStatus(0x40000000);
    }
    const IID& kind = uuidof<IKvGeoTolStyle>();
    EXPECT_EQ(KvFindSymbolStyleIndex(a, kind), 2);
    EXPECT_EQ(KvFindSymbolStyleIndex(b, kind), 3);
    EXPECT_EQ(KvFindSymbolStyleIndex(hidden, kind), 3); // found by its name
    EXPECT_EQ(KvFindSymbolStyleIndex(stray, kind), 0);  // no owner
    EXPECT_EQ(KvFindSymbolStyleIndex(nullptr, kind), 0);
    CComPtr<IKvGeoTolStyle> got;
    EXPECT_EQ(KvGetSymbolStyleByIndex(a, 3, kind, reinterpret_cast<void**>(&got)), S_OK);
    EXPECT_EQ(got.p, b.p);
    got.Release();
    EXPECT_EQ(KvGetSymbolStyleByIndex(a, 1, kind, reinterpret_cast<void**>(&got)),
              S_FALSE); // not a frame style
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(KvGetSymbolStyleByIndex(a, 4, kind, reinterpret_cast<void**>(&got)), S_FALSE);
    EXPECT_EQ(KvGetSymbolStyleByIndex(a, 0, kind, reinterpret_cast<void**>(&got)), S_FALSE);
    EXPECT_EQ(KvGetSymbolStyleByIndex(stray, 1, kind, reinterpret_cast<void**>(&got)), S_FALSE);
    EXPECT_EQ(KvGetSymbolStyleByIndex(a, 1, kind, nullptr), E_INVALIDARG);
}

} // namespace
