// Fitting a text into a given space: pressing a frameless text into a frame by a matrix (Press), the
// compression the layout had to apply (GetTextMinXFac) and the left side bearing of the first character
// (GetLeftSpace). The paper scale (SetScaleChange) stands with the accessors.
//
// Decisions:
// - The width commands of the contents are read one after another: a command that follows another's ";" at
//   once is read as well.
// - GetLeftSpace measures the first character of the text: the first glyph of the first paragraph, or of the
//   draw list once the text is merged. When that is no character (a composite, or an empty text) the left
//   space is 0.
#include "src/entity/CKvDbText.h"

#include "host/idl/IKvTxtStyle.h"
#include "host/idl/IMatrix.h"
#include "host/math/CMatrix.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/LibraryLock.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/CKvStringGlyph.h"
#include "src/glyph/KvHeldRuns.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

bool HasWidthCommand(const CString& i_sContents) {
    return i_sContents.Find(u"\\w") >= 0 || i_sContents.Find(u"\\W") >= 0;
}

// The larger of the style's two width factors (1 without a style).
double StyleWidthFactor(IKvDbText* i_ipText) {
    CComPtr<IKvTxtStyle> style;
    i_ipText->GetTxtStyle(&style);
    double e = 1.0, c = 1.0;
    if (style != nullptr) {
        style->get_EWidFac(&e);
        style->get_CWidFac(&c);
    }
    return std::max(c, e);
}

// The decimal number at the front of the text (blanks and a "+" before it allowed), 0 when there is none;
// read in the "C" locale.
double LeadingNumber(const std::u16string& i_s) {
    std::string narrow;
    for (char16_t c : i_s)
        narrow.push_back(c < 128 ? static_cast<char>(c) : '?');
    std::size_t i = 0;
    while (i < narrow.size() && (narrow[i] == ' ' || narrow[i] == '\t'))
        ++i;
    if (i < narrow.size() && narrow[i] == '+')
        ++i;
    double value = 0.0;
    std::from_chars(narrow.data() + i, narrow.data() + narrow.size(), value);
    return value;
}

// The smallest factor of the upper-case width commands ("\W" value [ "^" value ] ";"), at most `io_dOut`.
void SmallestWidthCommand(const std::u16string& s, double& io_dOut) {
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i + 1 < n) {
        if (s[i] != u'\\' || s[i + 1] != u'W') {
            ++i;
            continue;
        }
        std::size_t j = i + 2;
        auto stops = [&](std::size_t at, bool semicolon) {
            return at >= n || s[at] == u'{' || s[at] == u'}' || s[at] == u'\\' ||
                   (semicolon && s[at] == u';');
        };
        if (stops(j, true))
            return;
        if (s[j] == u'^') {
            ++j;
            if (stops(j, false))
                return;
        }
        std::u16string number;
        for (;; ++j) {
            if (j >= n)
                return;
            if (s[j] != u';' && s[j] != u'^') {
                number.push_back(s[j]);
                continue;
            }
            const double value = LeadingNumber(number);
            if (value == 0.0)
                return;
            io_dOut = std::min(io_dOut, value);
            number.clear();
            if (s[j] == u';')
                break;
        }
        i = j + 1;
    }
}

} // namespace

HRESULT CKvDbText::Press(IMatrix* i_ipMat) {
    const CKvLibraryLock lock;
    if (i_ipMat == nullptr)
        return E_INVALIDARG;
    if (m_dAreaHeight > 0.0 && m_dAreaWidth > 0.0)
        return S_OK;
    if (m_Border.size() < 4)
        return S_FALSE;
    CMatrix mat;
    i_ipMat->GetCMatrix(&mat);
    for (std::size_t i = 0; i < 4; ++i)
        m_Border[i].Trans(mat);
    const double height = m_Border[0].GetDistToPt(m_Border[3]);
    const double width = m_Border[0].GetDistToPt(m_Border[1]);
    XYZ insert;
    m_ipInsertPt->GetXYZ(&insert.x, &insert.y, &insert.z);
    insert.z = 0.0;
    insert.Trans(mat);
    m_ipInsertPt->PutXYZ(insert.x, insert.y, 0.0);
    SetAreaHeight(height);
    SetAreaWidth(width);
    SetFitMode(1);
    if (m_pRoot != nullptr)
        m_pRoot->SetRelativePos(0.0, 0.0);
    Generate();
    return S_OK;
}

