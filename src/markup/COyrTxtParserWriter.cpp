// The writing side of COyrTxtParser: a glyph tree as old markup, and the drafting-symbol codes from their
// records.
#include "src/markup/COyrTxtParser.h"

#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvDeviationGlyph.h"
#include "src/glyph/CKvFractionGlyph.h"
#include "src/glyph/CKvGeoTolGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/CKvRoughGlyph.h"
#include "src/glyph/CKvSpecialGlyph.h"
#include "src/glyph/CKvSuperGlyph.h"
#include "src/glyph/CKvTolGlyph.h"
#include "src/glyph/CKvWeldGlyph.h"
#include "src/glyph/KvAttributeCursor.h"
#include "src/markup/KvMarkupNumbers.h"
#include "src/markup/KvParagraphMarks.h"

#include <cstdint>
#include <string_view>

namespace {

// The characters of the symbol font that "%T1" ... "%T9" stand for, in that order.
constexpr std::u16string_view kSymbolChars = u"abefghijk";
// The letters of the geometric characteristics 0 to 13.
constexpr std::u16string_view kGeoTolLetters = u"abcdefghijklmn";

bool Contains(const CString& text, const char16_t* part) {
    return text.Find(part) >= 0;
}

// A deviation as the tolerance code writes it: with a "+" in front when its value is above 0, also when it
// already has one (the reader takes one off).
CString SignedDeviation(const CString& deviation) {
    if (!(KvMarkupToDouble(deviation.View()) > 0.0))
        return deviation;
    CString text(u"+");
    text.Append(deviation);
    return text;
}

// The datum as the "%BT" field carries it: without the material-condition piece that the reader adds to it
// ("%" and the library markup's font code) and that the "%BL" field stands for.
CString BareDatum(const CString& datum) {
    const int code = datum.Find(u'\\');
    if (code < 0)
        return datum;
    return datum.Left(code > 0 && datum[code - 1] == u'%' ? code - 1 : code);
}

// The digit of the "%BL" field for a datum.
WCHAR DatumCondition(const CString& datum) {
    if (Contains(datum, u"m"))
        return u'1';
    if (Contains(datum, u"{"))
        return u'2';
    if (Contains(datum, u"l"))
        return u'3';
    return u'0';
}

// The units of the text after the first unit at or after first up to the next unit; empty where a unit is
// missing.
CString Between(const CString& text, int first, WCHAR unit) {
    if (first < 0)
        return CString();
    const int end = text.Find(unit, first);
    return end < 0 ? CString() : text.Mid(first, end - first);
}

// The top note in the old form: a deviation or fraction of the library markup becomes "%" up "%" down or
// "%&" up "%/" down after the text before it.
CString OldNote(const CString& note) {
    const bool deviation = Contains(note, u"|b");
    if (!deviation && !Contains(note, u"|a"))
        return note;
    const int code = note.Find(u'\\');
    if (code < 0)
        return note;
    const int semicolon = note.Find(u';', code);
    const int caret = semicolon < 0 ? -1 : note.Find(u'^', semicolon + 1);
    CString text = note.Left(code);
    text.Append(deviation ? u"%" : u"%&");
    text.Append(semicolon < 0 ? CString() : Between(note, semicolon + 1, u'^'));
    text.Append(deviation ? u"%" : u"%/");
    text.Append(caret < 0 ? CString() : Between(note, caret + 1, u'|'));
    return text;
}

} // namespace

void COyrTxtParser::AppendInt(LONG value) {
    CString text;
    text.Format(u"%d", value);
    Append(text);
}

bool COyrTxtParser::WalkTree(CKvGlyphCompChapter* chapter, KvParagraphMarks* o_pMarks) {
    if (chapter == nullptr)
        return false;
    // The attributes resolved along the walk, and copied to the current record only where they change.
    KvAttributeCursor attributes(chapter);
    bool first = true;
    for (CKvGlyph* node : chapter->GetChildList()) {
        // A child that is no paragraph (a merged tree) is taken for a broken one.
        CKvGlyphCompParagraph* paragraph = node != nullptr ? CKvGlyphTools::GetParagraph(node) : nullptr;
        if (paragraph == nullptr || paragraph != node)
            return false;
        if (!first)
            Append(u"\r\n");
        first = false;
        if (o_pMarks != nullptr)
            o_pMarks->StartParagraph(m_sMarkup.size(), {m_PrevAtt, 0});
        if (!WriteParagraph(paragraph, attributes))
            return false;
        if (o_pMarks != nullptr)
            o_pMarks->EndParagraph(m_sMarkup.size());
    }
    if (o_pMarks != nullptr)
        o_pMarks->Finish({m_PrevAtt, 0});
    return true;
}

