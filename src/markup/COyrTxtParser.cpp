// The reading side of COyrTxtParser: the old markup typed into the chapter's selection, its characters,
// paragraph breaks, line toggles, fractions, super/subscripts, deviations and special signs.
#include "src/markup/COyrTxtParser.h"

#include "platform/com/CComBSTR.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/idl/IKvDbText.h"
#include "src/layout/CKvGlyphSelection.h"
#include "src/markup/KvMarkupNumbers.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The height ratio of the fractions and deviations of the old markup, 2 to the power -0.5.
constexpr double kStackedRatio = 0.7071067811865476;
// The types the old markup's composites are inserted with.
constexpr int kFractionType = 3;
constexpr int kSingleDeviationType = 2;
constexpr int kPairDeviationType = 0;
constexpr int kScriptType = 8;
// The share of the text's row height that a special sign is given.
constexpr double kSpecialSignHeightShare = 0.8;
// A chapter narrower than this has no frame, and its paragraph breaks are dropped.
constexpr float kMinFrameWidth = 0.00001f;

bool IsDigit(WCHAR unit) {
    return unit >= u'0' && unit <= u'9';
}

} // namespace

COyrTxtParser::~COyrTxtParser() {
    COyrTxtParser::Reset();
}

void COyrTxtParser::Reset() {
    CTxt_ParserBase::Reset();
    m_pText = nullptr;
    m_dTextHeight = 0.0;
    m_Parts.clear();
    m_iOverLine = 0;
    m_iMidLine = 0;
    m_iUnderLine = 0;
}

CString COyrTxtParser::DeviationPart::Text() const {
    CString text(sign);
    text.Append(pieces);
    return text;
}

bool COyrTxtParser::AtText(int index, std::u16string_view text) const {
    if (index < 0 || index > m_iLength || static_cast<std::size_t>(m_iLength - index) < text.size())
        return false;
    return std::u16string_view(m_sMarkup).substr(static_cast<std::size_t>(index), text.size()) == text;
}

int COyrTxtParser::FindUnit(WCHAR unit, int from) const {
    if (from < 0 || from >= m_iLength)
        return -1;
    const std::size_t found = m_sMarkup.find(unit, static_cast<std::size_t>(from));
    return found == std::u16string::npos ? -1 : static_cast<int>(found);
}

int COyrTxtParser::FindClose(int from) const {
    if (from < 0 || from >= m_iLength)
        return -1;
    const std::size_t found = m_sMarkup.find(u"%b", static_cast<std::size_t>(from));
    return found == std::u16string::npos ? -1 : static_cast<int>(found);
}

bool COyrTxtParser::ReadFormatStr(const std::u16string& markup, IKvDbText* text, int* o_piResult) {
    m_iComplete = 1;
    m_iNotEmpty = 1;
    m_iIndex = 0;
    m_sMarkup = markup;
    m_iLength = static_cast<int>(std::min<std::size_t>(markup.size(), INT_MAX));
    LONG_PTR root = 0;
    if (text != nullptr)
        text->GetRoot(&root);
    m_pChapter = reinterpret_cast<CKvGlyphCompChapter*>(root);
    m_pText = text;
    if (m_pChapter != nullptr)
        m_pChapter->GetAllAttribute(m_BaseAtt);
    if (markup.empty()) {
        m_pChapter = nullptr;
        m_iNotEmpty = 0;
        WriteResult(o_piResult);
        Reset();
        return false;
    }
    CKvGlyphSelection* selection = Selection();
    if (selection == nullptr) {
        m_iComplete = 0;
        WriteResult(o_piResult);
        Reset();
        return false;
    }
    // As the library markup reader does, a text without contents types with its own attribute.
    CComBSTR contents;
    text->GetContents(&contents);
    if (contents.Length() == 0) {
        GlyphAttExt current;
        static_cast<GlyphAtt&>(current) = m_BaseAtt;
        selection->SetCurAttExt(current);
    }
    selection->SetSelType(SELTYPE_IP);
    m_dTextHeight = m_BaseAtt.dHeight;
    // Typed as one batch, as the library markup is: laid out once, not again at every paragraph break.
    CKvGlyphSelection::TypingBatch batch(selection);
    ParseLoop();
    batch.End();
    const bool filled = LayOutTyped(selection);
    WriteResult(o_piResult);
    Reset();
    return filled;
}

