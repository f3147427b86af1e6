// The weld symbol's generation: the leader with its terminator, the extension line to a line it is bound
// beyond, and the symbol laid out at the last leader point.
#include "src/symbol/weld/CKvDbDimWeld.h"

#include "host/idl/IMatrix.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"
#include "src/symbol/CKvSymbolLeader.h"

#include <vector>

using pravel::symbol::CKvSymbolLeader;
using pravel::symbol::CKvSymbolPen;

HRESULT CKvDbDimWeld::Generate() {
    const CKvLibraryLock lock;
    ClearDispData();
    CComPtr<IKvWeldStyle> style;
    BuildSelfWeldStyle(&style);
    CComPtr<IKvLeaderStyle> leaderStyle;
    double scale = 1.0;
    if (style != nullptr) {
        if (style->get_LeaderStyle(&leaderStyle) != S_OK)
            leaderStyle.Release();
        style->get_Scale(&scale);
    }
    const CKvSymbolLeader leader(m_ipAttData, leaderStyle, scale * m_dPaperScale);
    std::vector<CComPtr<IXYZ>> items;
    KvCollItems<IXYZ>(m_ipLeaderPts, items);
    std::vector<XYZ> pts;
    for (const CComPtr<IXYZ>& pt : items)
        pts.push_back(KvDimGeom::PtOf(pt));
    CComPtr<IXYZ> calc;
    XYZ start;
    if (SUCCEEDED(m_ipStaRefPt->GetCalcPt(VARIANT_TRUE, &calc)) && calc != nullptr)
        start = KvDimGeom::PtOf(calc);
    leader.DrawLeader(m_ipDispData, start, pts);
    leader.DrawExtensionLine(m_ipDispData, m_ipStaRefPt, start);
    if (!pts.empty()) {
        const XYZ& last = pts.back();
        const XYZ& prev = pts.size() > 1 ? pts[pts.size() - 2] : start;
        LayoutWeldSymbols(last.x < prev.x ? 1 : 0);
        RebuildFindTextList();
        CComPtr<IMatrix> place;
        CComPtr<IXYZ> to = KvDimGeom::NewPt(last);
        if (SUCCEEDED(KvCreateMathObject(MoMatrix, &place)) && place != nullptr && to != nullptr &&
            SUCCEEDED(place->InitToXYPlnMat()) && SUCCEEDED(place->Move(to))) {
            std::vector<CComPtr<IKvDbEntity>> pieces;
            KvCollItems<IKvDbEntity>(m_ipSymbolPieces, pieces);
            for (const CComPtr<IKvDbEntity>& piece : pieces) {
                piece->Trans(place);
                CKvSymbolPen::AddTo(m_ipDispData, piece);
            }
        }
    }
    VARIANT_BOOL empty = VARIANT_TRUE;
    m_ipDispData->IsEmpty(&empty);
    // The entity base would generate an empty display again to measure it.
    if (empty != VARIANT_FALSE)
        m_Box = KvEntityBox();
    else
        CalBox();
    return S_OK;
}

void CKvDbDimWeld::RebuildFindTextList() {
    if (m_psaFindTextList != nullptr) {
        SafeArrayUnlock(m_psaFindTextList);
        SafeArrayDestroy(m_psaFindTextList);
        m_psaFindTextList = nullptr;
    }
    CComPtr<IKvWeld> head = HeadWeld();
    const ULONG count = head != nullptr ? pravel::symbol::kWeldTextCount : 0;
    SAFEARRAY* list = SafeArrayCreateVector(VT_BSTR, 0, count);
    if (list == nullptr)
        return;
    if (head != nullptr) {
        const pravel::symbol::KvWeldValues v = pravel::symbol::KvReadWeldValues(head);
        for (LONG i = 0; i < static_cast<LONG>(count); ++i) {
            BSTR bs = pravel::com::BstrAlloc(v.texts[static_cast<std::size_t>(i)]);
            SafeArrayPutElement(list, &i, bs);
            SysFreeString(bs);
        }
    }
    SafeArrayLock(list);
    m_psaFindTextList = list;
}

std::vector<CString> CKvDbDimWeld::FindTexts() const {
    std::vector<CString> texts;
    if (m_psaFindTextList == nullptr)
        return texts;
    LONG lo = 0, hi = -1;
    SafeArrayGetLBound(m_psaFindTextList, 1, &lo);
    SafeArrayGetUBound(m_psaFindTextList, 1, &hi);
    for (LONG i = lo; i <= hi; ++i) {
        BSTR bs = nullptr;
        SafeArrayGetElement(m_psaFindTextList, &i, &bs);
        texts.emplace_back(pravel::com::BstrView(bs));
        SysFreeString(bs);
    }
    return texts;
}
