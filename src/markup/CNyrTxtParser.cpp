// The reading side of CNyrTxtParser: the library markup typed into the chapter's selection.
#include "src/markup/CNyrTxtParser.h"

#include "host/kv/CKvColIndexMap.h"
#include "platform/com/CComBSTR.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/idl/IKvDbText.h"
#include "src/layout/CKvGlyphSelection.h"
#include "src/markup/KvMarkupNumbers.h"
#include "src/markup/KvReaderBreak.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace {

// The share of the text's row height that a special sign is given.
constexpr double kSpecialSignHeightShare = 0.8;
// Attributes restored by "}" count as unchanged within this distance of the caret glyph's.
constexpr double kRestoreTolerance = 0.001;
// A "\T" value smaller in magnitude than this sets no spacing, but for 0: the writer writes a spacing of 0
// as "\T0;", which must read back.
constexpr double kMinCharSpacing = 0.0001;

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

double ToDouble(std::u16string_view text) {
    return KvMarkupToDouble(text);
}

int ToInt(std::u16string_view text) {
    return KvMarkupToInt(text);
}

std::u16string_view ViewOf(const CString& text) {
    return text.View();
}

// The skipping and field-reading methods stop in front of these units without consuming them, so a
// broken code does not swallow the code or brace that follows it.
bool IsCodeBreak(char16_t c) {
    return c == u'\\' || c == u'{' || c == u'}';
}

// A unit that the reader types as itself: none that opens a code, a group or a paragraph break.
bool IsPlainUnit(char16_t c) {
    return c != u'%' && c != u'\r' && !IsCodeBreak(c);
}

} // namespace

CNyrTxtParser::~CNyrTxtParser() {
    CNyrTxtParser::Reset();
}

// Drops the borrowed view and pointers, which may not outlive the read. The requests made through
// SaveBreakAt and SaveEveryBreak go too, so they must be made again before each read.
void CNyrTxtParser::Reset() {
    CTxt_ParserBase::Reset();
    m_Source = {};
    m_pText = nullptr;
    m_uDeepGroups = 0;
    m_iGroupOpen = 0;
    m_pSaveBreak = nullptr;
    m_pBreaks = nullptr;
}

void CNyrTxtParser::SetSource(const std::u16string& markup, CKvGlyphCompChapter* chapter) {
    // The parser keeps its own copy because the view set by ReadFrom must stay valid after this
    // call returns; ReadFormatStr can do without one, as it finishes reading before it returns.
    m_sMarkup = markup;
    ReadFrom(m_sMarkup, chapter);
    // A group opened at depth 0 and a closing brace without its opening one go back to the text's own
    // attributes, as when the whole text is read.
    if (chapter != nullptr)
        chapter->GetAllAttribute(m_BaseAtt);
}

void CNyrTxtParser::ReadFrom(std::u16string_view markup, CKvGlyphCompChapter* chapter) {
    m_Source = markup;
    m_iIndex = 0;
    // Positions are ints, so the length is capped at INT_MAX and units beyond that are not read.
    m_iLength = static_cast<int>(std::min<std::size_t>(markup.size(), INT_MAX));
    m_pChapter = chapter;
}

// Reads a whole markup into the text: finds the chapter behind the text, notes its attributes as
// the base for groups, and types everything through ReadBatch. The return value is false when
// there is no selection and when the markup is empty; the flags behind o_piResult tell the two
// apart.
bool CNyrTxtParser::ReadFormatStr(const std::u16string& markup, IKvDbText* text, int* o_piResult) {
    m_iComplete = 1;
    m_iNotEmpty = 1;
    LONG_PTR root = 0;
    if (text != nullptr)
        text->GetRoot(&root);
    // The markup outlives the call: it is read where it stands, not copied.
    ReadFrom(markup, reinterpret_cast<CKvGlyphCompChapter*>(root));
    m_pText = text;
    CKvGlyphSelection* selection = Selection();
    if (selection == nullptr) {
        m_iComplete = 0;
        WriteResult(o_piResult);
        Reset();
        return false;
    }
    m_pChapter->GetAllAttribute(m_BaseAtt);
    CComBSTR contents;
    text->GetContents(&contents);
    // Only a text without contents has its own attributes set at the caret; otherwise typing goes
    // on with the attributes the caret already has.
    if (contents.Length() == 0) {
        GlyphAttExt current;
        static_cast<GlyphAtt&>(current) = m_BaseAtt;
        selection->SetCurAttExt(current);
    }
    bool filled = false;
    // An empty markup opens no typing batch and causes no layout.
    if (markup.empty())
        m_iNotEmpty = 0;
    else
        filled = ReadBatch(selection, nullptr, false);
    WriteResult(o_piResult);
    Reset();
    return filled;
}

