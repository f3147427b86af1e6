// CKvDbPropertyGroup: the host's property group DoPropertyGroup (IKvDbPropertyGroup), owning the collection
// of its properties.
#pragma once

#include "host/idl/IKvDbPropertyGroup.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "platform/com/ComPtr.h"

#include <string>

// Pairs a group name with a property collection to which the group holds a reference. The group
// has no methods of its own to add or find properties: callers fetch the collection through
// GetSubProperties and work on it there.
class CKvDbPropertyGroup : public CKvHostObjectRoot, public IDispatchImpl<IKvDbPropertyGroup> {
public:
    BEGIN_COM_MAP(CKvDbPropertyGroup)
    COM_INTERFACE_ENTRY(IKvDbPropertyGroup)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT FinalConstruct();

    HRESULT get_GroupName(BSTR* o_pbsName) override;
    HRESULT put_GroupName(BSTR i_bsName) override;
    HRESULT GetSubProperties(IKvDbPropertyColl** o_ppColl) override;

private:
    std::u16string m_Name;
    CComPtr<IKvDbPropertyColl> m_ipProps;
};
