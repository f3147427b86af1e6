/*
 * Builds the log lines and the fixed-metric glyphs of the text double. A creator call is spelled
 * by Call, which joins the method name and the arguments through the Arg overloads, and the line
 * goes into m_Calls while m_bLogCalls is set. Character creators meet in MakeChar, which computes
 * the metrics; composite creators meet in MakeComposite, which makes a KvTestCompChar of the given
 * kind. Logging and making are separate switches, so a test can have either without the other. A
 * new glyph is handed over as a CKvGlyph address stored in an integer, and the caller owns it.
 */
#include "tests/support/lib/KvTestText.h"

#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvShapeCharGlyph.h"
#include "src/glyph/GlyphAtt.h"
#include "tests/support/lib/KvTestGlyphs.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>

namespace {

std::string Quoted(std::u16string_view text) {
    std::string out = "\"";
    for (const char16_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            // Backslash, u, four digits and the terminator take 7 of the 8 bytes, and a char16_t
            // never needs more than four hex digits.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
            out += buf;
        }
    }
    return out + "\"";
}

// A null BSTR logs as a bare null and an empty one as two quote marks, so a test can tell them
// apart.
std::string Arg(BSTR text) {
    return text == nullptr ? "null" : Quoted(pravel::com::BstrView(text));
}

std::string Arg(const CString& text) {
    return Quoted(text.View());
}

// to_chars gives the shortest text that reads back as the same double, without regard to the
// locale: 5.0 logs as 5, 0.5 as 0.5. It writes no terminator, so the end comes from result.ptr.
std::string Arg(double value) {
    char buf[32];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

std::string Arg(LONG value) {
    return std::to_string(value);
}

// Only presence is logged, since an address can differ from run to run and could not be compared
// with an expected line.
std::string Arg(const void* object) {
    return object != nullptr ? "object" : "null";
}

// The comma fold appends the arguments from left to right: the name CreatSuperGlyph with "2", a
// null string, 0 and 5.0 gives CreatSuperGlyph "2" null 0 5. The Arg overloads must be declared
// above this template, because lookup for plain pointers and numbers sees no later ones.
template <class... Args>
std::string Call(const char* method, const Args&... args) {
    std::string line = method;
    ((line += " " + Arg(args)), ...);
    return line;
}

// The address must be that of a live GlyphAtt. The composite creators here read it only inside
// their logging lambdas, while MakeChar also needs it for the metrics.
const GlyphAtt& AttOf(LONG_PTR address) {
    return *reinterpret_cast<const GlyphAtt*>(address);
}

} // namespace

KvTestText* KvTestText::Create() {
    CComObject<KvTestText>* text = nullptr;
    if (FAILED(CComObject<KvTestText>::CreateInstance(&text)))
        return nullptr;
    text->AddRef();
    return text;
}

// ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with E_NOTIMPL
// and with its output parameters untouched.
HRESULT KvTestText::Unexpected(const char* method) {
    ADD_FAILURE() << "unexpected call of IKvDbText::" << method;
    return E_NOTIMPL;
}

HRESULT KvTestText::GetRoot(LONG_PTR* o_pRoot) {
    return Give(o_pRoot, reinterpret_cast<LONG_PTR>(m_pRoot));
}

// Each successful call allocates a new BSTR, which the caller has to free.
HRESULT KvTestText::GetContents(BSTR* o_pbsContents) {
    if (o_pbsContents == nullptr)
        return E_INVALIDARG;
    *o_pbsContents = m_sContents.AllocSysString();
    return S_OK;
}

HRESULT KvTestText::SetContents(BSTR i_bsContents) {
    // The length comes from SysStringLen rather than from a terminator, so embedded nulls count as
    // part of the contents.
    m_sContents = CString(i_bsContents, static_cast<int>(SysStringLen(i_bsContents)));
    m_Calls.push_back(Call("SetContents", i_bsContents));
    return S_OK;
}