// Serves both kinds of read. With from null the reading starts at the index set by ReadFrom;
// otherwise the state saved at a break is put back first and the reading goes on from there.
bool CNyrTxtParser::ReadBatch(CKvGlyphSelection* selection, const KvReaderBreak* from, bool laidOutAlone) {
    selection->SetSelType(SELTYPE_IP);
    // The whole markup is typed as one batch: the text is laid out once, at the end, and not after every
    // glyph and paragraph as the editor's typing does.
    CKvGlyphSelection::TypingBatch batch(selection);
    if (from != nullptr) {
        selection->RestoreBatchState(*from->selection);
        m_AttStack = from->attStack;
        m_uDeepGroups = from->deepGroups;
        m_iAfterComposite = from->afterComposite;
        // The offset is that of the break's own code, and the state was saved before the break was
        // typed, so the break is read again here and typed once.
        m_iIndex = static_cast<int>(from->offset);
    }
    ParseLoop();
    // The batch is ended by hand rather than by its destructor, so that the layout below comes
    // after the end of typing.
    batch.End();
    // The saved paragraph count is handed on only for a resumed read whose caller set
    // laidOutAlone; in the other cases it is 0.
    return LayOutTyped(selection, from != nullptr && laidOutAlone ? from->paragraphs : 0);
}

// Call this before the read. The pointer is kept until the break at that offset is met or Reset
// runs, so the target must live that long. It stays untouched when no paragraph break starts
// exactly at the offset.
void CNyrTxtParser::SaveBreakAt(std::size_t offset, KvReaderBreak* o_pBreak) {
    m_pSaveBreak = o_pBreak;
    m_uSaveBreakAt = offset;
}

// Continues a read from a saved break. The result says whether reading was resumed, not whether
// ReadBatch filled the text, whose answer is dropped. On false nothing has been typed, so the
// caller can still fall back on reading the whole markup.
bool CNyrTxtParser::ResumeFormatStr(const std::u16string& markup, IKvDbText* text, const KvReaderBreak& from,
                                    bool laidOutAlone) {
    LONG_PTR root = 0;
    if (text != nullptr)
        text->GetRoot(&root);
    auto* chapter = reinterpret_cast<CKvGlyphCompChapter*>(root);
    // The saved state fits only a chapter with as many paragraphs as it had at the save, and an
    // offset at or past the end would leave no break to read.
    if (chapter == nullptr || from.selection == nullptr || from.offset >= markup.size() ||
        chapter->GetChildCount() != from.paragraphs)
        return false;
    ReadFrom(markup, chapter);
    m_pText = text;
    CKvGlyphSelection* selection = Selection();
    if (selection == nullptr) {
        Reset();
        return false;
    }
    m_pChapter->GetAllAttribute(m_BaseAtt);
    ReadBatch(selection, &from, laidOutAlone);
    Reset();
    return true;
}

// Breaks are added behind what the vector already holds. The vector must live until the read ends,
// when Reset drops the pointer.
void CNyrTxtParser::SaveEveryBreak(std::vector<KvReaderBreak>* o_pBreaks) {
    m_pBreaks = o_pBreaks;
}

// Takes a copy of what ReadBatch needs to go on from here. Whatever new state the parse loop comes
// to depend on across a paragraph must be saved here and restored there.
void CNyrTxtParser::TakeBreak(std::size_t offset, KvReaderBreak& o_Break) const {
    o_Break.offset = offset;
    o_Break.paragraphs = m_pChapter->GetChildCount();
    o_Break.attStack = m_AttStack;
    o_Break.deepGroups = m_uDeepGroups;
    o_Break.afterComposite = m_iAfterComposite;
    o_Break.selection = Selection()->SaveBatchState();
}

// Must run before KeyEnter, so that the saved state is the one in front of the break. codeStart is
// the index of the code's first unit, the backslash or the CR.
void CNyrTxtParser::AtBreak(int codeStart) {
    if (codeStart < 0)
        return;
    const auto offset = static_cast<std::size_t>(codeStart);
    if (m_pBreaks != nullptr)
        TakeBreak(offset, m_pBreaks->emplace_back());
    if (m_pSaveBreak == nullptr || offset != m_uSaveBreakAt)
        return;
    TakeBreak(offset, *m_pSaveBreak);
    // The request is served once.
    m_pSaveBreak = nullptr;
}

// The handlers leave the index in two different ways. Those for backslash codes end on the first
// unit they did not consume, while ReadChar and the brace cases stay on their last unit and the
// loop adds the final step. A handler that mixes these up loses a unit or reads one twice.
void CNyrTxtParser::ParseLoop() {
    CKvGlyphSelection* selection = Selection();
    if (selection == nullptr)
        return;
    if (m_pText == nullptr)
        m_pText = m_pChapter->GetDbText();
    // Every step consumes at least one unit, so the loop ends.
    while (m_iIndex < m_iLength) {
        switch (Unit(m_iIndex)) {
        case u'{':
            OpenGroup();
            ++m_iIndex;
            break;
        case u'}':
            CloseGroup();
            ++m_iIndex;
            break;
        case u'\\':
            ++m_iIndex;
            // A backslash that ends the markup stands for nothing.
            if (m_iIndex < m_iLength)
                ParseBackslashCode();
            break;
        case u'\r':
            ++m_iIndex;
            // Only CR followed by LF is a break. A CR alone is dropped, and the unit after it is
            // read on its own.
            if (At(m_iIndex, u'\n')) {
                AtBreak(m_iIndex - 1);
                selection->KeyEnter();
                ++m_iIndex;
            }
            break;
        default:
            ReadChar();
            ++m_iIndex;
            break;
        }
    }
}

