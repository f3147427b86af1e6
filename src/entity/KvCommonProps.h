// The common properties of every entity in the host's property sheet: one group (caption Mirrol 42479) of the
// five attributes of the attribute data, and the coding of their values.
//
//   key  attribute        caption / description  value
//   16   layer            42471 / 42475          VT_I2, the layer's 0-based place in the layer table, -1 when
//                                                its name is not there
//   17   line type        42472 / 42476          VT_I2, see below
//   19   line-type scale  42774 / 42774          VT_R8, range 0 .. the host's numeric limit
//   18   line width       42473 / 42477          VT_R8, flag 0, 1, 3..6 as -0.01, -0.02, -0.03..-0.06, flag 2
//                                                as the width itself
//   15   colour           42474 / 42478          VT_UI4, flag 0, 1, 7 as -2, -1, -4, flag 2 as the RGB value
//
// Tables are the owners (IKvDbObject::GetOwner, as IKvDbObjMgr) of the attribute data's current layer and
// line type, walked over their valid members (0x40000000) in table order; names compare code unit by code
// unit.
//
// Line types, one coding for every class: 0 is "by layer" (flag 0), 1 "by block" (flag 1), and a line type of
// the table is its 1-based place plus 1 (the first line type is 2), so that no table entry reads back as a
// flag. Setting a place the table does not have, or a negative value, changes nothing (S_FALSE); so does any
// line-type place while the entity has no line type whose table could be asked. Reading a line type that is
// not in its table gives -1.
#pragma once

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbPropertyGroup.h"

inline constexpr LONG KVPROP_COLOR = 15;
inline constexpr LONG KVPROP_LAYER = 16;
inline constexpr LONG KVPROP_LINETYPE = 17;
inline constexpr LONG KVPROP_LINEWIDTH = 18;
inline constexpr LONG KVPROP_LINETYPESCALE = 19;

// The line-type scale's upper bound when the host gives no numeric limit.
inline constexpr double kKvDefaultNumericLimit = 10000.0;

namespace pravel::entity {

// The upper bound of the line-type scale: the host's numeric limit, kKvDefaultNumericLimit without one.
double KvNumericLimit();
bool IsCommonPropKey(LONG i_lKey);
// The answer of FilterMatchProp: S_OK when the property's key is one the class matches, else S_FALSE;
// E_INVALIDARG without a property.
HRESULT FilterPropKey(IKvDbProperty* i_ipProp, bool (*i_Matches)(LONG i_lKey) = IsCommonPropKey);
// Appends the common group to the collection; properties that cannot be made are left out. S_OK.
HRESULT AppendCommonPropGroup(IKvDbPropertyGroupColl* io_ipColl);
// S_FALSE, property untouched, for a key that is not common.
HRESULT GetCommonPropVal(IKvAttribData* i_ipAttData, IKvDbProperty* io_ipProp);
HRESULT SetCommonPropVal(IKvAttribData* i_ipAttData, IKvDbProperty* i_ipProp);

// The line-type coding above, also for classes that build the key into groups of their own.
HRESULT GetLineTypePropValue(IKvAttribData* i_ipAttData, SHORT* o_psValue);
HRESULT SetLineTypePropValue(IKvAttribData* i_ipAttData, SHORT i_sValue);

} // namespace pravel::entity
