/*
 * Keeps the state of a section cut and moves it as one piece. The cut points, arrow feet and text
 * locations are live host points, so Trans and the grip code change the cut by writing through
 * what CutPoints returns. Adding a point or transforming the cut ends in Generate, while the
 * setters for points, type, direction and angle only store. Update first lets FollowView shift the
 * cut by its view's displacement, through Translate and Trans, and then generates. That
 * displacement is measured from m_LastViewPos, which SetCutView sets, or ResolvePendingView for a
 * view still pending.
 */
#include "src/symbol/cuts/CKvDbDimCuts.h"

#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDbReltnColl.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/IMatrix.h"
#include "host/idl/InsertedObject.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "host/math/KvFinite.h"
#include "host/mo/KvMoValues.h"
#include "host/qel/QelDbDimensions.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/base/KvDimExplode.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/CPravelModule.h"
#include "src/entity/KvCategoryName.h"
#include "src/entity/KvHostObjects.h"
#include "src/symbol/KvSymbolMembers.h"
#include "src/symbol/KvSymbolRecord.h"
#include "src/symbol/KvSymbolStyleOverrides.h"

#include <cmath>

OBJECT_ENTRY_AUTO(CLSID_KvDbDimCuts, CKvDbDimCuts)

using pravel::symbol::KvGiveMember;
using pravel::symbol::KvGiveValue;
using pravel::symbol::KvMadeMember;

namespace {

constexpr LONG kStatusInitial = 0x200000;
// The status by which a view reports that it moved.
constexpr LONG kStatusViewMoved = KVDB_VALID;

// These keys and those of kCutsSetters must stay the same set, and the kind named here must fit
// the member pointer filled in there: a Size key goes with .size, a Flag key with .flag. A new
// override needs a line in both tables.
constexpr KvOverrideKey kCutsKeys[] = {
    {kCutsOvrTxtHeight, eKvOverrideKind::Size}, {kCutsOvrTxtStyle, eKvOverrideKind::TextStyle},
    {kCutsOvrTxtColor, eKvOverrideKind::Color}, {kCutsOvrArrowVisible, eKvOverrideKind::Flag},
    {kCutsOvrScale, eKvOverrideKind::Size},
};

constexpr pravel::symbol::KvStyleSetter<IKvCutsStyle> kCutsSetters[] = {
    {.lKey = kCutsOvrTxtHeight, .size = &IKvCutsStyle::put_TxtHeight},
    {.lKey = kCutsOvrTxtStyle, .textStyle = &IKvCutsStyle::put_TxtStyle},
    {.lKey = kCutsOvrTxtColor, .color = &IKvCutsStyle::put_TxtColor},
    {.lKey = kCutsOvrArrowVisible, .flag = &IKvCutsStyle::put_IsArrowVisible},
    {.lKey = kCutsOvrScale, .size = &IKvCutsStyle::put_Scale},
};

} // namespace

// The span refers to a table with static storage, so it stays valid while the module is loaded.
std::span<const KvOverrideKey> KvCutsOverrideKeys() {
    return kCutsKeys;
}

CKvDbDimCuts::CKvDbDimCuts() : KvSymbolEntity(kCutsKeys) {}

// ATL calls this once after the constructor and discards the object when it fails. The attribute
// data comes from the base; if it is null, the maker starts from E_OUTOFMEMORY.
HRESULT CKvDbDimCuts::FinalConstruct() {
    const CKvLibraryLock lock;
    // Every member the cut works with, or no cut at all.
    HRESULT hr = pravel::symbol::KvSymbolMemberMaker(m_ipAttData == nullptr ? E_OUTOFMEMORY : S_OK)
                     .Db(DoStyleRef, m_ipStyleRef)
                     .Db(DoStyleRef, m_ipViewRef)
                     .Made([this] { return CreateDispData(); }, m_ipDispData)
                     .Result();
    if (FAILED(hr))
        return hr;
    SetStatus(kStatusInitial);
    m_sArrowDir = 0;
    hr = pravel::symbol::KvSymbolMemberMaker(S_OK)
             .Math(MoXYZ, m_ipStaArrowPt)
             .Math(MoXYZ, m_ipEndArrowPt)
             .Math(MoIXYZColl, m_ipCutsPts)
             .Result();
    m_lType = 0;
    m_dRotateAngle = 0.0;
    return hr;
}

