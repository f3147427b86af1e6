/*
 * Swaps the placeholder composites of five creators for the library's own glyph types. Each
 * override first runs the KvTestText creator, which logs the call and stores a glyph address in
 * the output slot; Replace then deletes that glyph, builds one of the wanted type, gives it the
 * scaled height and runs a lambda that passes the arguments to its setters. The slot should hold 0
 * before the call, because a non-zero value is taken as a glyph to delete. KvTestKindTree puts
 * such a text on a test tree's chapter and restores the tree's own text before releasing it.
 */
#include "tests/support/lib/KvTestKindText.h"

#include "src/glyph/CKvDeviationGlyph.h"
#include "src/glyph/CKvFractionGlyph.h"
#include "src/glyph/CKvGeoTolGlyph.h"
#include "src/glyph/CKvSuperGlyph.h"
#include "src/glyph/CKvTolGlyph.h"
#include "src/glyph/GlyphAtt.h"

#include <memory>

namespace {

CString StringOf(BSTR text) {
    return CString(pravel::com::BstrView(text));
}

// Replaces the anonymous composite that the base creator made by the glyph of the kind.
template <class Glyph, class Configure>
HRESULT Replace(HRESULT hr, LONG_PTR i_GlyphAtt, double scale, LONG_PTR* o_Glyph, Configure&& configure) {
    // With m_bMakeGlyphs off the base succeeds but leaves the slot as the caller set it, so a slot
    // that starts at 0 ends here and no glyph is made.
    if (FAILED(hr) || o_Glyph == nullptr || *o_Glyph == 0)
        return hr;
    // The base stored the address as a CKvGlyph pointer, so the cast back has to name that same
    // type.
    delete reinterpret_cast<CKvGlyph*>(*o_Glyph);
    // The unique_ptr owns the new glyph while it is configured; release() below passes ownership
    // to the caller through the slot.
    auto glyph = std::make_unique<Glyph>();
    // The attribute height times the text's scale: 5.0 at scale 2.0 gives 10.0. No E or C ratio is
    // applied, unlike for TrueType characters in KvTestText.
    glyph->SetHeight(reinterpret_cast<const GlyphAtt*>(i_GlyphAtt)->dHeight * scale);
    configure(*glyph);
    *o_Glyph = reinterpret_cast<LONG_PTR>(static_cast<CKvGlyph*>(glyph.release()));
    return hr;
}

} // namespace

KvTestKindText* KvTestKindText::Create() {
    CComObject<KvTestKindText>* text = nullptr;
    // CreateInstance leaves the reference count at 0; the AddRef below makes the one reference
    // that ReleaseText gives back.
    if (FAILED(CComObject<KvTestKindText>::CreateInstance(&text)))
        return nullptr;
    text->AddRef();
    return text;
}

HRESULT KvTestKindText::CreatDeviGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt,
                                       double i_dHighRatio, LONG_PTR* o_Glyph) {
    // The base call is an argument of Replace, so the call is logged and the composite made before
    // Replace's body runs. The lambda may capture by reference because it is used only inside
    // Replace.
    return Replace<CKvDeviationGlyph>(
        KvTestText::CreatDeviGlyph(i_UpStr, i_DownStr, i_Type, i_GlyphAtt, i_dHighRatio, o_Glyph), i_GlyphAtt,
        m_dScale, o_Glyph, [&](CKvDeviationGlyph& glyph) {
            glyph.SetUpDownStr(StringOf(i_UpStr), StringOf(i_DownStr), i_Type);
            glyph.SetHeightRatio(i_dHighRatio);
        });
}

HRESULT KvTestKindText::CreatFractionGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt,
                                           double i_dHighRatio, LONG_PTR* o_Glyph) {
    return Replace<CKvFractionGlyph>(
        KvTestText::CreatFractionGlyph(i_UpStr, i_DownStr, i_Type, i_GlyphAtt, i_dHighRatio, o_Glyph),
        i_GlyphAtt, m_dScale, o_Glyph, [&](CKvFractionGlyph& glyph) {
            glyph.SetUpDownStr(StringOf(i_UpStr), StringOf(i_DownStr), i_Type);
            glyph.SetHeightRatio(i_dHighRatio);
        });
}

HRESULT KvTestKindText::CreatSuperGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt,
                                        LONG_PTR* o_Glyph) {
    // This creator has no height ratio parameter, so only the strings and the type are set.
    return Replace<CKvSuperGlyph>(
        KvTestText::CreatSuperGlyph(i_UpStr, i_DownStr, i_Type, i_GlyphAtt, o_Glyph), i_GlyphAtt, m_dScale,
        o_Glyph,
        [&](CKvSuperGlyph& glyph) { glyph.SetUpDownStr(StringOf(i_UpStr), StringOf(i_DownStr), i_Type); });
}

