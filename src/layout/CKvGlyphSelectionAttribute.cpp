// The current attribute of CKvGlyphSelection: its setters, the transfer of changed attributes onto glyphs,
// the refresh after caret moves and the uniformity queries over a range.
#include "src/layout/CKvGlyphSelection.h"

#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/KvFontAccess.h"
#include "src/layout/KvHostTolerance.h"

#include <array>
#include <cmath>
#include <iterator>

namespace {

// Doubles of the refresh from a paragraph and of a range's uniformity differ when farther apart than this.
constexpr double kAttributeTolerance = 0.001;

} // namespace

bool CKvGlyphSelection::IsAttributeDiffer(const GlyphAtt& a, const GlyphAtt& b, LONG id, double tolerance) {
    return id != GAID_RATIO && a.IsFieldDiffer(b, id, tolerance);
}

void CKvGlyphSelection::SetCurAttExt(GlyphAttExt att) {
    m_CurAttExt = att;
    CurAttEdited();
    m_iAttChange = 1;
}

void CKvGlyphSelection::SetCurAttExtAt(LONG id, VARIANT value, bool flag) {
    const int index = GlyphAttExt::FlagOfId(id);
    if (index < 0)
        return;
    CComVariant converted;
    if (!ConvertAttribute(id, value, converted))
        return;
    m_CurAttExt.ApplyValue(id, converted);
    CurAttEdited();
    m_CurAttExt.bChangeFlag[index] = flag ? 1 : 0;
}

void CKvGlyphSelection::GetCurAttrib(GlyphAtt& att) {
    // The glyph a reader's batch typed last holds its attributes at hand: they are what the walk gives. A
    // paragraph at the tail answers for itself (an empty one the chapter's attributes).
    if (m_pStart != nullptr && IsTypingTail(m_pStart) && !CKvGlyphTools::IsParagraph(m_pStart))
        att = m_pTail->att;
    else if (m_pStart != nullptr)
        m_pStart->GetAllAttribute(att);
}

void CKvGlyphSelection::SetExact(INT& field, int flag, INT value) {
    if (field == value) {
        m_CurAttExt.bChangeFlag[flag] = 1;
        return;
    }
    field = value;
    CurAttEdited();
    m_CurAttExt.bChangeFlag[flag] = 0;
}

void CKvGlyphSelection::SetNumeric(double& field, int flag, double value) {
    if (std::fabs(field - value) > KvHostDistanceTolerance()) {
        field = value;
        CurAttEdited();
        m_CurAttExt.bChangeFlag[flag] = 0;
    } else {
        m_CurAttExt.bChangeFlag[flag] = 1;
    }
}

void CKvGlyphSelection::SetCurGlyphColor(DWORD color) {
    const int flag = GlyphAttExt::FlagOfId(GAID_COLOR);
    if (m_CurAttExt.ulColor == color) {
        m_CurAttExt.bChangeFlag[flag] = 1;
        return;
    }
    m_CurAttExt.ulColor = color;
    CurAttEdited();
    m_CurAttExt.bChangeFlag[flag] = 0;
}

void CKvGlyphSelection::SetCurGlyphIfThick(int weight) {
    SetExact(m_CurAttExt.iIfThick, GlyphAttExt::FlagOfId(GAID_IFTHICK), weight);
}

void CKvGlyphSelection::SetCurGlyphIfOblique(int italic) {
    SetExact(m_CurAttExt.iIfOblique, GlyphAttExt::FlagOfId(GAID_IFOBLIQUE), italic);
}

void CKvGlyphSelection::SetCurGlyphIfOverLine(int on) {
    SetExact(m_CurAttExt.iIfOverLine, GlyphAttExt::FlagOfId(GAID_IFOVERLINE), on);
}

void CKvGlyphSelection::SetCurGlyphIfMidLine(int on) {
    SetExact(m_CurAttExt.iIfMidLine, GlyphAttExt::FlagOfId(GAID_IFMIDLINE), on);
}

void CKvGlyphSelection::SetCurGlyphIfDownLine(int on) {
    SetExact(m_CurAttExt.iIfDownLine, GlyphAttExt::FlagOfId(GAID_IFDOWNLINE), on);
}

void CKvGlyphSelection::SetCurGlyphHight(double height) {
    SetNumeric(m_CurAttExt.dHeight, GlyphAttExt::FlagOfId(GAID_HEIGHT), height);
}

void CKvGlyphSelection::SetCurGlyphObliqueAng(double angle) {
    SetNumeric(m_CurAttExt.dObliqueAng, GlyphAttExt::FlagOfId(GAID_OBLIQUEANG), angle);
}

