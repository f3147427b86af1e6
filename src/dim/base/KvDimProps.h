// The dimension on the host's property sheet: after the entity's common group, a style group (dimension
// style, text height, scale), a value and text group (text style, measured value, base value, text, prefix,
// suffix, note, location point; by the kind of dimension) and, for a dimension with a tolerance object, a
// tolerance group. Everything is read and written through the dimension's own interface, so a class that
// overrides a member changes what the sheet shows.
//
//   key  shows                                  group  kind
//   71   the dimension style                    style  VT_I2, its 0-based place in its table, -1 when absent
//   83   text height of the own style           style  VT_R8, range 0 .. 10000 (override key 2)
//   84   scale of the own style                 style  VT_R8, range 0 .. 10000 (override key 17)
//   120  text style of the own style            text   VT_I2 place (override key 1)
//   62   Value                                  text   VT_R8, read-only
//   111  BaseValue while IsUserText, else ""    text   VT_BSTR
//   63   Text; 87 Prefix; 88 Postfix; 64 note   text   VT_BSTR
//   65   LocPt                                  text   point property
//   76-82 the tolerance's deviations, codes     tol.   read-only
//
// Styles are found by their place among the valid members (0x40000000) of the table that owns them, and a
// dimension style by its name, compared exactly; the dimension's own style names the referenced style's
// table as its owner.
//
// Decisions:
// - An edited value is converted to its key's type (VT_R8, VT_I2, VT_BSTR); a value that does not convert is
//   refused with the conversion's error and the dimension is unchanged.
// - Keys 83 and 84 refuse a value that is not above 0 or lies above the advertised 10000: nothing changes,
//   nothing is regenerated, and the key is reported as influenced so that the sheet shows the value again.
// - Without an own style the style keys read as nothing (71 and 120 as -1), and the note (key 64) is listed
//   by the kind alone.
// - A text-style place that names no text style changes nothing (the dimension still regenerates).
#pragma once

#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IKvTxtStyle.h"
#include "src/idl/IKvDbDimension.h"

#include <initializer_list>
#include <span>

namespace pravel::dim {

// One property of a kind's own group: its key, its Mirrol caption (name and description) and the captions of
// its choices, index by index (none: a plain property).
struct KvDimOwnProp {
    LONG key;
    UINT caption;
    std::initializer_list<UINT> choices;
};
// Appends the group of the caption with the properties in their order (the caller holds the Mirrol resource
// scope); E_INVALIDARG without a collection, E_FAIL when the group cannot be made. A property the host
// cannot make is left out.
HRESULT AppendOwnPropGroup(IKvDbPropertyGroupColl* io_ipColl, UINT i_nGroupName,
                           std::span<const KvDimOwnProp> i_Props);

// The 1-based place of the style (by name) among the valid members of its own table; 0 when it is absent.
LONG FindDimStyleIndex(IKvDimStyle* i_ipStyle);
LONG FindTxtStyleIndex(IKvTxtStyle* i_ipStyle);
// The valid member at the 1-based place of the table that owns the dimension's referenced style (dimension
// styles) or the text style of its own style (text styles); the out value stays as it was when there is none.
HRESULT GetDimStyleByIndex(IKvDbDimension* i_ipDim, LONG i_lIndex, IKvDimStyle** o_ppStyle);
HRESULT GetTxtStyleByIndex(IKvDbDimension* i_ipDim, LONG i_lIndex, IKvTxtStyle** o_ppStyle);

// Appends the dimension's groups (after the common group, which the caller appends); S_OK.
HRESULT AppendDimPropGroups(IKvDbDimension* i_ipDim, IKvDbPropertyGroupColl* io_ipColl);
// S_FALSE, property untouched, for a key that is not the dimension's.
HRESULT GetDimPropVal(IKvDbDimension* i_ipDim, IKvDbProperty* io_ipProp);
// Applies an edit and regenerates the entity where the edit changes its picture; S_FALSE for a key that is
// not the dimension's (the read-only tolerance keys among them).
HRESULT SetDimPropVal(IKvDbDimension* i_ipDim, IKvDbEntity* i_ipEntity, IKvDbProperty* i_ipProp,
                      IKvDbPropKeyArray* io_ipInfluenced);
// The keys by which dimensions can be filtered: 71, 83, 84, 85, 86, 120 and the common keys 15 to 19.
bool IsDimFilterKey(LONG i_lKey);

} // namespace pravel::dim
