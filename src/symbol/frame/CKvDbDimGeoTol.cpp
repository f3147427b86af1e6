#include "src/symbol/frame/CKvDbDimGeoTol.h"

#include "host/idl/IKvColor.h"
#include "host/idl/IKvCurCoord.h"
#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbReltnColl.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/ILine.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IVector.h"
#include "host/idl/IXYZ.h"
#include "host/idl/MathConstService.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "host/qel/QelDbDimensions.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/base/KvDimDisplayData.h"
#include "src/dim/geom/KvRefPtCheck.h"
#include "src/entity/CPravelModule.h"
#include "src/entity/KvCategoryName.h"
#include "src/symbol/KvSymbolMembers.h"
#include "src/symbol/KvSymbolRecord.h"
#include "src/symbol/KvSymbolStyleOverrides.h"

#include <cmath>
#include <vector>

OBJECT_ENTRY_AUTO(CLSID_KvDbDimGeoTol, CKvDbDimGeoTol)

using namespace pravel::symbol;

namespace {

constexpr LONG kStatusInitialPoints = 0x20000;

constexpr KvOverrideKey kGeoTolKeys[] = {
    {kGeoTolOvrTxtHeight, eKvOverrideKind::Size},    {kGeoTolOvrTxtStyle, eKvOverrideKind::TextStyle},
    {kGeoTolOvrTxtColor, eKvOverrideKind::Color},    {kGeoTolOvrFrmColor, eKvOverrideKind::Color},
    {kGeoTolOvrSymbolColor, eKvOverrideKind::Color}, {kGeoTolOvrScale, eKvOverrideKind::Size},
    {kGeoTolOvrHasTol2, eKvOverrideKind::Flag},      {kGeoTolOvrIsTailZS, eKvOverrideKind::Flag},
};

HRESULT GiveFlag(bool i_bSet, VARIANT_BOOL* o_pvb) {
    if (o_pvb == nullptr)
        return E_INVALIDARG;
    *o_pvb = i_bSet ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

bool IsFilterKey(LONG i_lKey) {
    return i_lKey == 83 || i_lKey == 84 || i_lKey == 104 || i_lKey == 108 || (i_lKey >= 15 && i_lKey <= 19);
}

constexpr pravel::symbol::KvStyleSetter<IKvGeoTolStyle> kGeoTolSetters[] = {
    {.lKey = kGeoTolOvrTxtHeight, .size = &IKvGeoTolStyle::put_TxtHeight},
    {.lKey = kGeoTolOvrTxtStyle, .textStyle = &IKvGeoTolStyle::put_TxtStyle},
    {.lKey = kGeoTolOvrTxtColor, .color = &IKvGeoTolStyle::put_TxtColor},
    {.lKey = kGeoTolOvrFrmColor, .color = &IKvGeoTolStyle::put_FrmColor},
    {.lKey = kGeoTolOvrSymbolColor, .color = &IKvGeoTolStyle::put_SymbolColor},
    {.lKey = kGeoTolOvrScale, .size = &IKvGeoTolStyle::put_Scale},
    {.lKey = kGeoTolOvrHasTol2, .flag = &IKvGeoTolStyle::put_HasTol2},
    {.lKey = kGeoTolOvrIsTailZS, .flag = &IKvGeoTolStyle::put_IsTailZS},
};

} // namespace

std::span<const KvOverrideKey> KvGeoTolOverrideKeys() {
    return kGeoTolKeys;
}

CKvDbDimGeoTol::CKvDbDimGeoTol() : KvSymbolBlanking(kGeoTolKeys) {}

HRESULT CKvDbDimGeoTol::FinalConstruct() {
    const CKvLibraryLock lock;
    // Every member the frame works with, or no frame at all.
    const HRESULT hr = ConstructSymbol(MakeSymbolMembers()
                                           .Db(DoEntColl, m_ipFramePieces)
                                           .Db(DoDbRefPt, m_ipStaRefPt)
                                           .Db(DoDbRefPt, m_ipGDirLocPt)
                                           .Db(DoGeoTolColl, m_ipGeoTols)
                                           .Math(MoIXYZColl, m_ipLeaderPts)
                                           .Result());
    if (SUCCEEDED(hr))
        SetStatus(kStatusInitialPoints);
    return hr;
}

HRESULT CKvDbDimGeoTol::get_LeaderPts(IKvIXYZColl** o_ppPts) {
    return KvGiveMember(m_ipLeaderPts, o_ppPts);
}

HRESULT CKvDbDimGeoTol::put_LeaderPts(IKvIXYZColl* i_ipPts) {
    const CKvLibraryLock lock;
    return KvPutLeaderPoints(m_ipLeaderPts, i_ipPts);
}

HRESULT CKvDbDimGeoTol::get_Direction(SHORT* o_psDirection) {
    if (o_psDirection == nullptr)
        return E_INVALIDARG;
    *o_psDirection = m_sDirection;
    return S_OK;
}

HRESULT CKvDbDimGeoTol::put_Direction(SHORT i_sDirection) {
    m_sDirection = i_sDirection;
    return S_OK;
}

HRESULT CKvDbDimGeoTol::get_Row(ULONG* o_pulRows) {
    if (o_pulRows == nullptr)
        return E_INVALIDARG;
    return m_ipGeoTols->GetCount(o_pulRows);
}

HRESULT CKvDbDimGeoTol::get_TopNote(BSTR* o_pbsNote) {
    return KvSymbolGiveText(m_sTopNote, o_pbsNote);
}

HRESULT CKvDbDimGeoTol::put_TopNote(BSTR i_bsNote) {
    m_sTopNote = KvSymbolText(i_bsNote);
    return S_OK;
}

HRESULT CKvDbDimGeoTol::get_BottomNote(BSTR* o_pbsNote) {
    return KvSymbolGiveText(m_sBottomNote, o_pbsNote);
}

HRESULT CKvDbDimGeoTol::put_BottomNote(BSTR i_bsNote) {
    m_sBottomNote = KvSymbolText(i_bsNote);
    return S_OK;
}

HRESULT CKvDbDimGeoTol::get_GeoTolStyle(IKvGeoTolStyle** o_ppStyle) {
    return GiveStyle(o_ppStyle);
}

HRESULT CKvDbDimGeoTol::put_GeoTolStyle(IKvGeoTolStyle* i_ipStyle) {
    return ReferStyle(i_ipStyle);
}

HRESULT CKvDbDimGeoTol::get_StaRefPt(IKvDbRefPt** o_ppPt) {
    return KvGiveMember(m_ipStaRefPt, o_ppPt);
}

HRESULT CKvDbDimGeoTol::PutPoint(IKvDbRefPt* i_ipOwn, IKvDbRefPt* i_ipGiven) {
    return KvPutRefPoint(i_ipOwn, i_ipGiven);
}

HRESULT CKvDbDimGeoTol::put_StaRefPt(IKvDbRefPt* i_ipPt) {
    const CKvLibraryLock lock;
    if (i_ipPt == nullptr)
        return E_INVALIDARG;
    return PutPoint(m_ipStaRefPt, i_ipPt);
}

HRESULT CKvDbDimGeoTol::get_GeoTols(IKvGeoTolColl** o_ppRows) {
    return KvGiveMember(m_ipGeoTols, o_ppRows);
}

HRESULT CKvDbDimGeoTol::put_GeoTols(IKvGeoTolColl* i_ipRows) {
    const CKvLibraryLock lock;
    if (i_ipRows == nullptr)
        return E_INVALIDARG;
    if (KvIsSameUnknown(i_ipRows, m_ipGeoTols))
        return S_OK;
    // The given rows are walked before the own ones go, so that a walk that fails changes nothing.
    std::vector<CComPtr<IKvGeoTol>> rows;
    const HRESULT hr = KvListObjects<IKvGeoTol>(i_ipRows, rows);
    if (FAILED(hr))
        return hr;
    KvReplaceObjects(m_ipGeoTols.p, rows);
    return S_OK;
}

HRESULT CKvDbDimGeoTol::get_AllRoundSymbol(VARIANT_BOOL* o_pvbAllRound) {
    return GiveFlag(m_byAllRoundSymbol == 1, o_pvbAllRound);
}

HRESULT CKvDbDimGeoTol::put_AllRoundSymbol(VARIANT_BOOL i_vbAllRound) {
    m_byAllRoundSymbol = i_vbAllRound == VARIANT_TRUE ? 1 : 0;
    return S_OK;
}

HRESULT CKvDbDimGeoTol::get_IsDrawGDir(VARIANT_BOOL* o_pvbDraw) {
    return GiveFlag(m_lIsDrawGDir != 0, o_pvbDraw);
}

HRESULT CKvDbDimGeoTol::put_IsDrawGDir(VARIANT_BOOL i_vbDraw) {
    m_lIsDrawGDir = i_vbDraw == VARIANT_TRUE ? 1 : 0;
    return S_OK;
}

HRESULT CKvDbDimGeoTol::get_GDirLocPt(IKvDbRefPt** o_ppPt) {
    return KvGiveMember(m_ipGDirLocPt, o_ppPt);
}

HRESULT CKvDbDimGeoTol::put_GDirLocPt(IKvDbRefPt* i_ipPt) {
    const CKvLibraryLock lock;
    if (i_ipPt == nullptr)
        return m_lIsDrawGDir != 0 ? E_INVALIDARG : S_OK;
    return PutPoint(m_ipGDirLocPt, i_ipPt);
}

HRESULT CKvDbDimGeoTol::get_SelfGeoTolStyle(IKvGeoTolStyle** o_ppStyle) {
    // A reference to nothing (or to no frame style) gives the host's default frame style.
    return MakeStyleCopy(
        o_ppStyle, [](IKvGeoTolStyle** o_ppMade) { return KvCreateDbObject(DoObj114, o_ppMade); },
        kGeoTolSetters);
}

HRESULT CKvDbDimGeoTol::ApplyGeoTolOverrideMap(IKvGeoTolStyle* io_ipStyle) const {
    return pravel::symbol::KvApplyStyleOverrides<IKvGeoTolStyle>(m_OverrideMap, io_ipStyle, kGeoTolSetters);
}

HRESULT CKvDbDimGeoTol::DiffuseStatus(LONG i_lStatus) {
    return DiffuseToStyle(i_lStatus);
}

HRESULT CKvDbDimGeoTol::ClearStatus(LONG i_lStatus) {
    const CKvLibraryLock lock;
    // The pieces' states change with the frame's.
    m_CellMemo.Forget();
    return FrameBase::ClearStatus(i_lStatus);
}

HRESULT CKvDbDimGeoTol::GetRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl) {
    const CKvLibraryLock lock;
    // The pieces' relations are handed out with the frame's.
    m_CellMemo.Forget();
    return FrameBase::GetRelations(i_lRelnType, io_ipColl);
}