void CKvGlyphSelection::SetCurGlyphEWidFac(double factor) {
    SetNumeric(m_CurAttExt.dEWidFac, GlyphAttExt::FlagOfId(GAID_EWIDFAC), factor);
}

void CKvGlyphSelection::SetCurGlyphCWidFac(double factor) {
    SetNumeric(m_CurAttExt.dCWidFac, GlyphAttExt::FlagOfId(GAID_CWIDFAC), factor);
}

void CKvGlyphSelection::SetCurGlyphXIntFac(double factor) {
    SetNumeric(m_CurAttExt.dXIntFac, GlyphAttExt::FlagOfId(GAID_XINTFAC), factor);
}

void CKvGlyphSelection::SetCurGlyphTableWide(double width) {
    SetNumeric(m_CurAttExt.dTableWide, GlyphAttExt::FlagOfId(GAID_TABLEWIDE), width);
}

void CKvGlyphSelection::SetCurGlyphFontEName(CString name) {
    SetFontName(true, name);
}

void CKvGlyphSelection::SetCurGlyphFontCName(CString name) {
    SetFontName(false, name);
}

void CKvGlyphSelection::SetFontName(bool western, CString name) {
    KvFontNameField& field = western ? m_CurAttExt.sEFontName : m_CurAttExt.sCFontName;
    double& ratio = western ? m_CurAttExt.dEHeightRatio : m_CurAttExt.dCHeightRatio;
    const int nameFlag = GlyphAttExt::FlagOfId(western ? GAID_EFONTNAME : GAID_CFONTNAME);
    const int ratioFlag = GlyphAttExt::FlagOfId(western ? GAID_EHEIGHTRATIO : GAID_CHEIGHTRATIO);
    if (name == field) {
        m_CurAttExt.bChangeFlag[nameFlag] = 1;
        m_CurAttExt.bChangeFlag[ratioFlag] = 1;
        return;
    }
    CComPtr<IKvFontLib> fontLib = KvGetFontLib();
    if (!fontLib)
        return;
    const BYTE kind = western ? FONTKIND_E : FONTKIND_C;
    LONG_PTR info = 0;
    if (fontLib->GetFontInfo(CComBSTR(name.GetLength(), name.GetString()), kind, &info) != S_OK) {
        // An unknown font falls back to the library's default of the same kind.
        KvGetDefaultFontNames(western ? &name : nullptr, western ? nullptr : &name);
    }
    field = name;
    CurAttEdited();
    m_CurAttExt.bChangeFlag[nameFlag] = 0;
    double value = 1.0;
    if (fontLib->GetHightRatio(CComBSTR(name.GetLength(), name.GetString()), kind, &value) == S_OK) {
        ratio = value;
        CurAttEdited();
        m_CurAttExt.bChangeFlag[ratioFlag] = 0;
    }
}

void CKvGlyphSelection::SetAttributeChangeFlag(GlyphAttExt& att) {
    GlyphAtt reference;
    if (m_pStart != nullptr)
        m_pStart->GetAllAttribute(reference);
    SetChangeFlags(att, reference);
}

void CKvGlyphSelection::SetChangeFlags(GlyphAttExt& att, const GlyphAtt& reference) {
    att.SetFlagsFromDiffer(GlyphAttExt::DifferFlags(att, reference, 0.0));
}

void CKvGlyphSelection::ChangeAttribute(GlyphAttExt& flags, const GlyphAtt& values, CKvGlyph* glyph) {
    std::uint32_t changed = 0;
    for (int flag = 0; flag < kGlyphAttFlagCount; ++flag)
        changed |= flags.bChangeFlag[flag] == 0 ? 1u << flag : 0u;
    SetOverrides(changed, values, glyph);
}

void CKvGlyphSelection::SetOverrides(std::uint32_t changed, const GlyphAtt& values, CKvGlyph* glyph) {
    if (glyph == nullptr || changed == 0)
        return;
    static constexpr LONG kOrder[] = {GAID_COLOR,        GAID_HEIGHT,     GAID_OBLIQUEANG, GAID_EFONTNAME,
                                      GAID_CFONTNAME,    GAID_IFOBLIQUE,  GAID_IFTHICK,    GAID_EHEIGHTRATIO,
                                      GAID_CHEIGHTRATIO, GAID_IFOVERLINE, GAID_IFMIDLINE,  GAID_IFDOWNLINE,
                                      GAID_EWIDFAC,      GAID_CWIDFAC,    GAID_TABLEWIDE,  GAID_XINTFAC};
    // The flag bit of each id of the order, found once: typing asks this for every glyph with overrides.
    static const auto kBits = [] {
        std::array<std::uint32_t, std::size(kOrder)> bits{};
        for (std::size_t i = 0; i < bits.size(); ++i)
            bits[i] = 1u << GlyphAttExt::FlagOfId(kOrder[i]);
        return bits;
    }();
    for (std::size_t i = 0; i < kBits.size(); ++i) {
        if ((changed & kBits[i]) != 0)
            glyph->SetAttributeFrom(kOrder[i], values);
    }
}

