// The text's glyph creators for characters, shape characters and merged runs, which the glyph engine calls
// back while it builds or merges the tree, and the attribute commands that compose markup piece by piece.
#include "src/entity/CKvDbText.h"

#include "host/idl/IKvTxtStyle.h"
#include "host/kv/CKvColIndexMap.h"
#include "host/math/KvFinite.h"
#include "platform/com/CComBSTR.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/CKvShapeCharGlyph.h"
#include "src/glyph/CKvStringGlyph.h"
#include "src/glyph/KvFontAccess.h"
#include "src/layout/CKvGlyphSelection.h"

#include <cmath>
#include <memory>

namespace {

// A glyph's build step reports -1 when it succeeded.
constexpr int kBuilt = -1;
constexpr double kUnsetTolerance = 0.001;

// Counts a value strictly between -1.001 and -0.999 as not given: -0.9995 is 0.0005 away from -1
// and so is unset, while 0 is a real value. NaN fails the comparison and passes as given.
bool IsUnset(double i_dValue) {
    return std::fabs(i_dValue + 1.0) < kUnsetTolerance;
}

// Because -1 is reserved, an attribute cannot ask for a real -1 through this function; it gets the
// fallback.
double ValueOr(double i_dValue, double i_dFallback) {
    return IsUnset(i_dValue) ? i_dFallback : i_dValue;
}

// The glyph mark of a character that is exactly a brace.
int BraceMark(BSTR i_Char) {
    // A longer string that merely starts with a brace gets no mark, so the length is tested before
    // the character.
    if (i_Char == nullptr || SysStringLen(i_Char) != 1)
        return 0;
    return i_Char[0] == u'{' ? 20 : (i_Char[0] == u'}' ? 21 : 0);
}

// Hands the glyph out, or frees it and reports the failure with a null out-value.
HRESULT HandOut(std::unique_ptr<CKvGlyph> i_Glyph, bool i_bBuilt, LONG_PTR* o_Glyph) {
    // On failure the glyph is freed when i_Glyph goes out of scope. On success the caller becomes
    // the owner, and the integer holds a CKvGlyph pointer, so it must be cast back to that base
    // type and not to the concrete glyph class.
    if (!i_bBuilt) {
        *o_Glyph = 0;
        return E_FAIL;
    }
    *o_Glyph = reinterpret_cast<LONG_PTR>(i_Glyph.release());
    return S_OK;
}

CString FormatG(double i_dValue) {
    CString s;
    s.Format(u"%g", i_dValue);
    return s;
}

} // namespace

double CKvDbText::ScaledHeightOf(const GlyphAtt& i_Att) const {
    // Without a root there is no text height to fall back on, so the attribute's value is used
    // even when it is -1. With a scale of 2, an unset height and a root height of 3.5, the result
    // is 7.
    const double height =
        m_pRoot != nullptr ? ValueOr(i_Att.dHeight, m_pRoot->GetTxtHeight()) : i_Att.dHeight;
    return m_dScaleChange * height;
}

bool CKvDbText::GenerateDisplayData() const {
    // Asked for every character made: a live selection is asked as the editor's own class.
    if (m_pRoot == nullptr || m_pRoot->IsSelectionParked())
        return m_pRoot == nullptr || m_pRoot->GetSelectionGenDispData() != 0;
    // Starts as yes, so a root without a selection still gets its display data, as does a text
    // without a root. A parked selection is answered above from the flag the root holds.
    int flag = 1;
    if (CKvGlyphSelection* selection = m_pRoot->GetSelection())
        selection->GetIfGenerateDisplayData(&flag);
    return flag != 0;
}

void CKvDbText::MakeAttFontsCurrent(const GlyphAtt& i_Att) const {
    // The characters of a run come one after the other, each with the fonts the first one made current.
    if (KvAreCurEAndCFont(i_Att.sEFontName, i_Att.sCFontName))
        return;
    // The call gets local copies, so the caller's const attribute cannot be altered through it.
    KvFontNameField eName = i_Att.sEFontName;
    KvFontNameField cName = i_Att.sCFontName;
    KvSetCurEAndCFont(eName, cName);
}

// What the character builders take besides the attribute: each value the attribute's, else the text's.
struct KvCharStrokeArgs {
    double eWidFac;
    double cWidFac;
    double oblique;
    double charSpace;
};

