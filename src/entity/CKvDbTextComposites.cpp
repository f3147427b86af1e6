// The text's creators of composite glyphs (fractions, deviations, super/subscripts, dimension tolerances,
// roughness, weld, geometric tolerance and special signs). A creator sizes the glyph at the attribute's
// height times the text's scale, configures it and runs its build step with the text's style; a glyph whose
// build fails is freed and the out-value is null.
#include "src/entity/CKvDbText.h"

#include "host/idl/IKvTxtStyle.h"
#include "platform/com/LibraryLock.h"
#include "src/glyph/CKvDeviationGlyph.h"
#include "src/glyph/CKvFractionGlyph.h"
#include "src/glyph/CKvGeoTolGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvRoughGlyph.h"
#include "src/glyph/CKvSpecialGlyph.h"
#include "src/glyph/CKvSuperGlyph.h"
#include "src/glyph/CKvTolGlyph.h"
#include "src/glyph/CKvWeldGlyph.h"

#include <cmath>
#include <memory>

namespace {

// A glyph's build step reports -1 when it succeeded.
constexpr int kBuilt = -1;

// A ratio that does not apply (the super/subscript glyph takes its own from the font).
constexpr double kNoRatio = -1.0;

} // namespace

template <class Glyph, class Build>
HRESULT CKvDbText::CreateComposite(LONG_PTR i_GlyphAtt, LONG_PTR* o_Glyph, double i_dHighRatio,
                                   Build&& i_Build) {
    const CKvLibraryLock lock;
    if (o_Glyph == nullptr)
        return E_INVALIDARG;
    *o_Glyph = 0;
    if (i_GlyphAtt == 0 || m_pRoot == nullptr)
        return E_INVALIDARG;
    const GlyphAtt& att = *reinterpret_cast<const GlyphAtt*>(i_GlyphAtt);
    if (GenerateDisplayData())
        MakeAttFontsCurrent(att);
    CComPtr<IKvTxtStyle> style;
    GetTxtStyle(&style);
    auto glyph = std::make_unique<Glyph>();
    glyph->SetHeight(ScaledHeightOf(att));
    if (i_dHighRatio != kNoRatio)
        glyph->SetHeightRatio(i_dHighRatio);
    if (i_Build(*glyph, att, style.p) != kBuilt)
        return E_FAIL;
    *o_Glyph = reinterpret_cast<LONG_PTR>(static_cast<CKvGlyph*>(glyph.release()));
    return S_OK;
}

HRESULT CKvDbText::CreatFractionGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt,
                                      double i_dHighRatio, LONG_PTR* o_Glyph) {
    const CKvLibraryLock lock;
    return CreateComposite<CKvFractionGlyph>(
        i_GlyphAtt, o_Glyph, i_dHighRatio,
        [&](CKvFractionGlyph& glyph, const GlyphAtt& att, IKvTxtStyle* style) {
            glyph.SetUpDownStr(CString(pravel::com::BstrView(i_UpStr)),
                               CString(pravel::com::BstrView(i_DownStr)), i_Type);
            return glyph.Generate(style, att, m_byTextFlags, m_dScaleChange, m_pRoot->GetUseShapeList());
        });
}

HRESULT CKvDbText::CreatDeviGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt,
                                  double i_dHighRatio, LONG_PTR* o_Glyph) {
    const CKvLibraryLock lock;
    return CreateComposite<CKvDeviationGlyph>(
        i_GlyphAtt, o_Glyph, i_dHighRatio,
        [&](CKvDeviationGlyph& glyph, const GlyphAtt& att, IKvTxtStyle* style) {
            glyph.SetUpDownStr(CString(pravel::com::BstrView(i_UpStr)),
                               CString(pravel::com::BstrView(i_DownStr)), i_Type);
            return glyph.Generate(style, att, m_byTextFlags, m_pRoot->GetUseShapeList());
        });
}

