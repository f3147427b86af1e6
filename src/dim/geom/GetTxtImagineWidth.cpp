#include "src/dim/geom/GetTxtImagineWidth.h"

#include "host/idl/IBox.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IXYZ.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CString.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"
#include "src/font/engine/CKvFontManager.h"
#include "src/idl/IKvDbText.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace {

// What decides a measurement: the markup, the height, the caller's font, and the text style's fonts, width
// factors, slant, character spacing and indent. Font names are kept folded, as fonts are found regardless of
// case. A layout does not scale linearly with its height (hinting, shape fonts), so heights are not folded
// together.
// A multiply-and-fold hash over strings and the bits of numbers. Zeros of either sign hash alike, as they
// compare equal.
struct KvMixHash {
    std::uint64_t h = 0;
    void Mix(std::uint64_t v) noexcept {
        h ^= v;
        h *= 0x9e3779b97f4a7c15ULL;
        h ^= h >> 29;
    }
    void Mix(std::u16string_view i_s) noexcept {
        Mix(i_s.size());
        const char16_t* p = i_s.data();
        std::size_t n = i_s.size();
        for (; n >= 4; n -= 4, p += 4)
            Mix(std::uint64_t(p[0]) | std::uint64_t(p[1]) << 16 | std::uint64_t(p[2]) << 32 |
                std::uint64_t(p[3]) << 48);
        std::uint64_t tail = 0;
        for (std::size_t i = 0; i < n; ++i)
            tail |= std::uint64_t(p[i]) << (16 * i);
        Mix(tail);
    }
    void Mix(double d) noexcept { Mix(d == 0.0 ? std::uint64_t(0) : std::bit_cast<std::uint64_t>(d)); }
};

// Whether two strings hold the same units, compared as bytes: the character traits of char16_t compare one
// unit at a time.
bool SameUnits(std::u16string_view i_A, std::u16string_view i_B) noexcept {
    return i_A.size() == i_B.size() &&
           (i_A.empty() || std::memcmp(i_A.data(), i_B.data(), i_A.size() * sizeof(char16_t)) == 0);
}

// What decides a measurement: the markup, the height, the caller's font, and the text style's fonts, width
// factors, slant, character spacing and indent. Font names are kept folded, as fonts are found regardless of
// case. A layout does not scale linearly with its height (hinting, shape fonts), so heights are not folded
// together. The key carries its hash, made once per lookup by Rehash from the fonts' part (FontHash, which
// changes only with the names) and the rest.
struct TxtImagineKey {
    std::u16string Content;
    std::u16string EFontName;
    std::u16string CFontName;
    std::u16string CurFontName;
    double Height = 0.0;
    double EWidFac = 0.0;
    double CWidFac = 0.0;
    double ObliqueAng = 0.0;
    double XIntFac = 0.0;
    double Indent = 0.0;
    bool HasBox = false;
    std::uint64_t FontHash = 0;
    std::size_t Hash = 0;

    void RehashFonts() noexcept {
        KvMixHash f;
        for (const std::u16string* s : {&EFontName, &CFontName, &CurFontName})
            f.Mix(std::u16string_view(*s));
        FontHash = f.h;
    }
    void Rehash() noexcept {
        KvMixHash k{FontHash};
        k.Mix(std::u16string_view(Content));
        for (double d : {Height, EWidFac, CWidFac, ObliqueAng, XIntFac, Indent})
            k.Mix(d);
        k.Mix(std::uint64_t(HasBox ? 1 : 0));
        Hash = static_cast<std::size_t>(k.h);
    }
    // Member by member, as the defaulted comparison goes, but the strings a block at a time: every lookup
    // compares its key with the one it finds.
    bool operator==(const TxtImagineKey& i_Other) const noexcept {
        return Hash == i_Other.Hash && FontHash == i_Other.FontHash && Height == i_Other.Height &&
               EWidFac == i_Other.EWidFac && CWidFac == i_Other.CWidFac && ObliqueAng == i_Other.ObliqueAng &&
               XIntFac == i_Other.XIntFac && Indent == i_Other.Indent && HasBox == i_Other.HasBox &&
               SameUnits(Content, i_Other.Content) && SameUnits(EFontName, i_Other.EFontName) &&
               SameUnits(CFontName, i_Other.CFontName) && SameUnits(CurFontName, i_Other.CurFontName);
    }
};

struct TxtImagineKeyHash {
    std::size_t operator()(const TxtImagineKey& i_Key) const noexcept { return i_Key.Hash; }
};

// The smallest height a text is laid out at; below it the text takes its style's height.
constexpr double kMinKeyedHeight = 1e-6;

struct TxtImagineMeasure {
    double Width = 0.0;
    double MaxX = 0.0, MinX = 0.0, MaxY = 0.0, MinY = 0.0;
};