namespace {

// The values fill KvCharStrokeArgs by position. Its four fields are doubles, so a changed order
// here or in the struct would still compile and swap, say, the oblique angle with the spacing.
KvCharStrokeArgs StrokeArgsOf(const GlyphAtt& i_Att, const CKvGlyphCompChapter& i_Root) {
    return {ValueOr(i_Att.dEWidFac, i_Root.GetTxtEWidFac()), ValueOr(i_Att.dCWidFac, i_Root.GetTxtCWidFac()),
            ValueOr(i_Att.dObliqueAng, i_Root.GetTxtOblique()),
            ValueOr(i_Att.dXIntFac, i_Root.GetTxtCharSpace())};
}

} // namespace

// Shared frame of the character creators. Prepare sets the character and height on each call;
// Build makes the strokes only when display data is wanted. The lambdas run inside this call, so
// they may capture the creator's arguments by reference.
template <class Glyph, class Prepare, class Build>
HRESULT CKvDbText::CreateCharacter(BSTR i_Char, LONG_PTR i_GlyphAtt, LONG_PTR* o_Glyph, Prepare&& i_Prepare,
                                   Build&& i_Build) {
    // An empty string is refused because the Prepare steps read the first character. These early
    // returns leave the out-value unwritten, unlike a failed build, which sets it to null.
    if (i_Char == nullptr || SysStringLen(i_Char) == 0 || i_GlyphAtt == 0 || o_Glyph == nullptr ||
        m_pRoot == nullptr)
        return E_INVALIDARG;
    const GlyphAtt& att = *reinterpret_cast<const GlyphAtt*>(i_GlyphAtt);
    // Asked once and kept, so that the font switch and the stroke build follow the same answer.
    const bool build = GenerateDisplayData();
    if (build)
        MakeAttFontsCurrent(att);
    auto glyph = std::make_unique<Glyph>();
    i_Prepare(*glyph, att, ScaledHeightOf(att));
    // A glyph whose strokes are not wanted counts as built: it is handed out with its character
    // and height but without strokes, and the stroke arguments are not worked out.
    const bool built = !build || i_Build(*glyph, att, StrokeArgsOf(att, *m_pRoot)) == kBuilt;
    // The mark does not depend on the strokes, so a brace carries it even when display data is
    // off.
    if (const int mark = BraceMark(i_Char); mark != 0)
        glyph->SetSpecificGlyphType(mark);
    return HandOut(std::move(glyph), built, o_Glyph);
}

HRESULT CKvDbText::CreatCharGlyph(BSTR i_Char, LONG_PTR i_GlyphAtt, LONG_PTR* o_Glyph) {
    return CreateCharacter<CKvCharGlyph>(
        i_Char, i_GlyphAtt, o_Glyph,
        [&](CKvCharGlyph& glyph, const GlyphAtt& att, double h) {
            // The character goes in before the type is asked for, since the type decides which
            // ratio applies. Type 2 takes the E ratio, other types the C ratio: a scaled height of
            // 5 with an E ratio of 0.7 gives 3.5.
            glyph.SetChar(i_Char[0]);
            const double ratio = glyph.GetCharType() == 2
                                     ? ValueOr(att.dEHeightRatio, m_pRoot->GetTxtEHeightRatio())
                                     : ValueOr(att.dCHeightRatio, m_pRoot->GetTxtCHeightRatio());
            glyph.SetHeight(h * ratio);
        },
        [&](CKvCharGlyph& glyph, const GlyphAtt& att, const KvCharStrokeArgs& a) {
            return glyph.GenerateCharStrokes(a.eWidFac, a.cWidFac, a.oblique, a.charSpace, att, m_byTextFlags,
                                             m_pRoot->GetUseShapeList());
        });
}

HRESULT CKvDbText::CreatShapCharGlyph(BSTR i_Char, LONG_PTR i_GlyphAtt, LONG_PTR* o_Glyph) {
    return CreateCharacter<CKvShapeCharGlyph>(
        i_Char, i_GlyphAtt, o_Glyph,
        [&](CKvShapeCharGlyph& glyph, const GlyphAtt&, double h) {
            // Shape characters take the scaled height as it is; neither height ratio applies to
            // them.
            glyph.SetHeight(h);
            glyph.SetChar(i_Char[0]);
        },
        [&](CKvShapeCharGlyph& glyph, const GlyphAtt& att, const KvCharStrokeArgs& a) {
            return glyph.GenerateShapeStrokes(a.eWidFac, a.cWidFac, a.oblique, a.charSpace, att,
                                              m_byTextFlags);
        });
}

