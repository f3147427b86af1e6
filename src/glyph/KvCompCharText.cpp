/*
 * Builds temporary text objects through the host's class factory and uses them to measure strings;
 * it also makes character glyphs and inserts them in runs. KvMeasureString lays a string out in
 * such a text and keeps the result in a process-wide cache. KvCompMeasureScope sits above it for
 * one glyph: it reads the glyph's attributes and style, puts the glyph's fonts into the style
 * while measuring, and can reuse the metric and the measures of an earlier scope through a memo.
 * The style is shared state, so KvStyleFontSwap puts its font names back at the end.
 */
#include "src/glyph/KvCompCharText.h"

#include "host/idl/IBox.h"
#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/IXYZ.h"
#include "host/kv/CKvGlobalData.h"
#include "platform/com/CComBSTR.h"
#include "src/font/engine/CKvFontManager.h"
#include "src/font/engine/KvFontKindRules.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphComp.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/KvFontAccess.h"
#include "src/glyph/KvStringMeasureCache.h"
#include "src/idl/IKvDbText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// Gives null when the host has no factory or it lacks the interface; callers test for that.
CComPtr<IKvClassFactoryList> HostFactory() {
    CComPtr<IUnknown> unknown;
    CComPtr<IKvClassFactoryList> factory;
    if (CKvGlobalData::GetCCFL(&unknown) && unknown)
        unknown->QueryInterface(&factory);
    return factory;
}

CComBSTR Bstr(const CString& s) {
    return CComBSTR(s.GetLength(), s.GetString());
}

CString StringOf(const CComBSTR& bs) {
    return CString(pravel::com::BstrView(bs));
}

} // namespace

CComPtr<IKvDbText> KvNewTempText() {
    CComPtr<IKvDbText> text;
    CComPtr<IKvClassFactoryList> factory = HostFactory();
    CComPtr<IUnknown> created;
    if (factory && SUCCEEDED(factory->CreateDbObject(DoDbText, nullptr, &created)) && created)
        created->QueryInterface(&text);
    return text;
}

// A height of zero or less leaves the new text's own height and area size as they are. Otherwise
// the area is a multiple of the height: height 5 with factor 1.5 makes it 7.5 by 7.5.
CComPtr<IKvDbText> KvNewBuildText(double height, double areaFactor, BYTE flags, int listSelector) {
    CComPtr<IKvDbText> text = KvNewTempText();
    if (!text)
        return text;
    if (height > 0.0) {
        text->SetTextHeight(height);
        text->SetAreaHeight(areaFactor * height);
        text->SetAreaWidth(areaFactor * height);
    }
    text->SetMirrState((flags & 0x02) != 0 ? 1 : 0);
    LONG_PTR root = 0;
    // The root comes back as an integer holding the address of the text's chapter component, hence
    // the cast.
    if (SUCCEEDED(text->GetRoot(&root)) && root != 0)
        reinterpret_cast<CKvGlyphCompChapter*>(root)->SetUseShapeList(listSelector);
    return text;
}

// The absolute value makes the result independent of which way the y axis of the box runs.
double KvTextMeasure::BoxHeight() const {
    return std::fabs(dMaxY - dMinY);
}

// Returns false only when no temporary text can be made; the measure is then a fresh KvTextMeasure
// and nothing is cached.
bool KvMeasureString(const CString& text, double height, double areaFactor, IKvTxtStyle* style,
                     KvTextMeasure& measure) {
    measure = KvTextMeasure();
    // The key is formed before any text is built, so a string measured earlier costs no host
    // object.
    KvStringMeasureKey key = KvStringMeasureKey::Of(text, height, areaFactor, style);
    if (KvStringMeasureCache::Find(key, measure))
        return true;
    CComPtr<IKvDbText> temp = KvNewTempText();
    if (!temp)
        return false;
    CComPtr<IKvClassFactoryList> factory = HostFactory();
    CComPtr<IUnknown> created;
    CComPtr<IXYZ> origin;
    if (factory && SUCCEEDED(factory->CreateMathObject(MoXYZ, nullptr, &created)) && created)
        created->QueryInterface(&origin);
    if (origin) {
        origin->PutXYZ(0.0, 0.0, 0.0);
        temp->SetInsertPt(origin);
    }
    temp->SetTextHeight(height);
    if (areaFactor > 0.0) {
        temp->SetAreaHeight(areaFactor * height);
        temp->SetAreaWidth(areaFactor * height);
    }
    temp->SetTxtStyle(style);
    temp->AddString(Bstr(text));
    CComQIPtr<IKvDbEntity> entity(temp);
    // The text is generated before its width and box are read, since both describe the laid-out
    // string.
    if (entity)
        entity->Generate();
    temp->GetActWidth(&measure.dWidth);
    CComPtr<IBox> box;
    if (SUCCEEDED(temp->GetBox(&box)) && box) {
        double x = 0.0;
        double z = 0.0;
        box->GetMinPosCoord(&x, &measure.dMinY, &z);
        box->GetMaxPosCoord(&x, &measure.dMaxY, &z);
    }
    KvStringMeasureCache::Keep(std::move(key), measure);
    return true;
}

