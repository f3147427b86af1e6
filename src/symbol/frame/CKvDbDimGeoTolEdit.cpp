// The frame's editing: grips, the property sheet, the piece of a part number, and find and replace over its
// cells and notes.
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IXYZ.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/base/KvDimDisplayData.h"
#include "src/dim/base/KvDimGrips.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"
#include "src/entity/KvPropGroups.h"
#include "src/symbol/CKvSymbolFindWalk.h"
#include "src/symbol/CKvSymbolPropSheet.h"
#include "src/symbol/KvSymbolGrips.h"
#include "src/symbol/KvSymbolRecord.h"
#include "src/symbol/frame/CKvDbDimGeoTol.h"

#include <cmath>
#include <vector>

using pravel::symbol::CKvSymbolFindWalk;
using pravel::symbol::KvFindEntry;

namespace {

constexpr LONG kPropStyle = 104;
constexpr LONG kPropTxtHeight = pravel::symbol::kSymbolPropTxtHeight;
constexpr LONG kPropScale = pravel::symbol::kSymbolPropScale;
constexpr LONG kPropStartPt = 105;
constexpr LONG kPropTopNote = 106;
constexpr LONG kPropBottomNote = 107;
constexpr LONG kPropDirection = 108;

constexpr pravel::symbol::KvSymbolPropGroup kGeoTolGroups[] = {
    {42290,
     {{kPropStyle, 42291, DoProperty}, {kPropTxtHeight, 42292, DoProperty}, {kPropScale, 42293, DoProperty}}},
    {42310, {{kPropStartPt, 42353, DoPointProperty}}},
    {42354,
     {{kPropTopNote, 42355, DoProperty},
      {kPropBottomNote, 42356, DoProperty},
      {kPropDirection, 42357, DoEnumProperty, {{0, 42352}, {1, 42358}}}}},
};

// The find list: 0 the top note, 5r + 1 and 5r + 2 the tolerances of row r (prefix, value and postfix as
// parts of their own), 5r + 3 to 5r + 5 its datums, 16 the bottom note.
constexpr int kFindEntries = 17;
constexpr int kBottomNoteEntry = 16;

using RowGet = HRESULT (IKvGeoTol::*)(BSTR*);
using RowPut = HRESULT (IKvGeoTol::*)(BSTR);
struct RowPart {
    RowGet get;
    RowPut put;
};
constexpr RowPart kCellParts[5][3] = {
    {{&IKvGeoTol::get_TolePrefix1, &IKvGeoTol::put_TolePrefix1},
     {&IKvGeoTol::get_ToleVal1, &IKvGeoTol::put_ToleVal1},
     {&IKvGeoTol::get_TolePostfix1, &IKvGeoTol::put_TolePostfix1}},
    {{&IKvGeoTol::get_TolePrefix2, &IKvGeoTol::put_TolePrefix2},
     {&IKvGeoTol::get_ToleVal2, &IKvGeoTol::put_ToleVal2},
     {&IKvGeoTol::get_TolePostfix2, &IKvGeoTol::put_TolePostfix2}},
    {{&IKvGeoTol::get_Datum1, &IKvGeoTol::put_Datum1}},
    {{&IKvGeoTol::get_Datum2, &IKvGeoTol::put_Datum2}},
    {{&IKvGeoTol::get_Datum3, &IKvGeoTol::put_Datum3}},
};

int PartsOf(int i_iColumn) {
    return i_iColumn < 2 ? 3 : 1;
}

CString Text(const std::u16string& i_s) {
    return CString(std::u16string_view(i_s));
}

CString RowText(IKvGeoTol* i_ipRow, RowGet i_Get) {
    CComBSTR text;
    (i_ipRow->*i_Get)(&text);
    return Text(KvSymbolText(text));
}

} // namespace

std::vector<CComPtr<IKvGeoTol>> CKvDbDimGeoTol::Rows() const {
    std::vector<CComPtr<IKvGeoTol>> rows;
    pravel::symbol::KvListObjects<IKvGeoTol>(m_ipGeoTols.p, rows);
    return rows;
}

