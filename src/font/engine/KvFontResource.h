// The string resources of the host's resource library Mirrol that the font engine reads: the display names of
// the built-in shape fonts and the localised names of common Chinese fonts. While a CKvMirrolResource lives,
// the module's resource instance is Mirrol's (handle from KvGetResHandle("Mirrol.dll")); the previous
// instance comes back when it ends. A string that cannot be loaded is empty.
#pragma once

#include "platform/com/CString.h"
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

class CKvMirrolResource {
public:
    CKvMirrolResource();
    ~CKvMirrolResource();
    CKvMirrolResource(const CKvMirrolResource&) = delete;
    CKvMirrolResource& operator=(const CKvMirrolResource&) = delete;

    CString Load(UINT i_nID) const;
    // One string, switching the resource instance for the call only.
    static CString LoadOne(UINT i_nID);

private:
    HINSTANCE m_hPrevious = nullptr;
    bool m_bSwitched = false;
};