void CKvGlyphSelection::IntCurAttExtState() {
    const int last = GlyphAttExt::FlagOfId(GAID_CWIDFAC);
    for (int flag = 0; flag <= last; ++flag)
        m_CurAttExt.bChangeFlag[flag] = 1;
}

void CKvGlyphSelection::PatchCurAttExt(CKvGlyph* paragraph, CKvGlyph* next) {
    const CKvGlyph::AttributeMap* overrides = next->GetAttributeMap();
    if (overrides != nullptr && !overrides->empty()) {
        for (const auto& [id, value] : *overrides) {
            const int flag = GlyphAttExt::FlagOfId(id);
            if (flag < 0)
                continue;
            m_CurAttExt.ApplyValue(id, value);
            CurAttEdited();
            m_CurAttExt.bChangeFlag[flag] = 0;
        }
        return;
    }
    GlyphAtt nextAtt;
    GlyphAtt paragraphAtt;
    next->GetAllAttribute(nextAtt);
    paragraph->GetAllAttribute(paragraphAtt);
    for (int flag = 0; flag < kGlyphAttFlagCount; ++flag) {
        const LONG id = GlyphAttExt::IdOfFlag(flag);
        if (!IsAttributeDiffer(nextAtt, paragraphAtt, id, kAttributeTolerance))
            continue;
        CComVariant value;
        nextAtt.GetValue(id, &value);
        m_CurAttExt.ApplyValue(id, value);
        CurAttEdited();
        m_CurAttExt.bChangeFlag[flag] = 0;
    }
}

void CKvGlyphSelection::ChangeCurAttExtSelIP() {
    CKvGlyph* caret = m_pStart;
    if (caret == nullptr || CKvGlyphTools::IsChapter(caret))
        return;
    if (!CKvGlyphTools::IsParagraph(caret)) {
        GlyphAttExt att;
        caret->GetAllAttribute(att);
        SetCurAttExt(att);
        return;
    }
    CKvGlyph* next = caret->Right(true);
    if (next != nullptr && next != caret)
        PatchCurAttExt(caret, next);
}

void CKvGlyphSelection::ChangeCurAttExtSelExt() {
    if (m_pStart == nullptr)
        return;
    GlyphAttExt att;
    m_pStart->GetAllAttribute(att);
    KvGlyphList items;
    GetRangeItems(items, false);
    for (CKvGlyph* glyph : items) {
        const CKvGlyph::AttributeMap* overrides = glyph->GetAttributeMap();
        if (overrides == nullptr)
            continue;
        for (const auto& [id, value] : *overrides) {
            const int flag = GlyphAttExt::FlagOfId(id);
            if (flag < 0 || att.bChangeFlag[flag] == 0)
                continue;
            GlyphAtt overridden = att;
            overridden.ApplyValue(id, value);
            // The height ratios follow the font exactly; the other doubles within the tolerance.
            const bool ratio = id == GAID_EHEIGHTRATIO || id == GAID_CHEIGHTRATIO;
            if (IsAttributeDiffer(overridden, att, id, ratio ? 0.0 : kAttributeTolerance))
                att.bChangeFlag[flag] = 0;
        }
    }
    SetCurAttExt(att);
}

void CKvGlyphSelection::IsSameSelAttribute(SAMEATTRIBUTE& same) {
    if (m_lSelType != SELTYPE_EXT || m_pStart == nullptr || m_pEnd == nullptr)
        return;
    KvGlyphList items;
    GetRangeItems(items, false);
    if (items.size() <= 1)
        return;
    for (auto it = std::next(items.begin()); it != items.end() && !same.IsAllDifferent(); ++it)
        (*it)->Compare(same);
}

bool CKvGlyphSelection::IsSameSelAttribute(LONG id) {
    if (m_lSelType != SELTYPE_EXT || m_pStart == nullptr || m_pEnd == nullptr)
        return true;
    KvGlyphList items;
    GetRangeItems(items, false);
    if (items.size() <= 1)
        return true;
    CComVariant first;
    items.front()->GetAttribute(id, &first);
    for (auto it = std::next(items.begin()); it != items.end(); ++it) {
        CComVariant value;
        (*it)->GetAttribute(id, &value);
        if (!CKvGlyphTools::IsEqual(first, value))
            return false;
    }
    return true;
}