bool COyrTxtParser::HasFrameWidth() const {
    return std::fabs(static_cast<float>(m_pChapter->GetAreaWidth())) >= kMinFrameWidth;
}

void COyrTxtParser::ParseLoop() {
    CKvGlyphSelection* selection = Selection();
    bool widened = false;
    // Every step consumes at least one unit, so the loop ends.
    while (m_iIndex < m_iLength) {
        const WCHAR unit = Unit(m_iIndex);
        if (unit == u'\r') {
            ++m_iIndex;
            if (At(m_iIndex, u'\n')) {
                if (HasFrameWidth())
                    selection->KeyEnter();
                ++m_iIndex;
            }
        } else if (unit == u'\n') {
            if (HasFrameWidth())
                selection->KeyEnter();
            ++m_iIndex;
        } else if (unit == u'%') {
            ReadPercentCode();
        } else {
            TypePlainChar(unit, widened);
            ++m_iIndex;
        }
    }
}

void COyrTxtParser::TypeUnit(WCHAR unit) {
    CKvGlyphSelection* selection = Selection();
    selection->SetCurGlyphHight(m_dTextHeight);
    selection->KeyInsert(unit, -1);
    AfterTyped(0);
}

void COyrTxtParser::TypeLiteral(std::u16string_view text) {
    // The units of a code read as text break paragraphs as the same units outside a code do: a CR is
    // dropped (before a LF, the LF breaks), a LF breaks where the text has a frame width.
    for (const WCHAR unit : text) {
        if (unit == u'\r')
            continue;
        if (unit == u'\n') {
            if (HasFrameWidth())
                Selection()->KeyEnter();
            continue;
        }
        TypeUnit(unit);
    }
}

void COyrTxtParser::TypePlainChar(WCHAR unit, bool& widened) {
    // A space between shape-font characters is as wide as two, as the earlier product showed it.
    CKvGlyphSelection* selection = Selection();
    if (unit == u' ') {
        if (!widened && !CKvGlyphTools::IsTrueFile(m_pChapter->GetTxtFontEName()) &&
            !CKvGlyphTools::IsTrueFile(m_pChapter->GetTxtFontCName())) {
            selection->SetCurGlyphEWidFac(2.0 * m_pChapter->GetTxtEWidFac());
            widened = true;
        }
    } else if (widened) {
        selection->SetCurGlyphEWidFac(m_pChapter->GetTxtEWidFac());
        widened = false;
    }
    TypeUnit(unit);
}

void COyrTxtParser::ReadPercentCode() {
    ++m_iIndex;
    if (m_iIndex >= m_iLength) {
        TypeUnit(u'%');
        return;
    }
    WCHAR special = 0;
    if (ExpandSpecialCode(special, false)) {
        TypeUnit(special);
        ++m_iIndex;
        return;
    }
    const WCHAR code = Unit(m_iIndex);
    switch (code) {
    case u'+':
    case u'-':
        ReadDeviation();
        break;
    case u'&':
        ReadFraction();
        break;
    case u'*':
        ReadScript();
        break;
    case u'@':
        ReadSpecialSign();
        break;
    case u'a':
        ReadRoughCode(5);
        break;
    case u'A':
        ReadRoughCode(6);
        break;
    case u'E':
        ReadRoughCode(7);
        break;
    case u'#':
        ReadGeoTolCode();
        break;
    case u'T':
        ReadToleranceCode();
        break;
    case u'$':
        ReadWeldCode();
        break;
    case u'u':
    case u'o':
    case u'm':
        ToggleLineCode(code);
        ++m_iIndex;
        break;
    case u'b':
        ++m_iIndex;
        break;
    case u'f':
        SkipScriptMarker();
        break;
    default:
        // The "%" stands for itself; the unit after it is read anew.
        TypeUnit(u'%');
        break;
    }
}

bool COyrTxtParser::IsToleranceCode() const {
    return AtText(m_iIndex, u"TOLERANCE");
}

WCHAR COyrTxtParser::SpecialOf(WCHAR code) const {
    GlyphAttExt current;
    Selection()->GetCurAttExt(current);
    const WCHAR token[] = {u'%', code, 0};
    int valid = -1;
    int tokenCode = 0;
    return CKvGlyphTools::GetSpecialCode(CString(token), current.sEFontName, &valid, &tokenCode);
}

