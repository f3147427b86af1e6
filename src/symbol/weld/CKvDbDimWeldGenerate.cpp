// The weld symbol's generation: the leader with its terminator, the extension line to a line it is bound
// beyond, and the symbol laid out at the last leader point.
#include "src/symbol/weld/CKvDbDimWeld.h"

#include "host/idl/IMatrix.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"
#include "src/symbol/CKvSymbolLeader.h"

#include <optional>
#include <utility>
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
        // The style copy and the record's values are read once, for the layout and the find list alike.
        CComPtr<IKvWeld> head = HeadWeld();
        std::optional<pravel::symbol::KvWeldValues> values;
        if (head != nullptr) {
            values = pravel::symbol::KvReadWeldValues(head);
            // The layout made a copy of its own here.
            if (style != nullptr && StyleCopyTakesId())
                TakeStyleCopyId(style);
        }
        LayoutWeldSymbolsWith(last.x < prev.x ? 1 : 0, style, values ? &*values : nullptr);
        KeepFindTexts(values ? &*values : nullptr);
        // Lines and texts laid out at a leader that ends at the origin (a symbol standing in a text) are
        // already in place: moving them by nothing would leave every one as it is.
        const bool inPlace = m_bOnlyFixedPieces && last.x == 0.0 && last.y == 0.0 && last.z == 0.0;
        CComPtr<IMatrix> place;
        CComPtr<IXYZ> to;
        if (inPlace || (SUCCEEDED(KvCreateMathObject(MoMatrix, &place)) && place != nullptr &&
                        (to = KvDimGeom::NewPt(last)) != nullptr && SUCCEEDED(place->InitToXYPlnMat()) &&
                        SUCCEEDED(place->Move(to)))) {
            // The display's own piece list takes each piece as it is placed: appending there is what the
            // display's AddPiece does, without asking every piece for two more interfaces.
            CComPtr<IKvDispDataPieces> display;
            CComPtr<IKvDbEntColl> shown;
            if (FAILED(m_ipDispData->QueryInterface(&display)) || display == nullptr ||
                FAILED(display->GetPieceColl(&shown)))
                shown.Release();
            LONG_PTR pos = 0;
            HRESULT hr = m_ipSymbolPieces->GetHeadPosition(&pos);
            while (SUCCEEDED(hr) && pos != 0) {
                CComPtr<IKvDbEntity> piece;
                hr = m_ipSymbolPieces->GetNext(&pos, &piece);
                if (FAILED(hr) || piece == nullptr)
                    continue;
                if (place != nullptr)
                    piece->Trans(place);
                if (shown != nullptr)
                    shown->AddTail(piece, nullptr);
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
    CComPtr<IKvWeld> head = HeadWeld();
    std::optional<pravel::symbol::KvWeldValues> values;
    if (head != nullptr)
        values = pravel::symbol::KvReadWeldValues(head);
    KeepFindTexts(values ? &*values : nullptr);
}

void CKvDbDimWeld::KeepFindTexts(pravel::symbol::KvWeldValues* io_pValues) {
    m_nFindTexts = io_pValues != nullptr ? pravel::symbol::kWeldTextCount : 0;
    for (std::size_t i = 0; i < m_nFindTexts; ++i)
        m_FindTextSource[i] = std::move(io_pValues->texts[i]);
    m_bFindListDue = true;
}

SAFEARRAY* CKvDbDimWeld::FindTextList() const {
    const CKvLibraryLock lock;
    if (!m_bFindListDue)
        return m_psaFindTextList;
    m_bFindListDue = false;
    if (m_psaFindTextList != nullptr) {
        SafeArrayUnlock(m_psaFindTextList);
        SafeArrayDestroy(m_psaFindTextList);
        m_psaFindTextList = nullptr;
    }
    SAFEARRAY* list = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(m_nFindTexts));
    if (list == nullptr)
        return nullptr;
    for (LONG i = 0; i < static_cast<LONG>(m_nFindTexts); ++i) {
        BSTR bs = pravel::com::BstrAlloc(m_FindTextSource[static_cast<std::size_t>(i)]);
        SafeArrayPutElement(list, &i, bs);
        SysFreeString(bs);
    }
    SafeArrayLock(list);
    m_psaFindTextList = list;
    return list;
}

std::vector<CString> CKvDbDimWeld::FindTexts() const {
    std::vector<CString> texts;
    SAFEARRAY* list = FindTextList();
    if (list == nullptr)
        return texts;
    LONG lo = 0, hi = -1;
    SafeArrayGetLBound(list, 1, &lo);
    SafeArrayGetUBound(list, 1, &hi);
    for (LONG i = lo; i <= hi; ++i) {
        BSTR bs = nullptr;
        SafeArrayGetElement(list, &i, &bs);
        texts.emplace_back(pravel::com::BstrView(bs));
        SysFreeString(bs);
    }
    return texts;
}
