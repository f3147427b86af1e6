#include "host/kv/CKvColIndexMap.h"

#include <array>
#include <unordered_map>

namespace {

// A channel given as a fraction of 40000, as a byte rounded half up.
BYTE Channel(LONG fraction) {
    return static_cast<BYTE>((255 * fraction + 20000) / 40000);
}

// HSV to RGB for a hue that is a multiple of 15 degrees; value and saturation in percent. Exact in integers.
COLORREF HueColour(LONG hueDeg, LONG valuePct, LONG saturationPct) {
    const LONG v = valuePct * 400;               // the value in 1/40000
    const LONG c = valuePct * saturationPct * 4; // the chroma in 1/40000
    const LONG low = v - c;
    const LONG quarter = (hueDeg % 60) / 15; // position within the sector in quarters
    const LONG rise = low + c * quarter / 4;
    const LONG fall = v - c * quarter / 4;
    LONG r = 0, g = 0, b = 0;
    switch (hueDeg / 60) {
    case 0:
        r = v, g = rise, b = low;
        break;
    case 1:
        r = fall, g = v, b = low;
        break;
    case 2:
        r = low, g = v, b = rise;
        break;
    case 3:
        r = low, g = fall, b = v;
        break;
    case 4:
        r = rise, g = low, b = v;
        break;
    default:
        r = v, g = low, b = fall;
        break;
    }
    return RGB(Channel(r), Channel(g), Channel(b));
}

struct ColourTable {
    std::array<COLORREF, 256> rgb{};
    std::unordered_map<COLORREF, LONG> index;

    ColourTable() {
        constexpr COLORREF kFirst[10] = {0,
                                         RGB(255, 0, 0),
                                         RGB(255, 255, 0),
                                         RGB(0, 255, 0),
                                         RGB(0, 255, 255),
                                         RGB(0, 0, 255),
                                         RGB(255, 0, 255),
                                         RGB(255, 255, 255),
                                         RGB(128, 128, 128),
                                         RGB(192, 192, 192)};
        constexpr LONG kValue[5] = {100, 65, 50, 30, 15};
        for (LONG i = 1; i < 10; ++i)
            rgb[i] = kFirst[i];
        for (LONG i = 10; i < 250; ++i) {
            const LONG r = i % 10;
            rgb[i] = HueColour((i / 10 - 1) * 15, kValue[r / 2], r % 2 == 0 ? 100 : 50);
        }
        for (LONG i = 250; i < 256; ++i) {
            const auto level = static_cast<BYTE>((255 * (20 + 16 * (i - 250)) + 50) / 100);
            rgb[i] = RGB(level, level, level);
        }
        for (LONG i = 1; i < 256; ++i)
            index.emplace(rgb[i], i); // keeps the first, lowest index
    }
};

const ColourTable& Table() {
    static const ColourTable table;
    return table;
}

} // namespace

BOOL CKvColIndexMap::GetColRGBbyIndex(LONG i_lIndex, COLORREF* o_pRGB) {
    if (o_pRGB == nullptr || i_lIndex < 1 || i_lIndex > 255)
        return FALSE;
    *o_pRGB = Table().rgb[static_cast<std::size_t>(i_lIndex)];
    return TRUE;
}

BOOL CKvColIndexMap::GetColIndexByRGB(COLORREF i_RGB, LONG* o_plIndex) {
    if (o_plIndex == nullptr)
        return FALSE;
    const auto& index = Table().index;
    auto it = index.find(i_RGB);
    if (it == index.end())
        return FALSE;
    *o_plIndex = it->second;
    return TRUE;
}
