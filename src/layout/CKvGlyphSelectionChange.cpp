// The range changes of CKvGlyphSelection: one attribute set on exactly the selected glyphs (and the range's
// glyphs built anew after it), the text style changed with every character built anew, and the alignment
// and fit mode handed to the text.
#include "src/layout/CKvGlyphSelection.h"

#include "host/idl/IKvTxtStyle.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvFractionGlyph.h"
#include "src/glyph/CKvGeoTolGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/CKvTolGlyph.h"
#include "src/glyph/CKvWeldGlyph.h"
#include "src/idl/IKvDbText.h"

#include <vector>

namespace {

// The font kinds of the height ratio of a font name attribute.
constexpr unsigned char kWesternFontKind = 2;
constexpr unsigned char kChineseFontKind = 1;

// The height ratio id that goes with a font name id, or -1.
LONG RatioIdOf(LONG id) {
    return id == GAID_EFONTNAME ? GAID_EHEIGHTRATIO : (id == GAID_CFONTNAME ? GAID_CHEIGHTRATIO : -1);
}

void SetFontRatio(CKvGlyph* glyph, LONG fontId, const VARIANT& name) {
    if (name.vt != VT_BSTR)
        return;
    const unsigned char kind = fontId == GAID_EFONTNAME ? kWesternFontKind : kChineseFontKind;
    CComVariant ratio(CKvGlyphTools::GetHeightRatio(CString(name.bstrVal), kind));
    glyph->SetAttribute(RatioIdOf(fontId), ratio);
}

CKvGlyphComp* ParentComp(CKvGlyph* glyph) {
    return KvGlyphCast<CKvGlyphComp>(glyph->GetParent());
}

} // namespace

bool CKvGlyphSelection::ConvertAttribute(LONG id, const VARIANT& value, CComVariant& converted) {
    const VARTYPE type = GlyphAtt::TypeOfId(id);
    if (type == VT_EMPTY)
        return false;
    return SUCCEEDED(VariantChangeType(&converted, &value, 0, type));
}

void CKvGlyphSelection::SetRangeAttribute(const KvGlyphList& items, CKvGlyph* after, LONG id,
                                          CComVariant& value, bool rebuild) {
    CComVariant remembered;
    if (after != nullptr)
        after->GetAttribute(id, &remembered);
    const LONG ratioId = RatioIdOf(id);
    CKvGlyph* first = items.front();
    for (CKvGlyph* glyph : items) {
        if (glyph == first)
            continue;
        if (rebuild && id == GAID_HEIGHT && CKvGlyphTools::IsParBegin(glyph)) {
            // A paragraph's first glyph does not inherit across the break in every layout: it is told.
            glyph->SetAttribute(id, value);
            continue;
        }
        glyph->DeletAttribute(id);
        if (rebuild && ratioId >= 0)
            glyph->DeletAttribute(ratioId);
    }
    CComVariant shown;
    const bool own = first->GetAttributeInMap(id, &shown) == 0;
    if (!own) {
        shown.Clear();
        first->GetAttribute(id, &shown);
    }
    if (own || !CKvGlyphTools::IsEqual(shown, value)) {
        first->SetAttribute(id, value);
        if (rebuild && ratioId >= 0)
            SetFontRatio(first, id, value);
    }
    for (CKvGlyph* glyph : items)
        glyph->ModifyOwner();
    if (after != nullptr) {
        if (CKvGlyphTools::IsEqual(remembered, value)) {
            after->DeletAttribute(id);
        } else {
            after->SetAttribute(id, remembered);
            if (rebuild && ratioId >= 0)
                SetFontRatio(after, id, remembered);
        }
    }
}

void CKvGlyphSelection::SetAttribute(LONG id, VARIANT value) {
    if (m_pChapter == nullptr)
        return;
    CComVariant converted;
    if (!ConvertAttribute(id, value, converted))
        return;
    KvGlyphList items;
    if (m_lSelType == SELTYPE_EXT && m_pStart != nullptr && m_pEnd != nullptr)
        GetRangeItems(items, false);
    if (!items.empty()) {
        CKvGlyph* after = items.back()->Right(true);
        if (after == items.back())
            after = nullptr;
        SetRangeAttribute(items, after, id, converted, false);
    }
    m_pChapter->Update();
    m_iAttChange = 1;
}

