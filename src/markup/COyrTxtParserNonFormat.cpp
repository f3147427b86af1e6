// The plain content writer of COyrTxtParser: a glyph tree as the content of its text without formatting.
#include "src/markup/COyrTxtParser.h"

#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvFractionGlyph.h"
#include "src/glyph/CKvGeoTolGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/CKvRoughGlyph.h"
#include "src/glyph/CKvSpecialGlyph.h"
#include "src/glyph/CKvTolGlyph.h"
#include "src/glyph/CKvWeldGlyph.h"

namespace {

// The reserved characters that a composite text field escapes, the escape character first.
const std::vector<WCHAR> kFieldEscapes = {u'%', u'^', u'{', u'}', u'\\', u'|'};
// The fraction type whose code ends "|b;".
constexpr int kSlantedFractionType = 4;

// The code of a deviation's kind.
const char16_t* DeviationKind(int type) {
    return type == 0 ? u"|c;" : type == 1 ? u"|b;" : u"|a;";
}

} // namespace

void COyrTxtParser::WriteNonFormatStr(CKvGlyphCompChapter* chapter, std::u16string& output, int* o_piResult) {
    m_iComplete = 1;
    m_iNotEmpty = 1;
    m_pChapter = chapter;
    m_sMarkup.clear();
    bool complete = chapter != nullptr;
    if (complete) {
        chapter->GetAllAttribute(m_BaseAtt);
        m_PrevAtt = m_BaseAtt;
        bool first = true;
        for (CKvGlyph* node : chapter->GetChildList()) {
            CKvGlyphCompParagraph* paragraph = node != nullptr ? CKvGlyphTools::GetParagraph(node) : nullptr;
            if (paragraph == nullptr) {
                complete = false;
                break;
            }
            if (!first)
                m_sMarkup += u"\r\n";
            first = false;
            for (CKvGlyph* glyph : paragraph->GetChildList()) {
                if (glyph == nullptr) {
                    complete = false;
                    break;
                }
                m_pCurGlyph = glyph;
                m_CurAtt = GlyphAtt();
                glyph->GetAllAttribute(m_CurAtt);
                WriteNonFormatContents();
            }
            if (!complete)
                break;
        }
    }
    if (complete) {
        // Paragraph breaks, and a CR LF that the text holds as characters, become "\P".
        std::u16string text;
        text.reserve(m_sMarkup.size());
        for (std::size_t i = 0; i < m_sMarkup.size(); ++i) {
            if (m_sMarkup[i] == u'\r' && i + 1 < m_sMarkup.size() && m_sMarkup[i + 1] == u'\n') {
                text += u"\\P";
                ++i;
            } else {
                text += m_sMarkup[i];
            }
        }
        output = text;
    } else {
        m_iComplete = 0;
    }
    WriteResult(o_piResult);
    Reset();
}

CString COyrTxtParser::Field(const CString& text) {
    CString escaped;
    EscapeChars(text, escaped, kFieldEscapes);
    EncodeSpecialChars(escaped, m_CurAtt.sEFontName);
    return escaped;
}

void COyrTxtParser::WriteNonFormatContents() {
    WriteLineToggles();

    if (const auto* character = KvGlyphCast<CKvCharGlyph>(m_pCurGlyph)) {
        WCHAR code = 0;
        character->GetChar(code);
        CString special;
        if (CTxt_ParserBase::GetSpecialCharCode(code, special, m_CurAtt.sEFontName)) {
            Append(special);
        } else {
            CString escaped;
            EscapeChars(CString(code), escaped, {u'%'});
            Append(escaped);
        }
        return;
    }
    // A dimension tolerance and a frame keep the forms the old markup writes for them.
    if (const auto* tol = KvGlyphCast<CKvTolGlyph>(m_pCurGlyph)) {
        WriteTol(tol->GetTolInfo());
        return;
    }
    if (const auto* frame = KvGlyphCast<CKvGeoTolGlyph>(m_pCurGlyph)) {
        WriteGeoTol(frame->GetGeoTolInfo());
        return;
    }
    if (const auto* weld = KvGlyphCast<CKvWeldGlyph>(m_pCurGlyph)) {
        WriteWeld(weld->GetWeldInfo());
        return;
    }
    if (const auto* sign = KvGlyphCast<CKvSpecialGlyph>(m_pCurGlyph)) {
        int type = 0;
        sign->GetStyleType(&type);
        WriteSpecial(sign->GetContent(), type);
        return;
    }
    // A roughness symbol in the library markup's code.
    if (const auto* rough = KvGlyphCast<CKvRoughGlyph>(m_pCurGlyph)) {
        const RoughGlyphInfo info = rough->GetRoughInfo();
        CString head;
        head.Format(u"\\R\\H%gx;%d^%d^%d", info.dHighRatio, int(info.iSymbol),
                    info.bSameRequirement != 0 ? 1 : 0, int(info.iVein));
        Append(head);
        for (const CString* text : {&info.sUpVal, &info.sDownVal, &info.sUpCaption, &info.sDownCaption,
                                    &info.sExcess, &info.sMinRough}) {
            Append(u"^");
            Append(Field(*text));
        }
        Append(u";");
        return;
    }
    const auto* stacked = KvGlyphCast<CKvFractionGlyph>(m_pCurGlyph);
    if (stacked == nullptr)
        return;
    CString ratio;
    ratio.Format(u"%g", stacked->GetHeightRatio());
    const CString up = Field(stacked->GetUpStr());
    const CString down = Field(stacked->GetDownStr());
    switch (CKvGlyphTools::CompCharType(m_pCurGlyph)) {
    case COMPCHAR_DEVIATION:
        Append(u"\\D\\H");
        Append(ratio);
        Append(u"x;");
        Append(up);
        Append(u"^");
        Append(down);
        Append(DeviationKind(stacked->GetType()));
        break;
    case COMPCHAR_FRACTION:
        Append(u"\\V\\H");
        Append(ratio);
        Append(u"x;");
        Append(up);
        Append(u"^");
        Append(down);
        Append(stacked->GetType() == kSlantedFractionType ? u"|b;" : u"|a;");
        break;
    case COMPCHAR_SUPER:
        Append(u"\\S");
        Append(up);
        Append(u"^");
        Append(down);
        Append(u";");
        break;
    default:
        break;
    }
}