// Builds one glyph for a whole run. Unlike the character creators it does not ask whether display
// data is wanted, so the fonts are set and the strokes made on each call, and an empty string is
// accepted.
HRESULT CKvDbText::CreatStringGlyph(BSTR i_Char, LONG_PTR i_GlyphAtt, LONG_PTR* o_Glyph) {
    if (i_Char == nullptr || i_GlyphAtt == 0 || o_Glyph == nullptr || m_pRoot == nullptr)
        return E_INVALIDARG;
    const GlyphAtt& att = *reinterpret_cast<const GlyphAtt*>(i_GlyphAtt);
    const double h = ScaledHeightOf(att);
    MakeAttFontsCurrent(att);
    auto glyph = std::make_unique<CKvStringGlyph>();
    glyph->SetString(CString(pravel::com::BstrView(i_Char)));
    // One ratio serves the whole run: the attribute's E ratio if given, else its C ratio, else the
    // text's C ratio. The text's own E ratio is not consulted.
    const double ratio = att.dEHeightRatio == -1.0 ? ValueOr(att.dCHeightRatio, m_pRoot->GetTxtCHeightRatio())
                                                   : att.dEHeightRatio;
    glyph->SetHeight(h * ratio);
    // The spacing comes from the text and not from the attribute's dXIntFac, and no oblique angle
    // is passed.
    const bool built = glyph->GenerateStringStrokes(ValueOr(att.dEWidFac, m_pRoot->GetTxtEWidFac()),
                                                    ValueOr(att.dCWidFac, m_pRoot->GetTxtCWidFac()),
                                                    m_pRoot->GetTxtCharSpace(), att) == kBuilt;
    return HandOut(std::move(glyph), built, o_Glyph);
}

HRESULT CKvDbText::SetCurAttribute(LONG_PTR i_CurAttExt) {
    if (i_CurAttExt == 0)
        return E_INVALIDARG;
    // Without a root or a selection there is nowhere to keep the attribute, and the call still
    // succeeds. This is the selection's attribute, separate from the command state in
    // m_pCurAttribute.
    if (m_pRoot != nullptr && m_pRoot->GetSelection() != nullptr)
        m_pRoot->GetSelection()->SetCurAttExt(*reinterpret_cast<const GlyphAttExt*>(i_CurAttExt));
    return S_OK;
}

HRESULT CKvDbText::AddString(BSTR i_bsString) {
    // The string is appended as given, without escaping, so markup codes inside it stay codes.
    return AppendMarkup(CString(pravel::com::BstrView(i_bsString)));
}

// Attribute commands.

GlyphAttExt& CKvDbText::CommandAttribute() {
    // Created at the first command that needs it, then shared by the later ones, which is how a
    // command knows what the earlier ones set.
    if (m_pCurAttribute == nullptr)
        m_pCurAttribute = new GlyphAttExt();
    return *m_pCurAttribute;
}

HRESULT CKvDbText::AppendMarkup(const CString& i_sPiece) {
    // Only the contents string grows here; the glyph tree is not rebuilt. The order of the calls
    // is the order of the markup.
    m_sContents += i_sPiece;
    return S_OK;
}

// The height the height commands are relative to: the last one set, starting from the text's height.
double CKvDbText::CurrentHeight() {
    GlyphAttExt& att = CommandAttribute();
    BYTE& unchanged = att.bChangeFlag[GlyphAttExt::FlagOfId(GAID_HEIGHT)];
    // The flag is inverted: nonzero means not yet set. Clearing it makes the text's height count
    // once, so a later change of m_dTextHeight does not move a height already started.
    if (unchanged != 0) {
        att.dHeight = m_dTextHeight;
        unchanged = 0;
    }
    return att.dHeight;
}

namespace {

// The starting value of a member of the command state, given once, when its flag still says unchanged.
template <class V, class S>
V& Started(GlyphAttExt& io_Att, LONG i_lId, V& io_Member, const S& i_Start) {
    // Returns a reference into the command state, so callers can assign through it. Once the flag
    // is cleared, a different starting value passed later is ignored.
    BYTE& unchanged = io_Att.bChangeFlag[GlyphAttExt::FlagOfId(i_lId)];
    if (unchanged != 0) {
        io_Member = i_Start;
        unchanged = 0;
    }
    return io_Member;
}

CString DeviationAlignCode(INT i_iAlign) {
    return i_iAlign == 0 ? CString(u"|c;") : (i_iAlign == 1 ? CString(u"|b;") : CString(u"|a;"));
}

} // namespace

