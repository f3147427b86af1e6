// The writing side of CKvAutoCadTxtParser: a glyph tree as AutoCAD-style markup.
#include "src/markup/CKvAutoCadTxtParser.h"

#include "host/kv/CKvColIndexMap.h"
#include "src/font/engine/CKvFontManager.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvDeviationGlyph.h"
#include "src/glyph/CKvFractionGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/CKvSuperGlyph.h"

#include <cmath>
#include <iterator>

namespace {

// Attributes within this distance count as the same.
constexpr double kSameTolerance = 0.001;
// Width factors and spacings within this distance write no code.
constexpr double kFactorTolerance = 0.00001;
// A font code's "|b" is only 0 or 1, so an iIfThick of exactly 700 is written as bold and every
// other weight as not bold.
constexpr INT kBoldWeight = 700;
// The fraction type that "#" writes.
constexpr int kSlantedFractionType = 4;
constexpr double kPi = 3.141592653589793;

// The characters that a character glyph escapes, and those that a stacked text escapes ("\" first, so that
// the escapes added after it stay single).
const std::vector<WCHAR> kCharEscapes = {u'\\', u'{', u'}'};
// A stacked code uses "^", "/" and "#" to part its halves and ";" to end, so these must be escaped
// inside a half: "1/2" becomes "1\/2".
const std::vector<WCHAR> kStackEscapes = {u'\\', u'{', u'}', u'^', u'/', u'#', u';'};

// A difference equal to the tolerance still counts as near; a NaN on either side never does.
bool Near(double a, double b, double tolerance) {
    return std::fabs(a - b) <= tolerance;
}

// Any kind other than FONTKIND_E selects the C font. The result refers into att, so att must
// outlive it.
const CString& FontOfKind(const GlyphAtt& att, int kind) {
    return kind == FONTKIND_E ? att.sEFontName : att.sCFontName;
}

// The font kind a glyph is written with: the C font for a character the C font draws, else the E font.
int FontKindOf(const CKvGlyph* glyph) {
    // Composite glyphs, which are no CKvCharGlyph, take the E font.
    if (const auto* character = KvGlyphCast<CKvCharGlyph>(glyph))
        return character->GetCharType() == FONTKIND_E ? FONTKIND_E : FONTKIND_C;
    return FONTKIND_E;
}

// The name AutoCAD knows a shape font of the library by.
CString AutoCadShapeFontName(const CString& file) {
    // Both lists are compared with the whole file name, ending included, without regard to case.
    // Several files share one written name, so the markup no longer tells which of them was used.
    static const char16_t* const kTxtFonts[] = {u"iso9.fnt",  u"norvdx.fnt", u"norv1.fnt", u"norv2.fnt",
                                                u"norv3.fnt", u"norv4.fnt",  u"norv_2.fnt"};
    static const char16_t* const kBigFonts[] = {u"simplex.fnt", u"norvdx1.fnt", u"norv_1.fnt"};
    for (const char16_t* name : kTxtFonts) {
        if (file.CompareNoCase(name) == 0)
            return CString(u"txt");
    }
    for (const char16_t* name : kBigFonts) {
        if (file.CompareNoCase(name) == 0)
            return CString(u"gbcbig");
    }
    // The last four characters are cut whatever they are: "abc.shx" gives "abc", and a name of
    // four characters or fewer gives an empty one.
    CString base = file.Left(std::max(0, file.GetLength() - 4));
    if (base.CompareNoCase(u"RIROR") == 0)
        base = u"gdt";
    return base;
}

} // namespace

// The E width factor dEWidFac is not compared here; a caller to whom it matters must test it
// itself, as WriteRun does. With heights, 2.5 and 2.5005 count as the same.
bool CKvAutoCadTxtParser::IsSameAttribute(const GlyphAtt& x, const GlyphAtt& y, int fontKind) {
    return x.ulColor == y.ulColor && Near(x.dHeight, y.dHeight, kSameTolerance) &&
           Near(x.dObliqueAng, y.dObliqueAng, kSameTolerance) &&
           Near(x.dXIntFac, y.dXIntFac, kSameTolerance) && Near(x.dCWidFac, y.dCWidFac, kSameTolerance) &&
           x.iIfThick == y.iIfThick && x.iIfOblique == y.iIfOblique && x.iIfOverLine == y.iIfOverLine &&
           x.iIfDownLine == y.iIfDownLine &&
           FontOfKind(x, fontKind).CompareNoCase(FontOfKind(y, fontKind)) == 0;
}