bool COyrTxtParser::ExpandSpecialCode(WCHAR& result, bool collecting, std::u16string_view lookahead,
                                      bool* o_pbLookahead) {
    CKvGlyphSelection* selection = Selection();
    const WCHAR code = Unit(m_iIndex);
    switch (code) {
    case u'c':
    case u'd':
    case u'p':
    case u'x':
        result = SpecialOf(code);
        return true;
    case u'%':
        result = u'%';
        if (o_pbLookahead != nullptr && !lookahead.empty())
            *o_pbLookahead = AtText(m_iIndex + 1, lookahead);
        return true;
    case u'T': {
        if (IsToleranceCode())
            return false;
        const WCHAR digit = m_iIndex + 1 < m_iLength ? Unit(m_iIndex + 1) : WCHAR(0);
        const bool symbol = digit >= u'1' && digit <= u'9' && AtText(m_iIndex + 2, u"%b");
        if (collecting && !symbol)
            return false;
        GlyphAttExt current;
        selection->GetCurAttExt(current);
        if (!collecting) {
            m_sSavedEFont = current.sEFontName;
            m_sSavedCFont = current.sCFontName;
        }
        if (!symbol) {
            // "%T" before anything but a digit and "%b" stands for itself.
            selection->KeyInsert(u'%', -1);
            result = u'T';
            return true;
        }
        const WCHAR token[] = {u'%', u'T', digit, 0};
        int valid = -1;
        int tokenCode = 0;
        result = CKvGlyphTools::GetSpecialCode(CString(token), CString(kSymbolFont), &valid, &tokenCode);
        if (collecting) {
            // The whole code, "%b" included: inside a composite's text no font is switched to restore.
            m_iIndex += 3;
            return true;
        }
        ++m_iIndex;
        current.sEFontName = kSymbolFont;
        for (BYTE& flag : current.bChangeFlag)
            flag = 1;
        current.bChangeFlag[GlyphAttExt::FlagOfId(GAID_EFONTNAME)] = 0;
        selection->SetCurAttExt(current);
        return true;
    }
    case u'b':
        if (!collecting)
            RestoreFonts();
        return false;
    default:
        return false;
    }
}

void COyrTxtParser::RestoreFonts() {
    if (m_sSavedEFont.IsEmpty() && m_sSavedCFont.IsEmpty())
        return;
    CKvGlyphSelection* selection = Selection();
    GlyphAttExt current;
    selection->GetCurAttExt(current);
    for (BYTE& flag : current.bChangeFlag)
        flag = 1;
    if (!m_sSavedEFont.IsEmpty()) {
        current.sEFontName = m_sSavedEFont;
        current.bChangeFlag[GlyphAttExt::FlagOfId(GAID_EFONTNAME)] = 0;
    }
    if (!m_sSavedCFont.IsEmpty()) {
        current.sCFontName = m_sSavedCFont;
        current.bChangeFlag[GlyphAttExt::FlagOfId(GAID_CFONTNAME)] = 0;
    }
    selection->SetCurAttExt(current);
}

void COyrTxtParser::ToggleLineCode(WCHAR unit) {
    CKvGlyphSelection* selection = Selection();
    switch (unit) {
    case u'u':
        m_iUnderLine = m_iUnderLine != 0 ? 0 : 1;
        selection->SetCurGlyphIfDownLine(m_iUnderLine);
        break;
    case u'o':
        m_iOverLine = m_iOverLine != 0 ? 0 : 1;
        selection->SetCurGlyphIfOverLine(m_iOverLine);
        break;
    case u'm':
        m_iMidLine = m_iMidLine != 0 ? 0 : 1;
        selection->SetCurGlyphIfMidLine(m_iMidLine);
        break;
    default:
        break;
    }
}

bool COyrTxtParser::ReadCodeText(const CodeText& rule, CString& text) {
    text.Empty();
    while (m_iIndex < m_iLength) {
        const WCHAR unit = Unit(m_iIndex);
        if (rule.bare != 0 && unit == rule.bare)
            return true;
        if (unit != u'%') {
            text.AppendChar(unit);
            ++m_iIndex;
            continue;
        }
        if (m_iIndex + 1 >= m_iLength) {
            if (rule.lastPercentAdded)
                text.AppendChar(u'%');
            break;
        }
        ++m_iIndex;
        if (AtText(m_iIndex, rule.end)) {
            m_iIndex += static_cast<int>(rule.end.size()) - 1;
            return true;
        }
        const WCHAR code = Unit(m_iIndex);
        // "%b" is skipped where it does not end the text.
        if (code == u'b') {
            ++m_iIndex;
            continue;
        }
        WCHAR special = 0;
        bool ends = false;
        if (ExpandSpecialCode(special, true, rule.percentEnds ? rule.end : std::u16string_view(), &ends)) {
            text.AppendChar(special);
            if (ends) {
                m_iIndex += static_cast<int>(rule.end.size());
                return true;
            }
            ++m_iIndex;
            continue;
        }
        switch (rule.other) {
        case OtherCode::Fail:
            // Reading goes on with the code that ended the text.
            --m_iIndex;
            return false;
        case OtherCode::Keep:
            text.AppendChar(u'%');
            text.AppendChar(code);
            break;
        case OtherCode::Drop:
            break;
        }
        ++m_iIndex;
    }
    m_iIndex = m_iLength;
    return false;
}