HRESULT KvTestKindText::CreateTolGryph(double i_dBaseVal, BSTR i_sBaseVal, BOOL i_bUserText, BSTR i_sPrefix,
                                       BSTR i_sPostfix, BSTR i_sTolSign, BSTR i_sUpTol, BSTR i_sDownTol,
                                       LONG i_lTolInput, LONG i_lTolOutPut, INT i_iFitBase, INT i_iFitMode,
                                       BSTR i_sHoleSign, BSTR i_sShaftSign, IKvDimStyle* i_ipDimStyle,
                                       LONG_PTR i_GlyphAtt, double i_dHighRatio, LONG_PTR* o_Glyph) {
    const HRESULT hr = KvTestText::CreateTolGryph(i_dBaseVal, i_sBaseVal, i_bUserText, i_sPrefix, i_sPostfix,
                                                  i_sTolSign, i_sUpTol, i_sDownTol, i_lTolInput, i_lTolOutPut,
                                                  i_iFitBase, i_iFitMode, i_sHoleSign, i_sShaftSign,
                                                  i_ipDimStyle, i_GlyphAtt, i_dHighRatio, o_Glyph);
    // i_ipDimStyle goes to the base call alone, where it is logged; the glyph gets no style.
    return Replace<CKvTolGlyph>(hr, i_GlyphAtt, m_dScale, o_Glyph, [&](CKvTolGlyph& glyph) {
        glyph.SetBaseVal(i_dBaseVal);
        glyph.SetBaseValStr(StringOf(i_sBaseVal));
        glyph.SetUserText(i_bUserText);
        glyph.SetPrefix(StringOf(i_sPrefix));
        glyph.SetPostfix(StringOf(i_sPostfix));
        glyph.SetTolSign(StringOf(i_sTolSign));
        glyph.SetUpTol(StringOf(i_sUpTol));
        glyph.SetDownTol(StringOf(i_sDownTol));
        glyph.SetTolInput(i_lTolInput);
        glyph.SetTolOutput(i_lTolOutPut);
        glyph.SetFitBase(i_iFitBase);
        glyph.SetFitMode(i_iFitMode);
        glyph.SetHoleSign(StringOf(i_sHoleSign));
        glyph.SetShaftSign(StringOf(i_sShaftSign));
        glyph.SetHeightRatio(i_dHighRatio);
    });
}

HRESULT KvTestKindText::CreateGeoTolGryph(LONG i_lSymbol, BSTR i_sVal1, BSTR i_sVal2, BSTR i_sTolePrefix1,
                                          BSTR i_sTolePrefix2, BSTR i_sTolePostfix1, BSTR i_sTolePostfix2,
                                          BSTR i_sTopNote, BSTR i_sDownNote, BSTR i_sBase1, BSTR i_sBase2,
                                          BSTR i_sBase3, BOOL i_bAllRoundSymbol, INT i_iRank,
                                          double i_dBaseVal, BOOL i_bIfSelF, LONG_PTR i_GlyphAtt,
                                          double i_dHighRatio, LONG_PTR* o_Glyph) {
    const HRESULT hr = KvTestText::CreateGeoTolGryph(
        i_lSymbol, i_sVal1, i_sVal2, i_sTolePrefix1, i_sTolePrefix2, i_sTolePostfix1, i_sTolePostfix2,
        i_sTopNote, i_sDownNote, i_sBase1, i_sBase2, i_sBase3, i_bAllRoundSymbol, i_iRank, i_dBaseVal,
        i_bIfSelF, i_GlyphAtt, i_dHighRatio, o_Glyph);
    return Replace<CKvGeoTolGlyph>(hr, i_GlyphAtt, m_dScale, o_Glyph, [&](CKvGeoTolGlyph& glyph) {
        glyph.SetSymbol(i_lSymbol);
        glyph.SetVal1(StringOf(i_sVal1));
        glyph.SetVal2(StringOf(i_sVal2));
        glyph.SetTolePrefix1(StringOf(i_sTolePrefix1));
        glyph.SetTolePrefix2(StringOf(i_sTolePrefix2));
        glyph.SetTolePostfix1(StringOf(i_sTolePostfix1));
        glyph.SetTolePostfix2(StringOf(i_sTolePostfix2));
        glyph.SetTopNote(StringOf(i_sTopNote));
        glyph.SetDownNote(StringOf(i_sDownNote));
        glyph.SetBase1(StringOf(i_sBase1));
        glyph.SetBase2(StringOf(i_sBase2));
        glyph.SetBase3(StringOf(i_sBase3));
        // BOOL is an integer type: comparing with 0 turns any non-zero value, such as -1, into
        // true.
        glyph.SetAllRoundSymbol(i_bAllRoundSymbol != 0);
        glyph.SetRank(i_iRank);
        glyph.SetBaseVal(i_dBaseVal);
        glyph.SetIfSelF(i_bIfSelF != 0);
        glyph.SetHeightRatio(i_dHighRatio);
    });
}

// m_Tree is declared before m_pText and so is built first; text and chapter are then linked both
// ways, the text through m_pRoot and the chapter through SetText.
KvTestKindTree::KvTestKindTree() : m_pText(KvTestKindText::Create()) {
    m_pText->m_pRoot = &m_Tree.Chapter();
    m_pText->m_dRowHeight = kRowHeight;
    m_Tree.Chapter().SetText(m_pText);
    m_Tree.Chapter().SetTxtHeight(kHeight);
    m_Tree.Chapter().SetEditState(false);
}

KvTestKindTree::~KvTestKindTree() {
    // Members are destroyed after this body, m_Tree among them, so the chapter must stop pointing
    // at m_pText before that text's reference is dropped.
    m_Tree.Chapter().SetText(&m_Tree.Text());
    m_pText->ReleaseText();
}
