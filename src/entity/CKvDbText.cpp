#include "src/entity/CKvDbText.h"
#include "src/entity/KvCategoryName.h"

#include "host/idl/IBox.h"
#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/math/CBox.h"
#include "host/math/KvFinite.h"
#include "platform/com/LibraryLock.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/layout/CKvCompositorChapter.h"
#include "src/layout/CKvCompositorParagraph.h"
#include "src/layout/CKvGlyphSelection.h"

#include <cmath>

OBJECT_ENTRY_AUTO(CLSID_CKvDbText, CKvDbText)

namespace {

constexpr UINT kTextCategoryString = 42294;

// Every getter checks its out-pointer.
template <class V>
HRESULT Give(V* o_pValue, V i_Value) {
    if (o_pValue == nullptr)
        return E_INVALIDARG;
    *o_pValue = i_Value;
    return S_OK;
}

// The text's own property keys that a property filter matches: style, and height to line-spacing factor.
bool IsTextMatchKey(LONG i_lKey) {
    return i_lKey == 120 || (i_lKey >= 125 && i_lKey <= 132);
}

} // namespace

CKvDbText::CKvDbText() {
    m_dTextHeight = 0.0;
    m_byTextFlags = 0;
    m_dAreaHeight = 0.0;
    m_iTextAlign = 0;
    m_dAreaWidth = 0.0;
    m_dRotation = 0.0;
    m_dScaleChange = 1.0;
    KvCreateMathObject(MoXYZ, &m_ipInsertPt);
    m_pParaCompositor = std::make_unique<CKvCompositorParagraph>();
    m_pChapterCompositor = std::make_unique<CKvCompositorChapter>();
    m_pRoot = new CKvGlyphCompChapter(m_pChapterCompositor.get(), m_pParaCompositor.get());
    m_pRoot->SetParent(m_pRoot);
    m_pRoot->SetText(this);
    KvCreateDbObject(DoStyleRef, &m_ipTxtStyle);
    m_byTextFlags = static_cast<BYTE>((m_byTextFlags & ~KVTEXT_VERTICAL) | KVTEXT_SHOWN);
    m_byFindLookAhead = 1;
}

CKvDbText::~CKvDbText() {
    delete m_pRoot;
    m_pRoot = nullptr;
    delete m_pCurAttribute;
    m_pCurAttribute = nullptr;
    m_ipTxtStyle.Release();
    m_ipInsertPt.Release();
}

HRESULT CKvDbText::GetClassID(CLSID* o_pClsid) {
    const CKvLibraryLock lock;
    if (o_pClsid == nullptr)
        return E_POINTER;
    *o_pClsid = CLSID_CKvDbText;
    return S_OK;
}

HRESULT CKvDbText::GetCategoryName(BSTR* o_pbsName) {
    return pravel::entity::KvGiveCategoryName(o_pbsName, kTextCategoryString, E_POINTER);
}

HRESULT CKvDbText::CreateQelWrapper(QelObject** o_ppWrapper) {
    const CKvLibraryLock lock;
    if (o_ppWrapper == nullptr)
        return E_POINTER;
    *o_ppWrapper = new QelDbText(this);
    return S_OK;
}

HRESULT CKvDbText::FilterMatchProp(IKvDbProperty* i_ipProp) {
    const CKvLibraryLock lock;
    return pravel::entity::FilterPropKey(i_ipProp, [](LONG i_lKey) {
        return IsTextMatchKey(i_lKey) || pravel::entity::IsCommonPropKey(i_lKey);
    });
}

HRESULT CKvDbText::GetFindText(int, int, IKvDbObject** o_ppObj) {
    const CKvLibraryLock lock;
    if (o_ppObj == nullptr)
        return E_POINTER;
    return static_cast<IKvDbText*>(this)->QueryInterface(uuidof<IKvDbObject>(),
                                                         reinterpret_cast<void**>(o_ppObj));
}

HRESULT CKvDbText::ClearDispData() {
    const CKvLibraryLock lock;
    ClearGlyphTree();
    return S_OK;
}