bool COyrTxtParser::WriteParagraph(CKvGlyphCompParagraph* paragraph, KvAttributeCursor& attributes) {
    for (CKvGlyph* glyph : paragraph->GetChildList()) {
        if (glyph == nullptr)
            return false;
        const std::uint64_t resolved = attributes.GetResolutions();
        const GlyphAtt& att = attributes.At(glyph);
        m_pCurGlyph = glyph;
        if (attributes.GetResolutions() != resolved)
            m_CurAtt = att;
        WriteGlyph();
    }
    return true;
}

void COyrTxtParser::WriteFormatStr(CKvGlyphCompChapter* chapter, std::u16string& output, int* o_piResult,
                                   KvParagraphMarks* o_pMarks) {
    m_iComplete = 1;
    m_iNotEmpty = 1;
    m_sMarkup.clear();
    m_pChapter = chapter;
    if (chapter != nullptr) {
        chapter->GetAllAttribute(m_BaseAtt);
        m_PrevAtt = m_BaseAtt;
    }
    if (o_pMarks != nullptr)
        o_pMarks->Begin(m_BaseAtt);
    if (WalkTree(chapter, o_pMarks)) {
        output = m_sMarkup;
    } else {
        m_iComplete = 0;
        // A broken tree's marks describe nothing.
        if (o_pMarks != nullptr)
            o_pMarks->Begin(m_BaseAtt);
    }
    WriteResult(o_piResult);
    Reset();
}

bool COyrTxtParser::RewriteParagraph(CKvGlyphCompChapter* chapter, CKvGlyphCompParagraph* paragraph,
                                     std::size_t index, KvParagraphMarks& io_Marks,
                                     std::u16string& io_sMarkup) {
    return paragraph != nullptr &&
           RewriteMarked(chapter, index, io_Marks, [&](KvAttributeCursor& attributes) {
               return WriteParagraph(paragraph, attributes) &&
                      io_Marks.Replace(index, m_sMarkup, {m_PrevAtt, 0}, io_sMarkup);
           });
}

void COyrTxtParser::WriteGlyph() {
    if (m_pCurGlyph == nullptr)
        return;
    // A glyph that writes nothing writes no line codes either: at the text's end they would stand for
    // nothing once read back. Mostly no line changes, and the glyph is written in place.
    const auto differs = [](INT cur, INT prev) { return (cur != 0) != (prev != 0); };
    if (!differs(m_CurAtt.iIfOverLine, m_PrevAtt.iIfOverLine) &&
        !differs(m_CurAtt.iIfMidLine, m_PrevAtt.iIfMidLine) &&
        !differs(m_CurAtt.iIfDownLine, m_PrevAtt.iIfDownLine)) {
        if (KvGlyphCast<CKvCharGlyph>(m_pCurGlyph) != nullptr)
            WriteCharGlyph();
        else
            WriteCompositeGlyph();
        return;
    }
    const std::size_t start = m_sMarkup.size();
    if (KvGlyphCast<CKvCharGlyph>(m_pCurGlyph) != nullptr)
        WriteCharGlyph();
    else
        WriteCompositeGlyph();
    if (m_sMarkup.size() == start)
        return;
    const std::u16string glyph = m_sMarkup.substr(start);
    m_sMarkup.resize(start);
    WriteLineToggles();
    m_sMarkup += glyph;
}

void COyrTxtParser::WriteLineToggles() {
    // The reader toggles on each code, so the codes count from the text's own lines.
    bool written = false;
    const auto toggle = [&](INT cur, INT prev, const char16_t* code) {
        if ((cur != 0) != (prev != 0)) {
            Append(code);
            written = true;
        }
    };
    toggle(m_CurAtt.iIfOverLine, m_PrevAtt.iIfOverLine, u"%o");
    toggle(m_CurAtt.iIfMidLine, m_PrevAtt.iIfMidLine, u"%m");
    toggle(m_CurAtt.iIfDownLine, m_PrevAtt.iIfDownLine, u"%u");
    if (written)
        m_PrevAtt = m_CurAtt;
}

