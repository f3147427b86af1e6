// CKvDbEnumProperty: the host's enumerated property DoEnumProperty (IKvDbEnumProperty and IKvDbProperty).
#pragma once

#include "host/db/CKvDbPropertyBase.h"
#include "host/kv/CKvHostObjectRoot.h"

#include <vector>

class CKvDbEnumProperty : public CKvHostObjectRoot,
                          public CKvDbPropertyBase,
                          public IDispatchImpl<IKvDbEnumProperty> {
public:
    BEGIN_COM_MAP(CKvDbEnumProperty)
    COM_INTERFACE_ENTRY(IKvDbEnumProperty)
    COM_INTERFACE_ENTRY(IKvDbProperty)
    COM_INTERFACE_ENTRY2(IDispatch, IKvDbProperty)
    END_COM_MAP()

    // The most choices a property lists.
    static constexpr std::size_t kMaxItems = 4096;

    HRESULT SetCurValue(LONG i_lValue) override;
    HRESULT GetCurValue(LONG* o_plValue) override;
    HRESULT AddItem(LONG i_lValue, BSTR i_bsCaption) override;
    HRESULT GetItemCount(LONG* o_plCount) override;
    HRESULT GetItem(LONG i_lIndex, LONG* o_plValue, BSTR* o_pbsCaption) override;
    HRESULT RemoveAllItems() override;

private:
    struct Item {
        LONG value;
        std::u16string caption;
    };
    std::vector<Item> m_Items;
};