void COyrTxtParser::ReadFraction() {
    ++m_iIndex;
    CString up;
    if (!ReadCodeText(kFractionUpper, up)) {
        TypeLiteral(u"%&");
        TypeLiteral(up.View());
        return;
    }
    ++m_iIndex;
    CString down;
    const bool lowerRead = ReadCodeText(kFractionLower, down);
    if (lowerRead)
        ++m_iIndex;
    if (!up.IsEmpty() || !down.IsEmpty()) {
        Selection()->KeyInsertFraction(up, down, kStackedRatio, kFractionType);
        AfterTyped(1);
    } else if (!lowerRead) {
        TypeLiteral(u"%&%/");
    }
}

void COyrTxtParser::ReadScript() {
    ++m_iIndex;
    if (!At(m_iIndex, u'p')) {
        TypeLiteral(u"%*");
        return;
    }
    ++m_iIndex;
    CString up;
    if (!ReadCodeText(kScriptUpper, up)) {
        TypeLiteral(u"%*p");
        TypeLiteral(up.View());
        return;
    }
    ++m_iIndex;
    CString down;
    if (ReadCodeText(kScriptLower, down))
        ++m_iIndex;
    if (!up.IsEmpty() || !down.IsEmpty()) {
        Selection()->KeyInsertSuper(up, down, kScriptType);
        AfterTyped(1);
    }
}

COyrTxtParser::PartEnd COyrTxtParser::ReadDeviationPart(WCHAR sign) {
    DeviationPart part;
    part.sign = sign;
    PartEnd end = PartEnd::End;
    while (m_iIndex < m_iLength) {
        const WCHAR unit = Unit(m_iIndex);
        // A value ends at a line break, which is then read as one.
        if (unit == u'\n' || unit == u'\r') {
            end = PartEnd::Other;
            break;
        }
        if (unit != u'%') {
            part.pieces.AppendChar(unit);
            ++m_iIndex;
            continue;
        }
        if (m_iIndex + 1 >= m_iLength) {
            m_iIndex = m_iLength;
            break;
        }
        ++m_iIndex;
        const WCHAR code = Unit(m_iIndex);
        if (code == u'+' || code == u'-') {
            end = PartEnd::Sign;
            break;
        }
        if (code == u'b') {
            end = PartEnd::Close;
            break;
        }
        WCHAR special = 0;
        if (ExpandSpecialCode(special, true)) {
            part.pieces.AppendChar(special);
            ++m_iIndex;
            continue;
        }
        --m_iIndex;
        end = PartEnd::Other;
        break;
    }
    m_Parts.push_back(part);
    return end;
}

void COyrTxtParser::TypePlusMinus() {
    int valid = -1;
    int tokenCode = 0;
    TypeUnit(CKvGlyphTools::GetSpecialCode(CString(u"%p"), m_BaseAtt.sEFontName, &valid, &tokenCode));
}

void COyrTxtParser::InsertOneDeviation(const DeviationPart& part, int type) {
    CKvGlyphSelection* selection = Selection();
    if (part.sign == u'+')
        selection->KeyInsertDeviation(part.Text(), CString(u"0"), kStackedRatio, type);
    else
        selection->KeyInsertDeviation(CString(u"0"), part.Text(), kStackedRatio, type);
    AfterTyped(1);
}

