// CKvDbText, the library's rich-text entity (coclass CKvDbText): it keeps its text as library markup in
// Contents, builds a glyph tree rooted in a chapter from it when generated, lets its pair of compositors lay
// the tree out, merges the laid-out tree into draw lists, and draws, hit-tests, saves and loads itself. Every
// other annotation that shows text owns CKvDbText objects, obtained from the host factory as DoDbText.
//
// Ownership: the text owns its root chapter (and the whole tree with its selection), the compositor pair it
// installed last, the border points and the current attribute of its markup commands; it holds one reference
// on its insertion point and on its style reference. The chapter keeps a plain pointer back to the text.
//
// The record (after DbEntityCommonData): Contents (ATL stream string, never the null form), TextHeight,
// AreaHeight, AreaWidth, Rotation (doubles), TextFlags (byte), TextAlign (int32), ScaleChange (double), the
// style reference's own record, the insertion point through the stream's filer, the compositor flag (int32),
// YIntFac (double), YIntStyle (int32).
//
// The class's operations are spread over files by concern: construction, accessors and record
// (CKvDbText.cpp, CKvDbTextRecord.cpp), generation and markup (CKvDbTextGenerate.cpp), glyph creators and
// attribute commands (CKvDbTextCreators.cpp, CKvDbTextComposites.cpp), merging (CKvDbTextUnite.cpp), drawing
// and hit tests (CKvDbTextDraw.cpp).
#pragma once

#include "host/idl/IXYZ.h"
#include "host/idl/StyleRef.h"
#include "host/math/XYZ.h"
#include "host/qel/QelDbText.h"
#include "platform/com/CString.h"
#include "src/entity/CPravelModule.h"
#include "src/entity/IKvDbTextImpl.h"
#include "src/entity/KvDrawnLayout.h"
#include "src/entity/KvFindMemo.h"
#include "src/glyph/GlyphAtt.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CKvCompositor;
class CKvGlyph;
class CKvGlyphCompChapter;
class CKvGlyphCompParagraph;
class KvTurnAbout;
struct KvTextRowBox;

inline constexpr CLSID CLSID_CKvDbText = pravel::com::GuidLiteral("{76D76221-4358-465D-BC53-4449B3004657}");

// Bits of TextFlags.
enum eKvTextFlag : BYTE {
    KVTEXT_MIRROR = 0x02,     // MirrState
    KVTEXT_OUTLINE = 0x04,    // OutlineDraw
    KVTEXT_VERTICAL = 0x08,   // TextDirection 1
    KVTEXT_SHOWN = 0x10,      // HideFlag: 1 = drawn without blanking the rows first
    KVTEXT_FIT_ONEROW = 0x20, // FitMode 1
    KVTEXT_FIT_NOWRAP = 0x40, // FitMode 2
};

// The compositor flag as a text keeps it: -1, which an old writer stored for the process-planning layout and
// which the record reader reads as 3, is kept as 3 by the setters too, so that what is saved loads the same.
INT KvKeptCompositorFlag(INT i_iFlag);

// The corner points of the laid-out rows, four per row: top left, top right, bottom right, bottom left.
using KvTextBorder = std::vector<XYZ>;