HRESULT CKvDbText::GetTextMinXFac(double* o_pdFactor) {
    const CKvLibraryLock lock;
    if (o_pdFactor == nullptr)
        return E_INVALIDARG;
    *o_pdFactor = 1.0;
    INT fitMode = 0;
    GetFitMode(&fitMode);
    const bool widthCommands = HasWidthCommand(m_sContents);
    if (fitMode == 0) {
        if (!widthCommands) {
            *o_pdFactor = StyleWidthFactor(this);
            return S_OK;
        }
        SmallestWidthCommand(std::u16string(m_sContents.GetString(), m_sContents.GetLength()), *o_pdFactor);
        return S_OK;
    }
    if (m_iVisiable != 0) {
        const bool halfFramed = (m_dAreaHeight == 0.0) != (m_dAreaWidth == 0.0);
        if (halfFramed || m_dAreaHeight < 0.0 || m_dAreaWidth < 0.0 || m_sContents.IsEmpty())
            return S_FALSE;
        ClearGlyphTree();
        ResetCompositors();
        CComBSTR contents(m_sContents.GetLength(), m_sContents.GetString());
        GenFromNorvFormatStr(contents, 0);
        delete m_pCurAttribute;
        m_pCurAttribute = nullptr;
        m_iVisiable = 0;
    }
    double press = 1.0;
    if (m_pRoot != nullptr)
        for (CKvGlyph* child : m_pRoot->GetChildList())
            if (const auto* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(child))
                press = std::min(press, paragraph->GetXPressRatio());
    const double factor = widthCommands ? 1.0 : StyleWidthFactor(this);
    *o_pdFactor = factor * press;
    UniteGlyph();
    return S_OK;
}

HRESULT CKvDbText::GetLeftSpace(double* o_pdSpace) {
    const CKvLibraryLock lock;
    if (o_pdSpace == nullptr)
        return E_INVALIDARG;
    *o_pdSpace = 0.0;
    if (m_pRoot == nullptr)
        return S_OK;
    if (!RootHasContent())
        Generate();
    // The glyph's own compression ratio scales its bearing.
    auto ownRatio = [](const CKvGlyph::AttributeMap* map) {
        CComVariant own;
        return map != nullptr && map->GetValue(GAID_RATIO, &own) && SUCCEEDED(own.ChangeType(VT_R8))
                   ? own.dblVal
                   : 1.0;
    };
    const KvHeldRuns* held = m_pRoot->GetChildCount() == 0 ? m_pRoot->GetHeldRuns() : nullptr;
    if (held != nullptr) {
        // Read where the packed list keeps it: every entry is a run or a character.
        *o_pdSpace = held->LeftBearing(0) * ownRatio(held->Overrides(0));
        return S_OK;
    }
    CKvGlyph* first = nullptr;
    if (m_pRoot->GetChildCount() != 0)
        CKvGlyphTools::GetFirstShowGlyph(m_pRoot, &first);
    else if (!m_pRoot->IsTextListEmpty())
        first = m_pRoot->GetTextList().front();
    else if (!m_pRoot->IsShapeListEmpty())
        first = m_pRoot->GetShapeList().front();
    if (first == nullptr || !CKvGlyphTools::IsChar(first))
        return S_OK;
    double bearing = 0.0;
    if (const auto* ch = KvGlyphCast<CKvCharGlyph>(first))
        bearing = ch->GetLeftBearing();
    else if (const auto* run = KvGlyphCast<CKvStringGlyph>(first))
        bearing = run->GetLeftBearing();
    *o_pdSpace = bearing * ownRatio(first->GetAttributeMap());
    return S_OK;
}
