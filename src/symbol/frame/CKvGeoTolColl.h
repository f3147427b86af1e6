// CKvGeoTolColl, the rows of a geometric tolerance frame, top to bottom (coclass KvGeoTolColl): the list
// collection over IKvGeoTol. The host's factory serves the class as DoGeoTolColl.
#pragma once

#include "platform/com/AtlCom.h"
#include "src/idl/IKvGeoTol.h"
#include "src/symbol/IKvCollectionImpl.h"

inline constexpr unsigned IDR_KVGEOTOLCOLL = 142;

class CKvGeoTolColl : public CComObjectRootEx<CComSingleThreadModel>,
                      public CComCoClass<CKvGeoTolColl, &CLSID_KvGeoTolColl>,
                      public IKvCollectionImpl<IKvGeoTolColl, IKvGeoTol> {
public:
    DECLARE_REGISTRY_RESOURCEID(IDR_KVGEOTOLCOLL)

    BEGIN_COM_MAP(CKvGeoTolColl)
    COM_INTERFACE_ENTRY(IKvGeoTolColl)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    CKvGeoTolColl() = default;
    ~CKvGeoTolColl() override = default;
};
