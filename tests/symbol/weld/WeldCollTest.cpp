// The list collection of the weld records (the typed suite of KvListCollTests.h), made through the host's
// list number 30 with records of number 31.
#include "tests/symbol/KvListCollTests.h"
#include "tests/symbol/weld/WeldFixture.h"

namespace {

struct WeldRecords {
    using Item = IKvWeld;
    using Coll = IKvWeldColl;
    static CComPtr<Item> NewItem(const KvTestHost& i_Host) { return KvListObject<IKvWeld>(i_Host, McfWeld); }
    static CComPtr<Coll> NewColl(const KvTestHost& i_Host) {
        return KvListObject<IKvWeldColl>(i_Host, McfWeldColl);
    }
    static void PutName(Item* i_ipItem, BSTR i_bsName) { i_ipItem->put_Caption(i_bsName); }
    static void GetName(Item* i_ipItem, BSTR* o_pbsName) { i_ipItem->get_Caption(o_pbsName); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(WeldRecords, ListCollTest, WeldRecords);

} // namespace