HRESULT CKvDbText::AddDeviation(BSTR i_sUpStr, BSTR i_sDownStr, double i_dRatio, INT i_iAlign) {
    // With "0.1", "-0.2", a ratio of 0.5 and alignment 0 this appends \D\H0.5x;0.1^-0.2|c;
    return AppendMarkup(u"\\D\\H" + FormatG(i_dRatio) + u"x;" + CString(pravel::com::BstrView(i_sUpStr)) +
                        u"^" + CString(pravel::com::BstrView(i_sDownStr)) + DeviationAlignCode(i_iAlign));
}

// The alignment numbers are not those of AddDeviation: here 4 gives the b code and other values
// the a code, whereas there 1 gives b.
HRESULT CKvDbText::AddFractionGlyph(BSTR i_sUpStr, BSTR i_sDownStr, double i_dRatio, INT i_iAlign) {
    return AppendMarkup(u"\\V\\H" + FormatG(i_dRatio) + u"x;" + CString(pravel::com::BstrView(i_sUpStr)) +
                        u"^" + CString(pravel::com::BstrView(i_sDownStr)) +
                        (i_iAlign == 4 ? CString(u"|b;") : CString(u"|a;")));
}

// The command carries no ratio, and the third argument is ignored.
HRESULT CKvDbText::AddSuperGlyph(BSTR i_sUpStr, BSTR i_sDownStr, INT) {
    return AppendMarkup(u"\\S" + CString(pravel::com::BstrView(i_sUpStr)) + u"^" +
                        CString(pravel::com::BstrView(i_sDownStr)) + u";");
}

HRESULT CKvDbText::SetCurColor(LONG i_lColor) {
    LONG index = 0;
    CString code;
    // A colour found in the index map is written as its index with a capital C; otherwise the raw
    // COLORREF goes out in decimal with a small c. Pure blue, with its blue byte highest, would be
    // \c16711680;
    if (CKvColIndexMap::GetColIndexByRGB(static_cast<COLORREF>(i_lColor), &index))
        code.Format(u"\\C%d;", static_cast<int>(index));
    else
        code.Format(u"\\c%d;", static_cast<int>(i_lColor));
    return AppendMarkup(code);
}

// Relative to the current height; with no usable current height (a text of height 0) the height is written
// as a length, so that the markup never carries "inf" or "nan".
HRESULT CKvDbText::SetCurHight(double i_dHeight) {
    if (!KvIsFinite(i_dHeight))
        return E_INVALIDARG;
    // Read before the new height is stored, since the factor is new over old. From 2.5, setting 5
    // appends \H2x; and setting 5 again appends \H1x;
    const double current = CurrentHeight();
    const HRESULT hr = current > 0.0 && std::isfinite(i_dHeight / current)
                           ? AppendMarkup(u"\\H" + FormatG(i_dHeight / current) + u"x;")
                           : AppendMarkup(u"\\H" + FormatG(i_dHeight) + u";");
    // Stored as a length in both cases, so the next call is relative to it. After a height of 0
    // the next one is written as a length again.
    CommandAttribute().dHeight = i_dHeight;
    return hr;
}

HRESULT CKvDbText::SetCurObliqueAng(double i_dAngle) {
    if (!KvIsFinite(i_dAngle))
        return E_INVALIDARG;
    // The angle goes only into the markup; the command state is not updated.
    return AppendMarkup(u"\\Q" + FormatG(i_dAngle) + u";");
}

namespace {

// A name that IsTrueFile accepts is written with a small f and explicit bold and italic switches,
// as in \f^Name|b1|i0; while other names get a capital F and no switches. The caret marks the C
// font.
CString FontCommand(const CString& i_sName, bool i_bOther, INT i_iBold, INT i_iItalic) {
    const CString other = i_bOther ? CString(u"^") : CString();
    if (!CKvGlyphTools::IsTrueFile(i_sName))
        return u"\\F" + other + i_sName + u";";
    return u"\\f" + other + i_sName + (i_iBold != 0 ? u"|b1" : u"|b0") + (i_iItalic != 0 ? u"|i1" : u"|i0") +
           u";";
}

} // namespace