// Passes the attribute record by address, so att has to live until the call returns. The result is
// null when the text creates no glyph.
CKvGlyph* KvMakeCharGlyph(IKvDbText* text, WCHAR unit, const GlyphAtt& att, bool trueType) {
    if (text == nullptr)
        return nullptr;
    CComBSTR character(1, &unit);
    LONG_PTR created = 0;
    const LONG_PTR address = reinterpret_cast<LONG_PTR>(&att);
    if (trueType)
        text->CreatCharGlyph(character, address, &created);
    else
        text->CreatShapCharGlyph(character, address, &created);
    return reinterpret_cast<CKvGlyph*>(created);
}

// Works through the string one UTF-16 unit at a time, choosing the E or the C font's drawing kind
// for each. last goes in as the insertion position and comes out as the last glyph inserted, so
// runs can be chained. On a false return the glyphs made so far stay in owner and last points to
// the latest of them.
bool KvInsertCharRun(IKvDbText* text, CKvGlyphComp* owner, const CString& str, const GlyphAtt& att,
                     CKvGlyph*& last, const double* firstHeight) {
    // Asked once per run: a listed font draws as its record says.
    const bool eTrueType = KvDrawsAsTrueType(att.sEFontName);
    const bool cTrueType = KvDrawsAsTrueType(att.sCFontName);
    for (int i = 0; i < str.GetLength(); ++i) {
        const WCHAR unit = str[i];
        CKvGlyph* glyph = KvMakeCharGlyph(text, unit, att, KvIsEUnitCode(unit) ? eTrueType : cTrueType);
        if (glyph == nullptr)
            return false;
        // Only the first glyph gets the separate height; the others keep the one from att.
        if (i == 0 && firstHeight != nullptr) {
            CComVariant height(*firstHeight);
            glyph->SetAttribute(GAID_HEIGHT, height);
        }
        owner->Insert(last, glyph);
        last = glyph;
    }
    return true;
}

// Tests each unit against the font that would draw it, so a TrueType C font does not count for a
// string of E units alone. An empty string gives false.
bool KvHasTrueTypeUnit(const CString& str, const CString& eFontName, const CString& cFontName) {
    for (int i = 0; i < str.GetLength(); ++i) {
        if (CKvGlyphTools::IsTrueFile(KvIsEUnitCode(str[i]) ? eFontName : cFontName))
            return true;
    }
    return false;
}

