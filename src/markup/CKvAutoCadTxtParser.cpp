// The reading side of CKvAutoCadTxtParser and its special characters: the AutoCAD-style markup typed into
// the chapter's selection.
#include "src/markup/CKvAutoCadTxtParser.h"

#include "host/kv/CKvColIndexMap.h"
#include "platform/com/CComBSTR.h"
#include "platform/win/CodePage.h"
#include "platform/win/WideConv.h"
#include "src/font/engine/CKvFontManager.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/KvFontAccess.h"
#include "src/idl/IKvDbText.h"
#include "src/layout/CKvGlyphSelection.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace {

constexpr WCHAR kEscape = u'\\';
// The type of the super/subscripts that a "^" stack makes.
constexpr int kStackSuperType = 8;
// The fraction types of a "/" and a "#" stack.
constexpr int kStackFractionType = 3;
constexpr int kStackSlantedType = 4;
// The tracking factors that "\T" takes.
constexpr double kMinTracking = 0.75;
constexpr double kMaxTracking = 4.0;
// The weights that "|b1" and "|b0" stand for.
constexpr int kBoldWeight = 700;
constexpr int kNormalWeight = 400;
// Spacing and table width restored by "}" count as unchanged within this distance of the caret glyph's.
constexpr double kRestoreTolerance = 0.001;
// The units of a "\M+" code from its "\": "\", "M", "+", the code-page digit and four hex digits.
constexpr int kDoubleByteCodeLength = 8;

// One row of the tables below: a character and the markup that stands for it. The code points to a
// string literal, so an entry owns nothing and stays valid for the whole run.
struct SpecialChar {
    WCHAR ch;
    const char16_t* code;
};

// The special characters of each font kind with their AutoCAD codes, in the order EncodeSpecialChars
// replaces them; the multiplication sign of a TrueType font is "x" in a text.
constexpr SpecialChar kTrueTypeChars[] = {
    {0x00B0, u"%%D"}, {0x00B1, u"%%P"}, {0x00D7, u"x"}, {0x00D8, u"%%C"}, {0x03C6, u"%%C"}};
// "x" stands for itself here, so encoding leaves it unchanged, yet GetSpecialCharCode still
// answers true for it. Two characters share "%%C", so a text that is encoded and read again cannot
// tell which of them it held.
constexpr SpecialChar kShapeChars[] = {
    {0x00B0, u"%%D"}, {0x00B1, u"%%P"}, {u'x', u"x"}, {0x00F8, u"%%C"}, {0x2205, u"%%C"}};
// One multiplication sign of a TrueType font, written by its code point.
constexpr const char16_t* kMultiplyCode = u"\\U+00D7";

// The font name picks the table, and the first matching row wins. The result points into a static
// table and is null for an ordinary character, which the callers then keep as it is.
const SpecialChar* SpecialOf(WCHAR ch, const CString& fontName) {
    const bool trueType = CKvGlyphTools::IsTrueFile(fontName);
    const auto find = [ch](const auto& table) -> const SpecialChar* {
        for (const SpecialChar& entry : table) {
            if (entry.ch == ch)
                return &entry;
        }
        return nullptr;
    };
    return trueType ? find(kTrueTypeChars) : find(kShapeChars);
}

bool IsDigit(WCHAR c) {
    return c >= u'0' && c <= u'9';
}

// A hex digit's value; any other unit counts 0.
int HexValue(WCHAR c) {
    if (IsDigit(c))
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return 0;
}

// Folds ASCII letters only and leaves every other unit alone, which is all that the percent codes
// need: "%%D" and "%%d" read the same.
WCHAR Lower(WCHAR c) {
    return c >= u'A' && c <= u'Z' ? static_cast<WCHAR>(c - u'A' + u'a') : c;
}

// Appends the units to a stacked text, but for code 0, which would cut the stored markup.
void AppendStackUnits(std::u16string& text, std::u16string_view units) {
    for (const char16_t unit : units) {
        if (unit != 0)
            text += unit;
    }
}

// Reads the number at the start of the text and ignores what follows it. Text without a number
// gives 0, which is why the callers for height and width treat 0 as "no value" and set nothing.
double ToDouble(const std::u16string& text) {
    return _wtof(text.c_str());
}

// The code page of a "\M+" code's digit: 1 Japanese, 2 traditional Chinese, 3 Korean, 4 Korean Johab, 5
// simplified Chinese; the ANSI code page for any other digit and for Johab where the platform lacks it.
UINT CodePageOfDigit(WCHAR digit) {
    switch (digit) {
    case u'1':
        return 932;
    case u'2':
        return 950;
    case u'3':
        return 949;
    case u'4':
        return IsValidCodePage(1361) ? 1361 : CP_ACP;
    case u'5':
        return 936;
    default:
        return CP_ACP;
    }
}

bool EndsWithNoCase(const CString& name, const char16_t* suffix) {
    const int length = static_cast<int>(std::char_traits<char16_t>::length(suffix));
    return name.GetLength() >= length && name.Right(length).CompareNoCase(suffix) == 0;
}

