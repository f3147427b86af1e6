/*
 * Keeps text measures in one process-wide map, used under the library lock. A key built by Of
 * serves both Find and Keep, and each of them first compares the font set serial with the one the
 * entries were measured under, so a measure from an earlier font set is not returned. The count of
 * kept measures lives outside the map and outlasts its clearing.
 */
#include "src/glyph/KvStringMeasureCache.h"

#include "host/idl/IKvTxtStyle.h"
#include "platform/com/Bstr.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/LibraryLock.h"
#include "src/font/engine/CKvFontManager.h"
#include "src/glyph/KvCompCharText.h"

#include <atomic>
#include <bit>
#include <cstdint>
#include <functional>
#include <unordered_map>

namespace {

// Covers the same fields as the key's equality. Keys that compare equal must hash equal, so a
// field compared loosely has to be normalised here too, as zero is.
struct KeyHash {
    std::size_t operator()(const KvStringMeasureKey& i_Key) const noexcept {
        std::size_t h = std::hash<std::u16string>()(i_Key.Text);
        auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        mix(std::hash<std::u16string>()(i_Key.EFontName));
        mix(std::hash<std::u16string>()(i_Key.CFontName));
        // A double mixes in by its bits (both zeros alike, as they compare equal): hashing each as bytes
        // cost more than the rest of a lookup.
        for (double d : {i_Key.Height, i_Key.AreaFactor, i_Key.EWidFac, i_Key.CWidFac, i_Key.ObliqueAng,
                         i_Key.XIntFac, i_Key.YIntFac, i_Key.StyleHeight, i_Key.Indent})
            mix(d == 0.0 ? 0 : static_cast<std::size_t>(std::bit_cast<std::uint64_t>(d)));
        mix(i_Key.HasStyle ? 1 : 0);
        return h;
    }
};

struct Cache {
    static constexpr std::size_t kMaxEntries = 1024;
    std::uint64_t FontSetSerial = 0;
    std::unordered_map<KvStringMeasureKey, KvTextMeasure, KeyHash> Entries;

    // Empties the cache when the engine's fonts changed since its entries were measured.
    void Follow(std::uint64_t i_uSerial) {
        if (i_uSerial != FontSetSerial) {
            Entries.clear();
            FontSetSerial = i_uSerial;
        }
    }
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// Atomic because KeptCount reads it without taking the library lock.
std::atomic<unsigned long> g_ulKept{0};

// Without an engine the serial counts as 0, the value a new cache starts with.
std::uint64_t FontSetSerial() {
    const CKvFontManager* engine = KvGetFontManager();
    return engine != nullptr ? engine->GetFontSetSerial() : 0;
}

// Folds to lower case unit by unit, so "Arial" and "ARIAL" both give "arial" and share an entry.
// The getter's result is not checked; a name left unset gives whatever BstrView makes of a null
// string.
std::u16string FoldedName(IKvTxtStyle* i_ipStyle, HRESULT (IKvTxtStyle::*i_Get)(BSTR*)) {
    CComBSTR name;
    (i_ipStyle->*i_Get)(&name);
    std::u16string s(pravel::com::BstrView(name));
    // ASCII, the units of nearly every font name, folds without the call.
    for (char16_t& c : s)
        c = c < 0x80 ? (c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c)
                     : pravel::com::ToLowerUnit(c);
    return s;
}

} // namespace

KvStringMeasureKey KvStringMeasureKey::Of(const CString& i_sText, double i_dHeight, double i_dAreaFactor,
                                          IKvTxtStyle* i_ipStyle) {
    KvStringMeasureKey key;
    key.Text.assign(i_sText.View());
    key.Height = i_dHeight;
    key.AreaFactor = i_dAreaFactor;
    key.HasStyle = i_ipStyle != nullptr;
    // Without a style the names stay empty and the factors 0; HasStyle keeps such a key apart from
    // a style that reports just those values.
    if (i_ipStyle == nullptr)
        return key;
    key.EFontName = FoldedName(i_ipStyle, &IKvTxtStyle::get_EFontName);
    key.CFontName = FoldedName(i_ipStyle, &IKvTxtStyle::get_CFontName);
    i_ipStyle->get_EWidFac(&key.EWidFac);
    i_ipStyle->get_CWidFac(&key.CWidFac);
    i_ipStyle->get_ObliqueAng(&key.ObliqueAng);
    i_ipStyle->get_XIntFac(&key.XIntFac);
    i_ipStyle->get_YIntFac(&key.YIntFac);
    i_ipStyle->get_Height(&key.StyleHeight);
    i_ipStyle->get_Indent(&key.Indent);
    return key;
}

bool KvStringMeasureCache::Find(const KvStringMeasureKey& i_Key, KvTextMeasure& o_Measure) {
    const CKvLibraryLock lock;
    Cache& cache = TheCache();
    cache.Follow(FontSetSerial());
    const auto found = cache.Entries.find(i_Key);
    if (found == cache.Entries.end())
        return false;
    o_Measure = found->second;
    return true;
}

void KvStringMeasureCache::Keep(KvStringMeasureKey i_Key, const KvTextMeasure& i_Measure) {
    // Written as a negation so that a NaN width is turned away along with zero and negative ones.
    if (!(i_Measure.dWidth > 0.0))
        return;
    const CKvLibraryLock lock;
    Cache& cache = TheCache();
    cache.Follow(FontSetSerial());
    // At 1024 entries the whole map is dropped rather than one entry chosen, even if the key is
    // already present.
    if (cache.Entries.size() >= Cache::kMaxEntries)
        cache.Entries.clear();
    // Replaces the measure if the key was kept in the meantime; the counter goes up in that case
    // too.
    cache.Entries.insert_or_assign(std::move(i_Key), i_Measure);
    ++g_ulKept;
}

// Leaves the font set serial and the kept count as they are.
void KvStringMeasureCache::Reset() {
    const CKvLibraryLock lock;
    TheCache().Entries.clear();
}

unsigned long KvStringMeasureCache::KeptCount() {
    return g_ulKept.load();
}