// Each element holds its own reference, so the points outlive the loop that uses them even if the
// collection member is replaced meanwhile.
std::vector<CComPtr<IXYZ>> CKvDbDimCuts::CutPoints() const {
    std::vector<CComPtr<IXYZ>> pts;
    KvCollItems<IXYZ>(m_ipCutsPts, pts);
    return pts;
}

CComPtr<IXYZ> CKvDbDimCuts::CopyOf(IXYZ* i_ipPt) {
    CComPtr<IXYZ> copy;
    if (FAILED(KvCreateMathObject(MoXYZ, &copy)) || copy == nullptr || FAILED(copy->PutIXYZ(i_ipPt)))
        return nullptr;
    return copy;
}

HRESULT CKvDbDimCuts::get_CutsPts(IKvIXYZColl** o_ppPts) {
    return KvGiveMember(m_ipCutsPts, o_ppPts);
}

HRESULT CKvDbDimCuts::put_CutsPts(IKvIXYZColl* i_ipPts) {
    const CKvLibraryLock lock;
    if (!KvIsFinitePts(i_ipPts))
        return E_INVALIDARG;
    CComPtr<IKvIXYZColl> clone;
    const HRESULT hr = i_ipPts->Clone(&clone);
    if (FAILED(hr) || clone == nullptr)
        return FAILED(hr) ? hr : E_OUTOFMEMORY;
    // The member is replaced only after the clone succeeded, so a refused or failed put leaves the
    // old line whole. Nothing is drawn here; the new line shows at the next Generate.
    m_ipCutsPts = clone;
    return S_OK;
}

HRESULT CKvDbDimCuts::AddCutsPt(IXYZ* i_ipPt) {
    const CKvLibraryLock lock;
    if (!KvIsFinitePt(i_ipPt))
        return E_INVALIDARG;
    CComPtr<IXYZ> copy = CopyOf(i_ipPt);
    if (copy == nullptr)
        return E_OUTOFMEMORY;
    const HRESULT hr = m_ipCutsPts->AddTail(copy, nullptr);
    if (FAILED(hr))
        return hr;
    // The result is not passed on: the point is stored by now, and a cut with no style yet makes
    // Generate answer S_FALSE.
    Generate();
    return S_OK;
}

HRESULT CKvDbDimCuts::GetCutsPtsCount(ULONG_PTR* o_pCount) {
    if (o_pCount == nullptr)
        return E_INVALIDARG;
    ULONG count = 0;
    m_ipCutsPts->GetCount(&count);
    *o_pCount = count;
    return S_OK;
}

HRESULT CKvDbDimCuts::GetCutsPt(ULONG_PTR i_lIndex, IXYZ** o_ippPt) {
    const CKvLibraryLock lock;
    if (o_ippPt == nullptr)
        return E_INVALIDARG;
    ULONG count = 0;
    m_ipCutsPts->GetCount(&count);
    // The full-width index is compared before it is narrowed to ULONG. In a 64-bit build an index
    // of 0x100000000 would otherwise become 0 and return the first point.
    if (i_lIndex >= count)
        return E_INVALIDARG;
    *o_ippPt = nullptr;
    LONG_PTR pos = 0;
    HRESULT hr = m_ipCutsPts->FindIndex(static_cast<ULONG>(i_lIndex), &pos);
    return SUCCEEDED(hr) ? m_ipCutsPts->GetAt(pos, o_ippPt) : hr;
}

HRESULT CKvDbDimCuts::AddCutsText(IXYZ* i_ipTextLocPt, BSTR i_bsContext) {
    const CKvLibraryLock lock;
    if (!KvIsFinitePt(i_ipTextLocPt) || i_bsContext == nullptr)
        return E_INVALIDARG;
    // The cut keeps its own point, so that moving the caller's point later moves no letter.
    CComPtr<IXYZ> copy = CopyOf(i_ipTextLocPt);
    if (copy == nullptr)
        return E_OUTOFMEMORY;
    // Only the list grows here; unlike AddCutsPt, this call does not generate, so the letter
    // appears with the next generation.
    m_CutTexts.push_back({copy, KvSymbolText(i_bsContext)});
    return S_OK;
}

HRESULT CKvDbDimCuts::GetTextCount(ULONG_PTR* o_pCount) {
    return KvGiveValue<ULONG_PTR>(m_CutTexts.size(), o_pCount);
}

