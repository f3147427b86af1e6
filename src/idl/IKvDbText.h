// IKvDbText, the library's text entity as the glyph engine sees it: the owner of one glyph tree, its markup
// contents and settings, and the creators of the tree's glyphs.
//
// This declaration holds what the glyph engine calls; the text entity completes the interface (its
// remaining methods, the property and persistence faces) and implements it in CKvDbText.
//
// Glyphs and attribute records cross the interface as the integer values of their addresses (LONG_PTR): an
// i_GlyphAtt is the address of a GlyphAtt, an o_Glyph receives the address of a new glyph that the caller
// owns. Every creator hands the glyph out only when its generation succeeded, leaves the out-argument
// unchanged otherwise, and returns S_OK in both cases.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"

struct IXYZ;
struct IBox;
struct IMatrix;
struct IKvTxtStyle;
struct IKvDimStyle;
struct IKvRoughStyle;

struct IKvDbText : IDispatch {
    PRAVEL_UUID(IKvDbText, "{8DA95426-75A0-4EED-ADAB-3550991A9033}");

    // The text's root chapter (a CKvGlyphCompChapter owned by the text).
    virtual HRESULT GetRoot(LONG_PTR* o_pRoot) = 0;
    virtual HRESULT GetContents(BSTR* o_pbsContents) = 0;
    // Stores the string as the contents without rebuilding anything.
    virtual HRESULT SetContents(BSTR i_bsContents) = 0;
    virtual HRESULT AddString(BSTR i_bsString) = 0;

    // Markup in and out.
    virtual HRESULT GenFromNorvFormatStr(BSTR i_sFormatStr, LONG i_bUnite) = 0;
    virtual HRESULT GenFromNorvFormatStrAdd(BSTR i_sFormatStr, LONG i_bUnite) = 0;
    virtual HRESULT GenFromOyrFormatStr(BSTR i_sFormatStr, LONG i_bUnite) = 0;
    virtual HRESULT GenFromAutoCadFormatStr(BSTR i_sFormatStr, LONG i_bUnite) = 0;
    virtual HRESULT GetNorvFormatStr(BSTR* o_pbsFormatStr) = 0;
    virtual HRESULT GetOyrFormatStr(BSTR* o_pbsFormatStr) = 0;
    virtual HRESULT GetAutoCadFormatStr(BSTR* o_pbsFormatStr) = 0;
    virtual HRESULT GetNonFormatGontents(BSTR* o_pbsContents) = 0;
    virtual HRESULT GetStr4Find(BSTR* o_pbsFindStr) = 0;

    // Layout settings. The fixed row height is 0 unless set; the fit mode is 2 with flag bit 0x40, else 1
    // with bit 0x20, else 0; the direction 0 is horizontal; the line-spacing factor is -1 when not set.
    virtual HRESULT GetRowHeight(double* o_pdRowHeight) = 0;
    virtual HRESULT GetIndent(double* o_pdIndent) = 0;
    virtual HRESULT GetFitMode(INT* o_piFitMode) = 0;
    virtual HRESULT GetTextAlign(INT* o_piAlign) = 0;
    virtual HRESULT GetTextDirection(INT* o_piDirection) = 0;
    virtual HRESULT GetYIntFac(double* o_pdYIntFac) = 0;
    virtual HRESULT GetYIntStyle(INT* o_piYIntStyle) = 0;
    // The area width and height times the text's scale.
    virtual HRESULT GetAreaWidth(double* o_pdWidth) = 0;
    virtual HRESULT GetAreaHeight(double* o_pdHeight) = 0;
    virtual HRESULT SetAreaWidth(double i_dWidth) = 0;
    virtual HRESULT SetAreaHeight(double i_dHeight) = 0;
    virtual HRESULT SetTextHeight(double i_dHeight) = 0;
    virtual HRESULT SetInsertPt(IXYZ* i_ipPt) = 0;
    // The text's style with one more reference; E_INVALIDARG for a null out-pointer.
    virtual HRESULT GetTxtStyle(IKvTxtStyle** o_ppStyle) = 0;
    virtual HRESULT SetTxtStyle(IKvTxtStyle* i_ipStyle) = 0;
    virtual HRESULT GetMirrState(INT* o_piState) = 0;
    virtual HRESULT SetMirrState(INT i_iState) = 0;
    // 1 when the text is shown (flag bit 0x10), else 0. In C++ this has the signature of
    // IKvDbEntity::GetHideFlag (INT and BOOL are both 32-bit), so an object with both faces answers both with
    // one implementation.
    virtual HRESULT GetHideFlag(INT* o_piShown) = 0;
    virtual HRESULT GetActWidth(double* o_pdWidth) = 0;
    virtual HRESULT GetBox(IBox** o_ppBox) = 0;
    virtual HRESULT Press(IMatrix* i_ipMat) = 0;

