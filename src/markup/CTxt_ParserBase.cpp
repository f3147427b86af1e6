/*
 * Holds what the markup readers and writers share: the conversion state and its reset, the codes
 * of special characters, escaping, and the layout and caret step after typing. Codes depend on the
 * font's kind, so encoding and decoding both need the font name, and decoding takes it from the
 * selection's current attribute. Everything that reaches the selection goes through the chapter
 * pointer, which has to be set first. StartRewrite prepares the same state for writing one
 * paragraph again, and its caller resets the parser whether or not it succeeds.
 */
#include "src/markup/CTxt_ParserBase.h"

#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/layout/CKvGlyphSelection.h"

#include <algorithm>

namespace {

constexpr WCHAR kEscape = u'%';

struct SpecialChar {
    WCHAR ch;
    const char16_t* code;
};

// The special characters of each font kind with their codes, in the order EncodeSpecialChars replaces them.
constexpr SpecialChar kTrueTypeChars[] = {
    {0x00B0, u"%d"}, {0x00B1, u"%p"}, {0x00D7, u"%x"}, {0x00D8, u"%c"}, {0x03C6, u"%c"}};
// In a shape font the plain letter x is itself the special character, so "2x4" is encoded as
// "2%x4", while the TrueType table leaves it alone. Two characters share "%c" in each table, so
// the code alone does not tell which of them was written.
constexpr SpecialChar kShapeChars[] = {
    {0x00B0, u"%d"}, {0x00B1, u"%p"}, {u'x', u"%x"}, {0x00F8, u"%c"}, {0x2205, u"%c"}};

// The result points into a static table and stays valid for the whole run; null means the
// character has no code there.
template <std::size_t N>
const SpecialChar* Find(const SpecialChar (&table)[N], WCHAR ch) {
    for (const SpecialChar& entry : table) {
        if (entry.ch == ch)
            return &entry;
    }
    return nullptr;
}

const SpecialChar* SpecialOf(WCHAR ch, const CString& fontName) {
    return CKvGlyphTools::IsTrueFile(fontName) ? Find(kTrueTypeChars, ch) : Find(kShapeChars, ch);
}

} // namespace

// The call is qualified because the derived part is already gone at this point, so an override in
// a derived parser cannot run.
CTxt_ParserBase::~CTxt_ParserBase() {
    CTxt_ParserBase::Reset();
}

// The glyph and chapter pointers are only dropped, not deleted, since the parser does not own
// them.
void CTxt_ParserBase::Reset() {
    m_pCurGlyph = nullptr;
    m_sMarkup.clear();
    m_BaseAtt = GlyphAtt();
    m_PrevAtt = GlyphAtt();
    m_CurAtt = GlyphAtt();
    m_AttStack.clear();
    m_iIndex = 0;
    m_iLength = 0;
    m_pChapter = nullptr;
    m_iComplete = 1;
    m_iNotEmpty = 1;
    m_iAfterComposite = 0;
}

void CTxt_ParserBase::EncodeSpecialChars(CString& text, CString fontName) {
    // No code holds a special character, so one pass gives what replacing character after character gives.
    std::u16string out;
    // The length is only a lower bound: each code takes two units in place of one, and the string
    // grows as needed.
    out.reserve(static_cast<std::size_t>(text.GetLength()));
    // The font's kind is looked up once for the whole text.
    const bool trueType = CKvGlyphTools::IsTrueFile(fontName);
    for (const WCHAR ch : text.View()) {
        if (const SpecialChar* special = trueType ? Find(kTrueTypeChars, ch) : Find(kShapeChars, ch))
            out += special->code;
        else
            out += ch;
    }
    text = CString(std::u16string_view(out));
}

bool CTxt_ParserBase::GetSpecialCharCode(WCHAR ch, CString& code, CString fontName) {
    const SpecialChar* special = SpecialOf(ch, fontName);
    if (special == nullptr)
        return false;
    code = special->code;
    return true;
}

// True is only a first answer: "x" passes here but has a code only in a shape font, so
// GetSpecialCharCode still decides for the actual font.
bool CTxt_ParserBase::IsSpecialInAnyFont(WCHAR ch) {
    return Find(kTrueTypeChars, ch) != nullptr || Find(kShapeChars, ch) != nullptr;
}

void CTxt_ParserBase::EscapeChars(const CString& input, CString& output, const std::vector<WCHAR>& chars) {
    EscapeCharsWith(kEscape, input, output, chars);
}

