// The property sheet pieces of the drafting symbols: their groups built from a table of resource ids (group
// caption, then each property's key, caption, kind and choices), and the style position property, which
// shows the referenced style as its 0-based place among its owner's styles and takes a place to choose
// another.
#pragma once

#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "platform/com/Guid.h"

#include <initializer_list>
#include <span>
#include <utility>

namespace pravel::symbol {

struct KvSymbolProp {
    LONG lKey;
    UINT nCaption;
    // The host's class number of the property (DoProperty, DoPointProperty, DoEnumProperty).
    LONG lNumber;
    // The choices of a choice property: value and caption.
    std::initializer_list<std::pair<LONG, UINT>> choices = {};
};

struct KvSymbolPropGroup {
    UINT nCaption;
    std::initializer_list<KvSymbolProp> props;
};

// Appends the groups in order, their captions loaded from the host's resource library.
HRESULT KvAppendSymbolPropGroups(IKvDbPropertyGroupColl* io_ipColl,
                                 std::span<const KvSymbolPropGroup> i_Groups);

// The style's place as VT_I2 (-1 for a style that is absent from its owner, or no style).
HRESULT KvGetStylePosition(IKvDbProperty* io_ipProp, IUnknown* i_ipStyle, REFIID i_riid);
// The style at the place the property's value names among the styles of the current style's owner: S_OK
// with the style; the conversion's error for a value that is no place; S_FALSE and null when there is no
// current style, no owner or no style of the kind at that place.
HRESULT KvStyleAtPosition(IKvDbProperty* i_ipProp, IUnknown* i_ipCurrentStyle, REFIID i_riid,
                          void** o_ppStyle);

} // namespace pravel::symbol