HRESULT CKvDbText::CreatSuperGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt,
                                   LONG_PTR* o_Glyph) {
    const CKvLibraryLock lock;
    return CreateComposite<CKvSuperGlyph>(
        i_GlyphAtt, o_Glyph, kNoRatio, [&](CKvSuperGlyph& glyph, const GlyphAtt& att, IKvTxtStyle* style) {
            glyph.SetUpDownStr(CString(pravel::com::BstrView(i_UpStr)),
                               CString(pravel::com::BstrView(i_DownStr)), i_Type);
            return glyph.Generate(style, att, m_byTextFlags, m_dScaleChange, m_pRoot->GetUseShapeList());
        });
}

HRESULT CKvDbText::CreateTolGryph(double i_dBaseVal, BSTR i_sBaseVal, BOOL i_bUserText, BSTR i_sPrefix,
                                  BSTR i_sPostfix, BSTR i_sTolSign, BSTR i_sUpTol, BSTR i_sDownTol,
                                  LONG i_lTolInput, LONG i_lTolOutPut, INT i_iFitBase, INT i_iFitMode,
                                  BSTR i_sHoleSign, BSTR i_sShaftSign, IKvDimStyle*, LONG_PTR i_GlyphAtt,
                                  double i_dHighRatio, LONG_PTR* o_Glyph) {
    const CKvLibraryLock lock;
    return CreateComposite<CKvTolGlyph>(
        i_GlyphAtt, o_Glyph, i_dHighRatio, [&](CKvTolGlyph& glyph, const GlyphAtt& att, IKvTxtStyle* style) {
            glyph.SetBaseVal(i_dBaseVal);
            glyph.SetBaseValStr(CString(pravel::com::BstrView(i_sBaseVal)));
            // The flag is the BOOL's low 16 bits, widened with their sign.
            glyph.SetUserText(static_cast<SHORT>(i_bUserText & 0xFFFF));
            glyph.SetTolSign(CString(pravel::com::BstrView(i_sTolSign)));
            glyph.SetPrefix(CString(pravel::com::BstrView(i_sPrefix)));
            glyph.SetPostfix(CString(pravel::com::BstrView(i_sPostfix)));
            glyph.SetUpTol(CString(pravel::com::BstrView(i_sUpTol)));
            glyph.SetDownTol(CString(pravel::com::BstrView(i_sDownTol)));
            glyph.SetTolInput(i_lTolInput);
            glyph.SetTolOutput(i_lTolOutPut);
            glyph.SetFitBase(i_iFitBase);
            glyph.SetFitMode(i_iFitMode);
            glyph.SetHoleSign(CString(pravel::com::BstrView(i_sHoleSign)));
            glyph.SetShaftSign(CString(pravel::com::BstrView(i_sShaftSign)));
            return glyph.Generate(style, att, m_byTextFlags, m_dScaleChange, this);
        });
}

HRESULT CKvDbText::CreatRoughGlyph(SHORT i_iSymbol, BOOL i_bSameRequirement, SHORT i_iVein, BSTR i_sUpVal,
                                   BSTR i_sDownVal, BSTR i_sUpCaption, BSTR i_sDownCaption, BSTR i_sExcess,
                                   BSTR i_sMinRough, IKvRoughStyle*, LONG_PTR i_GlyphAtt, double i_dHighRatio,
                                   LONG_PTR* o_Glyph) {
    const CKvLibraryLock lock;
    return CreateComposite<CKvRoughGlyph>(
        i_GlyphAtt, o_Glyph, i_dHighRatio,
        [&](CKvRoughGlyph& glyph, const GlyphAtt& att, IKvTxtStyle* style) {
            // A glyph without its symbol would draw nothing and lose what it holds; one of no height ratio
            // would be written in a code that no reader takes back.
            if (!(std::isfinite(i_dHighRatio) && i_dHighRatio != 0.0))
                return 0;
            INT shown = 0;
            static_cast<IKvDbText*>(this)->GetHideFlag(&shown);
            const BYTE hide = shown != 0 ? 1 : 0;
            glyph.SetSymbol(i_iSymbol);
            // The flag is the BOOL's low 16 bits: 1 and -1 both set it.
            glyph.SetSameRequirement((i_bSameRequirement & 0xFFFF) != 0 ? 1 : 0);
            glyph.SetVein(i_iVein);
            glyph.SetUpVal(CString(pravel::com::BstrView(i_sUpVal)));
            glyph.SetDownVal(CString(pravel::com::BstrView(i_sDownVal)));
            glyph.SetUpCaption(CString(pravel::com::BstrView(i_sUpCaption)));
            glyph.SetDownCaption(CString(pravel::com::BstrView(i_sDownCaption)));
            glyph.SetExcess(CString(pravel::com::BstrView(i_sExcess)));
            glyph.SetMinRough(CString(pravel::com::BstrView(i_sMinRough)));
            // A symbol the text's previous tree generated from these inputs is taken before the glyph
            // makes objects of its own.
            if (glyph.TakeKept(style, att, this, hide))
                return -1;
            if (!glyph.IsMade())
                return 0;
            glyph.GetDimRough()->SetHideFlag(hide);
            return glyph.Generate(style, att, this, 0);
        });
}

