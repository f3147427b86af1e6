// CKvCharOutlineCache, the font engine's memory of what its device answered about single characters of
// TrueType fonts: the glyph metrics (with the outline when it was asked for) at a font's em size, and the
// character scale (GetCharHWScale) at a height. A character already asked about costs a lookup instead of a
// device call, a font made and selected, and the outline read from the font file.
//
// The device's answer depends on nothing but the arguments of the call (face name, character set, height,
// weight, italic flag, character, whether the outline is wanted), so those are the key: a bold or italic
// character is measured with its own styled face, a plain one with kWeight, upright. The device must stay the
// same for the cache's whole life (the engine keeps one for its own), and the engine clears the cache when
// its font lists are built again.
//
// At most kMaxEntries answers are kept; the next one beyond that empties the cache first, so that a text of
// many distinct characters costs what it did without the cache and never grows the memory without end.
#pragma once

#include "platform/com/CString.h"
#include "platform/com/Types.h"
#include "platform/win/Gdi.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct IKvGiDevice;

// The device's answer to GetGlyphOutline for one character.
struct KvCharOutline {
    // What the device left in its result argument: -1 when the font lacks the character.
    LONG lResult = 0;
    GLYPHMETRICS metric{};
    // The outline in the device's native layout; empty when none was handed out.
    std::vector<BYTE> outline;
};

class CKvCharOutlineCache {
public:
    // The weight the character glyphs ask the device with.
    static constexpr LONG kWeight = 100;
    static constexpr std::size_t kMaxEntries = 8192;

    // The metrics (and, when wantOutline, the outline) of the code in the font at the height, as the device
    // answers GetGlyphOutline. The answer stays valid until the next call of the cache.
    const KvCharOutline& GetOutline(IKvGiDevice& device, const CString& face, BYTE charSet, double height,
                                    WCHAR code, bool wantOutline, LONG weight = kWeight, bool italic = false);
    // The device's GetCharHWScale of the code in the font at the height; 0 when it fails or answers a scale
    // that is not finite and positive.
    double GetCharHWScale(IKvGiDevice& device, const CString& face, BYTE charSet, double height, WCHAR code,
                          LONG weight = kWeight, bool italic = false);

    void Clear();
    std::size_t GetEntryCount() const { return m_nEntries; }

private:
    // The answers for one face, character set, height and style.
    struct FontSize {
        CString face;
        BYTE charSet = 0;
        double height = 0.0;
        LONG weight = kWeight;
        bool italic = false;
        // Keyed by the code, with bit 16 set when the outline was wanted.
        std::unordered_map<std::uint32_t, KvCharOutline> outlines;
        std::unordered_map<WCHAR, double> scales;
    };

    FontSize& FindFontSize(const CString& face, BYTE charSet, double height, LONG weight, bool italic);
    // Empties the cache when it is full; true when it did.
    bool MakeRoom();

    std::vector<std::unique_ptr<FontSize>> m_FontSizes;
    // The entry of the last lookup: a text asks for one run's characters in one font after the other.
    FontSize* m_pLast = nullptr;
    std::size_t m_nEntries = 0;
};