void CNyrTxtParser::OpenGroup() {
    // Braces beyond the depth limit are only counted, which bounds the stack and still lets each
    // closing brace find its partner.
    if (m_AttStack.size() >= kMaxGroupDepth) {
        ++m_uDeepGroups;
        return;
    }
    // The outermost group saves the text's base attributes and not the caret's. In "\H5;{a}b" the
    // "b" therefore gets the base height, not 5.
    if (m_AttStack.empty()) {
        m_AttStack.push_back(m_BaseAtt);
        return;
    }
    GlyphAtt caret;
    Selection()->GetCurAttrib(caret);
    m_AttStack.push_back(caret);
}

// Undoes OpenGroup in reverse order: the groups that were only counted close first and reuse the
// top entry without popping it, then the stored ones are popped. A brace without a partner
// restores the base attributes.
void CNyrTxtParser::CloseGroup() {
    GlyphAttExt restored;
    if (m_uDeepGroups > 0) {
        --m_uDeepGroups;
        static_cast<GlyphAtt&>(restored) = m_AttStack.back();
    } else if (!m_AttStack.empty()) {
        static_cast<GlyphAtt&>(restored) = m_AttStack.back();
        m_AttStack.pop_back();
    } else {
        static_cast<GlyphAtt&>(restored) = m_BaseAtt;
    }
    CKvGlyphSelection* selection = Selection();
    GlyphAtt caret;
    // The caret's attributes have to be read before the restored ones are set, since the flags
    // mark the differences between the two.
    selection->GetCurAttrib(caret);
    restored.SetFlagsFromDiffer(GlyphAttExt::DifferFlags(restored, caret, kRestoreTolerance));
    selection->SetCurAttExt(restored);
}

// Types a run of plain units or one "%" pair and leaves the index on the last unit used. For "abc"
// starting at 4, end becomes 7, the three units are typed together and the index is left at 6.
void CNyrTxtParser::ReadChar() {
    CKvGlyphSelection* selection = Selection();
    const WCHAR unit = Unit(m_iIndex);
    if (unit != u'%') {
        // The plain units from here are typed in one run; the loop steps past the last of them.
        int end = m_iIndex + 1;
        while (end < m_iLength && IsPlainUnit(Unit(end)))
            ++end;
        int from = m_iIndex;
        if (m_iAfterComposite != 0) {
            // The glyph right after a composite takes the current height of its own: it is typed alone.
            selection->KeyInsert(unit, -1);
            AfterTyped(0);
            ++from;
        }
        // Nothing is left for a run when the glyph typed alone above was the only plain unit.
        if (end > from)
            selection->KeyInsertRun(
                m_Source.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(end - from)), -1);
        m_iIndex = end - 1;
        return;
    }
    // A "%" that ends the markup types nothing.
    if (m_iIndex + 1 >= m_iLength)
        return;
    ++m_iIndex;
    const WCHAR next = Unit(m_iIndex);
    switch (next) {
    case u'%':
    case u'\\':
    case u'{':
    case u'}':
        selection->KeyInsert(next, -1);
        AfterTyped(0);
        break;
    case u'c':
    case u'd':
    case u'p':
    case u'x': {
        // The sign is handed over as its two-unit code, "%c" for instance, and not as a character.
        const WCHAR token[] = {u'%', next, 0};
        selection->KeyInsertSpecific(CString(token));
        break;
    }
    case u'@':
        ReadSpecialSign();
        break;
    // Both units of an unknown pair are dropped, so "%z" types nothing.
    default:
        break;
    }
}

// Reads a sign of the form "%@", content, "%", type digit, "%b", entered with the index on the
// "@". In "%@ab%3%b" the content is "ab", the type is 3 and the index is left at 7, on the "b".
void CNyrTxtParser::ReadSpecialSign() {
    SpecialGlyphInfo info;
    double rowHeight = 0.0;
    if (m_pText != nullptr)
        m_pText->GetRowHeight(&rowHeight);
    info.dHeight = kSpecialSignHeightShare * rowHeight;
    if (m_iIndex + 1 < m_iLength) {
        // The content runs to the next "%" that does not stand for itself ("%%").
        std::u16string content;
        int i = m_iIndex + 1;
        while (i < m_iLength) {
            if (Unit(i) == u'%') {
                if (!At(i + 1, u'%'))
                    break;
                ++i;
            }
            content += Unit(i);
            ++i;
        }
        info.iType = 0;
        // When the closing "%" is missing, the rest of the markup is the content, the type stays 0
        // and the index ends at the length.
        if (i < m_iLength) {
            ++i;
            if (i < m_iLength && IsDigit(Unit(i)))
                info.iType = Unit(i) - u'0';
        }
        // The string that info holds is released before its pointer is overwritten; SysFreeString
        // accepts null.
        SysFreeString(info.bsContent);
        info.bsContent = pravel::com::BstrAlloc(content);
        if (info.bsContent == nullptr)
            AtlThrow(E_OUTOFMEMORY);
        // Over the type digit and the "%" of "%b"; the loop passes the "b".
        m_iIndex = std::min(i + 2, m_iLength);
    }
    // Reached even when "%@" ends the markup; the sign then has only its height set.
    Selection()->KeyInsertSpecial(info);
}