std::vector<KvFindEntry> CKvDbDimGeoTol::FindEntries() const {
    std::vector<KvFindEntry> entries(kFindEntries);
    entries[0] = {Text(m_sTopNote)};
    entries[kBottomNoteEntry] = {Text(m_sBottomNote)};
    const std::vector<CComPtr<IKvGeoTol>> rows = Rows();
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 5; ++k) {
            KvFindEntry& entry = entries[static_cast<std::size_t>(5 * r + k + 1)];
            for (int p = 0; p < PartsOf(k); ++p)
                entry.push_back(r < static_cast<int>(rows.size()) ? RowText(rows[r], kCellParts[k][p].get)
                                                                  : CString());
        }
    return entries;
}

void CKvDbDimGeoTol::WriteBackFound(int i_iEntry, int i_iPart, const CString& i_sText) {
    const std::u16string text(i_sText.View());
    if (i_iEntry == 0) {
        m_sTopNote = text;
        return;
    }
    if (i_iEntry == kBottomNoteEntry) {
        m_sBottomNote = text;
        return;
    }
    const int r = (i_iEntry - 1) / 5, k = (i_iEntry - 1) % 5;
    const std::vector<CComPtr<IKvGeoTol>> rows = Rows();
    if (r < static_cast<int>(rows.size()) && i_iPart < PartsOf(k))
        (rows[r]->*kCellParts[k][i_iPart].put)(pravel::symbol::KvBstr(text));
}

HRESULT CKvDbDimGeoTol::FindText(BSTR i_bsFirst, BOOL i_vbMatch, BOOL i_vbWholeWord, int i_iInxStr,
                                 int i_iInxBegin, int* o_piInxStrNext, int* o_iInxNext, BSTR* o_pbsContent,
                                 LONG* o_plVal) {
    const CKvLibraryLock lock;
    if (!Rows().empty())
        pravel::symbol::KvSymbolFindText(FindEntries(), i_bsFirst, i_vbMatch, i_vbWholeWord, i_iInxStr,
                                         i_iInxBegin, o_piInxStrNext, o_iInxNext, o_pbsContent, o_plVal);
    return S_OK;
}

HRESULT CKvDbDimGeoTol::ReplaceText(BSTR i_bsFirst, BSTR i_bsReplace, BOOL i_vbMatch, BOOL i_vbWholeWord,
                                    int i_iInxStr, int i_iInxBegin, int* o_piInxStrNext, int* o_iInxNext,
                                    BSTR* o_pbsFindContent, BSTR* o_pbsReplaceContent, LONG* o_plVal) {
    const CKvLibraryLock lock;
    if (Rows().empty())
        return S_OK;
    // The next replace starts from what this one left, and the drawing shows it.
    if (pravel::symbol::KvSymbolReplaceText(
            FindEntries(), i_bsFirst, i_bsReplace, i_vbMatch, i_vbWholeWord, i_iInxStr, i_iInxBegin,
            [this](int i_iEntry, int i_iPart, const CString& i_sText) {
                WriteBackFound(i_iEntry, i_iPart, i_sText);
            },
            o_piInxStrNext, o_iInxNext, o_pbsFindContent, o_pbsReplaceContent, o_plVal))
        Generate();
    return S_OK;
}

HRESULT CKvDbDimGeoTol::GetFindText(int i_iInxStr, int, IKvDbObject** o_ppObj) {
    const CKvLibraryLock lock;
    // The caller may change the text it is given.
    return pravel::symbol::KvGiveFindObject(m_CellTextIndex, i_iInxStr, o_ppObj,
                                            [this] { m_CellMemo.Forget(); });
}

HRESULT CKvDbDimGeoTol::GetInnerObj(SAFEARRAY* i_pPara, IGeCurve** o_ppCur) {
    const CKvLibraryLock lock;
    if (o_ppCur == nullptr)
        return E_POINTER;
    *o_ppCur = nullptr;
    m_CellMemo.Forget();
    return pravel::dim::InnerObjOf(this, m_ipDispData, i_pPara, o_ppCur);
}

HRESULT CKvDbDimGeoTol::GetGrips(ICoord*, IKvGripColl* io_ipGrips) {
    const CKvLibraryLock lock;
    if (io_ipGrips == nullptr)
        return E_INVALIDARG;
    pravel::symbol::KvAddPointGrip(this, 0, m_ipStaRefPt, io_ipGrips);
    if (m_lIsDrawGDir != 0)
        pravel::symbol::KvAddPointGrip(this, 1, m_ipGDirLocPt, io_ipGrips);
    pravel::symbol::KvAddLeaderGrips(this, m_ipLeaderPts, 2, 3, io_ipGrips);
    return S_OK;
}

