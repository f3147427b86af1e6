// The overrides of a drafting symbol applied to a copy of its style: each key of the kind's table goes to
// the style setter the kind names for it, its value read as the setter takes it (a size, a text style, a
// colour, a flag or a code). A value that does not convert, or a key the kind names no setter for, changes
// nothing.
#pragma once

#include "host/idl/IKvColor.h"
#include "host/idl/IKvTxtStyle.h"
#include "src/symbol/CKvSymbolOverrideMap.h"

#include <span>

namespace pravel::symbol {

// One override key and its setter on the kind's style (one of the five is set).
template <class Style>
struct KvStyleSetter {
    LONG lKey = 0;
    HRESULT (Style::*size)(double) = nullptr;
    HRESULT (Style::*textStyle)(IKvTxtStyle*) = nullptr;
    HRESULT (Style::*color)(IKvColor*) = nullptr;
    HRESULT (Style::*flag)(VARIANT_BOOL) = nullptr;
    HRESULT (Style::*code)(SHORT) = nullptr;
};

// The map's overrides, in ascending key order, through the setters: E_INVALIDARG for a null style.
template <class Style>
HRESULT KvApplyStyleOverrides(const CKvSymbolOverrideMap& i_Map, Style* io_ipStyle,
                              std::span<const KvStyleSetter<Style>> i_Setters) {
    if (io_ipStyle == nullptr)
        return E_INVALIDARG;
    for (const auto& [key, value] : i_Map.Items()) {
        for (const KvStyleSetter<Style>& set : i_Setters) {
            if (set.lKey != key)
                continue;
            double size = 0.0;
            VARIANT_BOOL flag = VARIANT_FALSE;
            SHORT code = 0;
            if (set.size != nullptr && CKvSymbolOverrideMap::AsSize(value, size))
                (io_ipStyle->*set.size)(size);
            if (set.textStyle != nullptr)
                if (CComPtr<IKvTxtStyle> style = CKvSymbolOverrideMap::AsTextStyle(value))
                    (io_ipStyle->*set.textStyle)(style);
            if (set.color != nullptr)
                if (CComPtr<IKvColor> color = CKvSymbolOverrideMap::AsColor(value))
                    (io_ipStyle->*set.color)(color);
            if (set.flag != nullptr && CKvSymbolOverrideMap::AsFlag(value, flag))
                (io_ipStyle->*set.flag)(flag);
            if (set.code != nullptr && CKvSymbolOverrideMap::AsShort(value, code))
                (io_ipStyle->*set.code)(code);
        }
    }
    return S_OK;
}

} // namespace pravel::symbol