// Abandons a code: moves past the next ";" or stops in front of a code break, whichever comes
// first. From "ab;c" it leaves the index on "c", from "ab{c" on the brace.
void CNyrTxtParser::SkipCode() {
    while (m_iIndex < m_iLength) {
        const WCHAR unit = Unit(m_iIndex);
        if (unit == u';') {
            ++m_iIndex;
            return;
        }
        if (IsCodeBreak(unit))
            return;
        ++m_iIndex;
    }
}

// Entered with the index on the letter after the backslash; each case has to move past that
// letter, or the loop would read it again as text.
void CNyrTxtParser::ParseBackslashCode() {
    CKvGlyphSelection* selection = Selection();
    const WCHAR code = Unit(m_iIndex);
    switch (code) {
    case u'B':
    case u'E':
    case u't':
    case u'G':
        // These codes have no effect here. They are read over together with their values, which
        // would otherwise appear as text.
        ++m_iIndex;
        SkipCode();
        break;
    case u'C':
    case u'c':
        ReadColour(code == u'c');
        break;
    case u'F':
    case u'f':
        ReadFont(code == u'f');
        break;
    case u'H':
        ReadHeight();
        break;
    case u'L':
    case u'l':
        // The line codes carry no value and no ";", so only the letter is consumed. The capital
        // turns the line on and the small letter turns it off.
        selection->SetCurGlyphIfDownLine(code == u'L' ? 1 : 0);
        ++m_iIndex;
        break;
    case u'M':
    case u'm':
        selection->SetCurGlyphIfMidLine(code == u'M' ? 1 : 0);
        ++m_iIndex;
        break;
    case u'O':
    case u'o':
        selection->SetCurGlyphIfOverLine(code == u'O' ? 1 : 0);
        ++m_iIndex;
        break;
    case u'P':
    case u'p':
        // A paragraph break whatever the chapter's frame, as CR LF is one.
        AtBreak(m_iIndex - 1);
        selection->KeyEnter();
        ++m_iIndex;
        break;
    case u'Q': {
        ++m_iIndex;
        double degrees = 0.0;
        // The markup gives degrees and the selection takes radians: 15 becomes about 0.2618. A
        // value of 0 is passed on too, so "\Q0;" takes a slant off.
        if (ReadPlainValue(degrees))
            selection->SetCurGlyphObliqueAng(degrees * std::numbers::pi / 180.0);
        break;
    }
    case u'T': {
        ++m_iIndex;
        double spacing = 0.0;
        // The value has been consumed by now, so "\T0.00005;" leaves the spacing as it was and
        // shows no text.
        if (ReadPlainValue(spacing) && (spacing == 0.0 || std::fabs(spacing) >= kMinCharSpacing))
            selection->SetCurGlyphXIntFac(spacing);
        break;
    }
    case u'W':
        ReadWidth();
        break;
    case u'D':
    case u'V':
        ReadDeviationOrFraction(code == u'D');
        break;
    case u'S':
        ReadSuper();
        break;
    case u'R':
        ReadRough();
        break;
    case u'$':
        ReadTol();
        break;
    case u'~':
        ReadWeld();
        break;
    case u'#':
        ReadGeoTol();
        break;
    default:
        // An unknown letter is dropped with its backslash, and what follows is read as ordinary
        // markup.
        ++m_iIndex;
        break;
    }
}

// Reads the digits up to ";" as an RGB value or as an index into the host's colour map. Nothing is
// set without the closing ";", without digits, or for an index the map does not know.
void CNyrTxtParser::ReadColour(bool rgb) {
    ++m_iIndex;
    unsigned long long value = 0;
    bool any = false;
    for (; m_iIndex < m_iLength && IsDigit(Unit(m_iIndex)); ++m_iIndex) {
        // Capping at 32 bits keeps a long row of digits from wrapping round to some other colour,
        // and makes the later cast to DWORD lossless.
        value = std::min<unsigned long long>(value * 10 + (Unit(m_iIndex) - u'0'), 0xFFFFFFFFull);
        any = true;
    }
    if (m_iIndex >= m_iLength)
        return;
    if (Unit(m_iIndex) != u';') {
        SkipCode();
        return;
    }
    ++m_iIndex;
    // Tells "\C;" from "\C0;", as both leave the value at 0.
    if (!any)
        return;
    CKvGlyphSelection* selection = Selection();
    const DWORD colour = static_cast<DWORD>(value);
    if (rgb) {
        // A value with the by-layer or by-block bit is no colour of "\c": the writer writes every colour that
        // has them as "\C256;" or "\C0;".
        if ((colour & (kGlyphColorByLayer | kGlyphColorByBlock)) == 0)
            selection->SetCurGlyphColor(colour);
        return;
    }
    // By-block and by-layer colours keep the text's own RGB in the low bits, beside the bit that
    // marks them.
    const DWORD textRgb = m_pChapter->GetTxtColor() & kGlyphColorRGBMask;
    COLORREF indexed = 0;
    if (value == static_cast<unsigned long long>(kKvColIndexByBlock))
        selection->SetCurGlyphColor(textRgb | kGlyphColorByBlock);
    else if (value == static_cast<unsigned long long>(kKvColIndexByLayer))
        selection->SetCurGlyphColor(textRgb | kGlyphColorByLayer);
    else if (CKvColIndexMap::GetColRGBbyIndex(static_cast<LONG>(std::min<unsigned long long>(value, INT_MAX)),
                                              &indexed))
        selection->SetCurGlyphColor(indexed);
}