class CKvDbText : public IKvDbTextImpl<IKvDbText>,
                  public CComObjectRootEx<CComSingleThreadModel>,
                  public CComCoClass<CKvDbText, &CLSID_CKvDbText> {
public:
    CKvDbText();
    ~CKvDbText() override;
    CKvDbText(const CKvDbText&) = delete;
    CKvDbText& operator=(const CKvDbText&) = delete;

    DECLARE_REGISTRY_RESOURCEID(102)

    BEGIN_COM_MAP(CKvDbText)
    COM_INTERFACE_ENTRY(IKvDbText)
    COM_INTERFACE_ENTRY(IKvDbEntity)
    COM_INTERFACE_ENTRY(IKvDbObject)
    COM_INTERFACE_ENTRY(IKvDisplay)
    COM_INTERFACE_ENTRY(IKvQelObject)
    COM_INTERFACE_ENTRY2(IDispatch, IKvDbText)
    END_COM_MAP()

    // IKvDbObject / IKvDbEntity operations of the text.
    HRESULT GetClassID(CLSID* o_pClsid) override;
    HRESULT GetCategoryName(BSTR* o_pbsName) override;
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override;
    HRESULT FilterMatchProp(IKvDbProperty* i_ipProp) override;
    HRESULT GetFindText(int i_iInxStr, int i_iInxBegin, IKvDbObject** o_ppObj) override;
    HRESULT ClearDispData() override;
    HRESULT Union(IBox* io_ipBox) override;
    HRESULT IsInArea(IBox* i_ipBox, VARIANT_BOOL* o_pvbIn) override;
    HRESULT Generate() override;
    HRESULT Trans(IMatrix* i_ipMat) override;
    HRESULT SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT CopyFrom(IKvDbObject* i_ipSource) override;

    // Drawing, hit tests, box and relations.
    HRESULT Draw(IKvGiDevice* i_ipDevice) override;
    HRESULT Drag(IKvGiDevice* i_ipDevice) override;
    HRESULT IsInBox(IMatrix* i_ipMat, IBox* i_ipBox, BOOL* o_pbIn, double* o_pdDist) override;
    HRESULT IsIntWithBox(IMatrix* i_ipMat, IBox* i_ipBox, BOOL* o_pbIn, double* o_pdDist) override;
    HRESULT GetBox(IBox** o_ppBox) override;
    HRESULT CalBox() override;
    HRESULT GetRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl) override;
    HRESULT UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb) override;
    HRESULT Update(LONG* o_plDone) override;
    HRESULT IsDirectRelateTo(LONG i_lStatus, IKvDbObject* i_ipObj, BOOL* o_pbRelate) override;
    HRESULT DeduceStatusFromRelations() override;

    // Grips (CKvDbTextGrips.cpp).
    HRESULT GetGrips(ICoord* i_ipCurCoord, IKvGripColl* io_ipGrips) override;
    HRESULT UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    // The property sheet (CKvDbTextProps.cpp).
    HRESULT GetPropGroupColl(IKvDbPropertyGroupColl* io_ipColl) override;
    HRESULT GetPropVal(IKvDbProperty* io_ipProp) override;
    HRESULT SetPropVal(IKvDbProperty* i_ipProp, IKvDbPropKeyArray* io_ipInfluenced) override;
    // Find and replace (CKvDbTextFind.cpp).
    HRESULT FindText(BSTR i_bsFirst, BOOL i_vbMatch, BOOL i_vbWholeWord, int i_iInxStr, int i_iInxBegin,
                     int* o_piInxStrNext, int* o_iInxNext, BSTR* o_pbsContent, LONG* o_plVal) override;
    HRESULT ReplaceText(BSTR i_bsFirst, BSTR i_bsReplaceStr, BOOL i_vbMatch, BOOL i_vbWholeWord,
                        int i_iInxStr, int i_iInxBegin, int* o_piInxStrNext, int* o_piInxNext,
                        BSTR* o_pbsFindContent, BSTR* o_pbsReplaceContent, LONG* o_plVal) override;

    // IKvDbText.
    HRESULT GetActWidth(double* o_pdWidth) override;
    HRESULT SetInsertPt(IXYZ* i_ipPt) override;
    HRESULT GetInsertPt(IXYZ** o_ppPt) override;
    HRESULT SetContents(BSTR i_bsContents) override;
    HRESULT GetContents(BSTR* o_pbsContents) override;
    HRESULT SetRotation(double i_dRotation) override;
    HRESULT GetRotation(double* o_pdRotation) override;
    HRESULT SetTextHeight(double i_dHeight) override;
    HRESULT GetTextHeight(double* o_pdHeight) override;
    HRESULT SetAreaHeight(double i_dHeight) override;
    HRESULT GetAreaHeight(double* o_pdHeight) override;
    HRESULT SetAreaWidth(double i_dWidth) override;
    HRESULT GetAreaWidth(double* o_pdWidth) override;
    HRESULT CreatCharGlyph(BSTR i_Char, LONG_PTR i_GlyphAtt, LONG_PTR* o_Glyph) override;
    HRESULT GetRoot(LONG_PTR* o_pRoot) override;
    HRESULT GetTxtStyle(IKvTxtStyle** o_ppStyle) override;
    HRESULT SetTxtStyle(IKvTxtStyle* i_ipStyle) override;
    HRESULT CreatShapCharGlyph(BSTR i_Char, LONG_PTR i_GlyphAtt, LONG_PTR* o_Glyph) override;
    HRESULT CreatFractionGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt,
                               double i_dHighRatio, LONG_PTR* o_Glyph) override;
    HRESULT SetTextAlign(INT i_iAlign) override;
    HRESULT GetTextAlign(INT* o_piAlign) override;
    HRESULT CreatDeviGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt, double i_dHighRatio,
                           LONG_PTR* o_Glyph) override;
    HRESULT SetFitMode(INT i_iFitMode) override;
    HRESULT GetFitMode(INT* o_piFitMode) override;
    HRESULT AddString(BSTR i_bsString) override;
    HRESULT SetCurAttribute(LONG_PTR i_CurAttExt) override;
    HRESULT SetCurColor(LONG i_lColor) override;
    HRESULT SetCurHight(double i_dHeight) override;
    HRESULT SetCurObliqueAng(double i_dAngle) override;
    HRESULT SetCurFontEName(BSTR i_bsName) override;
    HRESULT SetCurFontCName(BSTR i_bsName) override;
    HRESULT SetCurIfThick(INT i_bThick) override;
    HRESULT SetCurIfOblique(INT i_bOblique) override;
    HRESULT AddDeviation(BSTR i_sUpStr, BSTR i_sDownStr, double i_dRatio, INT i_iAlign) override;
    HRESULT ClearContents() override;
    HRESULT AddFractionGlyph(BSTR i_sUpStr, BSTR i_sDownStr, double i_dRatio, INT i_iAlign) override;
    HRESULT GetNorvFormatStr(BSTR* o_pbsFormatStr) override;
    HRESULT GenFromNorvFormatStr(BSTR i_sFormatStr, LONG i_bUnite) override;
    HRESULT CreatStringGlyph(BSTR i_Char, LONG_PTR i_GlyphAtt, LONG_PTR* o_Glyph) override;
    HRESULT UniteGlyph() override;
    HRESULT CreatSuperGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt,
                            LONG_PTR* o_Glyph) override;
    HRESULT AddSuperGlyph(BSTR i_sUpStr, BSTR i_sDownStr, INT i_iAlign) override;
    HRESULT GetOyrFormatStr(BSTR* o_pbsFormatStr) override;
    HRESULT GenFromOyrFormatStr(BSTR i_sFormatStr, LONG i_bUnite) override;
    HRESULT GetBorder(LONG_PTR* o_pBorder) override;
    HRESULT SetScaleChange(double i_dScale) override;
    HRESULT GetScaleChange(double* o_pdScale) override;
    HRESULT GetAutoCadFormatStr(BSTR* o_pbsFormatStr) override;
    HRESULT GenFromAutoCadFormatStr(BSTR i_sFormatStr, LONG i_bUnite) override;
    HRESULT GetTextHideFlag(INT* o_piShown) override;
    HRESULT SetTextHideFlag(INT i_iShown) override;
    HRESULT CreatRoughGlyph(SHORT i_iSymbol, BOOL i_bSameRequirement, SHORT i_iVein, BSTR i_sUpVal,
                            BSTR i_sDownVal, BSTR i_sUpCaption, BSTR i_sDownCaption, BSTR i_sExcess,
                            BSTR i_sMinRough, IKvRoughStyle* i_ipRoughStyle, LONG_PTR i_GlyphAtt,
                            double i_dHighRatio, LONG_PTR* o_Glyph) override;
    HRESULT Press(IMatrix* i_ipMat) override;
    HRESULT SetRoughStyle(IKvRoughStyle* i_ipStyle) override;
    HRESULT GetRoughStyle(IKvRoughStyle** o_ppStyle) override;
    HRESULT SetTextDirection(INT i_iDirection) override;
    HRESULT GetTextDirection(INT* o_piDirection) override;
    HRESULT GetStr4Find(BSTR* o_pbsFindStr) override;
    HRESULT GetMirrState(INT* o_piState) override;
    HRESULT SetMirrState(INT i_iState) override;
    HRESULT TurnChapter() override;
    HRESULT GenFromNorvFormatStrAdd(BSTR i_sFormatStr, LONG i_bUnite) override;
    HRESULT SetOutlineDraw(INT i_iOutline) override;
    HRESULT GetOutlineDraw(INT* o_piOutline) override;
    HRESULT SetIfGenerateDisplayData(INT i_iFlag) override;
    HRESULT GetIfGenerateDisplayData(INT* o_piFlag) override;
    HRESULT SetVisiable(INT i_iVisible) override;
    HRESULT GetVisiable(INT* o_piVisible) override;
    HRESULT GetMirrorAxisAng(double* o_pdAngle) override;
    HRESULT SetMirrorAxisAng(double i_dAngle) override;
    HRESULT SetTextEWidFac(double i_dFactor) override;
    HRESULT GetTextEWidFac(double* o_pdFactor) override;
    HRESULT SetTextCWidFac(double i_dFactor) override;
    HRESULT GetTextCWidFac(double* o_pdFactor) override;
    HRESULT SetCurTxtEWidFac(double i_dFactor) override;
    HRESULT SetCurTxtCWidFac(double i_dFactor) override;
    HRESULT SetEditState(INT i_iState) override;
    HRESULT GetEditState(INT* o_piState) override;
    HRESULT SetCompositorFlag(INT i_iFlag) override;
    HRESULT GetCompositorFlag(INT* o_piFlag) override;
    HRESULT SetCfgMirrState(INT i_iState) override;
    HRESULT GetCfgMirrState(INT* o_piState) override;
    HRESULT GetTextMinXFac(double* o_pdFactor) override;
    HRESULT GetTextYFac(double* o_pdFactor) override;
    HRESULT FindStringForFontName(BSTR i_bsFindStr, BSTR i_bsEFontName, BSTR i_bsCFontName,
                                  INT* o_Index) override;
    HRESULT IsHaveTrueType(INT* o_piHave) override;
    HRESULT DeleteStringForFontName(BSTR i_bsDelStr, BSTR i_bsEFontName, BSTR i_bsCFontName,
                                    BSTR* o_bsDeleteContent) override;
    HRESULT GetNonFormatGontents(BSTR* o_pbsContents) override;
    HRESULT SetYIntFac(double i_dYIntFac) override;
    HRESULT GetYIntFac(double* o_pdYIntFac) override;
    HRESULT SetYIntStyle(INT i_iYIntStyle) override;
    HRESULT GetYIntStyle(INT* o_piYIntStyle) override;
    HRESULT SetSingleExplode(INT i_iSingle) override;
    HRESULT GetSingleExplode(INT* o_piSingle) override;
    HRESULT ReplaceFormattedString(BSTR i_bsSourceStr, IKvTxtStyle* i_ipTxtStyle, BSTR i_bsFindStr,
                                   BSTR i_bsSourceEFontName, BSTR i_bsSourceCFontName, BSTR i_bsReplaceStr,
                                   BSTR i_bsReplacedEFontName, BSTR i_bsReplacedCFontName,
                                   BSTR* o_bsReplacedStr) override;
    HRESULT GetLeftSpace(double* o_pdSpace) override;
    HRESULT SetSpaceExpLode(INT i_iSpace) override;
    HRESULT GetSpaceExpLode(INT* o_piSpace) override;
    HRESULT SetIndent(double i_dIndent) override;
    HRESULT GetIndent(double* o_pdIndent) override;
    HRESULT SetCompositor(INT i_iFlag) override;
    HRESULT GetCompositor(INT* o_piFlag) override;
    HRESULT SetRowHeight(double i_dRowHeight) override;
    HRESULT GetRowHeight(double* o_pdRowHeight) override;
    HRESULT ExplodeForCapp(IKvDbEntColl** o_ppColl) override;
    HRESULT CreatSpecialGlyph(LONG_PTR i_GlyphAtt, IKvTxtStyle* i_pStyle, BSTR i_sContent, double i_dHeight,
                              INT i_Type, LONG_PTR* o_Glyph) override;
    HRESULT CreateTolGryph(double i_dBaseVal, BSTR i_sBaseVal, BOOL i_bUserText, BSTR i_sPrefix,
                           BSTR i_sPostfix, BSTR i_sTolSign, BSTR i_sUpTol, BSTR i_sDownTol, LONG i_lTolInput,
                           LONG i_lTolOutPut, INT i_iFitBase, INT i_iFitMode, BSTR i_sHoleSign,
                           BSTR i_sShaftSign, IKvDimStyle* i_ipDimStyle, LONG_PTR i_GlyphAtt,
                           double i_dHighRatio, LONG_PTR* o_Glyph) override;
    HRESULT CreateWeldGryph(INT i_iUpBasicSymbol, INT i_iDownBasicSymbol, INT i_iUpAuxiliarySymbol,
                            INT i_iDownAuxiliarySymbol, INT i_iSupplementSymbol, INT i_iSpecialSymbol,
                            SHORT i_iDotLine, BSTR i_sUpRightText1, BSTR i_sUpLeftText, BSTR i_sDownLeftText,
                            BSTR i_sUpRightText2, BSTR i_sDownRightText1, BSTR i_sDownRightText2,
                            BSTR i_sUpMiddleText, BSTR i_sDownMiddleText, BSTR i_sCaption, BSTR i_sUpSpace,
                            BSTR i_sDownSpace, BSTR i_sUpTextInSymbol, BSTR i_sDownTextInSymbol,
                            BOOL i_bCaptionFrm, INT i_iLocation, LONG_PTR i_GlyphAtt, double i_dHighRatio,
                            LONG_PTR* o_Glyph) override;
    HRESULT CreateGeoTolGryph(LONG i_lSymbol, BSTR i_sVal1, BSTR i_sVal2, BSTR i_sTolePrefix1,
                              BSTR i_sTolePrefix2, BSTR i_sTolePostfix1, BSTR i_sTolePostfix2,
                              BSTR i_sTopNote, BSTR i_sDownNote, BSTR i_sBase1, BSTR i_sBase2, BSTR i_sBase3,
                              BOOL i_bAllRoundSymbol, INT i_iRank, double i_dBaseVal, BOOL i_bIfSelF,
                              LONG_PTR i_GlyphAtt, double i_dHighRatio, LONG_PTR* o_Glyph) override;
    HRESULT SetChapterHeight(double i_dHeight) override;
    HRESULT CreatRoughGlyph2(SHORT i_iSymbol, BOOL i_bSameRequirement, SHORT i_iVein, BSTR i_sUpVal,
                             BSTR i_sDownVal, BSTR i_sUpCaption, BSTR i_sDownCaption, BSTR i_sExcess,
                             BSTR i_sMinRough, IKvRoughStyle* i_ipRoughStyle, LONG_PTR i_GlyphAtt,
                             double i_dHighRatio, LONG_PTR* o_Glyph) override;

    // Explodes (CKvDbTextExplode*.cpp, CKvDbTextRunText.cpp). Each leaves the exploded text as it was.
    HRESULT Explode(IKvDbEntColl** o_ppColl) override;
    HRESULT Explode2AutoCad(IKvDbEntColl** o_ppColl) override;
    HRESULT ExplodeSymbol2Part(IKvDbEntColl** o_ippTxtColl, IKvDbObjColl** o_ippStyleColl) override;
    // The explode of a merged text of one row: part texts around composites, else one polyline per stroke.
    HRESULT ExplodeSingleLine(IKvDbEntColl** o_ppColl);
    // Configures a new text from a run of this text's glyphs (copied) and places it where the run stood.
    void FillTextFromGlyphRun(IKvDbText* i_ipText, double i_dHeight, double i_dAreaHeight,
                              double i_dAreaWidth, IKvTxtStyle* i_ipStyle, std::vector<CKvGlyph*> i_Run);
    // For a frameless text, the offset from the insertion point to the origin of the glyph positions.
    void GetFramelessAnchorOffset(double* o_pdX, double* o_pdY);
    // One text of the run in the collection: measured in a text of the given frame, then made for good.
    void MeasureAndFillRunText(const std::vector<CKvGlyph*>& i_Run, double i_dHeight, double i_dAreaHeight,
                               double i_dAreaWidth, IKvTxtStyle* i_ipStyle, IKvAttribData* i_ipAttData,
                               IKvDbEntColl* i_ipColl);

    // Operations of the class beyond its interfaces, which the attribute classes use too.
    // The size of the last row's outline rectangle (first to second corner, second to third); 0 and 0
    // without rows.
    HRESULT GetBorderSize(double* o_pdWidth, double* o_pdHeight);
    // The style at the 1-based place of the table that holds the text's style; nothing past its end.
    HRESULT GetTxtStyleByIndex(LONG i_lIndex, IKvTxtStyle** o_ppStyle);
    // The 1-based place of the style's name in the style's own table; 0 when it is not there.
    LONG FindTxtStyleIndex(IKvTxtStyle* i_ipStyle);

    // The extents of a text laid out in one horizontal row but not yet merged (read with no merging): the
    // width and the depth that the same text laid out on its own at the origin, aligned at its top left and
    // unturned, would give as its box, whatever this text's own point, turn and alignment. False for a
    // merged text, a framed one, a mirrored or vertical one and one of no row or of several rows.
    bool UnmergedSingleRowExtents(double& o_dWidth, double& o_dDepth);

    // What the class's own code and tests reach beyond the interfaces.
    CKvGlyphCompChapter* Root() const { return m_pRoot; }
    const KvTextBorder& Border() const { return m_Border; }
    const KvEntityBox& EntityBox() const { return m_Box; }
    bool IsUnited() const { return m_byUnited != 0; }
    BYTE TextFlags() const { return m_byTextFlags; }
    const GlyphAttExt* CurAttribute() const { return m_pCurAttribute; }