void CTxt_ParserBase::EscapeCharsWith(WCHAR escape, const CString& input, CString& output,
                                      const std::vector<WCHAR>& chars) {
    // A step escapes only a listed character, so a text holding none of them passes every step unchanged:
    // most names and fields are such a text.
    const std::u16string_view view = input.View();
    if (std::none_of(view.begin(), view.end(), [&chars](WCHAR ch) {
            return std::find(chars.begin(), chars.end(), ch) != chars.end();
        })) {
        output = input;
        return;
    }
    std::u16string text(view);
    // The order of the list matters. If the escape character is listed, it must come first: with
    // "%" then "{", the text "a%{" becomes "a%%{" and then "a%%%{". The other way round, the "%"
    // just added before "{" would be doubled too, giving "a%%%%{". A character listed twice is
    // escaped twice.
    for (const WCHAR listed : chars) {
        std::u16string step;
        step.reserve(text.size());
        for (const WCHAR ch : text) {
            if (ch == listed)
                step += escape;
            step += ch;
        }
        text.swap(step);
    }
    output = CString(std::u16string_view(text));
}

CKvGlyphSelection* CTxt_ParserBase::Selection() const {
    return m_pChapter != nullptr ? m_pChapter->GetSelection() : nullptr;
}

// The chapter and the selection must both exist here, as neither is checked. A chapter without a
// paragraph skips the layout but still gets its caret placed.
bool CTxt_ParserBase::LayOutTyped(CKvGlyphSelection* selection, std::size_t laidOutBefore) {
    const auto& children = m_pChapter->GetChildList();
    const bool filled = std::any_of(children.begin(), children.end(),
                                    [](const CKvGlyph* child) { return CKvGlyphTools::IsParagraph(child); });
    // Index 0 means that no paragraph is already laid out, so it takes the full update.
    if (filled && laidOutBefore != 0)
        m_pChapter->UpdateFrom(laidOutBefore);
    else if (filled)
        m_pChapter->Update();
    selection->PlaceBatchCaret();
    return filled;
}

// The flag from the previous call is used before the new one replaces it. A composite followed by
// a letter therefore pins the height on the letter and then clears the flag; with two composites
// in a row the second is pinned and the flag stays set. The glyph just typed is taken to be the
// last child of the last paragraph.
void CTxt_ParserBase::AfterTyped(int composite) {
    CKvGlyphSelection* selection = Selection();
    if (m_iAfterComposite != 0 && selection != nullptr && m_pChapter->GetChildCount() > 0) {
        const CKvGlyphCompParagraph* paragraph =
            CKvGlyphTools::GetParagraph(m_pChapter->GetChildList().back());
        if (paragraph != nullptr && !paragraph->GetChildList().empty())
            selection->PinCurAttribute(paragraph->GetChildList().back(), GAID_HEIGHT);
    }
    m_iAfterComposite = composite;
}

// A "%" at the very end of the markup has no unit after it and gives false here.
bool CTxt_ParserBase::ReadEscape(WCHAR& result) {
    if (m_iIndex < 0 || m_iIndex >= m_iLength)
        return false;
    return ReadEscapeOf(m_sMarkup[static_cast<std::size_t>(m_iIndex)], result);
}

bool CTxt_ParserBase::ReadEscapeOf(WCHAR unit, WCHAR& result) {
    switch (unit) {
    case u'%':
    case u'\\':
    case u'{':
    case u'}':
        result = unit;
        return true;
    // These letters match in lower case only. Without a selection the font name is that of a
    // default attribute.
    case u'c':
    case u'd':
    case u'p':
    case u'x': {
        GlyphAttExt current;
        if (CKvGlyphSelection* selection = Selection())
            selection->GetCurAttExt(current);
        const WCHAR token[] = {kEscape, unit, 0};
        int valid = -1;
        int code = 0;
        result = CKvGlyphTools::GetSpecialCode(CString(token), current.sEFontName, &valid, &code);
        return true;
    }
    default:
        return false;
    }
}

void CTxt_ParserBase::WriteResult(int* o_piResult) const {
    if (o_piResult == nullptr)
        return;
    o_piResult[0] = m_iComplete;
    o_piResult[1] = m_iNotEmpty;
}

bool CTxt_ParserBase::StartRewrite(CKvGlyphCompChapter* chapter, std::size_t index,
                                   const KvParagraphMarks& marks) {
    if (chapter == nullptr || index >= marks.ParagraphCount())
        return false;
    // Chapter and base attribute are already stored when the check below fails; RewriteMarked
    // resets the parser in that case too.
    m_pChapter = chapter;
    chapter->GetAllAttribute(m_BaseAtt);
    // The other paragraphs keep markup written against the old base attribute, so a changed base
    // rules out replacing just one of them.
    if (!m_BaseAtt.IsSame(marks.Base()))
        return false;
    // Starting from the attribute before this paragraph lets the writer go on as if it had just
    // finished the previous one.
    m_PrevAtt = marks.StateBefore(index).prevAtt;
    m_sMarkup.clear();
    return true;
}