// Gathers a font name and applies it only once its ending is complete: ".shx" or ".fnt" for "\F",
// the weight and slant flags with ";" for "\f". A code that breaks off earlier leaves the font
// unchanged.
void CNyrTxtParser::ReadFont(bool trueType) {
    ++m_iIndex;
    bool chinese = false;
    if (At(m_iIndex, u'^')) {
        chinese = true;
        ++m_iIndex;
    }
    if (m_iIndex >= m_iLength)
        return;
    if (Unit(m_iIndex) == u';') {
        ++m_iIndex;
        return;
    }
    if (IsCodeBreak(Unit(m_iIndex)))
        return;
    if (trueType && Unit(m_iIndex) == u'|') {
        SkipCode();
        return;
    }
    // Both font codes read the escapes the writer writes in every font name, "%|" included.
    const std::u16string_view escaped = u"{}\\^%;|";
    CString name;
    while (m_iIndex < m_iLength) {
        const WCHAR unit = Unit(m_iIndex);
        if (unit == u'%') {
            if (m_iIndex + 1 >= m_iLength) {
                m_iIndex = m_iLength;
                return;
            }
            // The pair reader stops on the second unit of the pair, hence the extra step after a
            // success. An unknown pair gives up the whole font code.
            if (!ReadPercentPair(escaped, name)) {
                SkipCode();
                return;
            }
            ++m_iIndex;
            continue;
        }
        // A ";" before the extension or the flags ends the code without setting a font.
        if (unit == u';') {
            ++m_iIndex;
            return;
        }
        if (IsCodeBreak(unit))
            return;
        // The first bare dot must begin the extension, and the comparison is case-sensitive, so
        // "a.b.shx" and "a.SHX" are both skipped.
        if (!trueType && unit == u'.') {
            const std::u16string_view rest = m_Source.substr(
                static_cast<std::size_t>(m_iIndex + 1), static_cast<std::size_t>(m_iLength - m_iIndex - 1));
            const std::u16string_view extension = rest.substr(0, 3);
            if (extension != u"shx" && extension != u"fnt") {
                SkipCode();
                return;
            }
            name.AppendChar(u'.');
            name.Append(extension.data(), 3);
            // Steps over the dot and three letters. The ";" after them is optional, so in
            // "\Fa.shxyz" the "yz" is read as text.
            m_iIndex += 4;
            if (At(m_iIndex, u';'))
                ++m_iIndex;
            CKvGlyphSelection* selection = Selection();
            chinese ? selection->SetCurGlyphFontCName(name) : selection->SetCurGlyphFontEName(name);
            return;
        }
        if (trueType && unit == u'|') {
            // "|b" 0 or 1, "|i" 0 or 1, ";": anything else skips the code from where it deviates.
            static constexpr char16_t kPattern[] = u"|b?|i?;";
            int bold = 0;
            int italic = 0;
            // Matches "|b1|i0;" unit by unit: position 2 gives bold, position 5 gives italic, and
            // after all seven units the index stands past the ";".
            for (int k = 0; k < 7; ++k, ++m_iIndex) {
                if (m_iIndex >= m_iLength)
                    return;
                const WCHAR got = Unit(m_iIndex);
                const bool flag = kPattern[k] == u'?';
                if (flag ? (got != u'0' && got != u'1') : got != kPattern[k]) {
                    SkipCode();
                    return;
                }
                if (flag)
                    (k == 2 ? bold : italic) = got - u'0';
            }
            CKvGlyphSelection* selection = Selection();
            chinese ? selection->SetCurGlyphFontCName(name) : selection->SetCurGlyphFontEName(name);
            // Set in both cases, so that "|b0" takes off a bold weight that was in force.
            selection->SetCurGlyphIfThick(bold != 0 ? 700 : 400);
            selection->SetCurGlyphIfOblique(italic);
            return;
        }
        name.AppendChar(unit);
        ++m_iIndex;
    }
}

// Reads "\H5;" as a height of 5 and "\H0.7x;" as a factor, which turns a current height of 5 into
// 3.5. The "x" is kept out of the number, and a value of 0 changes nothing.
void CNyrTxtParser::ReadHeight() {
    ++m_iIndex;
    std::u16string value;
    bool relative = false;
    while (m_iIndex < m_iLength && Unit(m_iIndex) != u';') {
        const WCHAR unit = Unit(m_iIndex);
        if (IsCodeBreak(unit))
            return;
        if (unit == u'x')
            relative = true;
        else
            value += unit;
        ++m_iIndex;
    }
    if (m_iIndex >= m_iLength)
        return;
    ++m_iIndex;
    if (value.empty())
        return;
    const double factor = ToDouble(value);
    if (factor == 0.0)
        return;
    CKvGlyphSelection* selection = Selection();
    GlyphAttExt current;
    selection->GetCurAttExt(current);
    const double height = relative ? current.dHeight * factor : factor;
    // The product of a relative height can overflow even when both factors are finite.
    if (std::isfinite(height))
        selection->SetCurGlyphHight(height);
}