HRESULT KvTestText::GetTxtStyle(IKvTxtStyle** o_ppStyle) {
    if (o_ppStyle == nullptr)
        return E_INVALIDARG;
    *o_ppStyle = m_ipStyle;
    // The reference added here belongs to the caller. The double itself holds none, and an unset
    // style is answered as null with S_OK.
    if (m_ipStyle != nullptr)
        reinterpret_cast<IUnknown*>(m_ipStyle)->AddRef();
    return S_OK;
}

HRESULT KvTestText::MakeChar(bool shape, BSTR i_Char, LONG_PTR i_GlyphAtt, LONG_PTR* o_Glyph) {
    const GlyphAtt& att = AttOf(i_GlyphAtt);
    if (m_bLogCalls)
        m_Calls.push_back(Call(shape ? "CreatShapCharGlyph" : "CreatCharGlyph", i_Char, att.dHeight,
                               att.sEFontName, att.sCFontName));
    // An empty or null string, for which SysStringLen gives 0, makes no glyph; the call still
    // succeeds and the slot stays as it was.
    if (!m_bMakeGlyphs || SysStringLen(i_Char) == 0)
        return S_OK;
    CKvCharGlyph* glyph = shape ? new CKvShapeCharGlyph() : new CKvCharGlyph();
    // Only the first UTF-16 unit is used. It is set before GetCharType is asked below.
    glyph->SetChar(i_Char[0]);
    double height = att.dHeight * m_dScale;
    // Shape characters take the plain scaled height. Others are multiplied by a ratio: with height
    // 5, scale 1 and a ratio of 0.8 the glyph is 4 high and 2 wide, while a shape character is 5
    // high and 2.5 wide.
    if (!shape)
        height *= glyph->GetCharType() == 2 ? att.dEHeightRatio : att.dCHeightRatio;
    glyph->SetHeight(height);
    glyph->SetWidth(height * kAdvanceRatio);
    glyph->SetAdvance(height * kAdvanceRatio);
    glyph->SetBaseRatio(kBaseRatio);
    *o_Glyph = reinterpret_cast<LONG_PTR>(static_cast<CKvGlyph*>(glyph));
    return S_OK;
}

HRESULT KvTestText::CreatCharGlyph(BSTR i_Char, LONG_PTR i_GlyphAtt, LONG_PTR* o_Glyph) {
    return MakeChar(false, i_Char, i_GlyphAtt, o_Glyph);
}

HRESULT KvTestText::CreatShapCharGlyph(BSTR i_Char, LONG_PTR i_GlyphAtt, LONG_PTR* o_Glyph) {
    return MakeChar(true, i_Char, i_GlyphAtt, o_Glyph);
}

template <class MakeCall>
HRESULT KvTestText::MakeComposite(int kind, MakeCall&& i_MakeCall, LONG_PTR* o_Glyph) {
    if (m_bLogCalls)
        m_Calls.push_back(i_MakeCall());
    // The slot must be a valid pointer when glyphs are made; otherwise it is not touched, and a
    // caller that wants to see the difference sets it to 0 first.
    if (m_bMakeGlyphs)
        *o_Glyph = reinterpret_cast<LONG_PTR>(static_cast<CKvGlyph*>(new KvTestCompChar(kind)));
    return S_OK;
}

HRESULT KvTestText::CreatDeviGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt,
                                   double i_dHighRatio, LONG_PTR* o_Glyph) {
    return MakeComposite(
        COMPCHAR_DEVIATION,
        [&] {
            // The attribute height is logged as given, without m_dScale.
            return Call("CreatDeviGlyph", i_UpStr, i_DownStr, i_Type, AttOf(i_GlyphAtt).dHeight,
                        i_dHighRatio);
        },
        o_Glyph);
}

HRESULT KvTestText::CreatFractionGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt,
                                       double i_dHighRatio, LONG_PTR* o_Glyph) {
    return MakeComposite(
        COMPCHAR_FRACTION,
        [&] {
            return Call("CreatFractionGlyph", i_UpStr, i_DownStr, i_Type, AttOf(i_GlyphAtt).dHeight,
                        i_dHighRatio);
        },
        o_Glyph);
}