// A font file name that names a place of its own (a path or a NUL) is not looked up in the font folders.
bool IsBareFileName(const CString& name) {
    // The explicit length 3 keeps the NUL in the searched set; built from the literal alone, the
    // view would end before it.
    return name.View().find_first_of(std::u16string_view(u"/\\\0", 3)) == std::u16string_view::npos;
}

// The name as the font engine lists the font, whose case the markup need not keep.
CString ListedName(const CString& name, int kind) {
    // Falls back to the name as typed when there is no engine, the font is not found or no info
    // comes back, so the caller gets a name in each case.
    FontItemInfo* info = nullptr;
    if (CKvFontManager* engine = KvGetFontManager();
        engine != nullptr && engine->FindFont(name, kind, &info) == KVFONT_OK && info != nullptr)
        return info->m_sName;
    return name;
}

} // namespace

// The qualified call names this class's own Reset, with no virtual dispatch during destruction.
CKvAutoCadTxtParser::~CKvAutoCadTxtParser() {
    CKvAutoCadTxtParser::Reset();
}

// ReadFormatStr ends with this, after WriteResult, so that the heights and the count of too deep
// groups of one markup do not carry over into the next.
void CKvAutoCadTxtParser::Reset() {
    CTxt_ParserBase::Reset();
    m_iGroupOpen = 0;
    m_iPrevFontKind = 0;
    m_iCurFontKind = 0;
    m_dPrevHeight = 0.0;
    m_dCurHeight = 0.0;
    m_uDeepGroups = 0;
}

// Rewrites the text in place with the table of the font: for a TrueType font a degree sign becomes
// "%%D" and a multiplication sign a plain "x".
void CKvAutoCadTxtParser::EncodeSpecialChars(CString& text, CString fontName) {
    // No code holds a special character, so one pass gives what replacing character after character gives.
    std::u16string out;
    out.reserve(static_cast<std::size_t>(text.GetLength()));
    for (const WCHAR ch : text.View()) {
        if (const SpecialChar* special = SpecialOf(ch, fontName))
            out += special->code;
        else
            out += ch;
    }
    text = CString(std::u16string_view(out));
}

// Differs from EncodeSpecialChars for the multiplication sign: a plain "x" would be read back as
// the letter, while "\U+00D7" is turned into the sign again by ReadUnicode. When the font's table
// has no such character, code is left untouched.
bool CKvAutoCadTxtParser::GetSpecialCharCode(WCHAR ch, CString& code, CString fontName) {
    const SpecialChar* special = SpecialOf(ch, fontName);
    if (special == nullptr)
        return false;
    code = ch == 0x00D7 ? kMultiplyCode : special->code;
    return true;
}

void CKvAutoCadTxtParser::EscapeChars(const CString& input, CString& output,
                                      const std::vector<WCHAR>& chars) {
    EscapeCharsWith(kEscape, input, output, chars);
}

// Turns the two symbols into percent codes, so that they take the same path as typed codes and
// DecodePercentCode picks their character by the current font. One unit becomes three, so any
// length or index must be taken after this step.
void CKvAutoCadTxtParser::NormalizeSymbols(std::u16string& markup) {
    std::u16string out;
    out.reserve(markup.size());
    for (const char16_t ch : markup) {
        if (ch == 0x2205)
            out += u"%%c";
        else if (ch == 0x00B1)
            out += u"%%p";
        else
            out += ch;
    }
    markup.swap(out);
}

// Returns true only when the chapter has children after the reading. Empty markup and a missing
// selection both type nothing and return false, but the first clears m_iNotEmpty and the second
// m_iComplete. WriteResult and Reset run on every path.
bool CKvAutoCadTxtParser::ReadFormatStr(const std::u16string& markup, int area, IKvDbText* text,
                                        int* o_piResult) {
    m_iComplete = 1;
    m_iNotEmpty = 1;
    m_iIndex = 0;
    m_sMarkup = markup;
    NormalizeSymbols(m_sMarkup);
    // Measured after NormalizeSymbols, which may lengthen the markup, and capped because the index
    // and all positions are int.
    m_iLength = static_cast<int>(std::min<std::size_t>(m_sMarkup.size(), INT_MAX));
    LONG_PTR root = 0;
    if (text != nullptr)
        text->GetRoot(&root);
    m_pChapter = reinterpret_cast<CKvGlyphCompChapter*>(root);
    if (m_pChapter != nullptr) {
        m_pChapter->GetAllAttribute(m_BaseAtt);
        m_CurAtt = m_BaseAtt;
        // Both heights start equal, so InsertStack works with the ratio 1 until a relative "\H"
        // code moves them apart.
        m_dPrevHeight = m_BaseAtt.dHeight;
        m_dCurHeight = m_BaseAtt.dHeight;
    }
    bool filled = false;
    if (m_iLength == 0) {
        m_pChapter = nullptr;
        m_iNotEmpty = 0;
    } else if (Selection() == nullptr) {
        m_iComplete = 0;
    } else {
        Selection()->SetSelType(SELTYPE_IP);
        // Typed as one batch, as the library markup is: laid out once, not again at every paragraph break.
        CKvGlyphSelection::TypingBatch batch(Selection());
        ParseLoop(area);
        batch.End();
        filled = m_pChapter->GetChildCount() > 0;
        if (filled)
            m_pChapter->Update();
        Selection()->PlaceBatchCaret();
    }
    WriteResult(o_piResult);
    Reset();
    return filled;
}