// The second creator is the same operation under the name the editor's dialog calls.
HRESULT CKvDbText::CreatRoughGlyph2(SHORT i_iSymbol, BOOL i_bSameRequirement, SHORT i_iVein, BSTR i_sUpVal,
                                    BSTR i_sDownVal, BSTR i_sUpCaption, BSTR i_sDownCaption, BSTR i_sExcess,
                                    BSTR i_sMinRough, IKvRoughStyle* i_ipRoughStyle, LONG_PTR i_GlyphAtt,
                                    double i_dHighRatio, LONG_PTR* o_Glyph) {
    return CreatRoughGlyph(i_iSymbol, i_bSameRequirement, i_iVein, i_sUpVal, i_sDownVal, i_sUpCaption,
                           i_sDownCaption, i_sExcess, i_sMinRough, i_ipRoughStyle, i_GlyphAtt, i_dHighRatio,
                           o_Glyph);
}

// The caption frame counts as set when not zero, as the markup readers pass it. A glyph whose record,
// collection or entity cannot be made is not built.
HRESULT CKvDbText::CreateWeldGryph(INT i_iUpBasicSymbol, INT i_iDownBasicSymbol, INT i_iUpAuxiliarySymbol,
                                   INT i_iDownAuxiliarySymbol, INT i_iSupplementSymbol, INT i_iSpecialSymbol,
                                   SHORT i_iDotLine, BSTR i_sUpRightText1, BSTR i_sUpLeftText,
                                   BSTR i_sDownLeftText, BSTR i_sUpRightText2, BSTR i_sDownRightText1,
                                   BSTR i_sDownRightText2, BSTR i_sUpMiddleText, BSTR i_sDownMiddleText,
                                   BSTR i_sCaption, BSTR i_sUpSpace, BSTR i_sDownSpace,
                                   BSTR i_sUpTextInSymbol, BSTR i_sDownTextInSymbol, BOOL i_bCaptionFrm,
                                   INT i_iLocation, LONG_PTR i_GlyphAtt, double i_dHighRatio,
                                   LONG_PTR* o_Glyph) {
    const CKvLibraryLock lock;
    return CreateComposite<CKvWeldGlyph>(
        i_GlyphAtt, o_Glyph, i_dHighRatio, [&](CKvWeldGlyph& glyph, const GlyphAtt& att, IKvTxtStyle* style) {
            auto text = [](BSTR s) { return CString(pravel::com::BstrView(s)); };
            INT hidden = 0;
            static_cast<IKvDbText*>(this)->GetHideFlag(&hidden);
            const BYTE hide = hidden != 0 ? 1 : 0;
            glyph.SetUpBasicSymbol(i_iUpBasicSymbol);
            glyph.SetDownBasicSymbol(i_iDownBasicSymbol);
            glyph.SetUpAuxiliarySymbol(i_iUpAuxiliarySymbol);
            glyph.SetDownAuxiliarySymbol(i_iDownAuxiliarySymbol);
            glyph.SetSupplementSymbol(i_iSupplementSymbol);
            glyph.SetSpecialSymbol(i_iSpecialSymbol);
            glyph.SetDotLine(i_iDotLine);
            glyph.SetUpRightText1(text(i_sUpRightText1));
            glyph.SetUpLeftText(text(i_sUpLeftText));
            glyph.SetDownLeftText(text(i_sDownLeftText));
            glyph.SetUpRightText2(text(i_sUpRightText2));
            glyph.SetDownRightText1(text(i_sDownRightText1));
            glyph.SetDownRightText2(text(i_sDownRightText2));
            glyph.SetUpMiddleText(text(i_sUpMiddleText));
            glyph.SetDownMiddleText(text(i_sDownMiddleText));
            glyph.SetCaption(text(i_sCaption));
            glyph.SetUpSpace(text(i_sUpSpace));
            glyph.SetDownSpace(text(i_sDownSpace));
            glyph.SetUpTextInSymbol(text(i_sUpTextInSymbol));
            glyph.SetDownTextInSymbol(text(i_sDownTextInSymbol));
            glyph.SetCaptionFrm(i_bCaptionFrm != 0);
            glyph.SetLocation(i_iLocation);
            // A symbol the text's previous tree generated from these inputs is taken before the glyph
            // makes objects of its own.
            if (glyph.TakeKept(style, att, this, hide))
                return -1;
            if (!glyph.IsComplete())
                return 0;
            glyph.GetDimWeld()->SetHideFlag(hide);
            return glyph.Generate(style, att, this);
        });
}

