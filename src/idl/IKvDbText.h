// IKvDbText, the dual interface of the library's rich-text entity (CKvDbText): its markup contents, the glyph
// tree built from them, its layout settings, the creators of the tree's glyphs that the glyph engine calls
// back, the attribute commands that compose markup piece by piece, and the fitting, search and explode
// operations that dimensions and symbols use. The methods stand in the order of the interface's table.
//
// Glyphs and attribute records cross the interface as the integer values of their addresses (LONG_PTR): an
// i_GlyphAtt is the address of a GlyphAtt, an o_Glyph receives the address of a new glyph that the caller
// owns. A creator writes the glyph only when its build step succeeded; when it fails it writes 0 and returns
// a failure code.
//
// GetHideFlag, SetHideFlag and GetBox have the C++ signatures of IKvDbEntity's methods of the same names (INT
// and BOOL are both 32-bit). The text's own meaning of the hide flag (1 = drawn without blanking) is reached
// through IKvDbText; an object with both faces tells the two apart as CKvDbText does.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"

struct IXYZ;
struct IBox;
struct IMatrix;
struct IKvTxtStyle;
struct IKvDimStyle;
struct IKvRoughStyle;
struct IKvDbEntColl;
struct IKvDbObjColl;

struct IKvDbText : IDispatch {
    PRAVEL_UUID(IKvDbText, "{8DA95426-75A0-4EED-ADAB-3550991A9033}");