HRESULT CKvDbDimCuts::GetCutsText(ULONG_PTR i_lIndex, IXYZ** o_ippPt, BSTR* o_bsContext) {
    const CKvLibraryLock lock;
    // The index one past the end has its own answer. With two texts, 0 and 1 succeed, 2 gives
    // E_FAIL and 3 gives E_INVALIDARG.
    if (o_ippPt == nullptr || o_bsContext == nullptr || i_lIndex > m_CutTexts.size())
        return E_INVALIDARG;
    if (i_lIndex == m_CutTexts.size())
        return E_FAIL;
    const CutText& text = m_CutTexts[i_lIndex];
    BSTR copy = nullptr;
    // The string is made first because it can fail; until it exists neither out-pointer is
    // written.
    const HRESULT hr = KvSymbolGiveText(text.sText, &copy);
    if (FAILED(hr))
        return hr;
    *o_bsContext = copy;
    *o_ippPt = nullptr;
    return text.ipLocPt.CopyTo(o_ippPt);
}

HRESULT CKvDbDimCuts::get_ArrowDir(SHORT* o_psDir) {
    return KvGiveValue(m_sArrowDir, o_psDir);
}

// Zero turns the arrows a quarter turn counterclockwise from the line's direction, any other value
// clockwise. For a line running along +x, 0 points them to +y and 1 to -y.
HRESULT CKvDbDimCuts::put_ArrowDir(SHORT i_sDir) {
    m_sArrowDir = i_sDir;
    return S_OK;
}

HRESULT CKvDbDimCuts::get_StaArrowPt(IXYZ** o_ppPt) {
    return KvGiveMember(m_ipStaArrowPt, o_ppPt);
}

// Moves an arrow foot together with its end of the line. Both must move, because DrawArrows sets
// the feet again from the first and last segment, and a foot moved alone would jump back at the
// next generation with visible arrows. On a one-point line head and tail are the same point, so
// either put moves it.
HRESULT CKvDbDimCuts::PutArrowPt(IXYZ* i_ipOwn, IXYZ* i_ipGiven, bool i_bFirst) {
    if (!KvIsFinitePt(i_ipGiven))
        return E_INVALIDARG;
    XYZ at = KvDimGeom::PtOf(i_ipGiven);
    HRESULT hr = i_ipOwn->PutXYZ(at.x, at.y, at.z);
    if (FAILED(hr))
        return hr;
    // The arrow's end of the cut line goes with it; a cut without points has only its arrow point.
    CComPtr<IXYZ> end;
    if (i_bFirst)
        m_ipCutsPts->GetHead(&end);
    else
        m_ipCutsPts->GetTail(&end);
    if (end != nullptr)
        end->PutXYZ(at.x, at.y, at.z);
    return S_OK;
}

HRESULT CKvDbDimCuts::put_StaArrowPt(IXYZ* i_ipPt) {
    const CKvLibraryLock lock;
    return PutArrowPt(m_ipStaArrowPt, i_ipPt, true);
}

HRESULT CKvDbDimCuts::get_EndArrowPt(IXYZ** o_ppPt) {
    return KvGiveMember(m_ipEndArrowPt, o_ppPt);
}

HRESULT CKvDbDimCuts::put_EndArrowPt(IXYZ* i_ipPt) {
    const CKvLibraryLock lock;
    return PutArrowPt(m_ipEndArrowPt, i_ipPt, false);
}

HRESULT CKvDbDimCuts::get_CutsStyle(IKvCutsStyle** o_ppStyle) {
    return GiveStyle(o_ppStyle);
}

HRESULT CKvDbDimCuts::put_CutsStyle(IKvCutsStyle* i_ipStyle) {
    return ReferStyle(i_ipStyle);
}

HRESULT CKvDbDimCuts::get_type(LONG* o_plType) {
    return KvGiveValue(m_lType, o_plType);
}

// Type 1 draws a single arrow at the first point and offers no grips. Type 0 draws nothing until
// there are two points. Other values are stored unchecked.
HRESULT CKvDbDimCuts::put_type(LONG i_lType) {
    m_lType = i_lType;
    return S_OK;
}

HRESULT CKvDbDimCuts::get_RotateAngle(double* o_pdAngle) {
    return KvGiveValue(m_dRotateAngle, o_pdAngle);
}

// The angle is in radians, as Trans and the type-1 arrow use it. It is stored as given, without
// reduction to one turn; Trans later replaces it by an angle below 2 pi.
HRESULT CKvDbDimCuts::put_RotateAngle(double i_dAngle) {
    if (!KvIsFinite(i_dAngle))
        return E_INVALIDARG;
    m_dRotateAngle = i_dAngle;
    return S_OK;
}

