// The writing side of CNyrTxtParser: a glyph tree as library markup and as search text.
#include "src/markup/CNyrTxtParser.h"

#include "host/kv/CKvColIndexMap.h"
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

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace {

// Attributes within this distance count as the same.
constexpr double kSameTolerance = 0.001;
// The weight that "|b1" stands for.
constexpr INT kBoldWeight = 700;

// The reserved characters that font names and composite text fields escape, the escape character first; a
// ";" would end the code early.
const std::vector<WCHAR> kFieldEscapes = {u'%', u'^', u'{', u'}', u'\\', u'|', u';'};
const std::vector<WCHAR> kDollarFieldEscapes = {u'%', u'^', u'{', u'}', u'\\', u'|', u';', u'$'};
// The characters that a plain character glyph escapes.
const std::vector<WCHAR> kCharEscapes = {u'%', u'{', u'}', u'\\'};

// The oblique angle in degrees as "\Q" writes it: whole degrees for an angle within the tolerance of one,
// else with "%g", so that a slant of a fraction of a degree is not rounded to another.
std::u16string ObliqueText(double radians) {
    const double degrees = radians * 180.0 / std::numbers::pi;
    const bool whole = std::fabs(radians - std::round(degrees) * std::numbers::pi / 180.0) <= kSameTolerance;
    return whole ? KvMarkupWhole(degrees) : KvMarkupG(degrees);
}

// Whether a character glyph's unit stands for itself: no font kind codes it and the markup does not escape
// it, so that writing it takes neither the code table nor the escaping.
bool IsPlainUnit(WCHAR code) {
    return std::find(kCharEscapes.begin(), kCharEscapes.end(), code) == kCharEscapes.end() &&
           !CTxt_ParserBase::IsSpecialInAnyFont(code);
}

bool Near(double a, double b) {
    return std::fabs(a - b) < kSameTolerance;
}

} // namespace

bool CNyrTxtParser::IsSameAttribute(const GlyphAtt& a, const GlyphAtt& b) {
    return a.ulColor == b.ulColor && a.iIfThick == b.iIfThick && a.iIfOblique == b.iIfOblique &&
           a.iIfOverLine == b.iIfOverLine && a.iIfMidLine == b.iIfMidLine && a.iIfDownLine == b.iIfDownLine &&
           a.sEFontName == b.sEFontName && a.sCFontName == b.sCFontName && Near(a.dHeight, b.dHeight) &&
           Near(a.dObliqueAng, b.dObliqueAng) && Near(a.dEHeightRatio, b.dEHeightRatio) &&
           Near(a.dCHeightRatio, b.dCHeightRatio) && Near(a.dEWidFac, b.dEWidFac) &&
           Near(a.dCWidFac, b.dCWidFac) && Near(a.dXIntFac, b.dXIntFac) && Near(a.dTableWide, b.dTableWide);
}

void CNyrTxtParser::AppendInt(LONG value) {
    m_sMarkup += KvMarkupInt(value);
}

void CNyrTxtParser::AppendG(double value) {
    m_sMarkup += KvMarkupG(value);
}

bool CNyrTxtParser::WalkTree(CKvGlyphCompChapter* chapter, bool formatted, KvParagraphMarks* o_pMarks) {
    if (chapter == nullptr)
        return false;
    KvAttributeCursor attributes(chapter);
    const auto& nodes = chapter->GetChildList();
    for (auto node = nodes.begin(); node != nodes.end(); ++node) {
        CKvGlyphCompParagraph* paragraph = *node != nullptr ? CKvGlyphTools::GetParagraph(*node) : nullptr;
        if (paragraph == nullptr)
            return false;
        if (o_pMarks != nullptr)
            o_pMarks->StartParagraph(m_sMarkup.size(), WriterState());
        if (!WriteParagraph(paragraph, attributes, formatted))
            return false;
        if (o_pMarks != nullptr)
            o_pMarks->EndParagraph(m_sMarkup.size());
        if (formatted && std::next(node) != nodes.end())
            Append(u"\\P");
    }
    if (o_pMarks != nullptr)
        o_pMarks->Finish(WriterState());
    return true;
}

