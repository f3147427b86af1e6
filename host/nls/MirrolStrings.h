// The string table of the resource library Mirrol: property captions and descriptions, choice texts, group
// and category names, the display names of the built-in fonts, the family names of the common Chinese fonts
// and the replacement character of big fonts.
#pragma once

#include "platform/com/Types.h"

#include <span>

struct KvResString {
    UINT id;
    const char16_t* text;
};

// Every string, in ascending id order.
std::span<const KvResString> KvMirrolStrings();
