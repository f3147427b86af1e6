// The pieces of an entity's property sheet that every class builds alike: a property named and described by
// one Mirrol caption, a named group appended to the sheet, and the walk over a drawing table (layers, line
// types, styles) by which a property shows an object as its place in its table. Captions are loaded as they
// stand, so the caller holds the Mirrol resource scope.
#pragma once

#include "host/idl/IKvDbObjMgr.h"
#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "platform/com/CComVariant.h"
#include "platform/com/ComPtr.h"

#include <functional>

struct IKvDbText;
struct IKvTxtStyle;
class CKvDbText;

namespace pravel::entity {

// A new property of the host class number (DoProperty, DoPointProperty, DoEnumProperty) with the key; null
// when it cannot be made.
CComPtr<IKvDbProperty> KvMakeProp(LONG i_lNumber, LONG i_lKey, UINT i_nCaption);
// Appends a group of the name to the collection; its property collection, null when it cannot be made.
CComPtr<IKvDbPropertyColl> KvAppendPropGroup(IKvDbPropertyGroupColl* io_ipColl, UINT i_nName);
// The property's value converted to the type (an empty string for a null one); the conversion's error when
// it does not convert.
HRESULT KvPropValueAs(IKvDbProperty* i_ipProp, VARTYPE i_vt, CComVariant& o_Value);
// A library text carrying the style, through which the style's table is asked (CKvDbText::FindTxtStyleIndex,
// GetTxtStyleByIndex); the holder keeps it alive. Null when the factory serves no library text.
CKvDbText* KvStyleProbe(IKvTxtStyle* i_ipStyle, CComPtr<IKvDbText>& o_ipHolder);

// The table that owns the object (IKvDbObject::GetOwner, as IKvDbObjMgr); null when there is none.
CComPtr<IKvDbObjMgr> KvOwnerTable(IUnknown* i_ipObj);
// Walks the table's valid members (status 0x40000000) in table order; the visitor gets each with its 1-based
// place and answers whether to stop.
void KvWalkValidMembers(IKvDbObjMgr* i_ipTable, const std::function<bool(IKvDbObject*, LONG)>& i_Visit);

} // namespace pravel::entity