// The handlers agree on where the index stands. ParseBackslashCode is entered on the letter after
// the "\" and, when it returns true, has moved past the whole code; when it returns false the
// index is still on the letter, so "\k" types "\" and then reads "k" as ordinary text. Braces are
// never typed here, they only save and restore attributes.
void CKvAutoCadTxtParser::ParseLoop(int area) {
    if (Selection() == nullptr)
        return;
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
            if (m_iIndex < m_iLength && ParseBackslashCode())
                break;
            // A "\" that starts no code is a character; reading goes on with the unit after it.
            Type(u'\\');
            break;
        default:
            ParsePercentCode(area);
            ++m_iIndex;
            break;
        }
    }
}

// Ordinary characters and decoded codes enter the text through here; stacks go in by InsertStack.
// Code 0 is dropped, so "%%000" or "\U+0000" is read but types nothing.
void CKvAutoCadTxtParser::Type(WCHAR code) {
    if (code == 0)
        return;
    Selection()->KeyInsert(code, -1);
    AfterTyped(0);
}

void CKvAutoCadTxtParser::TypeAll(std::u16string_view codes) {
    for (const WCHAR code : codes)
        Type(code);
}

// The outermost group saves the attributes the chapter started with, a nested one those that hold
// at the caret.
void CKvAutoCadTxtParser::OpenGroup() {
    // Past the depth limit groups are only counted, which bounds the stack for any markup.
    // CloseGroup pays this count down first, so each "}" still meets its own "{".
    if (m_AttStack.size() >= kMaxGroupDepth) {
        ++m_uDeepGroups;
        return;
    }
    if (m_AttStack.empty()) {
        m_AttStack.push_back(m_BaseAtt);
        return;
    }
    GlyphAttExt current;
    Selection()->GetCurAttExt(current);
    m_AttStack.push_back(static_cast<const GlyphAtt&>(current));
}

// Restores the attributes of the group being closed; a "}" without an open group goes back to
// m_BaseAtt. The values are then compared with those at the caret, and both the values and the
// result of the comparison go to the selection.
void CKvAutoCadTxtParser::CloseGroup() {
    GlyphAttExt restored;
    if (m_uDeepGroups > 0) {
        --m_uDeepGroups;
        // The count rises only while the stack is full and nothing is popped until it is 0 again,
        // so there is an entry to read. It is not popped, because it belongs to the deepest group
        // that was really saved.
        static_cast<GlyphAtt&>(restored) = m_AttStack.back();
    } else if (!m_AttStack.empty()) {
        static_cast<GlyphAtt&>(restored) = m_AttStack.back();
        m_AttStack.pop_back();
    } else {
        static_cast<GlyphAtt&>(restored) = m_BaseAtt;
    }
    CKvGlyphSelection* selection = Selection();
    GlyphAtt caret;
    selection->GetSelAttrib(caret);
    // The flag is 1 where the restored value equals the caret's and 0 where it differs. An
    // attribute without a line below keeps the flag that GlyphAttExt starts with, so a new
    // attribute needs its line here.
    const auto flag = [&restored](LONG id, bool same) {
        restored.bChangeFlag[GlyphAttExt::FlagOfId(id)] = same ? 1 : 0;
    };
    flag(GAID_HEIGHT, restored.dHeight == caret.dHeight);
    flag(GAID_COLOR, restored.ulColor == caret.ulColor);
    flag(GAID_OBLIQUEANG, restored.dObliqueAng == caret.dObliqueAng);
    flag(GAID_IFTHICK, restored.iIfThick == caret.iIfThick);
    flag(GAID_IFOBLIQUE, restored.iIfOblique == caret.iIfOblique);
    flag(GAID_EHEIGHTRATIO, restored.dEHeightRatio == caret.dEHeightRatio);
    flag(GAID_CHEIGHTRATIO, restored.dCHeightRatio == caret.dCHeightRatio);
    flag(GAID_IFOVERLINE, restored.iIfOverLine == caret.iIfOverLine);
    flag(GAID_IFDOWNLINE, restored.iIfDownLine == caret.iIfDownLine);
    flag(GAID_EWIDFAC, restored.dEWidFac == caret.dEWidFac);
    flag(GAID_CWIDFAC, restored.dCWidFac == caret.dCWidFac);
    flag(GAID_EFONTNAME, restored.sEFontName == caret.sEFontName);
    flag(GAID_CFONTNAME, restored.sCFontName == caret.sCFontName);
    // Compared within a tolerance, unlike the values above: 0.25 against 0.2505 counts as
    // unchanged.
    flag(GAID_XINTFAC, std::fabs(restored.dXIntFac - caret.dXIntFac) <= kRestoreTolerance);
    flag(GAID_TABLEWIDE, std::fabs(restored.dTableWide - caret.dTableWide) <= kRestoreTolerance);
    selection->SetCurAttExt(restored);
}

