#include "src/dim/base/KvDimQelWrapper.h"

#include "host/idl/IKvClassFactoryList.h"
#include "src/entity/KvHostObjects.h"

HRESULT KvCreateDimQelWrapper(REFCLSID i_Clsid, IKvQelObject* i_ipSelf, QelObject** o_ppWrapper) {
    if (o_ppWrapper == nullptr)
        return E_POINTER;
    *o_ppWrapper = nullptr;
    CComPtr<IKvClassFactoryList> factory = KvGetClassFactoryList();
    if (factory == nullptr)
        return E_UNEXPECTED;
    return factory->CreateQelWrapperFor(i_Clsid, i_ipSelf, o_ppWrapper);
}