void COyrTxtParser::ReadDeviation() {
    const WCHAR sign = Unit(m_iIndex);
    ++m_iIndex;
    switch (ReadDeviationPart(sign)) {
    case PartEnd::Close:
        ++m_iIndex;
        [[fallthrough]];
    case PartEnd::End:
        // A value cut off by the end of the string counts as closed.
        if (m_Parts.front().pieces.IsEmpty())
            TypePlusMinus();
        else
            InsertOneDeviation(m_Parts.front(), kSingleDeviationType);
        break;
    case PartEnd::Sign: {
        const WCHAR second = Unit(m_iIndex);
        ++m_iIndex;
        ReadDeviationPair(second);
        break;
    }
    case PartEnd::Other:
        TypeUnit(u'%');
        TypeLiteral(m_Parts.front().Text().View());
        break;
    }
    m_Parts.clear();
}

void COyrTxtParser::ReadDeviationPair(WCHAR sign) {
    // A third value makes the first one plain text and pairs the second with it, and so on: a loop, so
    // that a long run of values does not nest.
    for (;;) {
        const PartEnd end = ReadDeviationPart(sign);
        const DeviationPart& a = m_Parts.front();
        const DeviationPart& b = m_Parts.back();
        if (end == PartEnd::Sign) {
            TypeUnit(u'%');
            TypeLiteral(a.Text().View());
            m_Parts.pop_front();
            sign = Unit(m_iIndex);
            ++m_iIndex;
            continue;
        }
        if (end == PartEnd::Other) {
            TypeUnit(u'%');
            TypeLiteral(a.Text().View());
            TypeUnit(u'%');
            TypeLiteral(b.Text().View());
            break;
        }
        const bool cutOff = end == PartEnd::End;
        if (end == PartEnd::Close)
            ++m_iIndex;
        const bool aHas = !a.pieces.IsEmpty();
        const bool bHas = !b.pieces.IsEmpty();
        if (!aHas && !bHas) {
            TypePlusMinus();
        } else if (a.pieces == b.pieces) {
            TypePlusMinus();
            if (cutOff || a.pieces != u"0")
                TypeLiteral(a.pieces.View());
        } else if (aHas != bHas) {
            InsertOneDeviation(aHas ? a : b, kPairDeviationType);
        } else {
            // The larger value goes on top also where the string's end cut the pair off: the smaller one on
            // top would show the deviations the wrong way round.
            const bool aOnTop = KvMarkupToDouble(a.Text().View()) >= KvMarkupToDouble(b.Text().View());
            Selection()->KeyInsertDeviation(aOnTop ? a.Text() : b.Text(), aOnTop ? b.Text() : a.Text(),
                                            kStackedRatio, kPairDeviationType);
            AfterTyped(1);
        }
        break;
    }
    m_Parts.clear();
}

void COyrTxtParser::ReadSpecialSign() {
    ++m_iIndex;
    SpecialGlyphInfo info;
    double rowHeight = 0.0;
    if (m_pText != nullptr)
        m_pText->GetRowHeight(&rowHeight);
    info.dHeight = kSpecialSignHeightShare * rowHeight;
    if (m_iIndex < m_iLength) {
        int percent = FindUnit(u'%', m_iIndex);
        if (percent < 0)
            percent = m_iLength;
        const std::u16string_view content = std::u16string_view(m_sMarkup).substr(
            static_cast<std::size_t>(m_iIndex), static_cast<std::size_t>(percent - m_iIndex));
        SysFreeString(info.bsContent);
        info.bsContent = pravel::com::BstrAlloc(content);
        if (info.bsContent == nullptr)
            AtlThrow(E_OUTOFMEMORY);
        // The type is the digits after the "%"; a type of one unit that is no digit reads as 0.
        int digits = 0;
        while (percent + 1 + digits < m_iLength && IsDigit(Unit(percent + 1 + digits)))
            ++digits;
        info.iType = KvMarkupToInt(std::u16string_view(m_sMarkup).substr(
            static_cast<std::size_t>(std::min(percent + 1, m_iLength)), static_cast<std::size_t>(digits)));
        const int typeEnd = percent + 1 + std::max(digits, 1);
        m_iIndex = AtText(typeEnd, u"%b") ? typeEnd + 2 : std::min(typeEnd + 2, m_iLength);
    }
    Selection()->KeyInsertSpecial(info);
}

void COyrTxtParser::SkipScriptMarker() {
    if (AtText(m_iIndex + 1, u"%*p")) {
        ++m_iIndex;
        return;
    }
    if (AtText(m_iIndex + 3, u"%*p")) {
        m_iIndex += 3;
        return;
    }
    TypeUnit(u'%');
    TypeUnit(u'f');
    ++m_iIndex;
}