bool CKvAutoCadTxtParser::ParseBackslashCode() {
    CKvGlyphSelection* selection = Selection();
    // Kept so that a failed stack can return to it; letter - 1 is the "\", from which ReadUnicode
    // and ReadDoubleByte count their positions.
    const int letter = m_iIndex;
    const WCHAR code = Unit(letter);
    switch (code) {
    case u'P':
        selection->KeyEnter();
        ++m_iIndex;
        return true;
    case u'~':
        ++m_iIndex;
        Type(u' ');
        return true;
    case u'L':
    case u'l':
        selection->SetCurGlyphIfDownLine(code == u'L' ? 1 : 0);
        ++m_iIndex;
        return true;
    case u'O':
    case u'o':
        selection->SetCurGlyphIfOverLine(code == u'O' ? 1 : 0);
        ++m_iIndex;
        return true;
    case u'\\':
    case u'{':
    case u'}':
        ++m_iIndex;
        Type(code);
        return true;
    // These codes have no effect here, but their values must be read past, or "\A1;" would leave
    // "1;" in the text.
    case u'A':
    case u'p':
        ++m_iIndex;
        SkipToSemicolon();
        return true;
    case u'H':
        ReadHeight();
        return true;
    case u'W': {
        ++m_iIndex;
        std::u16string value;
        // A missing ";" and a value that is no number both end up as 0 and set nothing. Without a
        // ";" the rest of the markup has been consumed all the same.
        const double factor = ReadToSemicolon(value) ? ToDouble(value) : 0.0;
        if (factor != 0.0 && std::isfinite(factor)) {
            selection->SetCurGlyphEWidFac(factor);
            selection->SetCurGlyphCWidFac(factor);
        }
        return true;
    }
    case u'Q': {
        ++m_iIndex;
        if (m_iIndex >= m_iLength)
            return true;
        const WCHAR next = Unit(m_iIndex);
        if (next == u';') {
            ++m_iIndex;
            return true;
        }
        // A brace or "\" right after the letter means that the code has no value. The index stays
        // on it, so that ParseLoop still opens or closes the group or reads the next code.
        if (next == u'{' || next == u'}' || next == u'\\')
            return true;
        std::u16string value;
        if (!ReadToSemicolon(value))
            return true;
        // The markup gives degrees and the selection takes radians: "\Q15;" sets about 0.2618.
        const double angle = ToDouble(value) * std::numbers::pi / 180.0;
        if (std::isfinite(angle))
            selection->SetCurGlyphObliqueAng(angle);
        return true;
    }
    case u'T': {
        ++m_iIndex;
        std::u16string value;
        if (!ReadToSemicolon(value))
            return true;
        // The selection takes the distance from normal tracking: "\T1.5;" sets 0.5 and "\T1;" sets
        // 0. Both bounds are allowed, and a value that is not a number fails the comparisons, so
        // no separate finite check is needed.
        const double tracking = ToDouble(value);
        if (tracking >= kMinTracking && tracking <= kMaxTracking)
            selection->SetCurGlyphXIntFac(tracking - 1.0);
        return true;
    }
    case u'C':
    case u'c':
        ReadColour(code == u'c');
        return true;
    case u'F':
        ReadShapeFont();
        return true;
    case u'f':
        ReadTrueTypeFont();
        return true;
    case u'S': {
        ++m_iIndex;
        std::u16string upper;
        std::u16string lower;
        WCHAR separator = u'/';
        // "\S1/2;" gives upper "1", separator "/" and lower "2". A stack without a separator goes
        // in as a "/" stack with an empty lower part, and one with both parts empty is read but
        // not inserted.
        switch (ReadStackUpper(upper, separator)) {
        case 1:
            ++m_iIndex;
            ReadStackLower(lower);
            if (!upper.empty() || !lower.empty())
                InsertStack(separator, upper, lower);
            return true;
        case 2:
        case 3:
            if (!upper.empty())
                InsertStack(u'/', upper, u"");
            return true;
        default:
            // The markup ended before a separator or ";" came. Reading the upper part typed
            // nothing, so the index can simply go back, and the "\" and all that follows it are
            // read as text.
            m_iIndex = letter;
            return false;
        }
    }
    case u'U':
        return ReadUnicode(letter - 1);
    case u'M':
        return ReadDoubleByte(letter - 1);
    default:
        return false;
    }
}

void CKvAutoCadTxtParser::SkipToSemicolon() {
    while (m_iIndex < m_iLength && Unit(m_iIndex) != u';')
        ++m_iIndex;
    if (m_iIndex < m_iLength)
        ++m_iIndex;
}

// The value excludes the ";" and the index ends behind it. Braces and "\" do not stop the search.
// Without a ";" the value is the whole rest of the markup, the index stands at the end, and the
// result is false.
bool CKvAutoCadTxtParser::ReadToSemicolon(std::u16string& value) {
    const int start = m_iIndex;
    while (m_iIndex < m_iLength && Unit(m_iIndex) != u';')
        ++m_iIndex;
    value.assign(m_sMarkup, static_cast<std::size_t>(start), static_cast<std::size_t>(m_iIndex - start));
    if (m_iIndex >= m_iLength)
        return false;
    ++m_iIndex;
    return true;
}