HRESULT CKvDbText::SetCurFontEName(BSTR i_bsName) {
    const CString name(pravel::com::BstrView(i_bsName));
    if (name.IsEmpty())
        return S_FALSE;
    GlyphAttExt& att = CommandAttribute();
    // Bold and italic are shared by both fonts and start as off. They are repeated here so that
    // choosing a new font keeps switches set earlier.
    const INT bold = Started(att, GAID_IFTHICK, att.iIfThick, 0);
    const INT italic = Started(att, GAID_IFOBLIQUE, att.iIfOblique, 0);
    att.sEFontName = name;
    att.bChangeFlag[GlyphAttExt::FlagOfId(GAID_EFONTNAME)] = 0;
    return AppendMarkup(FontCommand(name, false, bold, italic));
}

HRESULT CKvDbText::SetCurFontCName(BSTR i_bsName) {
    const CString name(pravel::com::BstrView(i_bsName));
    if (name.IsEmpty())
        return S_FALSE;
    GlyphAttExt& att = CommandAttribute();
    const INT bold = Started(att, GAID_IFTHICK, att.iIfThick, 0);
    const INT italic = Started(att, GAID_IFOBLIQUE, att.iIfOblique, 0);
    att.sCFontName = name;
    att.bChangeFlag[GlyphAttExt::FlagOfId(GAID_CFONTNAME)] = 0;
    return AppendMarkup(FontCommand(name, true, bold, italic));
}

// Markup has no bold or italic command of its own here, so the current font is written again with
// both switches. The E font is preferred, and the C font is tried when IsTrueFile refuses the E
// name.
HRESULT CKvDbText::AppendFontSwitch(bool i_bThick, INT i_bValue) {
    GlyphAttExt& att = CommandAttribute();
    CComPtr<IKvTxtStyle> style;
    GetTxtStyle(&style);
    auto styleFont = [&style](bool other) {
        // Without a style the name stays empty.
        CComBSTR name;
        if (style != nullptr)
            other ? style->get_CFontName(&name) : style->get_EFontName(&name);
        return CString(pravel::com::BstrView(name));
    };
    // The style is asked on each call, because the argument is evaluated first, but its name is
    // used only while no E font has been set.
    const CString eName = Started(att, GAID_EFONTNAME, att.sEFontName, styleFont(false));
    CString prefix;
    CString name;
    if (CKvGlyphTools::IsTrueFile(eName)) {
        prefix = u"\\f";
        name = eName;
    } else {
        const CString cName = Started(att, GAID_CFONTNAME, att.sCFontName, styleFont(true));
        // Neither font can carry the switches, so nothing is appended and the requested value is
        // not remembered.
        if (!CKvGlyphTools::IsTrueFile(cName))
            return S_FALSE;
        prefix = u"\\f^";
        name = cName;
    }
    // These must be references: the assignment below writes the new switch into the command state,
    // and the other keeps its earlier value. Thick set to 1 on a fresh state gives |b1|i0.
    INT& bold = Started(att, GAID_IFTHICK, att.iIfThick, 0);
    INT& italic = Started(att, GAID_IFOBLIQUE, att.iIfOblique, 0);
    (i_bThick ? bold : italic) = i_bValue;
    return AppendMarkup(prefix + name + (bold != 0 ? u"|b1" : u"|b0") + (italic != 0 ? u"|i1" : u"|i0") +
                        u";");
}

HRESULT CKvDbText::SetCurIfThick(INT i_bThick) {
    return AppendFontSwitch(true, i_bThick);
}

HRESULT CKvDbText::SetCurIfOblique(INT i_bOblique) {
    return AppendFontSwitch(false, i_bOblique);
}

HRESULT CKvDbText::SetCurTxtEWidFac(double i_dFactor) {
    if (!KvIsFinite(i_dFactor))
        return E_INVALIDARG;
    GlyphAttExt& att = CommandAttribute();
    // The start value of 1 is overwritten at once; the call serves to clear the unchanged flag and
    // give access to the member.
    Started(att, GAID_EWIDFAC, att.dEWidFac, 1.0) = i_dFactor;
    return AppendMarkup(u"\\W" + FormatG(i_dFactor) + u";");
}

HRESULT CKvDbText::SetCurTxtCWidFac(double i_dFactor) {
    if (!KvIsFinite(i_dFactor))
        return E_INVALIDARG;
    GlyphAttExt& att = CommandAttribute();
    Started(att, GAID_CWIDFAC, att.dCWidFac, 1.0) = i_dFactor;
    // The caret sets the C width factor apart from the E one: 0.8 gives \W^0.8; here and \W0.8;
    // there.
    return AppendMarkup(u"\\W^" + FormatG(i_dFactor) + u";");
}
