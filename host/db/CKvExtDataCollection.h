// CKvExtDataCollection: the extension-data records of one application (IKvExtDataCollection).
#pragma once

#include "host/idl/IKvExtData.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "host/kv/CKvHostObjectRoot.h"

class CKvExtDataCollection : public CKvHostObjectRoot, public CKvHostCollectionImpl<IKvExtDataCollection> {
public:
    BEGIN_COM_MAP(CKvExtDataCollection)
    COM_INTERFACE_ENTRY(IKvExtDataCollection)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    // A new collection of the application, empty.
    static HRESULT Create(const GUID& i_AppId, IKvExtDataCollection** o_ppColl);

    HRESULT GetAppID(GUID* o_pAppId) override;
    HRESULT RemoveItem(IKvExtDataObj* i_ipObj) override;
    HRESULT FindByName(BSTR i_bsName, IKvExtDataObj** o_ppObj) override;

private:
    GUID m_AppId{};
};
