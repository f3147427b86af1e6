#include "src/dim/geom/SetInnerPathCode.h"

#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvExtData.h"
#include "host/kv/CKvGlobalData.h"
#include "platform/com/CComBSTR.h"
#include "src/entity/KvHostObjects.h"

void SetInnerPathCode(IUnknown* i_ipPiece, const std::u16string& i_Name, LONG i_lCode) {
    CComQIPtr<IKvDbObject> piece(i_ipPiece);
    if (piece == nullptr)
        return;
    CComPtr<IKvExtDataObj> record;
    if (FAILED(KvCreateDbObject(DoExtDataObj, &record)) || record == nullptr)
        return;
    record->put_Name(CComBSTR(static_cast<int>(i_Name.size()), i_Name.c_str()));
    if (CComQIPtr<IKvExtDataValue> value(record); value != nullptr)
        value->SetLongValue(i_lCode);
    piece->AddExtDataObj(CKvGlobalData::GetKvAppID(), record);
}