bool CNyrTxtParser::WriteParagraph(CKvGlyphCompParagraph* paragraph, KvAttributeCursor& attributes,
                                   bool formatted) {
    for (CKvGlyph* glyph : paragraph->GetChildList()) {
        if (glyph == nullptr)
            return false;
        m_pCurGlyph = glyph;
        if (formatted) {
            const std::uint64_t resolved = attributes.GetResolutions();
            const GlyphAtt& att = attributes.At(glyph);
            if (attributes.GetResolutions() != resolved) {
                m_CurAtt = att;
                m_iSameAsPrev = -1;
            }
            WriteRun();
        } else {
            WriteGlyph4Find();
        }
    }
    return true;
}

void CNyrTxtParser::WriteFormatStr(CKvGlyphCompChapter* chapter, std::u16string& output, int* o_piResult,
                                   KvParagraphMarks* o_pMarks) {
    m_iComplete = 1;
    m_iNotEmpty = 1;
    m_pChapter = chapter;
    m_sMarkup.clear();
    m_iGroupOpen = 0;
    if (chapter != nullptr) {
        chapter->GetAllAttribute(m_BaseAtt);
        m_PrevAtt = m_BaseAtt;
    }
    if (o_pMarks != nullptr)
        o_pMarks->Begin(m_BaseAtt);
    m_iSameAsPrev = -1;
    if (WalkTree(chapter, true, o_pMarks)) {
        if (m_iGroupOpen != 0)
            Append(u"}");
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

bool CNyrTxtParser::RewriteParagraph(CKvGlyphCompChapter* chapter, CKvGlyphCompParagraph* paragraph,
                                     std::size_t index, KvParagraphMarks& io_Marks,
                                     std::u16string& io_sMarkup) {
    return paragraph != nullptr &&
           RewriteMarked(chapter, index, io_Marks, [&](KvAttributeCursor& attributes) {
               m_iGroupOpen = io_Marks.StateBefore(index).groupOpen;
               m_iSameAsPrev = -1;
               return WriteParagraph(paragraph, attributes, true) &&
                      io_Marks.Replace(index, m_sMarkup, WriterState(), io_sMarkup);
           });
}

void CNyrTxtParser::WriteRun() {
    // A glyph that writes nothing (a string glyph, a kind this build does not write) needs no codes either:
    // they would stand for nothing once read back.
    const std::size_t length = m_sMarkup.size();
    WriteGlyph();
    if (m_sMarkup.size() == length)
        return;
    if (m_iSameAsPrev < 0)
        m_iSameAsPrev = IsSameAttribute(m_PrevAtt, m_CurAtt) ? 1 : 0;
    if (m_iSameAsPrev == 1)
        return;
    // The codes go before the glyph: it waits aside while they are written.
    m_sGlyph.assign(m_sMarkup, length);
    m_sMarkup.resize(length);
    if (!IsSameAttribute(m_CurAtt, m_BaseAtt) && HasCodesFromBase()) {
        if (m_iGroupOpen == 0) {
            Append(u"{");
            m_iGroupOpen = 1;
        }
        WriteAttributeChange();
    } else if (m_iGroupOpen != 0) {
        Append(u"}");
        m_iGroupOpen = 0;
    }
    m_sMarkup += m_sGlyph;
    m_PrevAtt = m_CurAtt;
    m_iSameAsPrev = -1;
}

void CNyrTxtParser::WriteFontCode(bool chinese, const CString& name, bool withFlags) {
    const bool trueType = CKvGlyphTools::IsTrueFile(name);
    Append(trueType ? u"\\f" : u"\\F");
    if (chinese)
        Append(u"^");
    CString escaped;
    EscapeChars(name, escaped, kFieldEscapes);
    Append(escaped);
    if (trueType && withFlags) {
        Append(m_CurAtt.iIfThick == kBoldWeight ? u"|b1" : u"|b0");
        Append(m_CurAtt.iIfOblique != 0 ? u"|i1" : u"|i0");
    }
    Append(u";");
}

bool CNyrTxtParser::HasCodesFromBase() {
    const std::size_t length = m_sMarkup.size();
    AppendAttributeChange(m_BaseAtt);
    const bool written = m_sMarkup.size() > length;
    m_sMarkup.resize(length);
    return written;
}

void CNyrTxtParser::WriteAttributeChange() {
    AppendAttributeChange(m_PrevAtt);
}

void CNyrTxtParser::AppendAttributeChange(const GlyphAtt& prev) {
    const GlyphAtt& cur = m_CurAtt;
    bool trueTypeWritten = false;
    if (cur.sEFontName != prev.sEFontName) {
        WriteFontCode(false, cur.sEFontName, true);
        trueTypeWritten = CKvGlyphTools::IsTrueFile(cur.sEFontName);
    }
    if (cur.sCFontName != prev.sCFontName) {
        WriteFontCode(true, cur.sCFontName, true);
        trueTypeWritten = trueTypeWritten || CKvGlyphTools::IsTrueFile(cur.sCFontName);
    }
    // Weight and slant travel with a TrueType font code; shape fonts carry neither. The code tells bold from
    // not bold and italic from upright only, so other weights and slants change nothing it writes.
    const auto bold = [](const GlyphAtt& att) { return att.iIfThick == kBoldWeight; };
    const auto italic = [](const GlyphAtt& att) { return att.iIfOblique != 0; };
    if (!trueTypeWritten && (bold(cur) != bold(prev) || italic(cur) != italic(prev))) {
        if (CKvGlyphTools::IsTrueFile(cur.sCFontName))
            WriteFontCode(true, cur.sCFontName, true);
        else if (CKvGlyphTools::IsTrueFile(cur.sEFontName))
            WriteFontCode(false, cur.sEFontName, true);
    }
    // A number is written only where its text changes what the reader holds: a code that reads back as the
    // value already current would be gone the next time round.
    // Each number is written only where its value differs, so that only the codes written are formatted.
    if (cur.dHeight != prev.dHeight) {
        if (const std::u16string factor = KvMarkupG(cur.dHeight / prev.dHeight); factor != u"1") {
            Append(u"\\H");
            m_sMarkup += factor;
            Append(u"x;");
        }
    }
    if (std::fabs(cur.dObliqueAng - prev.dObliqueAng) > kSameTolerance) {
        if (const std::u16string angle = ObliqueText(cur.dObliqueAng);
            angle != ObliqueText(prev.dObliqueAng)) {
            Append(u"\\Q");
            m_sMarkup += angle;
            Append(u";");
        }
    }
    const auto changedWidth = [](double now, double before) {
        return now != before ? KvMarkupG(now) != KvMarkupG(before) : false;
    };
    const bool eWidthChanged = changedWidth(cur.dEWidFac, prev.dEWidFac);
    const bool cWidthChanged = changedWidth(cur.dCWidFac, prev.dCWidFac);
    if (eWidthChanged || cWidthChanged) {
        Append(u"\\W");
        if (eWidthChanged)
            AppendG(cur.dEWidFac);
        if (cWidthChanged) {
            Append(u"^");
            AppendG(cur.dCWidFac);
        }
        Append(u";");
    }
    if (std::fabs(cur.dXIntFac - prev.dXIntFac) > kSameTolerance) {
        if (const std::u16string spacing = KvMarkupG(cur.dXIntFac); spacing != KvMarkupG(prev.dXIntFac)) {
            Append(u"\\T");
            m_sMarkup += spacing;
            Append(u";");
        }
    }
    if (cur.iIfOverLine != prev.iIfOverLine)
        Append(cur.iIfOverLine != 0 ? u"\\O" : u"\\o");
    if (cur.iIfMidLine != prev.iIfMidLine)
        Append(cur.iIfMidLine != 0 ? u"\\M" : u"\\m");
    if (cur.iIfDownLine != prev.iIfDownLine)
        Append(cur.iIfDownLine != 0 ? u"\\L" : u"\\l");
    if (cur.ulColor != prev.ulColor) {
        LONG index = 0;
        if ((cur.ulColor & kGlyphColorByLayer) != 0) {
            Append(u"\\C256;");
        } else if ((cur.ulColor & kGlyphColorByBlock) != 0) {
            Append(u"\\C0;");
        } else if (CKvColIndexMap::GetColIndexByRGB(cur.ulColor, &index)) {
            Append(u"\\C");
            AppendInt(index);
            Append(u";");
        } else {
            Append(u"\\c");
            AppendInt(static_cast<LONG>(cur.ulColor));
            Append(u";");
        }
    }
}

void CNyrTxtParser::WriteGlyph() {
    if (m_pCurGlyph == nullptr)
        return;
    if (const CKvCharGlyph* character = KvGlyphCast<CKvCharGlyph>(m_pCurGlyph)) {
        WCHAR code = 0;
        character->GetChar(code);
        CString special;
        if (IsPlainUnit(code)) {
            m_sMarkup += code;
        } else if (GetSpecialCharCode(code, special, m_CurAtt.sEFontName)) {
            Append(special);
        } else {
            CString escaped;
            EscapeChars(CString(code), escaped, kCharEscapes);
            Append(escaped);
        }
        // A character is no composite.
        return;
    }
    // The composite kinds write their codes from their own fields; other glyphs write nothing.
    if (const auto* tol = KvGlyphCast<CKvTolGlyph>(m_pCurGlyph)) {
        WriteTol(tol->GetTolInfo());
    } else if (const auto* super = KvGlyphCast<CKvSuperGlyph>(m_pCurGlyph)) {
        WriteSuper(super->GetUpStr(), super->GetDownStr());
    } else if (const auto* deviation = KvGlyphCast<CKvDeviationGlyph>(m_pCurGlyph)) {
        WriteDeviation(deviation->GetUpStr(), deviation->GetDownStr(), deviation->GetHeightRatio(),
                       deviation->GetType());
    } else if (const auto* fraction = KvGlyphCast<CKvFractionGlyph>(m_pCurGlyph)) {
        WriteFraction(fraction->GetUpStr(), fraction->GetDownStr(), fraction->GetHeightRatio(),
                      fraction->GetType());
    } else if (const auto* rough = KvGlyphCast<CKvRoughGlyph>(m_pCurGlyph)) {
        WriteRough(rough->GetRoughInfo());
    } else if (const auto* sign = KvGlyphCast<CKvSpecialGlyph>(m_pCurGlyph)) {
        int type = 0;
        sign->GetStyleType(&type);
        WriteSpecial(sign->GetContent(), type);
    } else if (const auto* frame = KvGlyphCast<CKvGeoTolGlyph>(m_pCurGlyph)) {
        WriteGeoTol(frame->GetGeoTolInfo());
    } else if (const auto* weld = KvGlyphCast<CKvWeldGlyph>(m_pCurGlyph)) {
        WriteWeld(weld->GetWeldInfo());
    }
}

void CNyrTxtParser::WriteStr4Find(CKvGlyphCompChapter* chapter, std::u16string& output, int* o_piResult) {
    m_iComplete = 1;
    m_iNotEmpty = 1;
    m_sMarkup.clear();
    if (WalkTree(chapter, false, nullptr))
        output = m_sMarkup;
    else
        m_iComplete = 0;
    WriteResult(o_piResult);
    Reset();
}

void CNyrTxtParser::WriteGlyph4Find() {
    switch (CKvGlyphTools::CompCharType(m_pCurGlyph)) {
    case COMPCHAR_DEVIATION:
    case COMPCHAR_FRACTION:
    case COMPCHAR_SUPER:
    case COMPCHAR_ROUGH: {
        // A search treats each of these composites as one unit.
        const std::size_t start = m_sMarkup.size();
        WriteGlyph();
        if (m_sMarkup.size() > start) {
            m_sMarkup.insert(start, 1, u'{');
            Append(u"}");
        }
        break;
    }
    default:
        WriteGlyph();
        break;
    }
}

CString CNyrTxtParser::Field(const CString& text, bool dollarEnded) {
    // Most fields of a composite are empty, and an empty field escapes and encodes to nothing.
    if (text.IsEmpty())
        return CString();
    CString escaped;
    EscapeChars(text, escaped, dollarEnded ? kDollarFieldEscapes : kFieldEscapes);
    EncodeSpecialChars(escaped, m_CurAtt.sEFontName);
    return escaped;
}

void CNyrTxtParser::AppendRatioCode(const char16_t* code, double ratio) {
    Append(code);
    Append(u"\\H");
    AppendG(ratio);
    Append(u"x;");
}

void CNyrTxtParser::WriteStacked(const char16_t* code, const CString& up, const CString& down, double ratio,
                                 const char16_t* kind) {
    AppendRatioCode(code, ratio);
    Append(Field(up, false));
    Append(u"^");
    Append(Field(down, false));
    Append(kind);
}

void CNyrTxtParser::WriteDeviation(const CString& up, const CString& down, double ratio, int type) {
    WriteStacked(u"\\D", up, down, ratio, type == 0 ? u"|c;" : type == 1 ? u"|b;" : u"|a;");
}

void CNyrTxtParser::WriteFraction(const CString& up, const CString& down, double ratio, int type) {
    WriteStacked(u"\\V", up, down, ratio, type == 4 ? u"|b;" : u"|a;");
}

void CNyrTxtParser::WriteSuper(const CString& up, const CString& down) {
    Append(u"\\S");
    Append(Field(up, false));
    Append(u"^");
    Append(Field(down, false));
    Append(u";");
}

void CNyrTxtParser::WriteRough(const RoughGlyphInfo& info) {
    AppendRatioCode(u"\\R", info.dHighRatio);
    AppendInt(info.iSymbol);
    Append(u"^");
    AppendInt(info.bSameRequirement != 0 ? 1 : 0);
    Append(u"^");
    AppendInt(info.iVein);
    const CString* texts[] = {&info.sUpVal,       &info.sDownVal, &info.sUpCaption,
                              &info.sDownCaption, &info.sExcess,  &info.sMinRough};
    for (const CString* text : texts) {
        Append(u"^");
        Append(Field(*text, false));
    }
    Append(u";");
}

void CNyrTxtParser::WriteTol(const TolGlyphInfo& info) {
    AppendRatioCode(u"\\$", info.dHighRatio);
    // The nominal value keeps its fraction.
    AppendG(info.dBaseVal);
    Append(u"^");
    for (const CString* text : {&info.sBaseVal, &info.sPrefix, &info.sPostfix}) {
        Append(Field(*text, false));
        Append(u"^");
    }
    AppendInt(info.bUserText != 0 ? 1 : 0);
    Append(u"^");
    for (const CString* text : {&info.sTolSign, &info.sUpTol, &info.sDownTol}) {
        Append(Field(*text, false));
        Append(u"^");
    }
    for (const LONG number : {info.lTolInput, info.lTolOutPut, LONG(info.iFitBase), LONG(info.iFitMode)}) {
        AppendInt(number);
        Append(u"^");
    }
    for (const CString* text : {&info.sHoleSign, &info.sShaftSign}) {
        Append(Field(*text, false));
        Append(u"^");
    }
    Append(u";");
}

void CNyrTxtParser::WriteWeld(const WeldGlyphInfo& info) {
    AppendRatioCode(u"\\~", info.dHighRatio);
    for (const LONG number :
         {info.iUpBasicSymbol, info.iDownBasicSymbol, info.iUpAuxiliarySymbol, info.iDownAuxiliarySymbol,
          info.iSupplementSymbol, info.iSpecialSymbol, LONG(info.iDotLine)}) {
        AppendInt(number);
        Append(u"^");
    }
    for (const CString* text :
         {&info.sUpRightText1, &info.sUpLeftText, &info.sDownLeftText, &info.sUpRightText2,
          &info.sDownRightText1, &info.sDownRightText2, &info.sUpMiddleText, &info.sDownMiddleText,
          &info.sCaption, &info.sUpSpace, &info.sDownSpace, &info.sUpTextInSymbol, &info.sDownTextInSymbol}) {
        Append(Field(*text, false));
        Append(u"^");
    }
    AppendInt(info.bCaptionFrm != 0 ? 1 : 0);
    Append(u"^");
    AppendInt(info.iLocation);
    Append(u"^;");
}

void CNyrTxtParser::WriteGeoTol(const GeoTolGlyphInfo& info) {
    AppendRatioCode(u"\\#", info.dHighRatio);
    AppendInt(info.lSymbol);
    Append(u"^");
    for (const CString* text : {&info.sVal1, &info.sVal2, &info.sTolePrefix1, &info.sTolePrefix2}) {
        Append(Field(*text, false));
        Append(u"^");
    }
    for (const CString* text : {&info.sTolePostfix1, &info.sTolePostfix2, &info.sTopNote, &info.sDownNote,
                                &info.sBase1, &info.sBase2, &info.sBase3}) {
        Append(Field(*text, true));
        Append(u"$");
    }
    AppendInt(info.bAllRoundSymbol != 0 ? 1 : 0);
    Append(u"^");
    AppendInt(info.iRank);
    Append(u"^");
    // The base value keeps its fraction, as the nominal value of a tolerance does.
    AppendG(info.dBaseVal);
    Append(u"^");
    AppendInt(info.bIfSelF != 0 ? 1 : 0);
    Append(u"^;");
}

void CNyrTxtParser::WriteSpecial(const CString& content, int type) {
    Append(u"%@");
    CString escaped;
    EscapeChars(content, escaped, {u'%'});
    Append(escaped);
    Append(u"%");
    AppendInt(type);
    Append(u"%b");
}