// Takes an absolute height ("\H5;") or a factor of the current one ("\H2x;"). The ";" may be
// missing: "\H5 a" sets 5 and reads on at the space.
void CKvAutoCadTxtParser::ReadHeight() {
    ++m_iIndex;
    std::u16string number;
    bool point = false;
    bool exponent = false;
    while (m_iIndex < m_iLength) {
        const WCHAR unit = Unit(m_iIndex);
        if (IsDigit(unit)) {
            number += unit;
        } else if (unit == u'.' && !point) {
            point = true;
            number += unit;
        } else if ((unit == u'e' || unit == u'E') && !exponent) {
            exponent = true;
            number += unit;
        } else {
            break;
        }
        ++m_iIndex;
    }
    // A number that runs into the end of the markup or a "}" sets nothing, and the brace is left
    // for ParseLoop to close the group.
    if (m_iIndex >= m_iLength || Unit(m_iIndex) == u'}')
        return;
    CKvGlyphSelection* selection = Selection();
    const double value = ToDouble(number);
    if (Unit(m_iIndex) == u'x') {
        ++m_iIndex;
        if (At(m_iIndex, u';'))
            ++m_iIndex;
        if (value == 0.0)
            return;
        // With the current height 5, "\H0.5x;" sets 2.5 and keeps 5 as m_dPrevHeight. A following
        // "/" or "#" stack then stands at height 5 with the ratio 2.5 / 5 = 0.5.
        GlyphAttExt current;
        selection->GetCurAttExt(current);
        const double height = current.dHeight * value;
        // A factor that takes the height out of the double range sets nothing.
        if (!std::isfinite(height))
            return;
        m_dPrevHeight = current.dHeight;
        selection->SetCurGlyphHight(height);
        m_dCurHeight = height;
        return;
    }
    if (Unit(m_iIndex) == u';')
        ++m_iIndex;
    if (value == 0.0 || !std::isfinite(value))
        return;
    // An absolute height makes both remembered heights equal, so the ratio of a following fraction
    // is 1 again.
    selection->SetCurGlyphHight(value);
    m_dPrevHeight = value;
    m_dCurHeight = value;
}

// "\C" takes a colour index, "\c" the colour value itself as a decimal number: "\c255;" is red in
// the byte order of a COLORREF. As with heights, a number cut off by "}" or the end of the markup
// sets nothing, and the ";" is optional.
void CKvAutoCadTxtParser::ReadColour(bool rgb) {
    ++m_iIndex;
    std::u16string digits;
    while (m_iIndex < m_iLength && IsDigit(Unit(m_iIndex)))
        digits += Unit(m_iIndex++);
    if (m_iIndex >= m_iLength || Unit(m_iIndex) == u'}')
        return;
    if (Unit(m_iIndex) == u';')
        ++m_iIndex;
    CKvGlyphSelection* selection = Selection();
    const int value = _wtoi(digits.c_str());
    if (rgb) {
        // A value with the by-layer or by-block bit is no colour of "\c": the writer writes every colour that
        // has them as "\C256;" or "\C0;".
        const DWORD colour = static_cast<DWORD>(value);
        if ((colour & (kGlyphColorByLayer | kGlyphColorByBlock)) == 0)
            selection->SetCurGlyphColor(colour);
        return;
    }
    // By-block and by-layer are markers and not colours, so they are answered before the map is
    // asked. An index the map does not know leaves the current colour.
    COLORREF indexed = 0;
    if (value == kKvColIndexByBlock)
        selection->SetCurGlyphColor(kGlyphColorByBlock);
    else if (value == kKvColIndexByLayer)
        selection->SetCurGlyphColor(kGlyphColorByLayer);
    else if (CKvColIndexMap::GetColRGBbyIndex(value, &indexed))
        selection->SetCurGlyphColor(indexed);
}

// Completes the name ("txt" becomes "txt.shx") and, when the engine does not find it, asks the
// font library to add the file. The name is returned whether or not that worked, so the text keeps
// the font its markup asked for.
CString CKvAutoCadTxtParser::ShapeFontName(CString name, int kind, bool mapSymbolFont) {
    if (!EndsWithNoCase(name, u".shx"))
        name.Append(u".shx");
    // Compared with the extension, so this has to follow the step that appends it.
    if (mapSymbolFont && name.CompareNoCase(u"gdt.shx") == 0)
        name = u"RIROR.shx";
    CKvFontManager* engine = KvGetFontManager();
    if (engine != nullptr && IsBareFileName(name) && engine->FindFont(name, kind) != KVFONT_OK) {
        if (CComPtr<IKvFontLib> fontLib = KvGetFontLib())
            fontLib->AddShxFontByFileName(CComBSTR(name.GetLength(), name.GetString()),
                                          static_cast<BYTE>(kind));
    }
    return name;
}