// The format must take exactly one double. "%g" keeps six significant digits and drops trailing
// zeros, so 2.0 is written as "2".
void CKvAutoCadTxtParser::AppendNumber(const char16_t* format, double value) {
    CString text;
    text.Format(format, value);
    Append(text);
}

// The markup grows in m_sMarkup and is copied to output only once the whole tree has been walked,
// which is what keeps output untouched on failure. A null chapter counts as incomplete; a chapter
// without paragraphs is complete and gives an empty string.
void CKvAutoCadTxtParser::WriteFormatStr(CKvGlyphCompChapter* chapter, std::u16string& output,
                                         int* o_piResult) {
    m_iComplete = 1;
    m_iNotEmpty = 1;
    m_pChapter = chapter;
    m_sMarkup.clear();
    m_iGroupOpen = 0;
    // The first font comparison is therefore made against the base attribute's C font, even if the
    // first glyph is drawn with the E font.
    m_iPrevFontKind = FONTKIND_C;
    bool complete = chapter != nullptr;
    if (complete) {
        chapter->GetAllAttribute(m_BaseAtt);
        m_PrevAtt = m_BaseAtt;
        const auto& nodes = chapter->GetChildList();
        for (auto node = nodes.begin(); complete && node != nodes.end(); ++node) {
            CKvGlyphCompParagraph* paragraph =
                *node != nullptr ? CKvGlyphTools::GetParagraph(*node) : nullptr;
            if (paragraph == nullptr) {
                complete = false;
                break;
            }
            for (CKvGlyph* glyph : paragraph->GetChildList()) {
                if (glyph == nullptr) {
                    complete = false;
                    break;
                }
                m_pCurGlyph = glyph;
                // Starts from defaults so that nothing of the preceding glyph's attribute can
                // carry over.
                m_CurAtt = GlyphAtt();
                glyph->GetAllAttribute(m_CurAtt);
                m_iCurFontKind = FontKindOf(glyph);
                WriteRun();
            }
            // The break above leaves only the glyph loop, so complete is tested again here. Breaks
            // stand between paragraphs only: three paragraphs give two "\P".
            if (complete && std::next(node) != nodes.end())
                Append(u"\\P");
        }
    }
    if (complete) {
        // A group may run on over paragraph breaks, so the last one is closed here, after all
        // paragraphs.
        if (m_iGroupOpen != 0) {
            Append(u"}");
            m_iGroupOpen = 0;
        }
        output = m_sMarkup;
    } else {
        m_iComplete = 0;
    }
    WriteResult(o_piResult);
    Reset();
}

// Decides whether the glyph goes inside or outside the single group level. Attributes equal to the
// base's need no codes, since closing the group restores them; others are written as differences
// from the preceding m_PrevAtt.
void CKvAutoCadTxtParser::WriteRun() {
    const CKvGlyph::AttributeMap* overrides = m_pCurGlyph->GetAttributeMap();
    if (overrides == nullptr || overrides->empty()) {
        WriteGlyph();
        return;
    }
    // The width factors are compared with the previous glyph's, and exactly: a glyph that
    // otherwise matches the base but changes a width still goes through WriteAttributeChange.
    if (IsSameAttribute(m_BaseAtt, m_CurAtt, m_iCurFontKind) && m_PrevAtt.dCWidFac == m_CurAtt.dCWidFac &&
        m_PrevAtt.dEWidFac == m_CurAtt.dEWidFac) {
        if (m_iGroupOpen != 0) {
            Append(u"}");
            m_iGroupOpen = 0;
        }
    } else {
        // An open group is reused, so later changes add up inside it. With a base height of 2,
        // glyphs A of height 4 and B of height 6 give "{\H2x;A\H1.5x;B".
        if (m_iGroupOpen == 0) {
            Append(u"{");
            m_iGroupOpen = 1;
        }
        WriteAttributeChange();
    }
    WriteGlyph();
    // Must follow WriteAttributeChange, which still needs the old values to find the differences.
    m_PrevAtt = m_CurAtt;
}