// The coordinates are not checked here: AddCutsPt refuses values that are not finite and stores
// its own copy, so this point is only temporary.
HRESULT CKvDbDimCuts::AddCutsPtCoord(double i_dX, double i_dY, double i_dZ) {
    CComPtr<IXYZ> pt = KvDimGeom::NewPt(XYZ(i_dX, i_dY, i_dZ));
    return pt == nullptr ? E_OUTOFMEMORY : AddCutsPt(pt);
}

CComPtr<IKvDbObject> CKvDbDimCuts::ViewObject() const {
    CComPtr<IKvDbObject> view;
    m_ipViewRef->GetRefObj(&view);
    return view;
}

// o_Pt is written only on success, so callers must test the result before using it.
bool CKvDbDimCuts::ViewInsertPt(XYZ& o_Pt) const {
    CComPtr<IKvDbObject> view = ViewObject();
    CComPtr<InsertedObject> inserted;
    CComPtr<IXYZ> at;
    if (view == nullptr || FAILED(view->QueryInterface(&inserted)) || inserted == nullptr ||
        FAILED(inserted->GetInsertPt(&at)) || at == nullptr)
        return false;
    o_Pt = KvDimGeom::PtOf(at);
    return true;
}

// Tying the cut to a view takes the view's present position as the starting point, so the next
// FollowView sees no displacement and the cut stays where it was placed. Height is dropped because
// a cut follows its view in x and y only.
HRESULT CKvDbDimCuts::SetCutView(IKvDbObject* i_pObjView) {
    const CKvLibraryLock lock;
    if (i_pObjView == nullptr)
        return m_ipViewRef->SetRefObj(nullptr);
    const HRESULT hr = m_ipViewRef->SetRefObj(i_pObjView);
    if (FAILED(hr))
        return hr;
    m_bViewPending = false;
    XYZ at;
    if (ViewInsertPt(at))
        m_LastViewPos = XYZ(at.x, at.y, 0.0);
    return S_OK;
}

// Detach hands the reference to the caller. With no view the answer is still S_OK, with a null
// object.
HRESULT CKvDbDimCuts::GetCutView(IKvDbObject** o_ppObjView) {
    const CKvLibraryLock lock;
    if (o_ppObjView == nullptr)
        return E_INVALIDARG;
    *o_ppObjView = ViewObject().Detach();
    return S_OK;
}

// Stays pending while the view or its insertion point cannot be had, so a later call can try
// again.
void CKvDbDimCuts::ResolvePendingView() {
    XYZ at;
    if (!m_bViewPending || !ViewInsertPt(at))
        return;
    m_LastViewPos = XYZ(at.x, at.y, 0.0);
    m_bViewPending = false;
}

bool CKvDbDimCuts::IsViewModified() const {
    CComPtr<IKvDbObject> view = ViewObject();
    BOOL moved = FALSE;
    return view != nullptr && SUCCEEDED(view->JudgeStatus(kStatusViewMoved, &moved)) && moved;
}

// Builds a pure shift and leaves the moving to Trans, so points, feet and letters all move by the
// same matrix.
HRESULT CKvDbDimCuts::Translate(double i_dX, double i_dY) {
    CComPtr<IMatrix> mat;
    CComPtr<IXYZ> offset = KvDimGeom::NewPt(XYZ(i_dX, i_dY, 0.0));
    HRESULT hr = KvMadeMember(KvCreateMathObject(MoMatrix, &mat), mat);
    if (SUCCEEDED(hr) && offset == nullptr)
        hr = E_OUTOFMEMORY;
    if (SUCCEEDED(hr))
        hr = mat->Move(offset);
    return SUCCEEDED(hr) ? Trans(mat) : hr;
}

// Shifts the cut only if the view reports a move and its x or y really differs. With the last
// position (10, 20) and the view now at (13, 20), the cut moves by (3, 0).
void CKvDbDimCuts::FollowView() {
    ResolvePendingView();
    XYZ at;
    if (m_bViewPending || !IsViewModified() || !ViewInsertPt(at))
        return;
    const double dx = at.x - m_LastViewPos.x, dy = at.y - m_LastViewPos.y;
    // Stored before the shift, so that a second call with the view still in place finds dx and dy
    // zero.
    m_LastViewPos = XYZ(at.x, at.y, 0.0);
    if (dx != 0.0 || dy != 0.0)
        Translate(dx, dy);
}