// "\Ftxt,big|c1;" sets the E font to "txt.shx" and the C font to "big.shx" and skips the options.
// Only the first comma separates; a later one is part of the second name. The E font is set as
// soon as the comma is read, so it stays set even if the markup ends before the second name does.
void CKvAutoCadTxtParser::ReadShapeFont() {
    ++m_iIndex;
    CKvGlyphSelection* selection = Selection();
    CString name;
    bool bigFont = false;
    while (m_iIndex < m_iLength) {
        const WCHAR unit = Unit(m_iIndex);
        if (unit == u',' && !bigFont) {
            selection->SetCurGlyphFontEName(ShapeFontName(name, FONTKIND_E, true));
            name.Empty();
            bigFont = true;
            ++m_iIndex;
            continue;
        }
        if (unit == u';' || unit == u'|') {
            if (bigFont)
                selection->SetCurGlyphFontCName(ShapeFontName(name, FONTKIND_C, false));
            else
                selection->SetCurGlyphFontEName(ShapeFontName(name, FONTKIND_E, true));
            // The options after "|" are skipped.
            SkipToSemicolon();
            return;
        }
        name.AppendChar(unit);
        ++m_iIndex;
    }
}

// Nothing is set until the name has ended at ";" or "|": a name that runs to the end of the markup
// changes no font, weight or slant.
void CKvAutoCadTxtParser::ReadTrueTypeFont() {
    ++m_iIndex;
    const int start = m_iIndex;
    while (m_iIndex < m_iLength && Unit(m_iIndex) != u';' && Unit(m_iIndex) != u'|')
        ++m_iIndex;
    if (m_iIndex >= m_iLength)
        return;
    CString name(std::u16string_view(m_sMarkup).substr(static_cast<std::size_t>(start),
                                                       static_cast<std::size_t>(m_iIndex - start)));
    if (name.CompareNoCase(u"GDT") == 0)
        name = u"RIROR";
    if (CComPtr<IKvFontLib> fontLib = KvGetFontLib()) {
        CComBSTR unique;
        if (fontLib->GetOnlyFontBySysFont(CComBSTR(name.GetLength(), name.GetString()), &unique) == S_OK &&
            unique.Length() != 0)
            name = CString(pravel::com::BstrView(unique));
    }
    CString western = name;
    CString chinese = name;
    // Split only after the font library has answered, so a comma in its answer counts too. "A,B"
    // gives the western font A and the Chinese font B; without a comma both take the whole name.
    if (const int comma = name.Find(u','); comma >= 0) {
        western = name.Left(comma);
        chinese = name.Mid(comma + 1);
    }
    CKvGlyphSelection* selection = Selection();
    selection->SetCurGlyphFontCName(ListedName(chinese, FONTKIND_C));
    selection->SetCurGlyphFontEName(ListedName(western, FONTKIND_E));
    // Options that the markup leaves out count as off, so "\fArial;" also ends the bold and italic
    // of the font before it.
    int bold = 0;
    int italic = 0;
    // The index stays on the "|", because ReadFontOptions begins each turn by stepping to the unit
    // behind it; a ";" is stepped over here.
    if (Unit(m_iIndex) == u'|')
        ReadFontOptions(bold, italic);
    else
        ++m_iIndex;
    selection->SetCurGlyphIfThick(bold != 0 ? kBoldWeight : kNormalWeight);
    selection->SetCurGlyphIfOblique(italic);
}

// Entered on the first "|" and left behind the closing ";" or at the end of the markup. For
// "|b1|i0|c134|p34;" each turn reads one option: bold becomes 1, italic 0, and "c" and "p" are
// passed without effect. An unknown option is passed unit by unit.
void CKvAutoCadTxtParser::ReadFontOptions(int& bold, int& italic) {
    bold = 0;
    italic = 0;
    while (m_iIndex < m_iLength) {
        ++m_iIndex;
        if (m_iIndex >= m_iLength)
            return;
        const WCHAR unit = Unit(m_iIndex);
        BYTE value = 0;
        WCHAR terminator = 0;
        switch (unit) {
        case u'b':
        case u'i': {
            // Only the number 1 switches an option on. The value is taken before the ending is
            // looked at, so a "b1" that the markup cuts off still counts.
            const bool ended = ReadOptionNumber(value, terminator);
            (unit == u'b' ? bold : italic) = value == 1 ? 1 : 0;
            if (ended && terminator == u';') {
                ++m_iIndex;
                return;
            }
            if (!ended)
                return;
            break;
        }
        case u'c':
        case u'p':
            if (SkipFontOption()) {
                ++m_iIndex;
                return;
            }
            if (m_iIndex >= m_iLength)
                return;
            break;
        case u';':
            ++m_iIndex;
            return;
        default:
            break;
        }
    }
}

bool CKvAutoCadTxtParser::ReadOptionNumber(BYTE& value, WCHAR& terminator) {
    // From the option letter to the next "|" or ";", on which the index is left.
    const int start = m_iIndex + 1;
    m_iIndex = start;
    while (m_iIndex < m_iLength && Unit(m_iIndex) != u'|' && Unit(m_iIndex) != u';')
        ++m_iIndex;
    const std::u16string number(m_sMarkup, static_cast<std::size_t>(start),
                                static_cast<std::size_t>(m_iIndex - start));
    value = static_cast<BYTE>(_wtoi(number.c_str()));
    if (m_iIndex >= m_iLength)
        return false;
    terminator = Unit(m_iIndex);
    // The index stays on a "|", so that the next step moves to the letter after it.
    return true;
}

bool CKvAutoCadTxtParser::SkipFontOption() {
    // True when the option ended at ";" (the index on it); on a "|" the index stays there.
    while (m_iIndex < m_iLength && Unit(m_iIndex) != u'|' && Unit(m_iIndex) != u';')
        ++m_iIndex;
    return m_iIndex < m_iLength && Unit(m_iIndex) == u';';
}