private:
    // The list of the text's fields that its record, its load and its copy walk (CKvDbTextRecord.cpp).
    friend struct KvTextFields;

    // Generation (CKvDbTextGenerate.cpp).
    void ClearGlyphTree();
    // A merged tree has no paragraphs to type into: it is read again, unmerged, from the contents.
    void ReopenMergedTree();
    void ResetCompositors();
    // Installs a new pair of the two kinds; an installed pair of exactly these kinds is brought back to the
    // state of a new one instead.
    template <class Para, class Chapter>
    void RenewCompositors();
    void InstallCompositors(std::unique_ptr<CKvCompositor> i_pPara,
                            std::unique_ptr<CKvCompositor> i_pChapter);
    // Destroys the pair once the text is merged.
    void DestroyCompositors();
    // Runs one reader over the markup (steps shared by the GenFrom operations); a caller that has just made
    // the style's fonts current says so, and they are not looked up again. Markup that the library writer
    // gave (i_bWritten) becomes the contents as it stands instead of being written again from the tree.
    template <class Reader>
    HRESULT GenerateFrom(BSTR i_sFormatStr, LONG i_bUnite, bool i_bAdd, Reader&& i_Read,
                         bool i_bFontsCurrent = false, bool i_bWritten = false);
    // The tree read again, unmerged, from contents that the library writer wrote; they stay as they are.
    void ReadWrittenContentsUnmerged();
    // The same for a replace-all that goes on: with the break record, the held paragraphs, which that
    // reading gave before the break, stand first in the tree and reading goes on from the break; the
    // reader's state at the break whose code starts at the offset goes to the second record, and at every
    // break the reading meets to the list. Held paragraphs that lay out alone are not laid out again.
    void ReadWrittenContentsFrom(std::vector<std::unique_ptr<CKvGlyphCompParagraph>>& io_Held,
                                 const KvReaderBreak* i_pFrom, bool i_bLaidOutAlone, std::size_t i_uSaveAt,
                                 KvReaderBreak* o_pSave, std::vector<KvReaderBreak>* o_pBreaks);
    // The unmerged tree in the library markup and in the old markup (as GetNorvFormatStr and GetOyrFormatStr
    // write it), with where each paragraph's markup lies in the string.
    std::u16string WriteNorvOfTree(KvParagraphMarks* o_pMarks);
    std::u16string WriteOyrOfTree(KvParagraphMarks* o_pMarks);
    // The answer of a writer of a united text: the contents rebuilt in a temporary text and written there.
    HRESULT WriteThroughTemporaryText(HRESULT (IKvDbText::*i_Writer)(BSTR*), bool i_bFramed, bool i_bQuiet,
                                      BSTR* o_pbsOut);
    void ApplyTextHeight(double i_dHeight);
    HRESULT ApplyWidFac(double i_dFactor, bool i_bWestern);
    double CurrentWidFac(bool i_bWestern) const;
    bool RootHasContent() const;
    // Whether the style's fonts (or the defaults in their place) can be made current: without them nothing
    // can be measured, and generation fails with the contents kept.
    bool CanMeasure();

    // Glyph creators (CKvDbTextCreators.cpp). CreateCharacter runs the steps every character creator shares
    // around the glyph's own preparation and build step.
    template <class Glyph, class Prepare, class Build>
    HRESULT CreateCharacter(BSTR i_Char, LONG_PTR i_GlyphAtt, LONG_PTR* o_Glyph, Prepare&& i_Prepare,
                            Build&& i_Build);
    // The composite creators' shared steps (CKvDbTextComposites.cpp): the glyph sized, configured and built
    // with the text's style; handed out only when built.
    template <class Glyph, class Build>
    HRESULT CreateComposite(LONG_PTR i_GlyphAtt, LONG_PTR* o_Glyph, double i_dHighRatio, Build&& i_Build);
    double ScaledHeightOf(const GlyphAtt& i_Att) const;
    bool GenerateDisplayData() const;
    void MakeAttFontsCurrent(const GlyphAtt& i_Att) const;
    GlyphAttExt& CommandAttribute();
    HRESULT AppendMarkup(const CString& i_sPiece);
    HRESULT AppendFontSwitch(bool i_bThick, INT i_bValue);
    double CurrentHeight();

    // Merging (CKvDbTextUnite.cpp).
    // Each fills the border and gives the size of the block of all rows (width, depth) before rotation.
    std::vector<KvTextRowBox> MeasureHorizontalRows();
    std::pair<double, double> BuildRowBorderHorizontal();
    std::pair<double, double> BuildRowBorderVertical();
    std::pair<double, double> AppendRowCorners(const std::vector<KvTextRowBox>& i_Rows, bool i_bVertical);
    void MirrorBorder(std::size_t i_nFirst);
    void PlaceRoot(bool i_bVertical, std::pair<double, double> i_Block);
    void BoxFromBorder();
    // Moves the merged glyphs into the draw list; true when the list holds them as the merge put them out,
    // from its start and with none taken off.
    bool FlattenIntoDrawList();
    // UniteGlyph, which in a replace-all that goes on may keep the merged glyphs of the first paragraphs
    // from the last call (io_pKeep) and marks its own pieces there for the next.
    HRESULT UniteKeeping(KvMergeKeep* io_pKeep);
    // Where the paragraphs stand before the merge, for comparing with the last merge's.
    KvMergedPieces PiecesToMerge() const;

    // Transforms (CKvDbTextTrans.cpp).
    HRESULT MirrorReadable(IMatrix* i_ipMat, bool i_bFramed);
    HRESULT ReverseDirection(IMatrix* i_ipMat);
    // Rebuilds and merges the tree from the contents after the placement changed.
    void RegenerateMerged();

    // Find and replace (CKvDbTextFind.cpp): the text rebuilt unmerged from its contents, so that every
    // character is a glyph of its own. Contents that the library writer wrote (i_bWritten) stay as they are.
    void UnmergeForSearch(bool i_bWritten = false);
    // The font-name searches' common start: E_INVALIDARG for an empty pattern, else the text unmerged and
    // searched for the pattern in characters of the font, the result handed to i_Then.
    template <class Then>
    HRESULT SearchForFontName(BSTR i_bsPattern, BSTR i_bsEFontName, Then&& i_Then);
    // What a search's matches depend on besides the tree, as the text stands now.
    KvFindMemoState FindMemoState(const std::u16string& i_sPattern, bool i_bExactCase);
    void TypeReplacementString(const std::u16string& i_sReplace);

    // Explodes (CKvDbTextExplode*.cpp).
    // What an explode may change of the text, to be put back afterwards.
    struct ExplodeSnapshot {
        CString contents;
        double areaHeight = 0.0;
        double areaWidth = 0.0;
        INT align = 0;
        XYZ insert;
        BYTE united = 0;
        int useShapeList = 0;
        // Where the merged text drew its characters (empty when it was not merged).
        KvDrawnLayout drawn;
    };
    ExplodeSnapshot TakeExplodeSnapshot() const;
    void RestoreAfterExplode(const ExplodeSnapshot& i_Snap);
    // Moves a text the explode made so that the first character it draws, by its own drawn layout i_Own,
    // lands where this text drew character i_iChar before the explode. Nothing when either is not known.
    void PutOnDrawn(IKvDbText* i_ipPiece, const KvDrawnLayout& i_Own, const ExplodeSnapshot& i_Snap,
                    std::size_t i_iChar) const;
    // The tree rebuilt from the contents by the markup reader alone: one glyph per character, not merged.
    void RebuildUnmerged();
    bool SplitBySpaces() const;
    size_t RowCountInAll() const;
    HRESULT ExplodeRows(IKvDbEntColl** o_ppColl);
    void ExplodeRowPiece(IKvDbEntColl* i_ipColl, CKvGlyphCompParagraph* i_pParagraph,
                         const std::vector<CKvGlyph*>& i_Piece, INT i_iFitMode, const KvTurnAbout& i_Turn,
                         const ExplodeSnapshot& i_Snap, std::size_t i_iFirstChar);
    // A new row text of the process-planning and the symbol-font explode, placed at row i of the paragraph.
    CComPtr<IKvDbText> NewRowText(CKvGlyphCompParagraph* i_pParagraph, int i_iRow, const KvTurnAbout& i_Turn,
                                  bool i_bAttDataFirst);
    // The part texts around composite glyphs; the AutoCAD form keeps super/subscripts in the runs. With the
    // layout the text drew before the explode, every piece is put on the point its source was drawn at.
    void ExplodeCompositeRow(CKvGlyphCompParagraph* i_pParagraph, IKvDbEntColl* i_ipColl, bool i_bAutoCad,
                             const KvDrawnLayout* i_pDrawn = nullptr);
    // The strokes of the characters as polylines, moved from the layout's origin to the anchor and turned.
    HRESULT ExplodeStrokes(IKvDbEntColl* i_ipColl, const XYZ& i_Anchor);
    HRESULT ExplodeSymbolPieces(IKvDbEntColl* i_ipTxtColl, IKvDbObjColl* i_ipStyleColl,
                                IKvTxtStyle* i_ipStyle, const ExplodeSnapshot& i_Snap);
    HRESULT ExplodeSymbolRows(IKvDbEntColl* i_ipTxtColl, IKvDbObjColl* i_ipStyleColl,
                              const ExplodeSnapshot& i_Snap);

    // Drawing (CKvDbTextDraw.cpp).
    HRESULT DrawText(IKvGiDevice* i_ipDevice, bool i_bBlank);
    void ChooseDrawList(IKvGiDevice* i_ipDevice, INT i_iMirror);
    void BlankRows(IKvGiDevice* i_ipDevice);

    CComPtr<IXYZ> m_ipInsertPt;
    CString m_sContents;
    double m_dTextHeight = -1.0;
    double m_dAreaHeight = 0.0;
    double m_dAreaWidth = 0.0;
    double m_dRotation = 0.0;
    double m_dIndent = 0.0;
    double m_dRowHeight = 0.0;
    BYTE m_byTextFlags = 0;
    BYTE m_byUnited = 0;
    BYTE m_byFindLookAhead = 1;
    INT m_iTextAlign = 0;
    double m_dWidFacBase = -1.0;
    double m_dScaleChange = 1.0;
    KvTextBorder m_Border;
    CKvGlyphCompChapter* m_pRoot = nullptr;
    CComPtr<StyleRef> m_ipTxtStyle;
    // The text owns its compositor pair; the root lays out with it.
    std::unique_ptr<CKvCompositor> m_pParaCompositor;
    std::unique_ptr<CKvCompositor> m_pChapterCompositor;
    GlyphAttExt* m_pCurAttribute = nullptr;
    // The matches of the search under way (CKvDbTextFind.cpp); none between searches.
    std::unique_ptr<KvFindMemo> m_pFindMemo;
    INT m_iVisiable = 0;
    INT m_iCfgMirrState = 0;
    double m_dMirrorAxisAng = 1.5707963267948966;
    double m_dYIntFac = -1.0;
    INT m_iYIntStyle = 0;
    INT m_iSingleExplode = 1;
    INT m_iSpaceExpLode = 0;
    // Counts the changes of the merged glyphs (every merge, emptying the tree, a copied tree), so that what a
    // replace-all marked of them is used only while they are still those it marked.
    std::uint32_t m_uMergeSerial = 0;
};