void COyrTxtParser::WriteCharGlyph() {
    const auto* character = static_cast<const CKvCharGlyph*>(m_pCurGlyph);
    WCHAR code = 0;
    character->GetChar(code);
    if (CKvGlyphTools::IsShapeChar(m_pCurGlyph) && m_CurAtt.sEFontName.CompareNoCase(kSymbolFont) == 0) {
        // Only the symbols of the "%T" codes are carried; the font's other characters are not.
        const std::size_t symbol = kSymbolChars.find(code);
        if (symbol != std::u16string_view::npos) {
            Append(u"%T");
            AppendInt(static_cast<LONG>(symbol + 1));
            Append(u"%b");
        }
        return;
    }
    CString special;
    if (IsSpecialInAnyFont(code) && GetSpecialCharCode(code, special, m_CurAtt.sEFontName)) {
        Append(special);
        return;
    }
    // The escape of a single character: "%" doubled.
    if (code == u'%')
        m_sMarkup += u'%';
    m_sMarkup += code;
}

CString COyrTxtParser::Prepared(const CString& text) {
    CString prepared;
    EscapeChars(text, prepared, {u'%'});
    EncodeSpecialChars(prepared, m_CurAtt.sEFontName);
    return prepared;
}

void COyrTxtParser::WriteDeviation(const CString& up, const CString& down) {
    for (const CString* text : {&up, &down}) {
        const CString prepared = Prepared(*text);
        const bool signed_ = !prepared.IsEmpty() && (prepared[0] == u'+' || prepared[0] == u'-');
        Append(signed_ ? u"%" : u"%+");
        Append(prepared);
    }
    Append(u"%b");
}

void COyrTxtParser::WriteCompositeGlyph() {
    switch (CKvGlyphTools::CompCharType(m_pCurGlyph)) {
    case COMPCHAR_DEVIATION:
        if (const auto* deviation = KvGlyphCast<CKvDeviationGlyph>(m_pCurGlyph))
            WriteDeviation(deviation->GetUpStr(), deviation->GetDownStr());
        break;
    case COMPCHAR_FRACTION:
        if (const auto* fraction = KvGlyphCast<CKvFractionGlyph>(m_pCurGlyph)) {
            Append(u"%&");
            Append(Prepared(fraction->GetUpStr()));
            Append(u"%/");
            Append(Prepared(fraction->GetDownStr()));
            Append(u"%b");
        }
        break;
    case COMPCHAR_SUPER:
        if (const auto* super = KvGlyphCast<CKvSuperGlyph>(m_pCurGlyph)) {
            Append(u"%*p");
            Append(Prepared(super->GetUpStr()));
            Append(u"%*p");
            Append(Prepared(super->GetDownStr()));
            Append(u"%*b");
        }
        break;
    case COMPCHAR_TOL:
        if (const auto* tol = KvGlyphCast<CKvTolGlyph>(m_pCurGlyph))
            WriteTol(tol->GetTolInfo());
        break;
    case COMPCHAR_SPECIAL:
        if (const auto* sign = KvGlyphCast<CKvSpecialGlyph>(m_pCurGlyph)) {
            int type = 0;
            sign->GetStyleType(&type);
            WriteSpecial(sign->GetContent(), type);
        }
        break;
    case COMPCHAR_GEOTOL:
        if (const auto* frame = KvGlyphCast<CKvGeoTolGlyph>(m_pCurGlyph))
            WriteGeoTol(frame->GetGeoTolInfo());
        break;
    case COMPCHAR_ROUGH:
        if (const auto* rough = KvGlyphCast<CKvRoughGlyph>(m_pCurGlyph))
            WriteRough(rough->GetRoughInfo());
        break;
    case COMPCHAR_WELD:
        if (const auto* weld = KvGlyphCast<CKvWeldGlyph>(m_pCurGlyph))
            WriteWeld(weld->GetWeldInfo());
        break;
    default:
        break;
    }
}

void COyrTxtParser::WriteTol(const TolGlyphInfo& info) {
    const auto deviations = [&](const CString& up, const CString& down, const CString& sign) {
        Append(u"%TOLERANCE");
        Append(info.sPrefix);
        Append(info.sBaseVal);
        Append(u"%");
        Append(up);
        Append(u"%");
        Append(down);
        Append(u"%b%TOL%");
        Append(sign);
        Append(u"%PRE");
        Append(info.sPrefix);
        Append(u"%POST");
        Append(info.sPostfix);
        Append(u"%");
    };
    const CString up = SignedDeviation(info.sUpTol);
    const CString down = SignedDeviation(info.sDownTol);
    switch (info.lTolInput) {
    case 2:
        Append(u"%TOLERANCE");
        Append(info.sPrefix);
        Append(info.sBaseVal);
        Append(u"%&");
        Append(info.sHoleSign);
        Append(u"%/");
        Append(info.sShaftSign);
        Append(u"%b");
        Append(info.sPostfix);
        Append(u"%TOL%");
        Append(info.sPrefix);
        Append(u"%PRE");
        Append(info.sPrefix);
        Append(u"%POST");
        Append(info.sPostfix);
        Append(u"%");
        break;
    case 1:
    case 3:
        deviations(up, down, CString());
        break;
    case 0:
        if (info.lTolOutPut == 1)
            deviations(CString(), CString(), info.sTolSign);
        else if (info.lTolOutPut == 4)
            deviations(up, down, info.sTolSign);
        else
            deviations(up, down, CString());
        break;
    default:
        break;
    }
}