// The position given is that of the "\", as ParsePercentCode calls this too, with a "\" that
// follows a "%". A digit that is not hex counts as 0 and does not make the code fail. Four digits
// make one UTF-16 unit, so a character beyond that range takes two codes in a row.
bool CKvAutoCadTxtParser::ReadUnicode(int backslash) {
    // "\U+" and four hex digits; without them the "\" is a character.
    if (!At(backslash + 2, u'+') || backslash + 7 > m_iLength)
        return false;
    int code = 0;
    for (int i = backslash + 3; i < backslash + 7; ++i)
        code = code * 16 + HexValue(Unit(i));
    m_iIndex = backslash + 7;
    Type(static_cast<WCHAR>(code));
    return true;
}

// "\M+182A0" gives the bytes 0x82 and 0xA0 in code page 932, which is the hiragana letter U+3042.
// False means that the code is cut short or lacks its "+", and the index has not moved.
bool CKvAutoCadTxtParser::ReadDoubleByte(int backslash) {
    if (backslash + kDoubleByteCodeLength > m_iLength || !At(backslash + 2, u'+'))
        return false;
    const int digits = backslash + 4;
    const char bytes[2] = {static_cast<char>(HexValue(Unit(digits)) * 16 + HexValue(Unit(digits + 1))),
                           static_cast<char>(HexValue(Unit(digits + 2)) * 16 + HexValue(Unit(digits + 3)))};
    const UINT codePage = CodePageOfDigit(Unit(backslash + 3));
    WCHAR converted[2] = {0, 0};
    // Two units of room, since the bytes may be two single-byte characters instead of one
    // double-byte one. A failed conversion returns 0: the code is consumed and nothing is typed.
    const int count = MultiByteToWideChar(codePage, 0, bytes, 2, converted, 2);
    m_iIndex = backslash + kDoubleByteCodeLength;
    TypeAll(std::u16string_view(converted, static_cast<std::size_t>(std::max(count, 0))));
    return true;
}

// Only decodes: it neither types nor moves the index, and the caller steps on by span. On false
// the result is empty and span is 0. With an area other than 0 only the "%%d", "%%c" and "%%p"
// codes are decoded.
bool CKvAutoCadTxtParser::DecodePercentCode(std::u16string& result, int& span, int area) {
    result.clear();
    span = 0;
    const int i = m_iIndex;
    const bool doubled = At(i, u'%') && At(i + 1, u'%');
    if (doubled && i + 2 < m_iLength) {
        const WCHAR letter = Lower(Unit(i + 2));
        if (letter == u'd' || letter == u'c' || letter == u'p') {
            GlyphAttExt current;
            Selection()->GetCurAttExt(current);
            const WCHAR token[] = {u'%', letter, 0};
            int valid = -1;
            int code = 0;
            result = CKvGlyphTools::GetSpecialCode(CString(token), current.sEFontName, &valid, &code);
            span = 3;
            return true;
        }
        if (letter == u'%') {
            if (area != 0)
                return false;
            result = u"%";
            span = 3;
            return true;
        }
    }
    if (area != 0 || i + 1 >= m_iLength)
        return false;
    const WCHAR next = Unit(i + 1);
    if (next == u'%') {
        if (i + 2 >= m_iLength) {
            // "%%" that ends the string stands for one "%".
            result = u"%";
            span = 2;
            return true;
        }
        // At most three digits belong to the code: "%%0651" gives character 65, "A", with span 5,
        // and the last "1" remains as text.
        int end = i + 2;
        while (end < m_iLength && end < i + 5 && IsDigit(Unit(end)))
            ++end;
        if (end > i + 2) {
            const std::u16string digits(m_sMarkup, static_cast<std::size_t>(i + 2),
                                        static_cast<std::size_t>(end - i - 2));
            result = static_cast<char16_t>(_wtoi(digits.c_str()));
            span = end - i;
            return true;
        }
        // Any other unit after "%%" stands for itself, without the percent signs.
        result = Unit(i + 2);
        span = 3;
        return true;
    }
    // Taking the "\" together with the "%" would break up the character code behind it, so it is
    // left whole for the caller.
    if (next == u'\\' && At(i + 3, u'+') && (At(i + 2, u'M') || At(i + 2, u'U')))
        return false;
    // The brace becomes text here and opens no group.
    if (next == u'{') {
        result = u"{";
        span = 2;
        return true;
    }
    result = {u'%', next};
    span = 2;
    return true;
}

