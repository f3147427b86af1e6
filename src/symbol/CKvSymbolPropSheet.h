// The property sheet pieces of the drafting symbols: their groups built from a table of resource ids (group
// caption, then each property's key, caption, kind and choices); the style position property, which
// shows the referenced style as its 0-based place among its owner's styles and takes a place to choose
// another; and the size and point properties that every symbol shows alike.
#pragma once

#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "host/idl/IKvDbRefPt.h"
#include "platform/com/CComVariant.h"
#include "platform/com/Guid.h"
#include "src/symbol/CKvSymbolOverrideMap.h"

#include <initializer_list>
#include <span>
#include <utility>

namespace pravel::symbol {

// The keys of the text height and scale properties of every symbol's style group.
inline constexpr LONG kSymbolPropTxtHeight = 83;
inline constexpr LONG kSymbolPropScale = 84;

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

// The text height (i_bTxtHeight) or the scale of the symbol's style copy as the property's value; nothing,
// S_OK, without a copy or when the copy gives no value.
template <class Style>
HRESULT KvGiveStyleSize(IKvDbProperty* io_ipProp, bool i_bTxtHeight, Style* i_ipSelf) {
    double d = 0.0;
    if (i_ipSelf == nullptr ||
        FAILED(i_bTxtHeight ? i_ipSelf->get_TxtHeight(0, &d) : i_ipSelf->get_Scale(&d)))
        return S_OK;
    return io_ipProp->put_PropValue(CComVariant(d));
}
// The property's value as the size override under the key: the conversion's error, E_INVALIDARG for a
// value that is not finite or is negative (the map unchanged), else the map's answer.
HRESULT KvSetSizeOverride(IKvDbProperty* i_ipProp, CKvSymbolOverrideMap& io_Map, LONG i_lKey);

// The point property shown at the reference point's calculated point; nothing, S_OK, for a property of
// another kind or a point that cannot be calculated.
HRESULT KvGivePointProp(IKvDbProperty* io_ipProp, IKvDbRefPt* i_ipPt);
// A new free reference point at the point property's point: E_INVALIDARG for a property of another kind or
// without a point, the factory's error (E_OUTOFMEMORY for none) when no reference point can be made.
HRESULT KvFreeRefPtOfProp(IKvDbProperty* i_ipProp, CComPtr<IKvDbRefPt>& o_ipRef);

} // namespace pravel::symbol