// Gives true only for a non-empty value closed by ";", with the index moved past it. On false the
// value is not written, so callers must test the result and not the number.
bool CNyrTxtParser::ReadPlainValue(double& value) {
    if (m_iIndex >= m_iLength || IsCodeBreak(Unit(m_iIndex)))
        return false;
    if (Unit(m_iIndex) == u';') {
        ++m_iIndex;
        return false;
    }
    const int start = m_iIndex;
    while (m_iIndex < m_iLength && Unit(m_iIndex) != u';')
        ++m_iIndex;
    if (m_iIndex >= m_iLength)
        return false;
    value = ToDouble(
        m_Source.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(m_iIndex - start)));
    ++m_iIndex;
    return true;
}

// Reads one or two width factors. "\W0.8;" sets the first kind, "\W^0.7;" the Chinese one, and
// "\W0.8^0.7;" both, because a "^" closes the factor before it and switches to the Chinese one.
void CNyrTxtParser::ReadWidth() {
    ++m_iIndex;
    if (m_iIndex >= m_iLength)
        return;
    bool chinese = false;
    if (Unit(m_iIndex) == u';') {
        ++m_iIndex;
        return;
    }
    if (Unit(m_iIndex) == u'^') {
        chinese = true;
        ++m_iIndex;
        if (m_iIndex < m_iLength && IsCodeBreak(Unit(m_iIndex)))
            return;
    }
    CKvGlyphSelection* selection = Selection();
    std::u16string value;
    while (m_iIndex < m_iLength) {
        const WCHAR unit = Unit(m_iIndex);
        // The step comes before the test, so that a closing "^" or ";" is already consumed when
        // the factor is applied or refused.
        ++m_iIndex;
        if (unit != u'^' && unit != u';') {
            value += unit;
            continue;
        }
        const double factor = ToDouble(value);
        if (factor == 0.0) {
            // A refused factor still ends the code at its ";": what follows the "^" is no text.
            if (unit == u'^')
                SkipCode();
            return;
        }
        chinese ? selection->SetCurGlyphCWidFac(factor) : selection->SetCurGlyphEWidFac(factor);
        if (unit == u';')
            return;
        chinese = true;
        value.clear();
    }
}

// Reads the "\H", value, "x;" that stands at the front of most composite codes. True leaves the
// index on the first field. False means the composite is given up, and callers return at once
// without inserting anything.
bool CNyrTxtParser::ReadHeightRatio(double& ratio) {
    if (!At(m_iIndex, u'\\') || !At(m_iIndex + 1, u'H')) {
        SkipCode();
        return false;
    }
    m_iIndex += 2;
    std::u16string value;
    while (m_iIndex < m_iLength) {
        const WCHAR unit = Unit(m_iIndex);
        if (unit == u'x') {
            // The "x" counts only directly before ";".
            if (!At(m_iIndex + 1, u';')) {
                ++m_iIndex;
                SkipCode();
                return false;
            }
            m_iIndex += 2;
            ratio = ToDouble(value);
            if (!value.empty() && ratio != 0.0)
                return true;
            // A refused ratio abandons the code with its fields, up to its ";".
            SkipCode();
            return false;
        }
        if (unit == u';' || IsCodeBreak(unit))
            return false;
        value += unit;
        ++m_iIndex;
    }
    return false;
}

// Needs the index on a "%" that has a unit after it, which callers check first. It ends on that
// second unit whether or not the pair is known, and adds nothing to the text on false. What an
// unknown pair means is up to the caller: a font code is abandoned, an ordinary field drops the
// pair, a "$" field drops only the "%".
bool CNyrTxtParser::ReadPercentPair(std::u16string_view escaped, CString& text) {
    ++m_iIndex;
    const WCHAR unit = Unit(m_iIndex);
    WCHAR special = 0;
    if (escaped.find(unit) != std::u16string_view::npos)
        text.AppendChar(unit);
    else if (std::u16string_view(u"cdpx").find(unit) != std::u16string_view::npos &&
             ReadEscapeOf(unit, special))
        text.AppendChar(special);
    else
        return false;
    return true;
}