HRESULT KvTestText::CreatSuperGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt,
                                    LONG_PTR* o_Glyph) {
    return MakeComposite(
        COMPCHAR_SUPER,
        [&] { return Call("CreatSuperGlyph", i_UpStr, i_DownStr, i_Type, AttOf(i_GlyphAtt).dHeight); },
        o_Glyph);
}

HRESULT KvTestText::CreatRoughGlyph(SHORT i_iSymbol, BOOL i_bSameRequirement, SHORT i_iVein, BSTR i_sUpVal,
                                    BSTR i_sDownVal, BSTR i_sUpCaption, BSTR i_sDownCaption, BSTR i_sExcess,
                                    BSTR i_sMinRough, IKvRoughStyle* i_ipRoughStyle, LONG_PTR i_GlyphAtt,
                                    double i_dHighRatio, LONG_PTR* o_Glyph) {
    return MakeComposite(
        COMPCHAR_ROUGH,
        [&] {
            return Call("CreatRoughGlyph", LONG(i_iSymbol), i_bSameRequirement, LONG(i_iVein), i_sUpVal,
                        i_sDownVal, i_sUpCaption, i_sDownCaption, i_sExcess, i_sMinRough,
                        static_cast<const void*>(i_ipRoughStyle), AttOf(i_GlyphAtt).dHeight, i_dHighRatio);
        },
        o_Glyph);
}

HRESULT KvTestText::CreatRoughGlyph2(SHORT i_iSymbol, BOOL i_bSameRequirement, SHORT i_iVein, BSTR i_sUpVal,
                                     BSTR i_sDownVal, BSTR i_sUpCaption, BSTR i_sDownCaption, BSTR i_sExcess,
                                     BSTR i_sMinRough, IKvRoughStyle* i_ipRoughStyle, LONG_PTR i_GlyphAtt,
                                     double i_dHighRatio, LONG_PTR* o_Glyph) {
    // The same operation as CreatRoughGlyph; the log tells the two apart.
    const std::size_t before = m_Calls.size();
    HRESULT hr = CreatRoughGlyph(i_iSymbol, i_bSameRequirement, i_iVein, i_sUpVal, i_sDownVal, i_sUpCaption,
                                 i_sDownCaption, i_sExcess, i_sMinRough, i_ipRoughStyle, i_GlyphAtt,
                                 i_dHighRatio, o_Glyph);
    // A new entry exists only while logging is on; without this check an older entry would be
    // changed, or back() called on an empty vector. The name is 15 characters long, so the 2 lands
    // right after it: CreatRoughGlyph 1 becomes CreatRoughGlyph2 1.
    if (m_Calls.size() > before)
        m_Calls.back().insert(std::string("CreatRoughGlyph").size(), "2");
    return hr;
}

HRESULT KvTestText::CreateTolGryph(double i_dBaseVal, BSTR i_sBaseVal, BOOL i_bUserText, BSTR i_sPrefix,
                                   BSTR i_sPostfix, BSTR i_sTolSign, BSTR i_sUpTol, BSTR i_sDownTol,
                                   LONG i_lTolInput, LONG i_lTolOutPut, INT i_iFitBase, INT i_iFitMode,
                                   BSTR i_sHoleSign, BSTR i_sShaftSign, IKvDimStyle* i_ipDimStyle,
                                   LONG_PTR i_GlyphAtt, double i_dHighRatio, LONG_PTR* o_Glyph) {
    return MakeComposite(
        COMPCHAR_TOL,
        [&] {
            return Call("CreateTolGryph", i_dBaseVal, i_sBaseVal, i_bUserText, i_sPrefix, i_sPostfix,
                        i_sTolSign, i_sUpTol, i_sDownTol, i_lTolInput, i_lTolOutPut, i_iFitBase, i_iFitMode,
                        i_sHoleSign, i_sShaftSign, static_cast<const void*>(i_ipDimStyle),
                        AttOf(i_GlyphAtt).dHeight, i_dHighRatio);
        },
        o_Glyph);
}