// The view is followed first so that generation draws the moved cut. S_FALSE from Generate, as for
// a cut without a style, is returned as it is and reported as 0 done.
HRESULT CKvDbDimCuts::Update(LONG* o_plDone) {
    const CKvLibraryLock lock;
    FollowView();
    const HRESULT hr = Generate();
    if (o_plDone != nullptr)
        *o_plDone = hr == S_OK ? 1 : 0;
    return hr;
}

// The overrides go onto a clone because the referenced style itself must keep its values. The
// out-pointer is written only after every step succeeded; on a failure the clone is released.
HRESULT CKvDbDimCuts::BuildSelfCutsStyle(IKvCutsStyle** o_ppStyle) {
    const CKvLibraryLock lock;
    if (o_ppStyle == nullptr)
        return E_INVALIDARG;
    CComPtr<IKvDbObject> referenced, clone;
    if (FAILED(m_ipStyleRef->GetRefObj(&referenced)) || referenced == nullptr)
        return S_FALSE;
    CComPtr<IKvCutsStyle> copy;
    HRESULT hr = referenced->Clone(&clone);
    if (SUCCEEDED(hr) && clone != nullptr)
        hr = clone->QueryInterface(&copy);
    if (FAILED(hr) || copy == nullptr)
        return FAILED(hr) ? hr : E_NOINTERFACE;
    if (FAILED(hr = ApplyCutsOverrideMap(copy)))
        return hr;
    *o_ppStyle = copy.Detach();
    return S_OK;
}

HRESULT CKvDbDimCuts::ApplyCutsOverrideMap(IKvCutsStyle* io_ipStyle) const {
    return pravel::symbol::KvApplyStyleOverrides<IKvCutsStyle>(m_OverrideMap, io_ipStyle, kCutsSetters);
}

HRESULT CKvDbDimCuts::Trans(IMatrix* i_ipMat) {
    const CKvLibraryLock lock;
    if (i_ipMat == nullptr)
        return E_INVALIDARG;
    for (const CComPtr<IXYZ>& pt : CutPoints())
        pt->Trans(i_ipMat);
    m_ipStaArrowPt->Trans(i_ipMat);
    m_ipEndArrowPt->Trans(i_ipMat);
    for (const CutText& text : m_CutTexts)
        text.ipLocPt->Trans(i_ipMat);
    // The type-1 arrow's direction turns and mirrors with the drawing: the image of its unit vector.
    CComPtr<IXYZ> base = KvDimGeom::NewPt(XYZ());
    CComPtr<IXYZ> tip = KvDimGeom::NewPt(XYZ(std::cos(m_dRotateAngle), std::sin(m_dRotateAngle), 0.0));
    if (base != nullptr && tip != nullptr && SUCCEEDED(base->Trans(i_ipMat)) &&
        SUCCEEDED(tip->Trans(i_ipMat))) {
        const XYZ b = KvDimGeom::PtOf(base), t = KvDimGeom::PtOf(tip);
        // Both ends of the unit vector are transformed and subtracted, which cancels any shift.
        // For angle 0, a quarter turn moves the tip from (1, 0) to (0, 1) about the base and gives
        // pi / 2. If the two images coincide or are not finite there is no direction, and the old
        // angle stays.
        if (std::isfinite(t.x - b.x) && std::isfinite(t.y - b.y) && (t.x != b.x || t.y != b.y)) {
            const double angle = KvDimGeom::LineAngle(b, t);
            m_dRotateAngle = angle < 2.0 * KvDimGeom::kPi ? angle : 0.0;
        }
    }
    ScaleByTransform(i_ipMat, true);
    // Last, because it draws from the points, angle and scale as the transform leaves them.
    Generate();
    return S_OK;
}

HRESULT CKvDbDimCuts::Explode(IKvDbEntColl** o_ppColl) {
    const CKvLibraryLock lock;
    return pravel::dim::ExplodePieces(m_ipDispData, false, o_ppColl);
}

HRESULT CKvDbDimCuts::UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    KvSymbolEntity::UpdateRelation(i_lpIdMap, i_ipDb);
    // Must follow the base call, which updates the references: the view's position can be read
    // only once its reference resolves.
    ResolvePendingView();
    return S_OK;
}

HRESULT CKvDbDimCuts::DiffuseStatus(LONG i_lStatus) {
    const CKvLibraryLock lock;
    IKvDbEntityToProxyImpl<IKvDbEntity>::DiffuseStatus(i_lStatus);
    m_ipStyleRef->DiffuseStatus(i_lStatus);
    m_ipViewRef->DiffuseStatus(i_lStatus);
    return S_OK;
}
