// The datum symbol's editing: its grip, the property sheet, the transformation, copying, and find and
// replace over its texts.
#include "host/idl/GeomCalcService.h"
#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/IMatrix.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/base/KvDimFind.h"
#include "src/dim/base/KvDimGrips.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"
#include "src/entity/KvPropGroups.h"
#include "src/idl/IKvDbText.h"
#include "src/symbol/CKvSymbolFindWalk.h"
#include "src/symbol/CKvSymbolPen.h"
#include "src/symbol/CKvSymbolPropSheet.h"
#include "src/symbol/KvSymbolGrips.h"
#include "src/symbol/KvSymbolRecord.h"
#include "src/symbol/KvSymbolRefPoints.h"
#include "src/symbol/datum/CKvDbDimDatum.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr LONG kPropStyle = 93;
constexpr LONG kPropTxtHeight = pravel::symbol::kSymbolPropTxtHeight;
constexpr LONG kPropScale = pravel::symbol::kSymbolPropScale;
constexpr LONG kPropPoint = 65;
constexpr LONG kPropAngle = 94;
constexpr LONG kPropName = 95;
constexpr LONG kPropUpCaption = 96;
constexpr LONG kPropDownCaption = 97;

using pravel::symbol::KvSymbolPropGroup;

constexpr KvSymbolPropGroup kStyleGroup = {
    42290,
    {{kPropStyle, 42291, DoProperty}, {kPropTxtHeight, 42292, DoProperty}, {kPropScale, 42293, DoProperty}}};
constexpr KvSymbolPropGroup kPlaceGroup = {
    42310, {{kPropPoint, 42298, DoPointProperty}, {kPropAngle, 42333, DoProperty}}};
// The third group by what the symbol shows; another DatumAim has it empty.
constexpr KvSymbolPropGroup kFeatureGroups[] = {
    kStyleGroup, kPlaceGroup, {42334, {{kPropName, 42335, DoProperty}}}};
constexpr KvSymbolPropGroup kTargetGroups[] = {
    kStyleGroup,
    kPlaceGroup,
    {42334, {{kPropUpCaption, 42336, DoProperty}, {kPropDownCaption, 42337, DoProperty}}}};
constexpr KvSymbolPropGroup kOtherGroups[] = {kStyleGroup, kPlaceGroup, {42334, {}}};

CString Text(const std::u16string& i_s) {
    return CString(std::u16string_view(i_s));
}

} // namespace

bool CKvDbDimDatum::IsOwnProp(LONG i_lKey) {
    return i_lKey == kPropStyle || i_lKey == kPropTxtHeight || i_lKey == kPropScale || i_lKey == kPropPoint ||
           (i_lKey >= kPropAngle && i_lKey <= kPropDownCaption);
}

std::span<const KvSymbolPropGroup> CKvDbDimDatum::PropGroups() const {
    if (m_iDatumAim == kDatumAimFeature)
        return kFeatureGroups;
    if (m_iDatumAim == kDatumAimTarget)
        return kTargetGroups;
    return kOtherGroups;
}

HRESULT CKvDbDimDatum::GetKindProp(IKvDbProperty* io_ipProp, LONG i_lKey) {
    switch (i_lKey) {
    case kPropPoint:
        return pravel::symbol::KvGivePointProp(io_ipProp, m_lLeadLn != 0 ? m_ipStaRefPt : m_ipBasePt);
    case kPropAngle:
        return io_ipProp->put_PropValue(CComVariant(m_dSymbolAng * 180.0 / std::numbers::pi));
    default:
        return io_ipProp->put_PropValue(
            CComVariant(pravel::symbol::KvBstr(i_lKey == kPropName        ? m_sDatumName
                                               : i_lKey == kPropUpCaption ? m_sUpCaption
                                                                          : m_sDownCaption)
                            .m_str));
    }
}

