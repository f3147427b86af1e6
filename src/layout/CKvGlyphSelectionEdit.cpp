// The editing of composite glyphs by CKvGlyphSelection: a selected composite replaced by one built from a
// dialog's values (Edit*), and a dialog's values filled from a composite (InitEdit*Dlg).
#include "src/layout/CKvGlyphSelection.h"

#include "src/glyph/CKvCompChar.h"
#include "src/glyph/CKvFractionGlyph.h"
#include "src/glyph/CKvGeoTolGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvRoughGlyph.h"
#include "src/glyph/CKvSuperGlyph.h"
#include "src/glyph/CKvTolGlyph.h"
#include "src/glyph/CKvWeldGlyph.h"

template <class Make>
void CKvGlyphSelection::ReplaceBuilt(Make make) {
    if (m_pChapter == nullptr)
        return;
    const GlyphAtt att = m_CurAttExt;
    m_lSelType = SELTYPE_IP;
    if (CKvGlyph* glyph = make(att))
        ProcessInsertExtSpecific(glyph);
}

void CKvGlyphSelection::EditFraction(CString up, CString down, double ratio, int type, CKvGlyph*) {
    ReplaceBuilt([&](const GlyphAtt& att) { return m_pChapter->CreateFraction(up, down, ratio, type, att); });
}

void CKvGlyphSelection::EditSuper(CString up, CString down, int type, CKvGlyph*) {
    ReplaceBuilt([&](const GlyphAtt& att) { return m_pChapter->CreateSuper(up, down, type, att); });
}

void CKvGlyphSelection::EditRough(RoughGlyphInfo2 info, CKvGlyph*) {
    ReplaceBuilt([&](const GlyphAtt& att) { return m_pChapter->CreateRough2(info, att); });
}

void CKvGlyphSelection::EditSpecial(SpecialGlyphInfo info, CKvGlyph*) {
    ReplaceBuilt([&](const GlyphAtt& att) { return m_pChapter->CreateSpecial(info, att); });
}

void CKvGlyphSelection::EditTol(TolGlyphInfo info, CKvGlyph*) {
    ReplaceBuilt([&](const GlyphAtt& att) { return m_pChapter->CreateTol(info, att); });
}

void CKvGlyphSelection::EditWeld(WeldGlyphInfo info, CKvGlyph*) {
    ReplaceBuilt([&](const GlyphAtt& att) { return m_pChapter->CreateWeld(info, att); });
}

void CKvGlyphSelection::EditGeoTol(GeoTolGlyphInfo info, CKvGlyph*) {
    ReplaceBuilt([&](const GlyphAtt& att) { return m_pChapter->CreateGeoTol(info, att); });
}

void CKvGlyphSelection::InitEditFractionDlg(CKvGlyph* glyph, CString* o_psUp, CString* o_psDown) {
    const auto* fraction = KvGlyphCast<CKvFractionGlyph>(glyph);
    if (fraction == nullptr || CKvGlyphTools::CompCharType(glyph) != COMPCHAR_FRACTION)
        return;
    if (o_psUp != nullptr)
        *o_psUp = fraction->GetUpStr();
    if (o_psDown != nullptr)
        *o_psDown = fraction->GetDownStr();
}

void CKvGlyphSelection::InitEditSuperDlg(CKvGlyph* glyph, CString* o_psUp, CString* o_psDown) {
    const auto* super = KvGlyphCast<CKvSuperGlyph>(glyph);
    if (super == nullptr)
        return;
    if (o_psUp != nullptr)
        *o_psUp = super->GetUpStr();
    if (o_psDown != nullptr)
        *o_psDown = super->GetDownStr();
}

void CKvGlyphSelection::InitEditRoughDlg(CKvGlyph* glyph, RoughGlyphInfo2* o_pInfo) {
    const auto* rough = KvGlyphCast<CKvRoughGlyph>(glyph);
    if (rough == nullptr || o_pInfo == nullptr)
        return;
    static_cast<RoughGlyphInfo&>(*o_pInfo) = rough->GetRoughInfo();
}

// Every field and the ratio, so that the unchanged record rebuilds the same glyph.
void CKvGlyphSelection::InitEditWeldDlg(CKvGlyph* glyph, WeldGlyphInfo* o_pInfo) {
    const auto* weld = KvGlyphCast<CKvWeldGlyph>(glyph);
    if (weld == nullptr || o_pInfo == nullptr)
        return;
    *o_pInfo = weld->GetWeldInfo();
}

// Every field, the second tolerance and the ratio too, so that the unchanged record rebuilds the same glyph.
void CKvGlyphSelection::InitEditGeoTolDlg(CKvGlyph* glyph, GeoTolGlyphInfo* o_pInfo) {
    const auto* frame = KvGlyphCast<CKvGeoTolGlyph>(glyph);
    if (frame == nullptr || o_pInfo == nullptr)
        return;
    *o_pInfo = frame->GetGeoTolInfo();
}

void CKvGlyphSelection::InitEditSpecialDlg(CKvGlyph* glyph, CString* o_psContent) {
    const auto* comp = KvGlyphCast<CKvCompChar>(glyph);
    if (comp == nullptr || comp->GetCompCharType() != COMPCHAR_SPECIAL || o_psContent == nullptr)
        return;
    *o_psContent = comp->GetSourceText();
}

void CKvGlyphSelection::InitEditTolDlg(CKvGlyph* glyph, TolGlyphInfo* o_pInfo) {
    const auto* tol = KvGlyphCast<CKvTolGlyph>(glyph);
    if (tol == nullptr || o_pInfo == nullptr)
        return;
    const TolGlyphInfo info = tol->GetTolInfo();
    o_pInfo->dBaseVal = info.dBaseVal;
    o_pInfo->sBaseVal = info.sBaseVal;
    o_pInfo->sPrefix = info.sPrefix;
    o_pInfo->sPostfix = info.sPostfix;
    o_pInfo->bUserText = info.bUserText;
    o_pInfo->sTolSign = info.sTolSign;
    o_pInfo->sUpTol = info.sUpTol;
    o_pInfo->sDownTol = info.sDownTol;
    o_pInfo->lTolInput = info.lTolInput;
    o_pInfo->lTolOutPut = info.lTolOutPut;
    o_pInfo->iFitBase = info.iFitBase;
    o_pInfo->iFitMode = info.iFitMode;
    o_pInfo->sHoleSign = info.sHoleSign;
    o_pInfo->sShaftSign = info.sShaftSign;
    // The ratio too, so that the unchanged record rebuilds the glyph at its own height.
    o_pInfo->dHighRatio = info.dHighRatio;
}