// The two flags count as set when not zero, as the markup readers pass them. A glyph whose frame cannot be
// made is not built.
HRESULT CKvDbText::CreateGeoTolGryph(LONG i_lSymbol, BSTR i_sVal1, BSTR i_sVal2, BSTR i_sTolePrefix1,
                                     BSTR i_sTolePrefix2, BSTR i_sTolePostfix1, BSTR i_sTolePostfix2,
                                     BSTR i_sTopNote, BSTR i_sDownNote, BSTR i_sBase1, BSTR i_sBase2,
                                     BSTR i_sBase3, BOOL i_bAllRoundSymbol, INT i_iRank, double i_dBaseVal,
                                     BOOL i_bIfSelF, LONG_PTR i_GlyphAtt, double i_dHighRatio,
                                     LONG_PTR* o_Glyph) {
    const CKvLibraryLock lock;
    return CreateComposite<CKvGeoTolGlyph>(
        i_GlyphAtt, o_Glyph, i_dHighRatio,
        [&](CKvGeoTolGlyph& glyph, const GlyphAtt& att, IKvTxtStyle* style) {
            auto text = [](BSTR s) { return CString(pravel::com::BstrView(s)); };
            glyph.SetSymbol(i_lSymbol);
            glyph.SetVal1(text(i_sVal1));
            glyph.SetVal2(text(i_sVal2));
            glyph.SetTolePrefix1(text(i_sTolePrefix1));
            glyph.SetTolePrefix2(text(i_sTolePrefix2));
            glyph.SetTolePostfix1(text(i_sTolePostfix1));
            glyph.SetTolePostfix2(text(i_sTolePostfix2));
            glyph.SetTopNote(text(i_sTopNote));
            glyph.SetDownNote(text(i_sDownNote));
            glyph.SetBase1(text(i_sBase1));
            glyph.SetBase2(text(i_sBase2));
            glyph.SetBase3(text(i_sBase3));
            glyph.SetAllRoundSymbol(i_bAllRoundSymbol != 0);
            glyph.SetRank(i_iRank);
            glyph.SetBaseVal(i_dBaseVal);
            glyph.SetIfSelF(i_bIfSelF != 0);
            return glyph.Generate(style, att, this);
        });
}

// The sign's height is the argument itself, not scaled; its content reaches the glyph as an argument and
// the text's own contents stay as they are.
HRESULT CKvDbText::CreatSpecialGlyph(LONG_PTR i_GlyphAtt, IKvTxtStyle*, BSTR i_sContent, double i_dHeight,
                                     INT i_Type, LONG_PTR* o_Glyph) {
    const CKvLibraryLock lock;
    return CreateComposite<CKvSpecialGlyph>(i_GlyphAtt, o_Glyph, kNoRatio,
                                            [&](CKvSpecialGlyph& glyph, const GlyphAtt& att, IKvTxtStyle*) {
                                                const CString content(pravel::com::BstrView(i_sContent));
                                                glyph.SetSourceText(content);
                                                glyph.SetStyleType(i_Type);
                                                glyph.SetHeight(i_dHeight);
                                                return glyph.Generate(att, this, content, i_dHeight, i_Type);
                                            });
}