HRESULT KvTestText::CreateWeldGryph(INT i_iUpBasicSymbol, INT i_iDownBasicSymbol, INT i_iUpAuxiliarySymbol,
                                    INT i_iDownAuxiliarySymbol, INT i_iSupplementSymbol, INT i_iSpecialSymbol,
                                    SHORT i_iDotLine, BSTR i_sUpRightText1, BSTR i_sUpLeftText,
                                    BSTR i_sDownLeftText, BSTR i_sUpRightText2, BSTR i_sDownRightText1,
                                    BSTR i_sDownRightText2, BSTR i_sUpMiddleText, BSTR i_sDownMiddleText,
                                    BSTR i_sCaption, BSTR i_sUpSpace, BSTR i_sDownSpace,
                                    BSTR i_sUpTextInSymbol, BSTR i_sDownTextInSymbol, BOOL i_bCaptionFrm,
                                    INT i_iLocation, LONG_PTR i_GlyphAtt, double i_dHighRatio,
                                    LONG_PTR* o_Glyph) {
    // KvTestKindText does not override the weld, rough and special creators, so these stay
    // KvTestCompChar composites in both doubles.
    return MakeComposite(
        COMPCHAR_WELD,
        [&] {
            return Call("CreateWeldGryph", i_iUpBasicSymbol, i_iDownBasicSymbol, i_iUpAuxiliarySymbol,
                        i_iDownAuxiliarySymbol, i_iSupplementSymbol, i_iSpecialSymbol, LONG(i_iDotLine),
                        i_sUpRightText1, i_sUpLeftText, i_sDownLeftText, i_sUpRightText2, i_sDownRightText1,
                        i_sDownRightText2, i_sUpMiddleText, i_sDownMiddleText, i_sCaption, i_sUpSpace,
                        i_sDownSpace, i_sUpTextInSymbol, i_sDownTextInSymbol, i_bCaptionFrm, i_iLocation,
                        AttOf(i_GlyphAtt).dHeight, i_dHighRatio);
        },
        o_Glyph);
}

HRESULT KvTestText::CreateGeoTolGryph(LONG i_lSymbol, BSTR i_sVal1, BSTR i_sVal2, BSTR i_sTolePrefix1,
                                      BSTR i_sTolePrefix2, BSTR i_sTolePostfix1, BSTR i_sTolePostfix2,
                                      BSTR i_sTopNote, BSTR i_sDownNote, BSTR i_sBase1, BSTR i_sBase2,
                                      BSTR i_sBase3, BOOL i_bAllRoundSymbol, INT i_iRank, double i_dBaseVal,
                                      BOOL i_bIfSelF, LONG_PTR i_GlyphAtt, double i_dHighRatio,
                                      LONG_PTR* o_Glyph) {
    return MakeComposite(
        COMPCHAR_GEOTOL,
        [&] {
            return Call("CreateGeoTolGryph", i_lSymbol, i_sVal1, i_sVal2, i_sTolePrefix1, i_sTolePrefix2,
                        i_sTolePostfix1, i_sTolePostfix2, i_sTopNote, i_sDownNote, i_sBase1, i_sBase2,
                        i_sBase3, i_bAllRoundSymbol, i_iRank, i_dBaseVal, i_bIfSelF,
                        AttOf(i_GlyphAtt).dHeight, i_dHighRatio);
        },
        o_Glyph);
}

HRESULT KvTestText::CreatSpecialGlyph(LONG_PTR i_GlyphAtt, IKvTxtStyle* i_pStyle, BSTR i_sContent,
                                      double i_dHeight, INT i_Type, LONG_PTR* o_Glyph) {
    return MakeComposite(
        COMPCHAR_SPECIAL,
        [&] {
            return Call("CreatSpecialGlyph", AttOf(i_GlyphAtt).dHeight, static_cast<const void*>(i_pStyle),
                        i_sContent, i_dHeight, i_Type);
        },
        o_Glyph);
}
