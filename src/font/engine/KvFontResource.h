// The numbers of the host's resource library Mirrol strings that the font engine reads: the display names of
// the built-in shape fonts and the localised names of common Chinese fonts. They load through
// host/nls/KvMirrolResource.h; a string that cannot be loaded is empty.
#pragma once

#include "host/nls/KvMirrolResource.h"
#include "platform/com/Types.h"

// Numbers of the strings.
inline constexpr UINT IDS_FONT_NORVDX = 42523; // display names of the built-in shape fonts: 42523 to 42532
inline constexpr UINT IDS_FONT_NORVDX1 = 42524;
inline constexpr UINT IDS_FONT_NORV_1 = 42525;
inline constexpr UINT IDS_FONT_ISO9 = 42526;
inline constexpr UINT IDS_FONT_NORV1 = 42527;
inline constexpr UINT IDS_FONT_NORV2 = 42528;
inline constexpr UINT IDS_FONT_NORV3 = 42529;
inline constexpr UINT IDS_FONT_NORV4 = 42530;
inline constexpr UINT IDS_FONT_NORV_2 = 42531;
inline constexpr UINT IDS_FONT_SIMPLEX = 42532;
inline constexpr UINT IDS_FONT_FANGSONG = 42533; // localised FangSong name
inline constexpr UINT IDS_FONT_KAITI = 42535;    // localised KaiTi name