// On true the index stands on the terminator, which the caller steps over. On false the code is
// over and the index is where reading should go on.
bool CNyrTxtParser::ReadField(WCHAR terminator, std::u16string_view breakSet, CString& field) {
    field.Empty();
    while (m_iIndex < m_iLength) {
        const WCHAR unit = Unit(m_iIndex);
        // Tested ahead of the other cases because ";" can itself be the terminator, as in the last
        // field of "\S" and "\R".
        if (unit == terminator)
            return true;
        if (IsCodeBreak(unit))
            return false;
        if (unit == u';') {
            ++m_iIndex;
            return false;
        }
        if (unit == u'%') {
            if (m_iIndex + 1 >= m_iLength)
                return false;
            // Any other pair stands for nothing.
            ReadPercentPair(u"{}\\^%|;", field);
            ++m_iIndex;
            continue;
        }
        // A separator from the wrong place shows that a field is missing, such as "|" before the
        // "^" of a fraction. The rest of the code is skipped so that its fields do not turn into
        // text.
        if (breakSet.find(unit) != std::u16string_view::npos) {
            ++m_iIndex;
            SkipCode();
            return false;
        }
        field.AppendChar(unit);
        ++m_iIndex;
    }
    return false;
}

// Unlike ReadField this one does not stop at braces, backslashes or ";": up to the "$" they are
// content, so "a;b$" gives "a;b".
bool CNyrTxtParser::ReadDollarField(WCHAR terminator, CString& field) {
    field.Empty();
    while (m_iIndex < m_iLength) {
        const WCHAR unit = Unit(m_iIndex);
        if (unit == terminator)
            return true;
        if (unit == u'%' && m_iIndex + 1 < m_iLength) {
            // The writer's escapes and the special codes read as in the other fields; "%" before any other
            // unit is dropped and the unit read anew.
            if (ReadPercentPair(u"{}\\^%|;$", field))
                ++m_iIndex;
            continue;
        }
        if (unit == u'%')
            return false;
        field.AppendChar(unit);
        ++m_iIndex;
    }
    return false;
}

// Reads count fields, each followed by the terminator, the last one included. On a failure the
// fields already read stay filled, so callers must not use them.
bool CNyrTxtParser::ReadFields(CString* fields, int count, WCHAR terminator, std::u16string_view breakSet) {
    for (int i = 0; i < count; ++i) {
        if (!ReadField(terminator, breakSet, fields[i]))
            return false;
        ++m_iIndex;
    }
    return true;
}

bool CNyrTxtParser::ReadCodeEnd() {
    if (!At(m_iIndex, u';')) {
        SkipCode();
        return false;
    }
    ++m_iIndex;
    return true;
}

// Reads "\D" and "\V", which share one form. "\V\H0.5x;1^2|b;" gives ratio 0.5, texts "1" and "2"
// and type 4. The whole code is checked before anything is inserted.
void CNyrTxtParser::ReadDeviationOrFraction(bool deviation) {
    ++m_iIndex;
    double ratio = 0.0;
    CString texts[2];
    if (!ReadHeightRatio(ratio) || !ReadFields(&texts[0], 1, u'^', u"|") ||
        !ReadFields(&texts[1], 1, u'|', u"^"))
        return;
    if (m_iIndex >= m_iLength)
        return;
    // The letters mirror those the builder writes: c, b and a are the deviation types 0, 1 and 2,
    // while a fraction knows only a for 3 and b for 4.
    int type = -1;
    switch (Unit(m_iIndex)) {
    case u'a':
        type = deviation ? 2 : 3;
        break;
    case u'b':
        type = deviation ? 1 : 4;
        break;
    case u'c':
        type = deviation ? 0 : -1;
        break;
    default:
        break;
    }
    if (type < 0) {
        SkipCode();
        return;
    }
    ++m_iIndex;
    if (!ReadCodeEnd())
        return;
    CKvGlyphSelection* selection = Selection();
    // With "0.1^0.2" the 0.2 goes on top, and equal values keep their order. A fraction is never
    // swapped, since that would change its value.
    if (deviation) {
        // The numerically larger deviation stands on top.
        if (ToDouble(ViewOf(texts[1])) > ToDouble(ViewOf(texts[0])))
            std::swap(texts[0], texts[1]);
        selection->KeyInsertDeviation(texts[0], texts[1], ratio, type);
    } else {
        selection->KeyInsertFraction(texts[0], texts[1], ratio, type);
    }
    AfterTyped(1);
}

void CNyrTxtParser::ReadSuper() {
    ++m_iIndex;
    CString up;
    CString down;
    // The ";" that ends the second field also ends the code, so ReadCodeEnd is not called. Either
    // side may be empty, and a second "^" is refused.
    if (!ReadFields(&up, 1, u'^', u"") || !ReadFields(&down, 1, u';', u"^"))
        return;
    // The type of the super/subscripts of the library markup.
    constexpr int kMarkupSuperType = 8;
    Selection()->KeyInsertSuper(up, down, kMarkupSuperType);
    AfterTyped(1);
}

void CNyrTxtParser::ReadRough() {
    ++m_iIndex;
    RoughGlyphInfo info;
    CString fields[9];
    // Eight fields end with "^" and the ninth with ";", which closes the code as well.
    if (!ReadHeightRatio(info.dHighRatio) || !ReadFields(fields, 8, u'^', u"|") ||
        !ReadFields(&fields[8], 1, u';', u"|"))
        return;
    info.iSymbol = static_cast<SHORT>(ToInt(ViewOf(fields[0])));
    // Any non-zero number counts as set, and flags are stored as exactly 0 or 1.
    info.bSameRequirement = ToInt(ViewOf(fields[1])) != 0 ? 1 : 0;
    info.iVein = static_cast<SHORT>(ToInt(ViewOf(fields[2])));
    info.sUpVal = fields[3];
    info.sDownVal = fields[4];
    info.sUpCaption = fields[5];
    info.sDownCaption = fields[6];
    info.sExcess = fields[7];
    info.sMinRough = fields[8];
    // The style is the parser's own and does not come from the markup.
    info.ipRoughStyle = m_ipRoughStyle;
    Selection()->KeyInsertRough(info);
}

