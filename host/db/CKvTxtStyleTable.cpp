#include "host/db/CKvTxtStyleTable.h"

HRESULT KvCreateTxtStyleTable(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvTxtStyleTable>(i_ipOuter, o_ppObj);
}

const CLSID& CKvTxtStyleTable::HostClassID() {
    return CLSID_KvTxtStyleTable;
}