HRESULT CKvDbDimDatum::SetKindProp(IKvDbProperty* i_ipProp, LONG i_lKey) {
    HRESULT hr = S_OK;
    CComVariant value;
    switch (i_lKey) {
    case kPropPoint: {
        CComQIPtr<IKvDbPointProperty> point(i_ipProp);
        CComPtr<IXYZ> pt;
        CComPtr<IKvDbRefPt> ref;
        if (point == nullptr || FAILED(point->GetPoint(&pt)) || MakeFreeRefPt(pt, &ref) != kKvFreeRefPtMade)
            return E_INVALIDARG;
        return m_lLeadLn != 0 ? put_StaRefPt(ref) : put_BasePt(ref);
    }
    case kPropAngle:
        if (FAILED(hr = pravel::entity::KvPropValueAs(i_ipProp, VT_R8, value)))
            return hr;
        return put_SymbolAng(value.dblVal * std::numbers::pi / 180.0);
    default:
        if (FAILED(hr = pravel::entity::KvPropValueAs(i_ipProp, VT_BSTR, value)))
            return hr;
        (i_lKey == kPropName        ? m_sDatumName
         : i_lKey == kPropUpCaption ? m_sUpCaption
                                    : m_sDownCaption) = KvSymbolText(value.bstrVal);
        return S_OK;
    }
}

HRESULT CKvDbDimDatum::Trans(IMatrix* i_ipMat) {
    const CKvLibraryLock lock;
    if (i_ipMat == nullptr)
        return E_INVALIDARG;
    std::vector<CComPtr<IXYZ>> points;
    KvCollItems<IXYZ>(m_ipLeadPts, points);
    for (const CComPtr<IXYZ>& pt : points)
        pt->Trans(i_ipMat);
    m_ipLocPt->Trans(i_ipMat);
    m_ipBasePt->Trans(i_ipMat);
    m_ipStaRefPt->Trans(i_ipMat);
    // Without a leader the symbol turns (or mirrors) with the drawing; on a leader's shoulder it stays
    // upright.
    double ang = 0.0;
    if (m_lLeadLn == 0 && pravel::symbol::KvTurnedSymbolAngle(i_ipMat, m_dSymbolAng, ang))
        m_dSymbolAng = KvDatumNormalAngle(ang);
    ScaleByTransform(i_ipMat, false);
    // The points' bindings survive the regeneration, which must not fit the symbol back to their curves.
    BOOL baseBound = FALSE, startBound = FALSE;
    m_ipStaRefPt->JudgeStatus(kKvRefPtStatusBound, &startBound);
    m_ipBasePt->JudgeStatus(kKvRefPtStatusBound, &baseBound);
    m_ipStaRefPt->ClearStatus(kKvRefPtStatusBound);
    m_ipBasePt->ClearStatus(kKvRefPtStatusBound);
    Generate();
    RecalcBox();
    if (startBound)
        m_ipStaRefPt->SetStatus(kKvRefPtStatusBound);
    if (baseBound)
        m_ipBasePt->SetStatus(kKvRefPtStatusBound);
    return S_OK;
}

HRESULT CKvDbDimDatum::CopyFrom(IKvDbObject* i_ipSource) {
    const CKvLibraryLock lock;
    CComPtr<IKvDbDimDatum> source;
    if (const HRESULT hr = CopyCommonFrom(i_ipSource, source); source == nullptr)
        return hr;
    source->get_DatumAim(&m_iDatumAim);
    source->get_DatumMode(&m_iDatumMode);
    CComPtr<IKvIXYZColl> pts;
    source->get_LeadPts(&pts);
    put_LeadPts(pts);
    CComPtr<IKvDatumStyle> style;
    source->get_DatumStyle(&style);
    put_DatumStyle(style);
    CComBSTR text;
    source->get_UpCaption(&text);
    put_UpCaption(text);
    text.Empty();
    source->get_DownCaption(&text);
    put_DownCaption(text);
    text.Empty();
    source->get_DatumName(&text);
    put_DatumName(text);
    CComPtr<IXYZ> loc;
    if (SUCCEEDED(source->get_LocPt(&loc)) && loc != nullptr)
        put_LocPt(loc);
    BOOL lead = FALSE;
    source->get_LeadLn(&lead);
    put_LeadLn(lead);
    double ang = 0.0;
    if (SUCCEEDED(source->get_SymbolAng(&ang)))
        put_SymbolAng(ang);
    CComPtr<IKvDbRefPt> pt;
    if (SUCCEEDED(source->get_BasePt(&pt)) && pt != nullptr)
        put_BasePt(pt);
    pt.Release();
    if (SUCCEEDED(source->get_StaRefPt(&pt)) && pt != nullptr)
        put_StaRefPt(pt);
    CopySymbolShared(source);
    // Both share the source's blanking solid; a source without one leaves the copy without.
    CComPtr<IKvDbSolid> border;
    source->get_HideBorder(&border);
    put_HideBorder(border);
    return S_OK;
}