// The measurements made under one set of fonts of the font engine; emptied when the engine or its fonts
// change, and when it is full.
struct TxtImagineWidthCache {
    static constexpr std::size_t kMaxEntries = 4096;
    std::uint64_t FontSetSerial = 0;
    std::unordered_map<TxtImagineKey, TxtImagineMeasure, TxtImagineKeyHash> Entries;
};

TxtImagineWidthCache& Cache() {
    static TxtImagineWidthCache cache;
    return cache;
}

std::atomic<unsigned long> g_ulMeasured{0};

std::u16string Str(BSTR i_bs) {
    return std::u16string(pravel::com::BstrView(i_bs));
}

// Folds into the key's string in place, so that a key kept for the next lookup reuses its buffers.
void AssignFolded(std::u16string& o_Folded, std::u16string_view i_Name) {
    o_Folded.assign(i_Name);
    // Font names are mostly ASCII, folded here without the call.
    for (char16_t& c : o_Folded)
        c = c >= 0x80 ? pravel::com::ToLowerUnit(c) : c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// One key per thread, refilled for each lookup: a hit then allocates nothing for it. With it, the names the
// last lookup was given: the same names keep their folded forms and hash.
struct TxtImagineLookup {
    TxtImagineKey key;
    std::u16string rawE, rawC, rawCur;
    bool namedCur = false;
};

// Out of line, so that the thread's storage is found once per lookup rather than at every use.
[[gnu::noinline]] TxtImagineLookup& ThreadLookup() {
    thread_local TxtImagineLookup t_Lookup;
    return t_Lookup;
}

// Lays the text out on a scratch text entity; false when it cannot be laid out.
bool LayOut(const std::u16string& i_Content, double i_dHeight, IKvTxtStyle* i_ipStyle,
            const std::u16string& i_EFontName, bool i_bBox, TxtImagineMeasure& o_Measure) {
    CComPtr<IKvDbText> text;
    CComPtr<IXYZ> origin = KvDimGeom::NewPt(XYZ());
    if (FAILED(KvCreateDbObject(DoDbText, &text)) || text == nullptr || origin == nullptr)
        return false;
    CComQIPtr<IKvDbEntity> entity(text);
    if (entity == nullptr)
        return false;
    text->SetInsertPt(origin);
    text->SetTxtStyle(i_ipStyle);
    text->SetTextHeight(i_dHeight);
    text->SetTextAlign(0);
    text->SetCurFontEName(CComBSTR(static_cast<int>(i_EFontName.size()), i_EFontName.c_str()));
    CComBSTR content(static_cast<int>(i_Content.size()), i_Content.c_str());
    if (content.m_str == nullptr)
        throw static_cast<HRESULT>(E_OUTOFMEMORY);
    text->AddString(content);
    // No text area: a measured text never wraps, however wide it is.
    text->SetAreaHeight(0.0);
    text->SetAreaWidth(0.0);
    ++g_ulMeasured;
    if (entity->Generate() != S_OK)
        return false;
    if (i_bBox) {
        CComPtr<IBox> box;
        double z = 0.0;
        if (SUCCEEDED(text->GetBox(&box)) && box != nullptr) {
            box->GetMaxPosCoord(&o_Measure.MaxX, &o_Measure.MaxY, &z);
            box->GetMinPosCoord(&o_Measure.MinX, &o_Measure.MinY, &z);
        }
        o_Measure.Width = std::fabs(o_Measure.MaxX - o_Measure.MinX);
    } else {
        text->GetActWidth(&o_Measure.Width);
    }
    return true;
}

// The measurement in the caller's Western font, or in the style's own when none is named (read under the
// same lock as the rest of the key, since a layout elsewhere may swap the style's fonts for a while).
double MeasureInStyle(const std::u16string& i_Content, double i_dHeight, IKvTxtStyle* i_ipStyle,
                      const std::u16string* i_pEFontName, double* o_pdMaxX, double* o_pdMinX,
                      double* o_pdMaxY, double* o_pdMinY) {
    const bool wantBox =
        o_pdMaxX != nullptr && o_pdMinX != nullptr && o_pdMaxY != nullptr && o_pdMinY != nullptr;
    auto putBox = [&](const TxtImagineMeasure& m) {
        if (wantBox) {
            *o_pdMaxX = m.MaxX;
            *o_pdMinX = m.MinX;
            *o_pdMaxY = m.MaxY;
            *o_pdMinY = m.MinY;
        }
    };
    // A text of no content, or at a height no text can have, lays out to nothing and is never cached.
    if (i_Content.empty() || !(i_dHeight > 0.0) || i_ipStyle == nullptr) {
        putBox(TxtImagineMeasure());
        return 0.0;
    }
    const CKvLibraryLock lock;
    TxtImagineLookup& last = ThreadLookup();
    TxtImagineKey& key = last.key;
    key.Content.assign(i_Content);
    key.Height = i_dHeight;
    key.HasBox = wantBox;
    i_ipStyle->get_EWidFac(&key.EWidFac);
    i_ipStyle->get_CWidFac(&key.CWidFac);
    i_ipStyle->get_ObliqueAng(&key.ObliqueAng);
    i_ipStyle->get_XIntFac(&key.XIntFac);
    i_ipStyle->get_Indent(&key.Indent);
    CComBSTR eFont, cFont;
    i_ipStyle->get_EFontName(&eFont);
    i_ipStyle->get_CFontName(&cFont);
    const std::u16string_view rawE = pravel::com::BstrView(eFont), rawC = pravel::com::BstrView(cFont);
    const bool namedCur = i_pEFontName != nullptr;
    if (!SameUnits(rawE, last.rawE) || !SameUnits(rawC, last.rawC) || namedCur != last.namedCur ||
        (namedCur && !SameUnits(*i_pEFontName, last.rawCur))) {
        last.rawE.assign(rawE);
        last.rawC.assign(rawC);
        last.namedCur = namedCur;
        last.rawCur.assign(namedCur ? std::u16string_view(*i_pEFontName) : std::u16string_view());
        AssignFolded(key.EFontName, rawE);
        AssignFolded(key.CFontName, rawC);
        if (namedCur)
            AssignFolded(key.CurFontName, *i_pEFontName);
        else
            key.CurFontName.assign(key.EFontName);
        key.RehashFonts();
    }
    key.Rehash();

    TxtImagineWidthCache& cache = Cache();
    const CKvFontManager* engine = KvGetFontManager();
    const std::uint64_t serial = engine != nullptr ? engine->GetFontSetSerial() : 0;
    if (serial != cache.FontSetSerial) {
        cache.Entries.clear();
        cache.FontSetSerial = serial;
    }
    if (auto found = cache.Entries.find(key); found != cache.Entries.end()) {
        putBox(found->second);
        return found->second.Width;
    }

    // The key is copied before the layout, which may measure other texts on this thread.
    TxtImagineKey missed = key;
    TxtImagineMeasure fresh;
    const std::u16string curFont = i_pEFontName != nullptr ? *i_pEFontName : Str(eFont);
    if (!LayOut(i_Content, i_dHeight, i_ipStyle, curFont, wantBox, fresh))
        return 0.0;
    putBox(fresh);
    // A text below the smallest height a text takes is laid out at the style's height, which is not in the
    // key; nor is a text that measured to nothing (a font that could not be made current) kept.
    if (i_dHeight >= kMinKeyedHeight && fresh.Width > 0.0) {
        if (cache.Entries.size() >= TxtImagineWidthCache::kMaxEntries)
            cache.Entries.clear();
        cache.Entries.emplace(std::move(missed), fresh);
    }
    return fresh.Width;
}

} // namespace