CKvGlyph* CKvGlyphSelection::Rebuild(CKvGlyph* glyph, const GlyphAtt& att) {
    CKvGlyph* built = nullptr;
    if (const CKvCharGlyph* character = KvGlyphCast<CKvCharGlyph>(glyph);
        character != nullptr && CKvGlyphTools::IsChar(glyph)) {
        WCHAR code = 0;
        character->GetChar(code);
        built = m_pChapter->CreateGlyph(CKvGlyphTools::UpDataSpecificCode(code, att.sEFontName), att, -1);
    } else if (const auto* twoRows = KvGlyphCast<CKvFractionGlyph>(glyph)) {
        switch (CKvGlyphTools::CompCharType(glyph)) {
        case COMPCHAR_FRACTION:
            built = m_pChapter->CreateFraction(twoRows->GetUpStr(), twoRows->GetDownStr(),
                                               twoRows->GetHeightRatio(), twoRows->GetType(), att);
            break;
        case COMPCHAR_DEVIATION:
            built = m_pChapter->CreateDeviation(twoRows->GetUpStr(), twoRows->GetDownStr(),
                                                twoRows->GetHeightRatio(), twoRows->GetType(), att);
            break;
        case COMPCHAR_SUPER:
            built =
                m_pChapter->CreateSuper(twoRows->GetUpStr(), twoRows->GetDownStr(), twoRows->GetType(), att);
            break;
        default:
            break;
        }
    } else if (const auto* tol = KvGlyphCast<CKvTolGlyph>(glyph)) {
        built = m_pChapter->CreateTol(tol->GetTolInfo(), att);
    } else if (const auto* frame = KvGlyphCast<CKvGeoTolGlyph>(glyph)) {
        built = m_pChapter->CreateGeoTol(frame->GetGeoTolInfo(), att);
    } else if (const auto* weld = KvGlyphCast<CKvWeldGlyph>(glyph)) {
        built = m_pChapter->CreateWeld(weld->GetWeldInfo(), att);
    }
    if (built != nullptr && glyph->GetAttributeMap() != nullptr) {
        for (const auto& [id, value] : *glyph->GetAttributeMap()) {
            if (id != GAID_RATIO && GlyphAtt::TypeOfId(id) != VT_EMPTY)
                built->SetAttribute(id, value);
        }
    }
    return built;
}

void CKvGlyphSelection::UpdateforChange(LONG id, VARIANT value) {
    // An insertion point has no range: its glyph before the caret is not the user's selection.
    if (m_pChapter == nullptr || m_lSelType != SELTYPE_EXT || m_pStart == nullptr || m_pEnd == nullptr)
        return;
    CComVariant converted;
    if (!ConvertAttribute(id, value, converted))
        return;
    KvGlyphList items;
    GetRangeItems(items, false);
    if (items.empty())
        return;
    m_pAnchor = nullptr;
    CKvGlyph* after = items.back()->Right(true);
    if (after != nullptr && CKvGlyphTools::IsParagraph(after)) {
        const auto& children = static_cast<CKvGlyphComp*>(after)->GetChildList();
        after = children.empty() ? nullptr : children.front();
    }
    if (after == items.back())
        after = nullptr;
    SetRangeAttribute(items, after, id, converted, true);
    if (!CKvGlyphTools::IsParagraph(items.front())) {
        // Every glyph is built anew before any is put in: a glyph replaced in the text would send the walk
        // that resolves the next one's attributes back to the text's start. A new glyph keeps the old one's
        // overrides but its compression ratio, so the ratio is taken off the old glyph once its attributes
        // are read (the walk's last glyph, which keeps the walk): the next glyph reads what it would read
        // with the glyphs before it replaced.
        struct Replacement {
            CKvGlyphComp* parent;
            CKvGlyph* glyph;
            CKvGlyph* built;
        };
        std::vector<Replacement> replaced;
        for (CKvGlyph* glyph : items) {
            CKvGlyphComp* parent = ParentComp(glyph);
            if (parent == nullptr)
                continue;
            GlyphAtt att;
            glyph->GetAllAttribute(att);
            if (CKvGlyph* built = Rebuild(glyph, att)) {
                glyph->DeletAttribute(GAID_RATIO);
                replaced.push_back({parent, glyph, built});
            }
        }
        CKvGlyph* first = items.front();
        CKvGlyph* last = items.back();
        for (const auto& [parent, glyph, built] : replaced) {
            parent->Insert(glyph, built);
            if (glyph == first)
                CKvGlyphRange::SetStart(built);
            if (glyph == last)
                CKvGlyphRange::SetEnd(built);
            // The old glyph is no longer in the text: it is destroyed.
            parent->Remove(glyph);
        }
    }
    m_lSelType = SELTYPE_EXT;
    m_pChapter->Update();
    GlyphAttExt att;
    m_pStart->GetAllAttribute(att);
    SetCurAttExt(att);
}

