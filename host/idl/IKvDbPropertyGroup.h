// Property groups of the host's property sheet: IKvDbPropertyGroup (DoPropertyGroup), a captioned group that
// owns the collection of its properties; IKvDbPropertyColl, the properties of a group;
// IKvDbPropertyGroupColl, the groups an entity offers (GetPropGroupColl). Conventions as in
// IKvHostCollection.h.
#pragma once

#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvHostCollection.h"

struct IKvDbPropertyColl : IKvHostCollection<IKvDbProperty> {
    PRAVEL_UUID(IKvDbPropertyColl, "{2681FB57-2AFF-4040-821C-7B7A1F494C0E}");

    // The first property of the key, with a reference; null and S_FALSE when there is none.
    virtual HRESULT FindByKey(LONG i_lKey, IKvDbProperty** o_ppProp) = 0;

protected:
    ~IKvDbPropertyColl() = default;
};

// A new group has an empty name and an empty property collection, made with the group.
struct IKvDbPropertyGroup : IDispatch {
    PRAVEL_UUID(IKvDbPropertyGroup, "{1AEB4EFD-32CE-4A2B-86CC-71FB1EE1CF6E}");

    virtual HRESULT get_GroupName(BSTR* o_pbsName) = 0;
    virtual HRESULT put_GroupName(BSTR i_bsName) = 0;
    // The group's own collection (the same object every time), with a reference; properties appended to it
    // belong to the group.
    virtual HRESULT GetSubProperties(IKvDbPropertyColl** o_ppColl) = 0;

protected:
    ~IKvDbPropertyGroup() = default;
};

struct IKvDbPropertyGroupColl : IKvHostCollection<IKvDbPropertyGroup> {
    PRAVEL_UUID(IKvDbPropertyGroupColl, "{EDB8C6B1-295A-45F6-8A5B-112F1E7B93FB}");

    // The first property of the key in any group, in group order; null and S_FALSE when there is none.
    virtual HRESULT FindByKey(LONG i_lKey, IKvDbProperty** o_ppProp) = 0;

protected:
    ~IKvDbPropertyGroupColl() = default;
};