// ParseLoop steps on by one after this, so the index must be left on the last unit used, not
// behind it. That is why span - 1 is added below and why the index goes back by one after
// ReadDoubleByte and ReadUnicode.
void CKvAutoCadTxtParser::ParsePercentCode(int area) {
    WCHAR unit = Unit(m_iIndex);
    if (unit == u'\t') {
        TypeAll(u"    ");
        return;
    }
    if (unit != u'%') {
        Type(unit);
        return;
    }
    // "%%u" switches underlining on and never off. The unit after it is handled in the same call:
    // "%%uA" types an underlined "A", while a "%" goes on to the decoding below.
    if (area == 0 && m_iIndex + 2 < m_iLength && Unit(m_iIndex + 1) == u'%' &&
        Lower(Unit(m_iIndex + 2)) == u'u') {
        CKvGlyphSelection* selection = Selection();
        GlyphAttExt current;
        selection->GetCurAttExt(current);
        current.iIfDownLine = 1;
        selection->SetCurAttExt(current);
        m_iIndex += 3;
        if (m_iIndex >= m_iLength)
            return;
        unit = Unit(m_iIndex);
        if (unit != u'%') {
            Type(unit);
            return;
        }
    }
    std::u16string decoded;
    int span = 0;
    if (DecodePercentCode(decoded, span, area)) {
        TypeAll(decoded);
        m_iIndex += span - 1;
        return;
    }
    // For "%\U+00B0" only the degree sign is typed and the "%" is dropped. When a "\U+" code is
    // cut short, the "%" is typed instead, and ParseLoop reads the "\" next.
    const int backslash = m_iIndex + 1;
    if (At(backslash, u'\\') && At(backslash + 2, u'+')) {
        if (At(backslash + 1, u'M')) {
            // Read from the "\"; when the code is cut short, reading goes on at the "M".
            if (!ReadDoubleByte(backslash))
                m_iIndex = backslash;
            else
                --m_iIndex;
            return;
        }
        if (At(backslash + 1, u'U') && ReadUnicode(backslash)) {
            --m_iIndex;
            return;
        }
    }
    Type(unit);
}

// Adds one character or decoded code of a stack to the text and always moves on. A "\" lets a
// separator or ";" into a part: "\S1\/2/3;" has the upper part "1/2". Percent codes are decoded in
// full here, whatever area the markup was read with.
void CKvAutoCadTxtParser::ReadStackUnit(std::u16string& text) {
    const WCHAR unit = Unit(m_iIndex);
    if (unit == u'\\') {
        // The unit after a "\" is taken as it stands.
        ++m_iIndex;
        if (m_iIndex < m_iLength)
            AppendStackUnits(text,
                             std::u16string_view(m_sMarkup).substr(static_cast<std::size_t>(m_iIndex++), 1));
        return;
    }
    if (unit == u'%') {
        std::u16string decoded;
        int span = 0;
        if (DecodePercentCode(decoded, span, 0)) {
            AppendStackUnits(text, decoded);
            m_iIndex += span;
        } else {
            text += u'%';
            ++m_iIndex;
        }
        return;
    }
    AppendStackUnits(text, std::u16string_view(&unit, 1));
    ++m_iIndex;
}

// Returns 1 at a separator, with the index still on it, 2 behind a closing ";", 3 behind a "\"
// that ends the markup, and 0 when the markup ended with none of these. Only on 0 does the caller
// discard the text it got.
int CKvAutoCadTxtParser::ReadStackUpper(std::u16string& text, WCHAR& separator) {
    separator = u'/';
    while (m_iIndex < m_iLength) {
        const WCHAR unit = Unit(m_iIndex);
        if (unit == u'^' || unit == u'/' || unit == u'#') {
            separator = unit;
            return 1;
        }
        if (unit == u';') {
            ++m_iIndex;
            return 2;
        }
        if (unit == u'\\' && m_iIndex + 1 >= m_iLength) {
            ++m_iIndex;
            return 3;
        }
        ReadStackUnit(text);
    }
    return 0;
}

// Separators are ordinary characters by now: "\S1/2/3;" has the lower part "2/3". The caller
// inserts the stack whether or not the closing ";" came.
int CKvAutoCadTxtParser::ReadStackLower(std::u16string& text) {
    while (m_iIndex < m_iLength) {
        if (Unit(m_iIndex) == u';') {
            ++m_iIndex;
            return 1;
        }
        ReadStackUnit(text);
    }
    return 3;
}

// Changes the current height for the stack only and puts the height and the saved attributes back
// at the end; without that, the text after the stack would go on at the stack's height. A "^"
// stack goes in at twice the current height, for example 6 for a text of height 3.
void CKvAutoCadTxtParser::InsertStack(WCHAR separator, const std::u16string& upper,
                                      const std::u16string& lower) {
    CKvGlyphSelection* selection = Selection();
    GlyphAttExt saved;
    selection->GetCurAttExt(saved);
    const CString up{std::u16string_view(upper)};
    const CString down{std::u16string_view(lower)};
    if (separator == u'^') {
        selection->SetCurGlyphHight(saved.dHeight * 2.0);
        selection->KeyInsertSuper(up, down, kStackSuperType);
    } else {
        // The fraction stands at the height before the last relative "\H" code, which gives its ratio.
        const double ratio = m_dPrevHeight > 0.0 ? m_dCurHeight / m_dPrevHeight : 1.0;
        if (m_dPrevHeight > 0.0)
            selection->SetCurGlyphHight(m_dPrevHeight);
        selection->KeyInsertFraction(up, down, ratio,
                                     separator == u'#' ? kStackSlantedType : kStackFractionType);
    }
    if (m_dCurHeight > 0.0)
        selection->SetCurGlyphHight(m_dCurHeight);
    selection->SetCurAttExt(saved);
}
