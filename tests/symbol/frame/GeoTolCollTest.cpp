// The list collection of the rows of a geometric tolerance frame (the typed suite of KvListCollTests.h).
#include "tests/symbol/KvListCollTests.h"

namespace {

struct GeoTolRows {
    using Item = IKvGeoTol;
    using Coll = IKvGeoTolColl;
    static CComPtr<Item> NewItem(const KvTestHost& i_Host) { return i_Host.Db<IKvGeoTol>(DoGeoTol); }
    static CComPtr<Coll> NewColl(const KvTestHost& i_Host) { return i_Host.Db<IKvGeoTolColl>(DoGeoTolColl); }
    static void PutName(Item* i_ipItem, BSTR i_bsName) { i_ipItem->put_Datum1(i_bsName); }
    static void GetName(Item* i_ipItem, BSTR* o_pbsName) { i_ipItem->get_Datum1(o_pbsName); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(GeoTolRows, ListCollTest, GeoTolRows);

} // namespace
