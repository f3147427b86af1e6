#include "src/symbol/weld/CKvDbDimWeld.h"

#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbReltnColl.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/IMatrix.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "host/qel/QelDbDimensions.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/geom/KvRefPtCheck.h"
#include "src/entity/CPravelModule.h"
#include "src/entity/KvCategoryName.h"
#include "src/entity/KvHostObjects.h"
#include "src/symbol/KvSymbolMembers.h"
#include "src/symbol/KvSymbolStyleOverrides.h"

#include <cmath>

OBJECT_ENTRY_AUTO(CLSID_KvDbDimWeld, CKvDbDimWeld)

using namespace pravel::symbol;

namespace {

constexpr KvOverrideKey kWeldKeys[] = {
    {kWeldOvrTxtHeight, eKvOverrideKind::Size}, {kWeldOvrTxtStyle, eKvOverrideKind::TextStyle},
    {kWeldOvrTxtColor, eKvOverrideKind::Color}, {kWeldOvrSymbolColor, eKvOverrideKind::Color},
    {kWeldOvrScale, eKvOverrideKind::Size},
};

constexpr pravel::symbol::KvStyleSetter<IKvWeldStyle> kWeldSetters[] = {
    {.lKey = kWeldOvrTxtHeight, .size = &IKvWeldStyle::put_TxtHeight},
    {.lKey = kWeldOvrTxtStyle, .textStyle = &IKvWeldStyle::put_TxtStyle},
    {.lKey = kWeldOvrTxtColor, .color = &IKvWeldStyle::put_TxtColor},
    {.lKey = kWeldOvrSymbolColor, .color = &IKvWeldStyle::put_SymbolColor},
    {.lKey = kWeldOvrScale, .size = &IKvWeldStyle::put_Scale},
};

} // namespace

std::span<const KvOverrideKey> KvWeldOverrideKeys() {
    return kWeldKeys;
}

CKvDbDimWeld::CKvDbDimWeld() : KvSymbolHideFlag(kWeldKeys) {}

CKvDbDimWeld::~CKvDbDimWeld() {
    if (m_psaFindTextList != nullptr) {
        SafeArrayUnlock(m_psaFindTextList);
        SafeArrayDestroy(m_psaFindTextList);
    }
}

HRESULT CKvDbDimWeld::FinalConstruct() {
    const CKvLibraryLock lock;
    // Every member the symbol works with, or no symbol at all.
    return ConstructSymbol(MakeSymbolMembers()
                               .Db(DoEntColl, m_ipSymbolPieces)
                               .Db(DoDbRefPt, m_ipStaRefPt)
                               .List(McfWeldColl, m_ipWelds)
                               .Math(MoIXYZColl, m_ipLeaderPts)
                               .Result());
}

HRESULT CKvDbDimWeld::get_LeaderPts(IKvIXYZColl** o_ppPts) {
    return KvGiveMember(m_ipLeaderPts, o_ppPts);
}

HRESULT CKvDbDimWeld::put_LeaderPts(IKvIXYZColl* i_ipPts) {
    const CKvLibraryLock lock;
    return KvPutLeaderPoints(m_ipLeaderPts, i_ipPts);
}

HRESULT CKvDbDimWeld::get_StaRefPt(IKvDbRefPt** o_ppPt) {
    return KvGiveMember(m_ipStaRefPt, o_ppPt);
}

HRESULT CKvDbDimWeld::put_StaRefPt(IKvDbRefPt* i_ipPt) {
    const CKvLibraryLock lock;
    return KvPutRefPoint(m_ipStaRefPt, i_ipPt);
}

HRESULT CKvDbDimWeld::get_WeldStyle(IKvWeldStyle** o_ppStyle) {
    return GiveStyle(o_ppStyle);
}

HRESULT CKvDbDimWeld::put_WeldStyle(IKvWeldStyle* i_ipStyle) {
    return ReferStyle(i_ipStyle);
}

HRESULT CKvDbDimWeld::get_Welds(IKvWeldColl** o_ppWelds) {
    return KvGiveMember(m_ipWelds, o_ppWelds);
}

HRESULT CKvDbDimWeld::put_Welds(IKvWeldColl* i_ipWelds) {
    const CKvLibraryLock lock;
    if (i_ipWelds == nullptr)
        return E_INVALIDARG;
    if (KvIsSameUnknown(i_ipWelds, m_ipWelds))
        return S_OK;
    // The given records are walked before the own ones go, so that a walk that fails changes nothing.
    CComPtr<IKvWeldColl> taken;
    HRESULT hr = KvMadeMember(KvCreateListObject(McfWeldColl, &taken), taken);
    if (SUCCEEDED(hr))
        hr = taken->AddTailColl(i_ipWelds);
    if (FAILED(hr))
        return hr;
    m_ipWelds->RemoveAll();
    return m_ipWelds->AddHeadColl(taken);
}

HRESULT CKvDbDimWeld::BuildSelfWeldStyle(IKvWeldStyle** o_ppStyle) {
    // A reference to nothing (or to no weld style) gives the host's default weld style.
    return MakeStyleCopy(
        o_ppStyle, [](IKvWeldStyle** o_ppMade) { return KvCreateListObject(McfWeldStyle, o_ppMade); },
        kWeldSetters);
}

HRESULT CKvDbDimWeld::ApplyWeldOverrideMap(IKvWeldStyle* io_ipStyle) const {
    return pravel::symbol::KvApplyStyleOverrides<IKvWeldStyle>(m_OverrideMap, io_ipStyle, kWeldSetters);
}

HRESULT CKvDbDimWeld::DiffuseStatus(LONG i_lStatus) {
    return DiffuseToStyle(i_lStatus);
}

HRESULT CKvDbDimWeld::AssertValid() {
    const CKvLibraryLock lock;
    IKvDbEntityImpl<IKvDbEntity>::AssertValid();
    return SUCCEEDED(AssertRefPtValid(m_ipStaRefPt)) ? S_OK : S_FALSE;
}

HRESULT CKvDbDimWeld::Trans(IMatrix* i_ipMat) {
    const CKvLibraryLock lock;
    if (i_ipMat == nullptr)
        return E_INVALIDARG;
    KvTransLeader(m_ipStaRefPt, m_ipLeaderPts, i_ipMat);
    ScaleByTransform(i_ipMat, true);
    KvRegenerateUnbound(m_ipStaRefPt, [this] { Generate(); });
    return S_OK;
}