    // The glyph creators that the chapter's glyph factory calls.
    virtual HRESULT CreatCharGlyph(BSTR i_Char, LONG_PTR i_GlyphAtt, LONG_PTR* o_Glyph) = 0;
    virtual HRESULT CreatShapCharGlyph(BSTR i_Char, LONG_PTR i_GlyphAtt, LONG_PTR* o_Glyph) = 0;
    virtual HRESULT CreatStringGlyph(BSTR i_Char, LONG_PTR i_GlyphAtt, LONG_PTR* o_Glyph) = 0;
    virtual HRESULT CreatDeviGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt,
                                   double i_dHighRatio, LONG_PTR* o_Glyph) = 0;
    virtual HRESULT CreatFractionGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt,
                                       double i_dHighRatio, LONG_PTR* o_Glyph) = 0;
    virtual HRESULT CreatSuperGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt,
                                    LONG_PTR* o_Glyph) = 0;
    virtual HRESULT CreatRoughGlyph(SHORT i_iSymbol, BOOL i_bSameRequirement, SHORT i_iVein, BSTR i_sUpVal,
                                    BSTR i_sDownVal, BSTR i_sUpCaption, BSTR i_sDownCaption, BSTR i_sExcess,
                                    BSTR i_sMinRough, IKvRoughStyle* i_ipRoughStyle, LONG_PTR i_GlyphAtt,
                                    double i_dHighRatio, LONG_PTR* o_Glyph) = 0;
    virtual HRESULT CreatRoughGlyph2(SHORT i_iSymbol, BOOL i_bSameRequirement, SHORT i_iVein, BSTR i_sUpVal,
                                     BSTR i_sDownVal, BSTR i_sUpCaption, BSTR i_sDownCaption, BSTR i_sExcess,
                                     BSTR i_sMinRough, IKvRoughStyle* i_ipRoughStyle, LONG_PTR i_GlyphAtt,
                                     double i_dHighRatio, LONG_PTR* o_Glyph) = 0;
    virtual HRESULT CreateTolGryph(double i_dBaseVal, BSTR i_sBaseVal, BOOL i_bUserText, BSTR i_sPrefix,
                                   BSTR i_sPostfix, BSTR i_sTolSign, BSTR i_sUpTol, BSTR i_sDownTol,
                                   LONG i_lTolInput, LONG i_lTolOutPut, INT i_iFitBase, INT i_iFitMode,
                                   BSTR i_sHoleSign, BSTR i_sShaftSign, IKvDimStyle* i_ipDimStyle,
                                   LONG_PTR i_GlyphAtt, double i_dHighRatio, LONG_PTR* o_Glyph) = 0;
    virtual HRESULT CreateWeldGryph(INT i_iUpBasicSymbol, INT i_iDownBasicSymbol, INT i_iUpAuxiliarySymbol,
                                    INT i_iDownAuxiliarySymbol, INT i_iSupplementSymbol, INT i_iSpecialSymbol,
                                    SHORT i_iDotLine, BSTR i_sUpRightText1, BSTR i_sUpLeftText,
                                    BSTR i_sDownLeftText, BSTR i_sUpRightText2, BSTR i_sDownRightText1,
                                    BSTR i_sDownRightText2, BSTR i_sUpMiddleText, BSTR i_sDownMiddleText,
                                    BSTR i_sCaption, BSTR i_sUpSpace, BSTR i_sDownSpace,
                                    BSTR i_sUpTextInSymbol, BSTR i_sDownTextInSymbol, BOOL i_bCaptionFrm,
                                    INT i_iLocation, LONG_PTR i_GlyphAtt, double i_dHighRatio,
                                    LONG_PTR* o_Glyph) = 0;
    virtual HRESULT CreateGeoTolGryph(LONG i_lSymbol, BSTR i_sVal1, BSTR i_sVal2, BSTR i_sTolePrefix1,
                                      BSTR i_sTolePrefix2, BSTR i_sTolePostfix1, BSTR i_sTolePostfix2,
                                      BSTR i_sTopNote, BSTR i_sDownNote, BSTR i_sBase1, BSTR i_sBase2,
                                      BSTR i_sBase3, BOOL i_bAllRoundSymbol, INT i_iRank, double i_dBaseVal,
                                      BOOL i_bIfSelF, LONG_PTR i_GlyphAtt, double i_dHighRatio,
                                      LONG_PTR* o_Glyph) = 0;
    virtual HRESULT CreatSpecialGlyph(LONG_PTR i_GlyphAtt, IKvTxtStyle* i_pStyle, BSTR i_sContent,
                                      double i_dHeight, INT i_Type, LONG_PTR* o_Glyph) = 0;

protected:
    ~IKvDbText() = default;
};