HRESULT CKvDbDimGeoTol::UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) {
    const CKvLibraryLock lock;
    return pravel::symbol::KvUpdateGripAt(i_ipCurCoord, i_ipGrip, o_pbValid,
                                          {{0, m_ipStaRefPt}, {1, m_ipGDirLocPt}});
}

HRESULT CKvDbDimGeoTol::GetReltnByGrip(IKvGrip* i_ipGrip, IKvDbRelation** o_ppReltn) {
    const CKvLibraryLock lock;
    return KvDimReltnByGrip(i_ipGrip, o_ppReltn, {{0, m_ipStaRefPt.p}, {1, m_ipGDirLocPt.p}});
}

HRESULT CKvDbDimGeoTol::UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) {
    const CKvLibraryLock lock;
    return pravel::symbol::KvDragSymbolGrip(
        this, i_ipCurCoord, i_ipGrip, o_pbValid, 4, m_ipStaRefPt, [this](LONG i_lId, IXYZ* i_ipPos) {
            if (i_lId == 1) {
                m_ipGDirLocPt->SetCalcPt(i_ipPos);
            } else {
                std::vector<CComPtr<IXYZ>> pts;
                KvCollItems<IXYZ>(m_ipLeaderPts, pts);
                const std::size_t k = static_cast<std::size_t>(i_lId - 2), n = pts.size();
                if (n >= k + 1) {
                    XYZ to = KvDimGeom::PtOf(i_ipPos);
                    // The frame's end of the leader keeps its last segment level (or upright).
                    if (k + 1 == n && n > 1) {
                        const XYZ prev = KvDimGeom::PtOf(pts[k - 1]);
                        if (m_sDirection == 0)
                            to.y = prev.y;
                        else
                            to.x = prev.x;
                    }
                    pravel::symbol::KvDragLeaderFrom(pts, k, to);
                }
            }
            Generate();
            return S_OK;
        });
}

bool CKvDbDimGeoTol::IsOwnProp(LONG i_lKey) {
    return i_lKey == kPropTxtHeight || i_lKey == kPropScale ||
           (i_lKey >= kPropStyle && i_lKey <= kPropDirection);
}

std::span<const pravel::symbol::KvSymbolPropGroup> CKvDbDimGeoTol::PropGroups() const {
    return kGeoTolGroups;
}

HRESULT CKvDbDimGeoTol::GetKindProp(IKvDbProperty* io_ipProp, LONG i_lKey) {
    switch (i_lKey) {
    case kPropStartPt:
        return pravel::symbol::KvGivePointProp(io_ipProp, m_ipStaRefPt);
    case kPropTopNote:
    case kPropBottomNote:
        return io_ipProp->put_PropValue(
            CComVariant(pravel::symbol::KvBstr(i_lKey == kPropTopNote ? m_sTopNote : m_sBottomNote).m_str));
    default:
        if (CComQIPtr<IKvDbEnumProperty> choice(io_ipProp); choice != nullptr)
            choice->SetCurValue(m_sDirection);
        return io_ipProp->put_PropValue(CComVariant(m_sDirection));
    }
}

HRESULT CKvDbDimGeoTol::SetKindProp(IKvDbProperty* i_ipProp, LONG i_lKey) {
    HRESULT hr = S_OK;
    CComVariant value;
    switch (i_lKey) {
    case kPropStartPt: {
        CComPtr<IKvDbRefPt> ref;
        if (FAILED(hr = pravel::symbol::KvFreeRefPtOfProp(i_ipProp, ref)))
            return hr;
        return put_StaRefPt(ref);
    }
    case kPropTopNote:
    case kPropBottomNote:
        if (FAILED(hr = pravel::entity::KvPropValueAs(i_ipProp, VT_BSTR, value)))
            return hr;
        (i_lKey == kPropTopNote ? m_sTopNote : m_sBottomNote) = KvSymbolText(value.bstrVal);
        return S_OK;
    default:
        if (FAILED(hr = pravel::entity::KvPropValueAs(i_ipProp, VT_I2, value)))
            return hr;
        m_sDirection = value.iVal;
        return S_OK;
    }
}