void CNyrTxtParser::ReadTol() {
    ++m_iIndex;
    TolGlyphInfo info;
    CString f[14];
    // The fourteenth field has its "^" too, so a complete code ends in "^;". Position alone gives
    // a field its meaning, and an unused one must still be present as an empty field.
    if (!ReadHeightRatio(info.dHighRatio) || !ReadFields(f, 14, u'^', u"") || !ReadCodeEnd())
        return;
    info.dBaseVal = ToDouble(ViewOf(f[0]));
    info.sBaseVal = f[1];
    info.sPrefix = f[2];
    info.sPostfix = f[3];
    info.bUserText = ToInt(ViewOf(f[4])) != 0 ? 1 : 0;
    info.sTolSign = f[5];
    info.sUpTol = f[6];
    info.sDownTol = f[7];
    info.lTolInput = ToInt(ViewOf(f[8]));
    info.lTolOutPut = ToInt(ViewOf(f[9]));
    info.iFitBase = ToInt(ViewOf(f[10]));
    info.iFitMode = ToInt(ViewOf(f[11]));
    info.sHoleSign = f[12];
    info.sShaftSign = f[13];
    Selection()->KeyInsertTol(info);
}

void CNyrTxtParser::ReadWeld() {
    ++m_iIndex;
    WeldGlyphInfo info;
    CString f[22];
    // The 22 fields are six symbols (0 to 5), the dot line (6), thirteen texts (7 to 19), the
    // caption frame (20) and the location (21).
    if (!ReadHeightRatio(info.dHighRatio) || !ReadFields(f, 22, u'^', u"") || !ReadCodeEnd())
        return;
    INT* symbols[] = {&info.iUpBasicSymbol,       &info.iDownBasicSymbol,  &info.iUpAuxiliarySymbol,
                      &info.iDownAuxiliarySymbol, &info.iSupplementSymbol, &info.iSpecialSymbol};
    for (std::size_t i = 0; i < std::size(symbols); ++i)
        *symbols[i] = ToInt(ViewOf(f[i]));
    info.iDotLine = static_cast<SHORT>(ToInt(ViewOf(f[6])));
    // The order is that of the markup and not of the drawing; moving an entry would put texts in
    // the wrong places without any error.
    CString* texts[] = {&info.sUpRightText1,    &info.sUpLeftText,     &info.sDownLeftText,
                        &info.sUpRightText2,    &info.sDownRightText1, &info.sDownRightText2,
                        &info.sUpMiddleText,    &info.sDownMiddleText, &info.sCaption,
                        &info.sUpSpace,         &info.sDownSpace,      &info.sUpTextInSymbol,
                        &info.sDownTextInSymbol};
    for (std::size_t i = 0; i < std::size(texts); ++i)
        *texts[i] = f[7 + i];
    info.bCaptionFrm = ToInt(ViewOf(f[20])) != 0 ? 1 : 0;
    info.iLocation = ToInt(ViewOf(f[21]));
    Selection()->KeyInsertWeld(info);
}

// The fields come in three blocks: five ended by "^", seven ended by "$", and four ended by "^"
// again before the closing ";".
void CNyrTxtParser::ReadGeoTol() {
    ++m_iIndex;
    GeoTolGlyphInfo info;
    CString head[5];
    CString tail[4];
    if (!ReadHeightRatio(info.dHighRatio) || !ReadFields(head, 5, u'^', u""))
        return;
    CString* dollarFields[] = {&info.sTolePostfix1, &info.sTolePostfix2, &info.sTopNote, &info.sDownNote,
                               &info.sBase1,        &info.sBase2,        &info.sBase3};
    // These texts go straight into info. If a later field fails, info is discarded with them and
    // nothing is inserted.
    for (CString* field : dollarFields) {
        if (!ReadDollarField(u'$', *field))
            return;
        // Steps over the "$" on which ReadDollarField stopped; without it the next field would
        // come out empty.
        ++m_iIndex;
    }
    if (!ReadFields(tail, 4, u'^', u"") || !ReadCodeEnd())
        return;
    info.lSymbol = ToInt(ViewOf(head[0]));
    info.sVal1 = head[1];
    info.sVal2 = head[2];
    info.sTolePrefix1 = head[3];
    info.sTolePrefix2 = head[4];
    info.bAllRoundSymbol = ToInt(ViewOf(tail[0])) != 0 ? 1 : 0;
    info.iRank = ToInt(ViewOf(tail[1]));
    info.dBaseVal = ToDouble(ViewOf(tail[2]));
    info.bIfSelF = ToInt(ViewOf(tail[3])) != 0 ? 1 : 0;
    Selection()->KeyInsertGeoTol(info);
}