HRESULT CKvDbText::Union(IBox* io_ipBox) {
    const CKvLibraryLock lock;
    if (io_ipBox == nullptr)
        return E_INVALIDARG;
    if (m_iVisiable == 1)
        io_ipBox->UnionByBoxCoord(m_Box.dMinX, m_Box.dMinY, m_Box.dMaxX, m_Box.dMaxY);
    return S_OK;
}

HRESULT CKvDbText::IsInArea(IBox* i_ipBox, VARIANT_BOOL* o_pvbIn) {
    const CKvLibraryLock lock;
    if (i_ipBox == nullptr || o_pvbIn == nullptr)
        return E_INVALIDARG;
    CBox box;
    i_ipBox->GetCBox(&box);
    const bool in =
        box.IfPtIn(XYZ(m_Box.dMinX, m_Box.dMinY, 0.0)) && box.IfPtIn(XYZ(m_Box.dMaxX, m_Box.dMaxY, 0.0));
    *o_pvbIn = in ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// Simple accessors.

HRESULT CKvDbText::GetInsertPt(IXYZ** o_ppPt) {
    const CKvLibraryLock lock;
    if (o_ppPt == nullptr)
        return E_INVALIDARG;
    return m_ipInsertPt.CopyTo(o_ppPt);
}

HRESULT CKvDbText::GetContents(BSTR* o_pbsContents) {
    const CKvLibraryLock lock;
    if (o_pbsContents == nullptr)
        return E_INVALIDARG;
    *o_pbsContents = m_sContents.AllocSysString();
    return *o_pbsContents != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT CKvDbText::GetRotation(double* o_pdRotation) {
    const CKvLibraryLock lock;
    return Give(o_pdRotation, m_dRotation);
}

HRESULT CKvDbText::GetTextHeight(double* o_pdHeight) {
    const CKvLibraryLock lock;
    return Give(o_pdHeight, m_dTextHeight);
}

HRESULT CKvDbText::SetAreaHeight(double i_dHeight) {
    const CKvLibraryLock lock;
    // The frame is kept unscaled and shown scaled: both must be finite.
    if (!KvIsFinite(i_dHeight, i_dHeight * m_dScaleChange))
        return E_INVALIDARG;
    m_dAreaHeight = i_dHeight;
    if (m_pRoot != nullptr)
        m_pRoot->SetEditorHeight(i_dHeight * m_dScaleChange);
    return S_OK;
}

HRESULT CKvDbText::GetAreaHeight(double* o_pdHeight) {
    const CKvLibraryLock lock;
    return Give(o_pdHeight, m_dAreaHeight * m_dScaleChange);
}

HRESULT CKvDbText::SetAreaWidth(double i_dWidth) {
    const CKvLibraryLock lock;
    // The frame is kept unscaled and shown scaled: both must be finite.
    if (!KvIsFinite(i_dWidth, i_dWidth * m_dScaleChange))
        return E_INVALIDARG;
    m_dAreaWidth = i_dWidth;
    if (m_pRoot != nullptr) {
        m_pRoot->CKvGlyphCompExt::SetLineWidth(i_dWidth * m_dScaleChange);
        m_pRoot->SetAreaWidth(i_dWidth * m_dScaleChange);
    }
    return S_OK;
}

HRESULT CKvDbText::GetAreaWidth(double* o_pdWidth) {
    const CKvLibraryLock lock;
    return Give(o_pdWidth, m_dAreaWidth * m_dScaleChange);
}

HRESULT CKvDbText::GetRoot(LONG_PTR* o_pRoot) {
    const CKvLibraryLock lock;
    if (o_pRoot == nullptr)
        return E_INVALIDARG;
    *o_pRoot = reinterpret_cast<LONG_PTR>(m_pRoot);
    return S_OK;
}

HRESULT CKvDbText::SetTextAlign(INT i_iAlign) {
    const CKvLibraryLock lock;
    m_iTextAlign = i_iAlign;
    return S_OK;
}

HRESULT CKvDbText::GetTextAlign(INT* o_piAlign) {
    const CKvLibraryLock lock;
    return Give(o_piAlign, m_iTextAlign);
}

HRESULT CKvDbText::SetFitMode(INT i_iFitMode) {
    const CKvLibraryLock lock;
    if (i_iFitMode < 0 || i_iFitMode > 2)
        return S_FALSE;
    m_byTextFlags &= static_cast<BYTE>(~(KVTEXT_FIT_ONEROW | KVTEXT_FIT_NOWRAP));
    if (i_iFitMode == 1)
        m_byTextFlags |= KVTEXT_FIT_ONEROW;
    else if (i_iFitMode == 2)
        m_byTextFlags |= KVTEXT_FIT_NOWRAP;
    return S_OK;
}

HRESULT CKvDbText::GetFitMode(INT* o_piFitMode) {
    const CKvLibraryLock lock;
    if (o_piFitMode == nullptr)
        return E_INVALIDARG;
    *o_piFitMode =
        (m_byTextFlags & KVTEXT_FIT_NOWRAP) != 0 ? 2 : ((m_byTextFlags & KVTEXT_FIT_ONEROW) != 0 ? 1 : 0);
    return S_OK;
}

HRESULT CKvDbText::GetBorder(LONG_PTR* o_pBorder) {
    const CKvLibraryLock lock;
    if (o_pBorder == nullptr)
        return E_INVALIDARG;
    *o_pBorder = reinterpret_cast<LONG_PTR>(&m_Border);
    return S_OK;
}

HRESULT CKvDbText::SetScaleChange(double i_dScale) {
    const CKvLibraryLock lock;
    if (!(i_dScale > 0.0))
        return S_OK;
    // A scale that would leave the range (to infinity, or underflowing to 0, which a load reads as no
    // scale) is refused.
    if (!KvIsScale(m_dScaleChange * i_dScale) ||
        !KvIsFinite(m_dAreaHeight * m_dScaleChange * i_dScale, m_dAreaWidth * m_dScaleChange * i_dScale))
        return E_INVALIDARG;
    m_dScaleChange *= i_dScale;
    if (m_pRoot != nullptr)
        m_pRoot->SetPaperScale(m_dScaleChange);
    SetAreaHeight(m_dAreaHeight);
    SetAreaWidth(m_dAreaWidth);
    return S_OK;
}

HRESULT CKvDbText::GetScaleChange(double* o_pdScale) {
    const CKvLibraryLock lock;
    if (o_pdScale == nullptr)
        return E_INVALIDARG;
    *o_pdScale = m_dScaleChange;
    return S_OK;
}

// Flag bits: each setter takes 0 or 1 and refuses other values with S_FALSE, the text unchanged.
namespace {
HRESULT SetFlagBit(BYTE& io_byFlags, BYTE i_byBit, INT i_iValue) {
    if (i_iValue == 0)
        io_byFlags &= static_cast<BYTE>(~i_byBit);
    else if (i_iValue == 1)
        io_byFlags |= i_byBit;
    else
        return S_FALSE;
    return S_OK;
}
INT FlagBit(BYTE i_byFlags, BYTE i_byBit) {
    return (i_byFlags & i_byBit) != 0 ? 1 : 0;
}
} // namespace

HRESULT CKvDbText::GetTextHideFlag(INT* o_piShown) {
    const CKvLibraryLock lock;
    if (o_piShown == nullptr)
        return E_INVALIDARG;
    *o_piShown = FlagBit(m_byTextFlags, KVTEXT_SHOWN);
    return S_OK;
}

HRESULT CKvDbText::SetTextHideFlag(INT i_iShown) {
    const CKvLibraryLock lock;
    return SetFlagBit(m_byTextFlags, KVTEXT_SHOWN, i_iShown);
}

HRESULT CKvDbText::SetTextDirection(INT i_iDirection) {
    const CKvLibraryLock lock;
    return SetFlagBit(m_byTextFlags, KVTEXT_VERTICAL, i_iDirection);
}

HRESULT CKvDbText::GetTextDirection(INT* o_piDirection) {
    const CKvLibraryLock lock;
    return Give(o_piDirection, FlagBit(m_byTextFlags, KVTEXT_VERTICAL));
}

HRESULT CKvDbText::GetMirrState(INT* o_piState) {
    const CKvLibraryLock lock;
    if (o_piState == nullptr)
        return E_INVALIDARG;
    *o_piState = FlagBit(m_byTextFlags, KVTEXT_MIRROR);
    return S_OK;
}

HRESULT CKvDbText::SetMirrState(INT i_iState) {
    const CKvLibraryLock lock;
    const HRESULT hr = SetFlagBit(m_byTextFlags, KVTEXT_MIRROR, i_iState);
    if (hr == S_OK && m_pRoot != nullptr)
        m_pRoot->SetMirrState(i_iState);
    return hr;
}

HRESULT CKvDbText::SetOutlineDraw(INT i_iOutline) {
    const CKvLibraryLock lock;
    return SetFlagBit(m_byTextFlags, KVTEXT_OUTLINE, i_iOutline);
}

HRESULT CKvDbText::GetOutlineDraw(INT* o_piOutline) {
    const CKvLibraryLock lock;
    return Give(o_piOutline, FlagBit(m_byTextFlags, KVTEXT_OUTLINE));
}

HRESULT CKvDbText::SetIfGenerateDisplayData(INT i_iFlag) {
    const CKvLibraryLock lock;
    if (m_pRoot != nullptr)
        m_pRoot->SetSelectionGenDispData(i_iFlag);
    return S_OK;
}

HRESULT CKvDbText::GetIfGenerateDisplayData(INT* o_piFlag) {
    const CKvLibraryLock lock;
    if (m_pRoot == nullptr || !m_pRoot->HasSelection())
        return S_FALSE;
    if (o_piFlag == nullptr)
        return E_INVALIDARG;
    *o_piFlag = m_pRoot->GetSelectionGenDispData();
    return S_OK;
}

HRESULT CKvDbText::SetVisiable(INT i_iVisible) {
    const CKvLibraryLock lock;
    m_iVisiable = i_iVisible;
    return S_OK;
}

HRESULT CKvDbText::GetVisiable(INT* o_piVisible) {
    const CKvLibraryLock lock;
    return Give(o_piVisible, m_iVisiable);
}

HRESULT CKvDbText::SetMirrorAxisAng(double i_dAngle) {
    const CKvLibraryLock lock;
    if (!KvIsFinite(i_dAngle))
        return E_INVALIDARG;
    m_dMirrorAxisAng = i_dAngle;
    return S_OK;
}

// The mirror axis angle as stored; reading it from the text's transforms comes with them.
HRESULT CKvDbText::GetMirrorAxisAng(double* o_pdAngle) {
    const CKvLibraryLock lock;
    return Give(o_pdAngle, m_dMirrorAxisAng);
}

HRESULT CKvDbText::SetEditState(INT i_iState) {
    const CKvLibraryLock lock;
    if (m_pRoot != nullptr)
        m_pRoot->SetEditState(i_iState != 0);
    return S_OK;
}

HRESULT CKvDbText::GetEditState(INT* o_piState) {
    const CKvLibraryLock lock;
    return Give(o_piState, m_pRoot != nullptr && m_pRoot->GetEditState() ? 1 : 0);
}

HRESULT CKvDbText::SetCompositorFlag(INT i_iFlag) {
    const CKvLibraryLock lock;
    if (m_pRoot != nullptr)
        m_pRoot->SetCompositorFlag(KvKeptCompositorFlag(i_iFlag));
    return S_OK;
}

HRESULT CKvDbText::GetCompositorFlag(INT* o_piFlag) {
    const CKvLibraryLock lock;
    return Give(o_piFlag, m_pRoot != nullptr ? m_pRoot->GetCompositorFlag() : 0);
}

HRESULT CKvDbText::SetCfgMirrState(INT i_iState) {
    const CKvLibraryLock lock;
    m_iCfgMirrState = i_iState;
    return S_OK;
}

HRESULT CKvDbText::GetCfgMirrState(INT* o_piState) {
    const CKvLibraryLock lock;
    return Give(o_piState, m_iCfgMirrState);
}

HRESULT CKvDbText::SetYIntFac(double i_dYIntFac) {
    const CKvLibraryLock lock;
    if (!KvIsFinite(i_dYIntFac))
        return E_INVALIDARG;
    m_dYIntFac = i_dYIntFac;
    if (m_pRoot != nullptr)
        m_pRoot->SetYIntFac(i_dYIntFac);
    return S_OK;
}

HRESULT CKvDbText::GetYIntFac(double* o_pdYIntFac) {
    const CKvLibraryLock lock;
    return Give(o_pdYIntFac, m_dYIntFac);
}

HRESULT CKvDbText::SetYIntStyle(INT i_iYIntStyle) {
    const CKvLibraryLock lock;
    m_iYIntStyle = i_iYIntStyle;
    if (m_pRoot != nullptr)
        m_pRoot->SetYIntStyle(i_iYIntStyle);
    return S_OK;
}

HRESULT CKvDbText::GetYIntStyle(INT* o_piYIntStyle) {
    const CKvLibraryLock lock;
    return Give(o_piYIntStyle, m_iYIntStyle);
}

HRESULT CKvDbText::SetSingleExplode(INT i_iSingle) {
    const CKvLibraryLock lock;
    m_iSingleExplode = i_iSingle;
    return S_OK;
}

HRESULT CKvDbText::GetSingleExplode(INT* o_piSingle) {
    const CKvLibraryLock lock;
    return Give(o_piSingle, m_iSingleExplode);
}

HRESULT CKvDbText::SetSpaceExpLode(INT i_iSpace) {
    const CKvLibraryLock lock;
    m_iSpaceExpLode = i_iSpace;
    return S_OK;
}

HRESULT CKvDbText::GetSpaceExpLode(INT* o_piSpace) {
    const CKvLibraryLock lock;
    return Give(o_piSpace, m_iSpaceExpLode);
}

HRESULT CKvDbText::SetIndent(double i_dIndent) {
    const CKvLibraryLock lock;
    if (!KvIsFinite(i_dIndent))
        return E_INVALIDARG;
    m_dIndent = i_dIndent;
    return S_OK;
}

HRESULT CKvDbText::GetIndent(double* o_pdIndent) {
    const CKvLibraryLock lock;
    return Give(o_pdIndent, m_dIndent);
}

HRESULT CKvDbText::SetRowHeight(double i_dRowHeight) {
    const CKvLibraryLock lock;
    if (!KvIsFinite(i_dRowHeight))
        return E_INVALIDARG;
    m_dRowHeight = i_dRowHeight;
    return S_OK;
}

HRESULT CKvDbText::GetRowHeight(double* o_pdRowHeight) {
    const CKvLibraryLock lock;
    return Give(o_pdRowHeight, m_dRowHeight);
}

HRESULT CKvDbText::SetRoughStyle(IKvRoughStyle*) {
    const CKvLibraryLock lock;
    return S_OK;
}

HRESULT CKvDbText::GetRoughStyle(IKvRoughStyle**) {
    const CKvLibraryLock lock;
    return S_OK;
}

HRESULT CKvDbText::SetChapterHeight(double i_dHeight) {
    const CKvLibraryLock lock;
    if (!KvIsFinite(i_dHeight))
        return E_INVALIDARG;
    if (m_pRoot != nullptr)
        m_pRoot->SetHeight(i_dHeight);
    return S_OK;
}

// The width factor the text was last given (through its current attribute); the chapter's while it follows
// the style.
double CKvDbText::CurrentWidFac(bool i_bWestern) const {
    if (m_pRoot == nullptr)
        return 1.0;
    GlyphAttExt att;
    m_pRoot->GetSelectionCurAttExt(att);
    const double factor = i_bWestern ? att.dEWidFac : att.dCWidFac;
    return factor > 0.0 ? factor : (i_bWestern ? m_pRoot->GetTxtEWidFac() : m_pRoot->GetTxtCWidFac());
}

HRESULT CKvDbText::GetTextEWidFac(double* o_pdFactor) {
    const CKvLibraryLock lock;
    return Give(o_pdFactor, CurrentWidFac(true));
}

HRESULT CKvDbText::GetTextCWidFac(double* o_pdFactor) {
    const CKvLibraryLock lock;
    return Give(o_pdFactor, CurrentWidFac(false));
}
