// The pieces of an entity's property sheet that every class builds alike: a property named and described by
// one Mirrol caption, and a named group appended to the sheet. Captions are loaded as they stand, so the
// caller holds the Mirrol resource scope.
#pragma once

#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "platform/com/ComPtr.h"

struct IKvDbText;
struct IKvTxtStyle;
class CKvDbText;

namespace pravel::entity {

// A new property of the host class number (DoProperty, DoPointProperty, DoEnumProperty) with the key; null
// when it cannot be made.
CComPtr<IKvDbProperty> KvMakeProp(LONG i_lNumber, LONG i_lKey, UINT i_nCaption);
// Appends a group of the name to the collection; its property collection, null when it cannot be made.
CComPtr<IKvDbPropertyColl> KvAppendPropGroup(IKvDbPropertyGroupColl* io_ipColl, UINT i_nName);
// A library text carrying the style, through which the style's table is asked (CKvDbText::FindTxtStyleIndex,
// GetTxtStyleByIndex); the holder keeps it alive. Null when the factory serves no library text.
CKvDbText* KvStyleProbe(IKvTxtStyle* i_ipStyle, CComPtr<IKvDbText>& o_ipHolder);

} // namespace pravel::entity
