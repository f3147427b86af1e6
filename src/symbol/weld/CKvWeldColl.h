// CKvWeldColl, the weld records of a weld symbol entity, head first (coclass KvWeldColl): the list
// collection over IKvWeld. The host's factory serves the class as McfWeldColl.
#pragma once

#include "platform/com/AtlCom.h"
#include "src/idl/IKvWeld.h"
#include "src/symbol/IKvCollectionImpl.h"

inline constexpr unsigned IDR_KVWELDCOLL = 143;

class CKvWeldColl : public CComObjectRootEx<CComSingleThreadModel>,
                    public CComCoClass<CKvWeldColl, &CLSID_KvWeldColl>,
                    public IKvCollectionImpl<IKvWeldColl, IKvWeld> {
public:
    DECLARE_REGISTRY_RESOURCEID(IDR_KVWELDCOLL)

    BEGIN_COM_MAP(CKvWeldColl)
    COM_INTERFACE_ENTRY(IKvWeldColl)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    CKvWeldColl() = default;
    ~CKvWeldColl() override = default;
};