void COyrTxtParser::WriteGeoTol(const GeoTolGlyphInfo& info) {
    const CString& prefix = info.sTolePrefix1;
    const CString& postfix = info.sTolePostfix1;
    Append(u"%#%SYMBOL");
    if (info.lSymbol >= 0 && info.lSymbol < static_cast<LONG>(kGeoTolLetters.size()))
        m_sMarkup += kGeoTolLetters[static_cast<std::size_t>(info.lSymbol)];
    Append(Contains(prefix, u"S") ? u"%SI1" : u"%SI0");
    Append(Contains(prefix, u"%c") ? u"%FI1" : u"%FI0");
    Append(Contains(postfix, u"}") ? u"%KN1" : u"%KN0");
    Append(u"%MT");
    Append(info.sVal1);
    Append(u"%ML1");
    Append(Contains(postfix, u";p")   ? u"1"
           : Contains(postfix, u";m") ? u"2"
           : Contains(postfix, u";l") ? u"4"
                                      : u"0");
    Append(u"%ML2");
    Append(Contains(postfix, u";-")   ? u"1"
           : Contains(postfix, u";+") ? u"2"
           : Contains(postfix, u";>") ? u"3"
           : Contains(postfix, u";<") ? u"4"
                                      : u"0");
    const CString* datums[] = {&info.sBase1, &info.sBase2, &info.sBase3};
    for (int n = 0; n < 3; ++n) {
        Append(u"%BT");
        AppendInt(n + 1);
        Append(BareDatum(*datums[n]));
        Append(u"%BL");
        AppendInt(n + 1);
        m_sMarkup += DatumCondition(*datums[n]);
    }
    Append(u"%NOTE");
    Append(OldNote(info.sTopNote));
    Append(u"%b");
}

void COyrTxtParser::WriteRough(const RoughGlyphInfo& info) {
    // A symbol without a code writes its fields as plain text.
    static constexpr const char16_t* kCodes[] = {u"%a", u"%A", u"%E"};
    if (info.iSymbol >= 0 && info.iSymbol < 3)
        Append(kCodes[info.iSymbol]);
    Append(info.sDownVal);
    Append(u"|");
    Append(info.sUpCaption);
    Append(u"/");
    Append(info.sDownCaption);
    Append(u"%b");
}

void COyrTxtParser::WriteWeld(const WeldGlyphInfo& info) {
    Append(u"%$");
    const LONG numbers[] = {info.iUpBasicSymbol,       info.iDownBasicSymbol,  info.iUpAuxiliarySymbol,
                            info.iDownAuxiliarySymbol, info.iSupplementSymbol, info.iSpecialSymbol,
                            LONG(info.iDotLine)};
    static constexpr const char16_t* kNumberEnds[] = {u"/", u"|", u"/", u"|", u"/", u"/", u"|"};
    for (std::size_t i = 0; i < std::size(numbers); ++i) {
        AppendInt(numbers[i]);
        Append(kNumberEnds[i]);
    }
    const CString* texts[] = {&info.sUpLeftText,     &info.sDownLeftText,   &info.sUpMiddleText,
                              &info.sDownMiddleText, &info.sUpRightText1,   &info.sDownRightText1,
                              &info.sUpRightText2,   &info.sDownRightText2, &info.sCaption,
                              &info.sUpSpace,        &info.sDownSpace};
    static constexpr const char16_t* kTextEnds[] = {u"/", u"|", u"/", u"|", u"/", u"|",
                                                    u"/", u"|", u"|", u"/", u"%b"};
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        Append(*texts[i]);
        Append(kTextEnds[i]);
    }
}

void COyrTxtParser::WriteSpecial(const CString& content, int type) {
    Append(u"%@");
    Append(content);
    Append(u"%");
    AppendInt(type);
    Append(u"%b");
}