void CKvGlyphSelection::ChangeStyle(IKvTxtStyle* style) {
    if (m_pChapter == nullptr || m_pChapter->GetDbText() == nullptr)
        return;
    IKvDbText* text = m_pChapter->GetDbText();
    CComPtr<IKvTxtStyle> current;
    text->GetTxtStyle(&current);
    if (current.p == style)
        return;
    text->SetTxtStyle(style);
    UpdateforChangeStyle();
}

void CKvGlyphSelection::UpdateforChangeStyle() {
    if (m_pChapter == nullptr)
        return;
    std::vector<CKvGlyphCompParagraph*> paragraphs;
    for (CKvGlyph* child : m_pChapter->GetChildList()) {
        if (auto* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(child))
            paragraphs.push_back(paragraph);
    }
    if (paragraphs.empty())
        return;
    m_pAnchor = nullptr;
    CKvGlyph* first =
        paragraphs.front()->GetChildList().empty() ? nullptr : paragraphs.front()->GetChildList().front();
    CKvGlyph* last = nullptr;
    for (auto it = paragraphs.rbegin(); it != paragraphs.rend() && last == nullptr; ++it) {
        if (!(*it)->GetChildList().empty())
            last = (*it)->GetChildList().back();
    }
    if (first == nullptr || last == nullptr) {
        paragraphs.front()->Select(CARETPOS_AUTO);
        return;
    }
    SetStart(first);
    SetEnd(last);
    KvGlyphList items;
    GetRangeItems(items, false);
    GlyphAtt att;
    m_pChapter->GetAllAttribute(att);
    for (CKvGlyph* glyph : items) {
        const CKvCharGlyph* character = KvGlyphCast<CKvCharGlyph>(glyph);
        CKvGlyphComp* parent = ParentComp(glyph);
        if (character == nullptr || !CKvGlyphTools::IsChar(glyph) || parent == nullptr)
            continue;
        WCHAR code = 0;
        character->GetChar(code);
        CKvGlyph* built = m_pChapter->CreateGlyph(code, att, -1);
        if (built == nullptr)
            continue;
        parent->Insert(glyph, built);
        if (glyph == m_pStart)
            CKvGlyphRange::SetStart(built);
        if (glyph == m_pEnd)
            CKvGlyphRange::SetEnd(built);
        parent->Remove(glyph);
    }
    m_pChapter->Update();
}

void CKvGlyphSelection::ChangeAlignMode(int align) {
    if (m_pChapter != nullptr && m_pChapter->GetDbText() != nullptr)
        m_pChapter->GetDbText()->SetTextAlign(align);
}

void CKvGlyphSelection::ChangeFitMode(int mode) {
    if (m_pChapter == nullptr || m_pChapter->GetDbText() == nullptr)
        return;
    if (HasParagraph() && (mode == 0 || mode == 2)) {
        m_pChapter->SetYPressRatio(1.0);
        for (CKvGlyph* child : m_pChapter->GetChildList()) {
            if (auto* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(child))
                paragraph->SetXPressRatio(1.0);
        }
    }
    m_pChapter->GetDbText()->SetFitMode(mode);
}