HRESULT CKvDbDimGeoTol::UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    m_CellMemo.Forget();
    return FrameBase::UpdateRelation(i_lpIdMap, i_ipDb);
}

HRESULT CKvDbDimGeoTol::AssertValid() {
    const CKvLibraryLock lock;
    m_CellMemo.Forget();
    IKvDbEntityImpl<IKvDbEntity>::AssertValid();
    const bool start = SUCCEEDED(AssertRefPtValid(m_ipStaRefPt));
    const bool gravity = SUCCEEDED(AssertRefPtValid(m_ipGDirLocPt));
    return start && gravity ? S_OK : S_FALSE;
}

HRESULT CKvDbDimGeoTol::FilterMatchProp(IKvDbProperty* i_ipProp) {
    return pravel::entity::FilterPropKey(i_ipProp, IsFilterKey);
}

HRESULT CKvDbDimGeoTol::CopyFrom(IKvDbObject* i_ipSource) {
    const CKvLibraryLock lock;
    if (this->IsCopyFromSelf(i_ipSource))
        return S_OK;
    m_CellMemo.Forget();
    HRESULT hr = IKvDbEntityImpl<IKvDbEntity>::CopyFrom(i_ipSource);
    if (FAILED(hr))
        return hr;
    CComPtr<IKvDbDimGeoTol> source;
    if (FAILED(i_ipSource->QueryInterface(&source)) || source == nullptr)
        return S_FALSE;
    if (source.p == static_cast<IKvDbDimGeoTol*>(this))
        return S_OK;
    CComPtr<IKvIXYZColl> pts;
    source->get_LeaderPts(&pts);
    put_LeaderPts(pts);
    source->get_Direction(&m_sDirection);
    CComPtr<IKvGeoTolStyle> style;
    source->get_GeoTolStyle(&style);
    put_GeoTolStyle(style);
    CComPtr<IKvDbRefPt> pt;
    if (SUCCEEDED(source->get_StaRefPt(&pt)) && pt != nullptr)
        put_StaRefPt(pt);
    CComBSTR note;
    source->get_TopNote(&note);
    put_TopNote(note);
    note.Empty();
    source->get_BottomNote(&note);
    put_BottomNote(note);
    // The copy owns its rows.
    CComPtr<IKvGeoTolColl> rows;
    source->get_GeoTols(&rows);
    KvTakeClonesOf<IKvGeoTol>(m_ipGeoTols.p, rows.p);
    VARIANT_BOOL flag = VARIANT_FALSE;
    source->get_AllRoundSymbol(&flag);
    put_AllRoundSymbol(flag);
    flag = VARIANT_FALSE;
    source->get_IsDrawGDir(&flag);
    put_IsDrawGDir(flag);
    pt.Release();
    if (SUCCEEDED(source->get_GDirLocPt(&pt)) && pt != nullptr)
        put_GDirLocPt(pt);
    CopySymbolShared(source);
    CComPtr<IKvDbSolid> border;
    source->get_HideBorder(&border);
    put_HideBorder(border);
    return S_OK;
}

HRESULT CKvDbDimGeoTol::Trans(IMatrix* i_ipMat) {
    const CKvLibraryLock lock;
    if (i_ipMat == nullptr)
        return E_INVALIDARG;
    KvTransLeader(m_ipStaRefPt, m_ipLeaderPts, i_ipMat);
    m_ipGDirLocPt->Trans(i_ipMat);
    ScaleByTransform(i_ipMat, true);
    KvRegenerateUnbound(m_ipStaRefPt, [this] {
        Generate();
        RecalcBox();
    });
    return S_OK;
}

HRESULT CKvDbDimGeoTol::EmitDisplayData(IKvDisplayDataSink* i_ipSink) {
    const CKvLibraryLock lock;
    m_CellMemo.Forget();
    return pravel::dim::EmitPieces(static_cast<IKvDataHost*>(this), m_ipDispData, i_ipSink);
}