unsigned long KvTxtImagineMeasureCount() {
    return g_ulMeasured.load();
}

void KvTxtImagineCacheReset() {
    const CKvLibraryLock lock;
    Cache().Entries.clear();
}

double GetTxtImagineWidth(const std::u16string& i_Content, double i_dHeight, IKvTxtStyle* i_ipStyle,
                          double* o_pdMaxX, double* o_pdMinX, double* o_pdMaxY, double* o_pdMinY) {
    if (i_ipStyle == nullptr)
        return 0.0;
    return MeasureInStyle(i_Content, i_dHeight, i_ipStyle, nullptr, o_pdMaxX, o_pdMinX, o_pdMaxY, o_pdMinY);
}

double GetTxtImagineWidthImpl(const std::u16string& i_Content, double i_dHeight, IKvTxtStyle* i_ipStyle,
                              const std::u16string& i_EFontName, double* o_pdMaxX, double* o_pdMinX,
                              double* o_pdMaxY, double* o_pdMinY) {
    return MeasureInStyle(i_Content, i_dHeight, i_ipStyle, &i_EFontName, o_pdMaxX, o_pdMinX, o_pdMaxY,
                          o_pdMinY);
}

double CalTwoRowTextMaxLength(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text,
                              const std::u16string& i_Separator, std::u16string& o_FirstRow,
                              std::u16string& o_SecondRow) {
    std::u16string first, second;
    const size_t at = i_Text.find(i_Separator);
    if (at == std::u16string::npos) {
        first = i_Text;
    } else {
        first = i_Text.substr(0, at);
        second = i_Text.substr(at + i_Separator.size());
    }
    o_FirstRow = first;
    o_SecondRow = second;
    if (first.empty() && second.empty())
        return 0.0;
    const double h = KvDimGeom::TextHeight(i_ipStyle, i_dAnnoScale);
    CComPtr<IKvTxtStyle> style = KvDimGeom::TxtStyleOf(i_ipStyle);
    double maxX, minX, maxY, minY;
    const double w1 = GetTxtImagineWidth(first, h, style, &maxX, &minX, &maxY, &minY);
    const double w2 = GetTxtImagineWidth(second, h, style, &maxX, &minX, &maxY, &minY);
    return w1 > w2 ? w1 : w2;
}
