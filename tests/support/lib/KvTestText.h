// A test double of the text entity (IKvDbText) for the glyph engine's tests: it answers the settings the tree
// reads (row height, fit mode, alignment, direction, line spacing, area width and height, style), stores the
// contents, and its creators make fixed-metric glyphs, so that trees are built and laid out without fonts.
// Every creator call is logged with its arguments; any method the glyph engine does not call fails the test.
//
// Glyphs it makes: a character glyph (shape character for CreatShapCharGlyph) whose height is the attribute
// height times the scale (times the attribute's E or C height ratio for TrueType characters), whose width and
// advance are kAdvanceRatio times that height and whose base ratio is kBaseRatio; a composite
// (KvTestCompChar) of the creator's kind code for each composite creator. With m_bMakeGlyphs false it makes
// none.
#pragma once

#include "platform/com/AtlCom.h"
#include "platform/com/CString.h"
#include "src/idl/IKvDbText.h"
#include "tests/support/lib/KvTestEntity.h"

#include <string>
#include <vector>

class CKvGlyphCompChapter;

// A COM object whose state is public: a test writes the fields, and the getters read them on each
// call, so a change shows at the engine's next query. Getters answer from a field, mostly through
// Give, creators log and make glyphs, SetContents stores its string, and the methods the engine
// has no use for end in Unexpected. Objects come from Create, since CComObject supplies the
// IUnknown methods, and live by reference count. The creators are virtual, so a subclass such as
// KvTestKindText can replace the made glyphs and keep the log.
class KvTestText : public CComObjectRootEx<CComSingleThreadModel>,
                   public IDispatchImpl<IKvDbText>,
                   public KvTestEntityFace {
public:
    // Width and advance are the same share of the final height, after scale and ratio: a glyph 4
    // high is 2 wide and advances by 2.
    static constexpr double kAdvanceRatio = 0.5;
    static constexpr double kBaseRatio = 0.75;

    // Lists the interfaces that QueryInterface can hand out. The IDispatch entry names IKvDbText
    // as the base to cast through.
    BEGIN_COM_MAP(KvTestText)
    COM_INTERFACE_ENTRY(IKvDbText)
    COM_INTERFACE_ENTRY2(IDispatch, IKvDbText)
    COM_INTERFACE_ENTRY(IKvDbEntity)
    COM_INTERFACE_ENTRY(IKvDbObject)
    COM_INTERFACE_ENTRY(IKvDisplay)
    END_COM_MAP()

    // A new double with one reference, which the caller releases (ReleaseText).
    static KvTestText* Create();
    // The cast names the interface whose Release is called. Once the last reference is dropped the
    // object is gone and the pointer must not be used again.
    ULONG ReleaseText() { return static_cast<IKvDbText*>(this)->Release(); }

    // Settings the glyph engine reads.
    CKvGlyphCompChapter* m_pRoot = nullptr;
    // Reported unscaled: m_dScale does not touch the row height, the indent or the text height.
    double m_dRowHeight = 0.0;
    double m_dIndent = 0.0;
    double m_dTextHeight = 0.0; // the text's own height, which the process-planning rows start from
    // The fit mode, alignment and direction codes go to the engine unchanged; this class does not
    // interpret them.
    INT m_iFitMode = 0;
    INT m_iAlign = 0;
    INT m_iDirection = 0;
    // An untouched double answers -1 here and for m_iYIntStyle, not 0 as for the row height or the
    // indent.
    double m_dYIntFac = -1.0;
    INT m_iYIntStyle = -1;
    // Kept unscaled; GetAreaWidth multiplies by m_dScale, so 100 at scale 2 is answered as 200.
    double m_dAreaWidth = 0.0;
    double m_dAreaHeight = 0.0;
    // Applies to the area width and height and to the heights of made character glyphs, and so to
    // their width and advance. KvTestCompChar composites get no height from it; the glyphs that
    // KvTestKindText puts in their place do.
    double m_dScale = 1.0;
    IKvTxtStyle* m_ipStyle = nullptr; // not counted: the test keeps it alive
    // Written by SetContents and read by GetContents; a test may also set it directly before a
    // read.
    CString m_sContents;
    // When false the creators still return S_OK and can still log, but leave the output slot
    // alone, so a caller should start it at 0.
    bool m_bMakeGlyphs = true;
    // "Method arg arg ..." per creator call and per SetContents, while m_bLogCalls is set (the benchmarks
    // clear it: they measure the engine, not the log).
    std::vector<std::string> m_Calls;
    bool m_bLogCalls = true;

    // The chapter is handed out as an integer address, the form that the creators use for glyphs
    // too. No ownership goes with it: this class never deletes the chapter.
    HRESULT GetRoot(LONG_PTR* o_pRoot) override;
    HRESULT GetContents(BSTR* o_pbsContents) override;
    HRESULT SetContents(BSTR i_bsContents) override;
    // Methods that end in Unexpected name themselves by a string literal, which has to be kept
    // equal to the method's name for the failure message to point at the right call.
    HRESULT AddString(BSTR) override { return Unexpected("AddString"); }
    HRESULT GenFromNorvFormatStr(BSTR, LONG) override { return Unexpected("GenFromNorvFormatStr"); }
    HRESULT GenFromNorvFormatStrAdd(BSTR, LONG) override { return Unexpected("GenFromNorvFormatStrAdd"); }
    HRESULT GenFromOyrFormatStr(BSTR, LONG) override { return Unexpected("GenFromOyrFormatStr"); }
    HRESULT GenFromAutoCadFormatStr(BSTR, LONG) override { return Unexpected("GenFromAutoCadFormatStr"); }
    HRESULT GetNorvFormatStr(BSTR*) override { return Unexpected("GetNorvFormatStr"); }
    HRESULT GetOyrFormatStr(BSTR*) override { return Unexpected("GetOyrFormatStr"); }
    HRESULT GetAutoCadFormatStr(BSTR*) override { return Unexpected("GetAutoCadFormatStr"); }
    HRESULT GetNonFormatGontents(BSTR*) override { return Unexpected("GetNonFormatGontents"); }
    HRESULT GetStr4Find(BSTR*) override { return Unexpected("GetStr4Find"); }
    // Getters of this form succeed for any field value; their only failure is E_INVALIDARG for a
    // null output pointer.
    HRESULT GetRowHeight(double* o_pdRowHeight) override { return Give(o_pdRowHeight, m_dRowHeight); }
    HRESULT GetTextHeight(double* o_pdHeight) override { return Give(o_pdHeight, m_dTextHeight); }
    HRESULT GetIndent(double* o_pdIndent) override { return Give(o_pdIndent, m_dIndent); }
    HRESULT GetFitMode(INT* o_piFitMode) override { return Give(o_piFitMode, m_iFitMode); }
    HRESULT GetTextAlign(INT* o_piAlign) override { return Give(o_piAlign, m_iAlign); }
    HRESULT GetTextDirection(INT* o_piDirection) override { return Give(o_piDirection, m_iDirection); }
    HRESULT GetYIntFac(double* o_pdYIntFac) override { return Give(o_pdYIntFac, m_dYIntFac); }
    HRESULT GetYIntStyle(INT* o_piYIntStyle) override { return Give(o_piYIntStyle, m_iYIntStyle); }
    // Scaled at the time of the call, so setting m_dScale later changes the answer without
    // touching the field.
    HRESULT GetAreaWidth(double* o_pdWidth) override { return Give(o_pdWidth, m_dAreaWidth * m_dScale); }
    HRESULT GetAreaHeight(double* o_pdHeight) override { return Give(o_pdHeight, m_dAreaHeight * m_dScale); }
    // The engine is expected to read the area, not to change it; tests write m_dAreaWidth and
    // m_dAreaHeight directly.
    HRESULT SetAreaWidth(double) override { return Unexpected("SetAreaWidth"); }
    HRESULT SetAreaHeight(double) override { return Unexpected("SetAreaHeight"); }
    HRESULT SetTextHeight(double) override { return Unexpected("SetTextHeight"); }
    HRESULT SetInsertPt(IXYZ*) override { return Unexpected("SetInsertPt"); }
    HRESULT GetTxtStyle(IKvTxtStyle** o_ppStyle) override;
    HRESULT SetTxtStyle(IKvTxtStyle*) override { return Unexpected("SetTxtStyle"); }
    HRESULT GetMirrState(INT*) override { return Unexpected("GetMirrState"); }
    HRESULT SetMirrState(INT) override { return Unexpected("SetMirrState"); }
    HRESULT GetHideFlag(INT*) override { return Unexpected("GetHideFlag"); }
    HRESULT SetHideFlag(INT) override { return Unexpected("SetHideFlag"); }
    HRESULT GetActWidth(double*) override { return Unexpected("GetActWidth"); }
    HRESULT GetBox(IBox**) override { return Unexpected("GetBox"); }
    HRESULT Press(IMatrix*) override { return Unexpected("Press"); }

    // Both character creators go through MakeChar and differ in the glyph class, the logged name
    // and the E or C ratio, which shape characters skip.
    HRESULT CreatCharGlyph(BSTR i_Char, LONG_PTR i_GlyphAtt, LONG_PTR* o_Glyph) override;
    HRESULT CreatShapCharGlyph(BSTR i_Char, LONG_PTR i_GlyphAtt, LONG_PTR* o_Glyph) override;
    // The one creator that fails the test: a string has to come in character by character.
    HRESULT CreatStringGlyph(BSTR, LONG_PTR, LONG_PTR*) override { return Unexpected("CreatStringGlyph"); }
    // Composite creators keep the arguments only in the log; the glyph made here is given just its
    // kind code. KvTestKindText overrides five of them to keep the fields as well.
    HRESULT CreatDeviGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt, double i_dHighRatio,
                           LONG_PTR* o_Glyph) override;
    HRESULT CreatFractionGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt,
                               double i_dHighRatio, LONG_PTR* o_Glyph) override;
    HRESULT CreatSuperGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt,
                            LONG_PTR* o_Glyph) override;
    HRESULT CreatRoughGlyph(SHORT i_iSymbol, BOOL i_bSameRequirement, SHORT i_iVein, BSTR i_sUpVal,
                            BSTR i_sDownVal, BSTR i_sUpCaption, BSTR i_sDownCaption, BSTR i_sExcess,
                            BSTR i_sMinRough, IKvRoughStyle* i_ipRoughStyle, LONG_PTR i_GlyphAtt,
                            double i_dHighRatio, LONG_PTR* o_Glyph) override;
    // Runs through the virtual CreatRoughGlyph, so a subclass that overrides that one changes the
    // glyph made here too.
    HRESULT CreatRoughGlyph2(SHORT i_iSymbol, BOOL i_bSameRequirement, SHORT i_iVein, BSTR i_sUpVal,
                             BSTR i_sDownVal, BSTR i_sUpCaption, BSTR i_sDownCaption, BSTR i_sExcess,
                             BSTR i_sMinRough, IKvRoughStyle* i_ipRoughStyle, LONG_PTR i_GlyphAtt,
                             double i_dHighRatio, LONG_PTR* o_Glyph) override;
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
    // It takes a height of its own besides the one in the attributes; both are logged, and neither
    // is set on the composite.
    HRESULT CreatSpecialGlyph(LONG_PTR i_GlyphAtt, IKvTxtStyle* i_pStyle, BSTR i_sContent, double i_dHeight,
                              INT i_Type, LONG_PTR* o_Glyph) override;

    // Not called by the glyph engine.
    HRESULT GetInsertPt(IXYZ**) override { return Unexpected("GetInsertPt"); }
    // These methods stay here although calling them fails the test, because the class has to
    // implement the whole interface before CComObject can create it.
    HRESULT SetRotation(double) override { return Unexpected("SetRotation"); }
    HRESULT GetRotation(double*) override { return Unexpected("GetRotation"); }
    HRESULT SetTextAlign(INT) override { return Unexpected("SetTextAlign"); }
    HRESULT SetFitMode(INT) override { return Unexpected("SetFitMode"); }
    // The SetCur methods keep no state: a current attribute is not modelled, and glyph attributes
    // reach the double only through i_GlyphAtt.
    HRESULT SetCurAttribute(LONG_PTR) override { return Unexpected("SetCurAttribute"); }
    HRESULT SetCurColor(LONG) override { return Unexpected("SetCurColor"); }
    HRESULT SetCurHight(double) override { return Unexpected("SetCurHight"); }
    HRESULT SetCurObliqueAng(double) override { return Unexpected("SetCurObliqueAng"); }
    HRESULT SetCurFontEName(BSTR) override { return Unexpected("SetCurFontEName"); }
    HRESULT SetCurFontCName(BSTR) override { return Unexpected("SetCurFontCName"); }
    HRESULT SetCurIfThick(INT) override { return Unexpected("SetCurIfThick"); }
    HRESULT SetCurIfOblique(INT) override { return Unexpected("SetCurIfOblique"); }
    HRESULT AddDeviation(BSTR, BSTR, double, INT) override { return Unexpected("AddDeviation"); }
    HRESULT ClearContents() override { return Unexpected("ClearContents"); }
    HRESULT AddFractionGlyph(BSTR, BSTR, double, INT) override { return Unexpected("AddFractionGlyph"); }
    HRESULT UniteGlyph() override { return Unexpected("UniteGlyph"); }
    HRESULT AddSuperGlyph(BSTR, BSTR, INT) override { return Unexpected("AddSuperGlyph"); }
    HRESULT GetBorder(LONG_PTR*) override { return Unexpected("GetBorder"); }
    HRESULT SetScaleChange(double) override { return Unexpected("SetScaleChange"); }
    HRESULT GetScaleChange(double*) override { return Unexpected("GetScaleChange"); }
    HRESULT SetRoughStyle(IKvRoughStyle*) override { return Unexpected("SetRoughStyle"); }
    HRESULT GetRoughStyle(IKvRoughStyle**) override { return Unexpected("GetRoughStyle"); }
    HRESULT SetTextDirection(INT) override { return Unexpected("SetTextDirection"); }
    HRESULT TurnChapter() override { return Unexpected("TurnChapter"); }
    HRESULT SetOutlineDraw(INT) override { return Unexpected("SetOutlineDraw"); }
    HRESULT GetOutlineDraw(INT*) override { return Unexpected("GetOutlineDraw"); }
    HRESULT SetIfGenerateDisplayData(INT) override { return Unexpected("SetIfGenerateDisplayData"); }
    HRESULT GetIfGenerateDisplayData(INT*) override { return Unexpected("GetIfGenerateDisplayData"); }
    HRESULT SetVisiable(INT) override { return Unexpected("SetVisiable"); }
    HRESULT GetVisiable(INT*) override { return Unexpected("GetVisiable"); }
    HRESULT GetMirrorAxisAng(double*) override { return Unexpected("GetMirrorAxisAng"); }
    HRESULT SetMirrorAxisAng(double) override { return Unexpected("SetMirrorAxisAng"); }
    HRESULT SetTextEWidFac(double) override { return Unexpected("SetTextEWidFac"); }
    HRESULT GetTextEWidFac(double*) override { return Unexpected("GetTextEWidFac"); }
    HRESULT SetTextCWidFac(double) override { return Unexpected("SetTextCWidFac"); }
    HRESULT GetTextCWidFac(double*) override { return Unexpected("GetTextCWidFac"); }
    HRESULT SetCurTxtEWidFac(double) override { return Unexpected("SetCurTxtEWidFac"); }
    HRESULT SetCurTxtCWidFac(double) override { return Unexpected("SetCurTxtCWidFac"); }
    // Edit state is not kept by the double; KvTestKindTree sets it on the chapter instead.
    HRESULT SetEditState(INT) override { return Unexpected("SetEditState"); }
    HRESULT GetEditState(INT*) override { return Unexpected("GetEditState"); }
    HRESULT SetCompositorFlag(INT) override { return Unexpected("SetCompositorFlag"); }
    HRESULT GetCompositorFlag(INT*) override { return Unexpected("GetCompositorFlag"); }
    HRESULT SetCfgMirrState(INT) override { return Unexpected("SetCfgMirrState"); }
    HRESULT GetCfgMirrState(INT*) override { return Unexpected("GetCfgMirrState"); }
    HRESULT GetTextMinXFac(double*) override { return Unexpected("GetTextMinXFac"); }
    HRESULT GetTextYFac(double*) override { return Unexpected("GetTextYFac"); }
    HRESULT FindStringForFontName(BSTR, BSTR, BSTR, INT*) override {
        return Unexpected("FindStringForFontName");
    }
    HRESULT IsHaveTrueType(INT*) override { return Unexpected("IsHaveTrueType"); }
    HRESULT DeleteStringForFontName(BSTR, BSTR, BSTR, BSTR*) override {
        return Unexpected("DeleteStringForFontName");
    }
    // Line spacing can be read through the interface but not set through it; a test writes
    // m_dYIntFac and m_iYIntStyle.
    HRESULT SetYIntFac(double) override { return Unexpected("SetYIntFac"); }
    HRESULT SetYIntStyle(INT) override { return Unexpected("SetYIntStyle"); }
    HRESULT SetSingleExplode(INT) override { return Unexpected("SetSingleExplode"); }
    HRESULT GetSingleExplode(INT*) override { return Unexpected("GetSingleExplode"); }
    HRESULT ReplaceFormattedString(BSTR, IKvTxtStyle*, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR*) override {
        return Unexpected("ReplaceFormattedString");
    }
    HRESULT GetLeftSpace(double*) override { return Unexpected("GetLeftSpace"); }
    HRESULT SetSpaceExpLode(INT) override { return Unexpected("SetSpaceExpLode"); }
    HRESULT GetSpaceExpLode(INT*) override { return Unexpected("GetSpaceExpLode"); }
    HRESULT SetIndent(double) override { return Unexpected("SetIndent"); }
    HRESULT SetCompositor(INT) override { return Unexpected("SetCompositor"); }
    HRESULT GetCompositor(INT*) override { return Unexpected("GetCompositor"); }
    HRESULT SetRowHeight(double) override { return Unexpected("SetRowHeight"); }
    // The explode methods hand out no collection; their callers get E_NOTIMPL.
    HRESULT ExplodeForCapp(IKvDbEntColl**) override { return Unexpected("ExplodeForCapp"); }
    HRESULT SetChapterHeight(double) override { return Unexpected("SetChapterHeight"); }
    HRESULT Explode2AutoCad(IKvDbEntColl**) override { return Unexpected("Explode2AutoCad"); }
    HRESULT ExplodeSymbol2Part(IKvDbEntColl**, IKvDbObjColl**) override {
        return Unexpected("ExplodeSymbol2Part");
    }

private:
    HRESULT Unexpected(const char* method);
    // T is deduced from both arguments, so field and output must have exactly the same type;
    // GetRoot casts its pointer to LONG_PTR for that reason. The definition stays in the header
    // because the inline getters above instantiate it wherever the header is included.
    template <class T>
    static HRESULT Give(T* out, T value) {
        // Checked before the write, so a null pointer gives an error instead of a crash.
        if (out == nullptr)
            return E_INVALIDARG;
        *out = value;
        return S_OK;
    }
    // Logs the call (spelled only while calls are logged) and, when glyphs are made, hands out a composite of
    // the kind.
    template <class MakeCall>
    HRESULT MakeComposite(int kind, MakeCall&& i_MakeCall, LONG_PTR* o_Glyph);
    // o_Glyph must be valid whenever a glyph is made, that is with m_bMakeGlyphs set and i_Char
    // not empty. i_GlyphAtt is needed for the log as well as for the metrics.
    HRESULT MakeChar(bool shape, BSTR i_Char, LONG_PTR i_GlyphAtt, LONG_PTR* o_Glyph);
};