    // Width of the widest laid-out row; nothing is written for a text without content.
    virtual HRESULT GetActWidth(double* o_pdWidth) = 0;
    virtual HRESULT SetInsertPt(IXYZ* i_ipPt) = 0;
    virtual HRESULT GetInsertPt(IXYZ** o_ppPt) = 0;
    // Stores the string as the contents without rebuilding anything.
    virtual HRESULT SetContents(BSTR i_bsContents) = 0;
    virtual HRESULT GetContents(BSTR* o_pbsContents) = 0;
    virtual HRESULT SetRotation(double i_dRotation) = 0;
    virtual HRESULT GetRotation(double* o_pdRotation) = 0;
    virtual HRESULT SetTextHeight(double i_dHeight) = 0;
    virtual HRESULT GetTextHeight(double* o_pdHeight) = 0;
    // The frame sizes are stored unscaled and reported times the text's paper scale.
    virtual HRESULT SetAreaHeight(double i_dHeight) = 0;
    virtual HRESULT GetAreaHeight(double* o_pdHeight) = 0;
    virtual HRESULT SetAreaWidth(double i_dWidth) = 0;
    virtual HRESULT GetAreaWidth(double* o_pdWidth) = 0;
    virtual HRESULT CreatCharGlyph(BSTR i_Char, LONG_PTR i_GlyphAtt, LONG_PTR* o_Glyph) = 0;
    // The text's root chapter (a CKvGlyphCompChapter owned by the text).
    virtual HRESULT GetRoot(LONG_PTR* o_pRoot) = 0;
    // The text's style with one more reference; E_INVALIDARG for a null out-pointer.
    virtual HRESULT GetTxtStyle(IKvTxtStyle** o_ppStyle) = 0;
    virtual HRESULT SetTxtStyle(IKvTxtStyle* i_ipStyle) = 0;
    virtual HRESULT CreatShapCharGlyph(BSTR i_Char, LONG_PTR i_GlyphAtt, LONG_PTR* o_Glyph) = 0;
    virtual HRESULT CreatFractionGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt,
                                       double i_dHighRatio, LONG_PTR* o_Glyph) = 0;
    virtual HRESULT SetTextAlign(INT i_iAlign) = 0;
    virtual HRESULT GetTextAlign(INT* o_piAlign) = 0;
    virtual HRESULT CreatDeviGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt,
                                   double i_dHighRatio, LONG_PTR* o_Glyph) = 0;
    // 0 wrap at the frame width, 1 compress each paragraph into one row, 2 one row without wrapping.
    virtual HRESULT SetFitMode(INT i_iFitMode) = 0;
    virtual HRESULT GetFitMode(INT* o_piFitMode) = 0;

    // Attribute commands: each appends a piece of library markup to the contents.
    virtual HRESULT AddString(BSTR i_bsString) = 0;
    virtual HRESULT SetCurAttribute(LONG_PTR i_CurAttExt) = 0;
    virtual HRESULT SetCurColor(LONG i_lColor) = 0;
    virtual HRESULT SetCurHight(double i_dHeight) = 0;
    virtual HRESULT SetCurObliqueAng(double i_dAngle) = 0;
    virtual HRESULT SetCurFontEName(BSTR i_bsName) = 0;
    virtual HRESULT SetCurFontCName(BSTR i_bsName) = 0;
    virtual HRESULT SetCurIfThick(INT i_bThick) = 0;
    virtual HRESULT SetCurIfOblique(INT i_bOblique) = 0;
    virtual HRESULT AddDeviation(BSTR i_sUpStr, BSTR i_sDownStr, double i_dRatio, INT i_iAlign) = 0;
    virtual HRESULT ClearContents() = 0;
    virtual HRESULT AddFractionGlyph(BSTR i_sUpStr, BSTR i_sDownStr, double i_dRatio, INT i_iAlign) = 0;

    virtual HRESULT GetNorvFormatStr(BSTR* o_pbsFormatStr) = 0;
    virtual HRESULT GenFromNorvFormatStr(BSTR i_sFormatStr, LONG i_bUnite) = 0;
    virtual HRESULT CreatStringGlyph(BSTR i_Char, LONG_PTR i_GlyphAtt, LONG_PTR* o_Glyph) = 0;
    // Freezes the laid-out tree for drawing: row outlines, placement, merged glyphs.
    virtual HRESULT UniteGlyph() = 0;
    virtual HRESULT CreatSuperGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt,
                                    LONG_PTR* o_Glyph) = 0;
    virtual HRESULT AddSuperGlyph(BSTR i_sUpStr, BSTR i_sDownStr, INT i_iAlign) = 0;
    virtual HRESULT GetOyrFormatStr(BSTR* o_pbsFormatStr) = 0;
    virtual HRESULT GenFromOyrFormatStr(BSTR i_sFormatStr, LONG i_bUnite) = 0;
    // The address of the list of row corner points (four per row).
    virtual HRESULT GetBorder(LONG_PTR* o_pBorder) = 0;
    virtual HRESULT SetScaleChange(double i_dScale) = 0;
    virtual HRESULT GetScaleChange(double* o_pdScale) = 0;
    virtual HRESULT GetAutoCadFormatStr(BSTR* o_pbsFormatStr) = 0;
    virtual HRESULT GenFromAutoCadFormatStr(BSTR i_sFormatStr, LONG i_bUnite) = 0;
    // 1 when the text is drawn without blanking the area under it, else 0.
    virtual HRESULT GetHideFlag(INT* o_piShown) = 0;
    virtual HRESULT SetHideFlag(INT i_iShown) = 0;
    virtual HRESULT CreatRoughGlyph(SHORT i_iSymbol, BOOL i_bSameRequirement, SHORT i_iVein, BSTR i_sUpVal,
                                    BSTR i_sDownVal, BSTR i_sUpCaption, BSTR i_sDownCaption, BSTR i_sExcess,
                                    BSTR i_sMinRough, IKvRoughStyle* i_ipRoughStyle, LONG_PTR i_GlyphAtt,
                                    double i_dHighRatio, LONG_PTR* o_Glyph) = 0;
    // A new box object holding the entity box (the same operation as IKvDbEntity::GetBox).
    virtual HRESULT GetBox(IBox** o_ppBox) = 0;
    virtual HRESULT Press(IMatrix* i_ipMat) = 0;
    virtual HRESULT SetRoughStyle(IKvRoughStyle* i_ipStyle) = 0;
    virtual HRESULT GetRoughStyle(IKvRoughStyle** o_ppStyle) = 0;
    // 0 horizontal, 1 vertical writing.
    virtual HRESULT SetTextDirection(INT i_iDirection) = 0;
    virtual HRESULT GetTextDirection(INT* o_piDirection) = 0;
    virtual HRESULT GetStr4Find(BSTR* o_pbsFindStr) = 0;
    virtual HRESULT GetMirrState(INT* o_piState) = 0;
    virtual HRESULT SetMirrState(INT i_iState) = 0;
    virtual HRESULT TurnChapter() = 0;
    virtual HRESULT GenFromNorvFormatStrAdd(BSTR i_sFormatStr, LONG i_bUnite) = 0;
    virtual HRESULT SetOutlineDraw(INT i_iOutline) = 0;
    virtual HRESULT GetOutlineDraw(INT* o_piOutline) = 0;
    virtual HRESULT SetIfGenerateDisplayData(INT i_iFlag) = 0;
    virtual HRESULT GetIfGenerateDisplayData(INT* o_piFlag) = 0;
    virtual HRESULT SetVisiable(INT i_iVisible) = 0;
    virtual HRESULT GetVisiable(INT* o_piVisible) = 0;
    virtual HRESULT GetMirrorAxisAng(double* o_pdAngle) = 0;
    virtual HRESULT SetMirrorAxisAng(double i_dAngle) = 0;
    virtual HRESULT SetTextEWidFac(double i_dFactor) = 0;
    virtual HRESULT GetTextEWidFac(double* o_pdFactor) = 0;
    virtual HRESULT SetTextCWidFac(double i_dFactor) = 0;
    virtual HRESULT GetTextCWidFac(double* o_pdFactor) = 0;
    virtual HRESULT SetCurTxtEWidFac(double i_dFactor) = 0;
    virtual HRESULT SetCurTxtCWidFac(double i_dFactor) = 0;
    virtual HRESULT SetEditState(INT i_iState) = 0;
    virtual HRESULT GetEditState(INT* o_piState) = 0;
    virtual HRESULT SetCompositorFlag(INT i_iFlag) = 0;
    virtual HRESULT GetCompositorFlag(INT* o_piFlag) = 0;
    virtual HRESULT SetCfgMirrState(INT i_iState) = 0;
    virtual HRESULT GetCfgMirrState(INT* o_piState) = 0;
    virtual HRESULT GetTextMinXFac(double* o_pdFactor) = 0;
    virtual HRESULT GetTextYFac(double* o_pdFactor) = 0;
    virtual HRESULT FindStringForFontName(BSTR i_bsFindStr, BSTR i_bsEFontName, BSTR i_bsCFontName,
                                          INT* o_Index) = 0;
    virtual HRESULT IsHaveTrueType(INT* o_piHave) = 0;
    virtual HRESULT DeleteStringForFontName(BSTR i_bsDelStr, BSTR i_bsEFontName, BSTR i_bsCFontName,
                                            BSTR* o_bsDeleteContent) = 0;
    virtual HRESULT GetNonFormatGontents(BSTR* o_pbsContents) = 0;
    // The line-spacing factor (-1 when not set) and style (0 minimum spacing, other values exact spacing).
    virtual HRESULT SetYIntFac(double i_dYIntFac) = 0;
    virtual HRESULT GetYIntFac(double* o_pdYIntFac) = 0;
    virtual HRESULT SetYIntStyle(INT i_iYIntStyle) = 0;
    virtual HRESULT GetYIntStyle(INT* o_piYIntStyle) = 0;
    virtual HRESULT SetSingleExplode(INT i_iSingle) = 0;
    virtual HRESULT GetSingleExplode(INT* o_piSingle) = 0;
    virtual HRESULT ReplaceFormattedString(BSTR i_bsSourceStr, IKvTxtStyle* i_ipTxtStyle, BSTR i_bsFindStr,
                                           BSTR i_bsSourceEFontName, BSTR i_bsSourceCFontName,
                                           BSTR i_bsReplaceStr, BSTR i_bsReplacedEFontName,
                                           BSTR i_bsReplacedCFontName, BSTR* o_bsReplacedStr) = 0;
    virtual HRESULT GetLeftSpace(double* o_pdSpace) = 0;
    virtual HRESULT SetSpaceExpLode(INT i_iSpace) = 0;
    virtual HRESULT GetSpaceExpLode(INT* o_piSpace) = 0;
    virtual HRESULT SetIndent(double i_dIndent) = 0;
    virtual HRESULT GetIndent(double* o_pdIndent) = 0;
    // Installs the process-planning compositors and sets the compositor flag.
    virtual HRESULT SetCompositor(INT i_iFlag) = 0;
    virtual HRESULT GetCompositor(INT* o_piFlag) = 0;
    // The fixed row height of the process-planning layout; 0 unless set.
    virtual HRESULT SetRowHeight(double i_dRowHeight) = 0;
    virtual HRESULT GetRowHeight(double* o_pdRowHeight) = 0;
    virtual HRESULT ExplodeForCapp(IKvDbEntColl** o_ppColl) = 0;
    virtual HRESULT CreatSpecialGlyph(LONG_PTR i_GlyphAtt, IKvTxtStyle* i_pStyle, BSTR i_sContent,
                                      double i_dHeight, INT i_Type, LONG_PTR* o_Glyph) = 0;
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
    virtual HRESULT SetChapterHeight(double i_dHeight) = 0;
    virtual HRESULT CreatRoughGlyph2(SHORT i_iSymbol, BOOL i_bSameRequirement, SHORT i_iVein, BSTR i_sUpVal,
                                     BSTR i_sDownVal, BSTR i_sUpCaption, BSTR i_sDownCaption, BSTR i_sExcess,
                                     BSTR i_sMinRough, IKvRoughStyle* i_ipRoughStyle, LONG_PTR i_GlyphAtt,
                                     double i_dHighRatio, LONG_PTR* o_Glyph) = 0;
    // Plain texts, fraction bars and roughness parts that a reader of AutoCAD drawings takes over.
    virtual HRESULT Explode2AutoCad(IKvDbEntColl** o_ppColl) = 0;
    // One text per run of one Western and one Chinese font, each with a clone of the style naming them.
    virtual HRESULT ExplodeSymbol2Part(IKvDbEntColl** o_ippTxtColl, IKvDbObjColl** o_ippStyleColl) = 0;

protected:
    ~IKvDbText() = default;
};
