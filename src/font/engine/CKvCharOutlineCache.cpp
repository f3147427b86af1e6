/*
 * Keeps the outlines and scales that a device returns for characters, grouped by face, character
 * set, height, weight and italic. Both getters look in the group's map first, then make room, and
 * only then ask the device. Entries of both kinds share one count, and reaching kMaxEntries
 * empties the whole cache. A reference returned by GetOutline must therefore not be kept across
 * later calls.
 */
#include "src/font/engine/CKvCharOutlineCache.h"

#include "host/idl/IKvGiDevice.h"
#include "platform/com/CComBSTR.h"

#include <cmath>

namespace {

// This bit lies above the 16 bits of a code, so requests with and without the outline have
// separate keys: 0x10041 and 0x41.
constexpr std::uint32_t kOutlineWanted = 0x10000;

} // namespace

CKvCharOutlineCache::FontSize& CKvCharOutlineCache::FindFontSize(const CString& face, BYTE charSet,
                                                                 double height, LONG weight, bool italic) {
    const auto same = [&](const FontSize& f) {
        return f.height == height && f.charSet == charSet && f.weight == weight && f.italic == italic &&
               f.face == face;
    };
    if (m_pLast != nullptr && same(*m_pLast))
        return *m_pLast;
    for (const std::unique_ptr<FontSize>& f : m_FontSizes) {
        if (same(*f)) {
            m_pLast = f.get();
            return *f;
        }
    }
    auto added = std::make_unique<FontSize>();
    added->face = face;
    added->charSet = charSet;
    added->height = height;
    added->weight = weight;
    added->italic = italic;
    // The vector holds pointers to the groups, so this address stays valid when the vector grows.
    m_pLast = added.get();
    m_FontSizes.push_back(std::move(added));
    return *m_pLast;
}

bool CKvCharOutlineCache::MakeRoom() {
    if (m_nEntries < kMaxEntries)
        return false;
    Clear();
    return true;
}

void CKvCharOutlineCache::Clear() {
    m_FontSizes.clear();
    m_pLast = nullptr;
    m_nEntries = 0;
}

const KvCharOutline& CKvCharOutlineCache::GetOutline(IKvGiDevice& device, const CString& face, BYTE charSet,
                                                     double height, WCHAR code, bool wantOutline, LONG weight,
                                                     bool italic) {
    const std::uint32_t key = code | (wantOutline ? kOutlineWanted : 0u);
    FontSize* font = &FindFontSize(face, charSet, height, weight, italic);
    if (const auto it = font->outlines.find(key); it != font->outlines.end())
        return it->second;
    // Making room destroys the group found above, so it has to be found or added again before use.
    if (MakeRoom())
        font = &FindFontSize(face, charSet, height, weight, italic);

    KvCharOutline answer;
    answer.lResult = wantOutline ? 1 : 0;
    const char16_t text[1] = {code};
    CComBSTR ch(1, text);
    BYTE* buffer = nullptr;
    LONG length = 0;
    device.GetGlyphOutline(height, weight, italic ? VARIANT_TRUE : VARIANT_FALSE, charSet, face.GetString(),
                           ch.m_str, &buffer, &length, &answer.metric, &answer.lResult);
    // Takes ownership at once, so the device's buffer is freed with delete[] even if the copy
    // throws.
    const std::unique_ptr<BYTE[]> owned(buffer);
    if (owned != nullptr && length > 0)
        answer.outline.assign(owned.get(), owned.get() + length);
    ++m_nEntries;
    return font->outlines.emplace(key, std::move(answer)).first->second;
}

double CKvCharOutlineCache::GetCharHWScale(IKvGiDevice& device, const CString& face, BYTE charSet,
                                           double height, WCHAR code, LONG weight, bool italic) {
    FontSize* font = &FindFontSize(face, charSet, height, weight, italic);
    if (const auto it = font->scales.find(code); it != font->scales.end())
        return it->second;
    if (MakeRoom())
        font = &FindFontSize(face, charSet, height, weight, italic);

    const char16_t text[1] = {code};
    CComBSTR ch(1, text);
    double s = 0.0;
    // A failed call or an unusable value becomes 0, and that 0 is cached too, so the device is not
    // asked again until the cache is cleared.
    if (FAILED(device.GetCharHWScale(height, weight, italic ? VARIANT_TRUE : VARIANT_FALSE, charSet,
                                     face.GetString(), ch.m_str, &s)) ||
        !std::isfinite(s) || s <= 0.0)
        s = 0.0;
    ++m_nEntries;
    font->scales.emplace(code, s);
    return s;
}