void CKvAutoCadTxtParser::WriteAttributeChange() {
    const GlyphAtt& prev = m_PrevAtt;
    const GlyphAtt& cur = m_CurAtt;
    const CString& prevFont = FontOfKind(prev, m_iPrevFontKind);
    const CString& curFont = FontOfKind(cur, m_iCurFontKind);
    const int bold = cur.iIfThick == kBoldWeight ? 1 : 0;
    // Each side uses the font of its own kind, so a switch between C and E characters writes a
    // font code only where the two names differ.
    if (prevFont != curFont) {
        BYTE charset = 0;
        BYTE pitch = 0;
        GetFontCharsetPitch(curFont, m_iCurFontKind, charset, pitch);
        WriteFont(curFont, bold, cur.iIfOblique, charset, pitch);
        // Kept in step with the font just written, because the next comparison picks the previous
        // font by this kind.
        m_iPrevFontKind = m_iCurFontKind;
    } else if (prev.iIfThick != cur.iIfThick || prev.iIfOblique != cur.iIfOblique) {
        // Bold and italic exist only as options of a font code, so a change of either repeats the
        // unchanged font name.
        BYTE charset = 0;
        BYTE pitch = 0;
        GetFontCharsetPitch(curFont, m_iCurFontKind, charset, pitch);
        WriteFont(curFont, bold, cur.iIfOblique, charset, pitch);
    }
    if (cur.dHeight != prev.dHeight) {
        double factor = cur.dHeight / prev.dHeight;
        if (KvGlyphCast<CKvDeviationGlyph>(m_pCurGlyph) != nullptr)
            factor /= 2.0;
        Append(u"\\H");
        AppendNumber(u"%g", factor);
        Append(u"x;");
    }
    // The angle is held in radians and written in whole degrees: 0.2618 gives "\Q15;".
    if (!Near(cur.dObliqueAng, prev.dObliqueAng, kSameTolerance)) {
        Append(u"\\Q");
        AppendNumber(u"%.0f", cur.dObliqueAng * 180.0 / kPi);
        Append(u";");
    }
    // At most one "\W" is written per change; the C factor goes first, and the E factor is looked
    // at only when the C factor has stayed the same.
    if (!Near(cur.dCWidFac, prev.dCWidFac, kFactorTolerance)) {
        Append(u"\\W");
        AppendNumber(u"%g", cur.dCWidFac);
        Append(u";");
    } else if (!Near(cur.dEWidFac, prev.dEWidFac, kFactorTolerance)) {
        Append(u"\\W");
        AppendNumber(u"%g", cur.dEWidFac);
        Append(u";");
    }
    // dXIntFac is the spacing beyond normal, while "\T" takes the whole factor: 0.2 is written as
    // "\T1.2;".
    if (!Near(cur.dXIntFac, prev.dXIntFac, kFactorTolerance)) {
        Append(u"\\T");
        AppendNumber(u"%g", cur.dXIntFac + 1.0);
        Append(u";");
    }
    if (cur.iIfOverLine != prev.iIfOverLine)
        Append(cur.iIfOverLine != 0 ? u"\\O" : u"\\o");
    if (cur.iIfDownLine != prev.iIfDownLine)
        Append(cur.iIfDownLine != 0 ? u"\\L" : u"\\l");
    if (cur.ulColor != prev.ulColor) {
        LONG index = 0;
        CString code;
        // The by-layer and by-block bits are tested before the value is looked up as a colour. A
        // colour without an index is written as its decimal value, so 0x010203 gives "\c66051;".
        if ((cur.ulColor & kGlyphColorByLayer) != 0)
            code = u"\\C256;";
        else if ((cur.ulColor & kGlyphColorByBlock) != 0)
            code = u"\\C0;";
        else if (CKvColIndexMap::GetColIndexByRGB(cur.ulColor, &index))
            code.Format(u"\\C%d;", index);
        else
            code.Format(u"\\c%d;", static_cast<int>(cur.ulColor));
        Append(code);
    }
}