// Reads a leading number and ignores what follows it: " +0.02mm" gives 0.02. Text without a
// number, and a value out of range or not finite, gives 0.
double KvReadDecimal(const CString& text) {
    std::string ascii;
    int i = 0;
    while (i < text.GetLength() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    // std::from_chars takes a minus sign but no plus sign, so the plus is skipped here.
    if (i < text.GetLength() && text[i] == u'+')
        ++i;
    for (; i < text.GetLength() && text[i] < 128; ++i)
        ascii += static_cast<char>(text[i]);
    double value = 0.0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    return result.ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

// True for "+0.1" over "-0.1", and for "0.10" over "-0.1", as both spellings parse to the same
// double. Two zeros are no pair, because the upper value must be above zero.
bool KvIsPlusMinusPair(const CString& up, const CString& down) {
    const double u = KvReadDecimal(up);
    return u > 0.0 && u == -KvReadDecimal(down);
}

// The old names are read before the new ones are put, as the destructor needs them. Without a
// style only the current fonts are set.
KvStyleFontSwap::KvStyleFontSwap(IKvTxtStyle* style, CString eFontName, CString cFontName) : m_pStyle(style) {
    if (m_pStyle != nullptr) {
        CComBSTR eName;
        CComBSTR cName;
        m_pStyle->get_EFontName(&eName);
        m_pStyle->get_CFontName(&cName);
        m_sEFontName = StringOf(eName);
        m_sCFontName = StringOf(cName);
        m_bSaved = true;
        m_pStyle->put_CFontName(Bstr(cFontName));
        m_pStyle->put_EFontName(Bstr(eFontName));
    }
    KvSetCurEAndCFont(eFontName, cFontName);
}

// Restores the style's two names only; the fonts made current by KvSetCurEAndCFont stay current.
KvStyleFontSwap::~KvStyleFontSwap() {
    if (m_bSaved) {
        m_pStyle->put_EFontName(Bstr(m_sEFontName));
        m_pStyle->put_CFontName(Bstr(m_sCFontName));
    }
}

namespace {

// The strings a memo holds at most; a kind measures two or three.
constexpr std::size_t kMeasureMemoEntries = 8;

} // namespace

void KvCompMeasureMemo::Clear() {
    m_bValid = false;
    m_Entries.clear();
}

// The address alone would not notice a style edited in place, so its name and figures are compared
// as well, the doubles exactly.
bool KvCompMeasureMemo::StyleValues::operator==(const StyleValues& other) const {
    return pStyle == other.pStyle && sName == other.sName &&
           std::equal(std::begin(dValues), std::end(dValues), std::begin(other.dValues));
}

// The glyph must not be null. Without a chapter there is no style and the paper scale keeps its
// initial value. Font names are not among the style values compared, because they come from the
// glyph's attributes, which IsSame covers.
KvCompMeasureScope::KvCompMeasureScope(CKvGlyph* glyph, KvCompMeasureMemo* memo) : m_pMemo(memo) {
    const CKvGlyphCompChapter* chapter = CKvGlyphTools::GetChapter(glyph);
    if (chapter != nullptr) {
        chapter->GetTxtStyle(&m_ipStyle);
        m_dPaperScale = chapter->GetPaperScale();
    }
    glyph->GetAllAttribute(m_Att);
    if (m_pMemo == nullptr) {
        SwapFonts();
        ReadMetric();
        return;
    }
    KvCompMeasureMemo::StyleValues style;
    if (m_ipStyle) {
        style.pStyle = m_ipStyle;
        CComBSTR name;
        m_ipStyle->get_Name(&name);
        style.sName = StringOf(name);
        double* v = style.dValues;
        m_ipStyle->get_EWidFac(&v[0]);
        m_ipStyle->get_CWidFac(&v[1]);
        m_ipStyle->get_ObliqueAng(&v[2]);
        m_ipStyle->get_XIntFac(&v[3]);
        m_ipStyle->get_YIntFac(&v[4]);
        m_ipStyle->get_Height(&v[5]);
        m_ipStyle->get_Indent(&v[6]);
    }
    if (m_pMemo->m_bValid && m_pMemo->m_dPaperScale == m_dPaperScale && m_pMemo->m_Style == style &&
        m_pMemo->m_Att.IsSame(m_Att)) {
        m_Metric = m_pMemo->m_Metric;
        // A hit leaves the style untouched but still makes the glyph's fonts current, as a swap
        // would have done.
        KvSetCurEAndCFont(m_Att.sEFontName, m_Att.sCFontName);
        return;
    }
    // The kept strings were measured under other inputs, so they go before the new ones are
    // recorded.
    m_pMemo->Clear();
    // The swap comes first because ReadMetric asks for the metric of the E font that is current.
    SwapFonts();
    ReadMetric();
    m_pMemo->m_bValid = true;
    m_pMemo->m_Att = m_Att;
    m_pMemo->m_dPaperScale = m_dPaperScale;
    m_pMemo->m_Style = style;
    m_pMemo->m_Metric = m_Metric;
}

// Destroying m_pSwap, if one was made, gives the style its own font names back.
KvCompMeasureScope::~KvCompMeasureScope() = default;

// Swaps at most once in a scope; a second swap would save the glyph's fonts as if they were the
// style's own.
void KvCompMeasureScope::SwapFonts() const {
    if (!m_pSwap)
        m_pSwap = std::make_unique<KvStyleFontSwap>(m_ipStyle, m_Att.sEFontName, m_Att.sCFontName);
}

void KvCompMeasureScope::ReadMetric() {
    if (const CKvFontManager* engine = KvGetFontManager())
        m_Metric = engine->GetCurEFontMetric();
}

// The lookup needs exactly equal height, factor and text, and a hit leaves the style alone.
KvTextMeasure KvCompMeasureScope::Measure(const CString& text, double height, double areaFactor) const {
    if (m_pMemo != nullptr) {
        for (const KvCompMeasureMemo::Entry& entry : m_pMemo->m_Entries) {
            if (entry.dHeight == height && entry.dAreaFactor == areaFactor && entry.sText == text)
                return entry.measure;
        }
    }
    // A string the memo does not hold is measured under the swapped fonts, as without a memo.
    SwapFonts();
    KvTextMeasure measure;
    KvMeasureString(text, height, areaFactor, m_ipStyle, measure);
    if (m_pMemo != nullptr) {
        // A full memo is emptied rather than trimmed: the ninth different string drops the eight
        // before it and starts the list again.
        if (m_pMemo->m_Entries.size() >= kMeasureMemoEntries)
            m_pMemo->m_Entries.clear();
        m_pMemo->m_Entries.push_back({text, height, areaFactor, measure});
    }
    return measure;
}

// The part of the E font's height that lies in its descent: a descent of 2 in a height of 10 gives
// 0.2.
double KvCompMeasureScope::DescentShare() const {
    return KvSafeDiv(m_Metric.m_dDescent, m_Metric.m_dHeight);
}