bool CKvDbDimDatum::IsTarget() const {
    return m_iDatumAim == kDatumAimTarget;
}

HRESULT CKvDbDimDatum::FindText(BSTR i_bsFirst, BOOL i_vbMatch, BOOL i_vbWholeWord, int i_iInxStr,
                                int i_iInxBegin, int* o_piInxStrNext, int* o_iInxNext, BSTR* o_pbsContent,
                                LONG* o_plVal) {
    const CKvLibraryLock lock;
    const CString find(pravel::com::BstrView(i_bsFirst));
    KvDimFindWalk(Text(IsTarget() ? m_sUpCaption : m_sDatumName), Text(IsTarget() ? m_sDownCaption : u""),
                  {find, i_vbMatch, i_vbWholeWord, i_iInxStr, i_iInxBegin},
                  {o_piInxStrNext, o_iInxNext, o_pbsContent, o_plVal});
    return S_OK;
}

HRESULT CKvDbDimDatum::ReplaceText(BSTR i_bsFirst, BSTR i_bsReplace, BOOL i_vbMatch, BOOL i_vbWholeWord,
                                   int i_iInxStr, int i_iInxBegin, int* o_piInxStrNext, int* o_iInxNext,
                                   BSTR* o_pbsFindContent, BSTR* o_pbsReplaceContent, LONG* o_plVal) {
    const CKvLibraryLock lock;
    const CString find(pravel::com::BstrView(i_bsFirst)), replace(pravel::com::BstrView(i_bsReplace));
    std::u16string& first = IsTarget() ? m_sUpCaption : m_sDatumName;
    CString newFirst, newSecond;
    bool firstChanged = false, secondChanged = false;
    KvDimReplaceWalk(Text(first), Text(IsTarget() ? m_sDownCaption : u""),
                     {find, i_vbMatch, i_vbWholeWord, i_iInxStr, i_iInxBegin}, replace,
                     {o_piInxStrNext, o_iInxNext, o_pbsFindContent, o_pbsReplaceContent, o_plVal}, newFirst,
                     firstChanged, newSecond, secondChanged);
    if (firstChanged)
        first = std::u16string(newFirst.View());
    if (secondChanged && IsTarget())
        m_sDownCaption = std::u16string(newSecond.View());
    // The drawing shows what the replacement left.
    if (firstChanged || secondChanged)
        Generate();
    return S_OK;
}

HRESULT CKvDbDimDatum::GetFindText(int i_iInxStr, int, IKvDbObject** o_ppObj) {
    const CKvLibraryLock lock;
    if (o_ppObj == nullptr)
        return E_POINTER;
    const std::u16string text = i_iInxStr == 0                 ? (IsTarget() ? m_sUpCaption : m_sDatumName)
                                : i_iInxStr == 1 && IsTarget() ? m_sDownCaption
                                                               : std::u16string();
    return pravel::symbol::KvFindTextPiece(m_ipDispData, text, pravel::symbol::eKvUnreadPiece::Skip, o_ppObj);
}