void CKvAutoCadTxtParser::GetFontCharsetPitch(const CString& fontName, int fontKind, BYTE& charset,
                                              BYTE& pitch) {
    // The values of the named font, not of whatever font the engine holds as current.
    charset = 0;
    // Both values stay 0 when there is no engine or the font is not found.
    pitch = 0;
    FontItemInfo* info = nullptr;
    if (CKvFontManager* engine = KvGetFontManager();
        engine != nullptr && engine->FindFont(fontName, fontKind, &info) == KVFONT_OK && info != nullptr) {
        charset = info->m_byCharSet;
        pitch = info->m_byPitchAndFamily;
    }
}

void CKvAutoCadTxtParser::WriteFont(const CString& fontName, int bold, int italic, BYTE charset, BYTE pitch) {
    CString options;
    // Only the TrueType form carries bold, italic and pitch; a shape font gets its character set
    // alone, so bold and italic are dropped there.
    if (CKvGlyphTools::IsTrueFile(fontName)) {
        Append(u"\\f");
        Append(fontName.CompareNoCase(u"RIROR") == 0 ? CString(u"GDT") : fontName);
        options.Format(u"|b%d|i%d|c%d|p%d;", bold != 0 ? 1 : 0, italic != 0 ? 1 : 0,
                       static_cast<int>(charset), static_cast<int>(pitch));
    } else {
        Append(u"\\F");
        Append(AutoCadShapeFontName(fontName));
        options.Format(u"|c%d;", static_cast<int>(charset));
    }
    Append(options);
}

// Escaping comes first, so the codes that EncodeSpecialChars puts in are not escaped themselves.
CString CKvAutoCadTxtParser::StackText(const CString& text) {
    CString escaped;
    EscapeChars(text, escaped, kStackEscapes);
    EncodeSpecialChars(escaped, m_CurAtt.sEFontName);
    return escaped;
}

void CKvAutoCadTxtParser::WriteGlyph() {
    if (const auto* character = KvGlyphCast<CKvCharGlyph>(m_pCurGlyph)) {
        WCHAR code = 0;
        character->GetChar(code);
        CString special;
        // A special character's code is appended as it is; only ordinary characters pass through
        // the escaping, which turns "{" into "\{".
        if (GetSpecialCharCode(code, special, m_CurAtt.sEFontName)) {
            Append(special);
        } else {
            CString escaped;
            EscapeChars(CString(code), escaped, kCharEscapes);
            Append(escaped);
        }
        return;
    }
    switch (CKvGlyphTools::CompCharType(m_pCurGlyph)) {
    case COMPCHAR_SUPER: {
        const auto* super = KvGlyphCast<CKvSuperGlyph>(m_pCurGlyph);
        if (super == nullptr)
            return;
        // The stack has a group of its own, so the halved height ends at the "}" and needs no code
        // to undo it.
        Append(u"{\\H0.5x;\\S");
        Append(StackText(super->GetUpStr()));
        Append(u"^");
        Append(StackText(super->GetDownStr()));
        Append(u";}");
        break;
    }
    case COMPCHAR_FRACTION: {
        const auto* fraction = KvGlyphCast<CKvFractionGlyph>(m_pCurGlyph);
        if (fraction == nullptr)
            return;
        // There is no group here, so the height is scaled back by the inverse: a ratio of 0.5
        // writes "\H0.5x;" before the stack and "\H2x;" after it.
        const double ratio = fraction->GetHeightRatio();
        Append(u"\\H");
        AppendNumber(u"%g", ratio);
        Append(u"x;\\S");
        Append(StackText(fraction->GetUpStr()));
        Append(fraction->GetType() == kSlantedFractionType ? u"#" : u"/");
        Append(StackText(fraction->GetDownStr()));
        Append(u";\\H");
        AppendNumber(u"%g", 1.0 / ratio);
        Append(u"x;");
        break;
    }
    case COMPCHAR_DEVIATION: {
        const auto* deviation = KvGlyphCast<CKvDeviationGlyph>(m_pCurGlyph);
        if (deviation == nullptr)
            return;
        // The space after "\S" tells this stack from a super/subscript one, which also parts its
        // halves with "^": "+0.1" over "-0.2" gives "\S +0.1^-0.2;".
        Append(u"\\S ");
        Append(StackText(deviation->GetUpStr()));
        Append(u"^");
        Append(StackText(deviation->GetDownStr()));
        Append(u";");
        break;
    }
    default:
        break;
    }
}
