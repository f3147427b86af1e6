/*
 * Finds or hands over the pieces of a generated dimension through one shared loop, WalkPieces,
 * which passes each piece to a visitor and stops once the visitor answers true. The text search
 * counts or compares text pieces, and the part-number search compares the number kept in a piece's
 * extended data. Emission answers false each time and so reaches the whole collection. Only the
 * part-number search generates the entity when its display data is empty.
 */
#include "src/dim/base/KvDimDisplayData.h"

#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvExtData.h"
#include "host/idl/IMatrix.h"
#include "host/kv/CKvGlobalData.h"
#include "platform/com/CComBSTR.h"
#include "src/entity/KvHostObjects.h"
#include "src/idl/IKvDbText.h"

#include <functional>

namespace {

constexpr char16_t kInnerPathName[] = u"KV_INNERPATH";
constexpr char16_t kRowBreak[] = u"^/";

// Visits the display data's pieces in display order until the visitor answers true.
void WalkPieces(IKvDispData* i_ipDisp, const std::function<bool(IKvDbEntity*)>& i_Visit) {
    CComQIPtr<IKvDispDataPieces> pieces(i_ipDisp);
    CComPtr<IKvDbEntColl> coll;
    LONG_PTR pos = 0;
    if (pieces == nullptr || FAILED(pieces->GetPieceColl(&coll)) || coll == nullptr ||
        FAILED(coll->GetHeadPosition(&pos)))
        return;
    // Position 0 marks the end. A failed GetNext ends the walk, while a null piece is passed over.
    while (pos != 0) {
        CComPtr<IKvDbEntity> piece;
        if (FAILED(coll->GetNext(&pos, &piece)))
            return;
        if (piece != nullptr && i_Visit(piece))
            return;
    }
}

bool IsEmpty(IKvDispData* i_ipDisp) {
    // A null pointer or a failed call counts as empty, so a caller that tests this first needs no
    // null check of its own.
    VARIANT_BOOL empty = VARIANT_TRUE;
    return i_ipDisp == nullptr || FAILED(i_ipDisp->IsEmpty(&empty)) || empty == VARIANT_TRUE;
}

// A piece without the record is simply no match, not an error.
bool PartNumberOf(IKvDbEntity* i_ipPiece, LONG& o_lNumber) {
    CComQIPtr<IKvDbObject> obj(i_ipPiece);
    CComPtr<IKvExtDataObj> record;
    if (obj == nullptr ||
        FAILED(obj->GetExtDataObj(CKvGlobalData::GetKvAppID(), CComBSTR(kInnerPathName), &record)) ||
        record == nullptr)
        return false;
    CComQIPtr<IKvExtDataValue> value(record);
    return value != nullptr && SUCCEEDED(value->GetLongValue(&o_lNumber));
}

// Element 0 of the part-number array; S_FALSE for an empty one.
HRESULT FirstPartNumber(SAFEARRAY* i_pPara, LONG& o_lNumber) {
    if (i_pPara == nullptr)
        return E_INVALIDARG;
    SAFEARRAY* copy = nullptr;
    HRESULT hr = SafeArrayCopy(i_pPara, &copy);
    if (FAILED(hr))
        return hr;
    VARTYPE vt = VT_EMPTY;
    LONG lower = 0, upper = 0;
    if (SUCCEEDED(hr = SafeArrayGetVartype(copy, &vt)) && (vt != VT_I4 || SafeArrayGetDim(copy) != 1))
        hr = E_INVALIDARG;
    if (SUCCEEDED(hr))
        hr = SafeArrayGetLBound(copy, 1, &lower);
    if (SUCCEEDED(hr))
        hr = SafeArrayGetUBound(copy, 1, &upper);
    if (SUCCEEDED(hr)) {
        // Bounds 0 to -1 describe an empty array. Otherwise index 0 itself must lie within the
        // bounds: 0 to 2 passes, 1 to 3 is refused.
        if (upper == lower - 1)
            hr = S_FALSE;
        else if (lower > 0 || upper < 0)
            hr = E_INVALIDARG;
        else {
            LONG at = 0;
            hr = SafeArrayGetElement(copy, &at, &o_lNumber);
        }
    }
    SafeArrayDestroy(copy);
    return hr;
}

} // namespace

namespace pravel::dim {

HRESULT FindTextPiece(IKvDispData* i_ipDisp, const CString& i_sText, const CString& i_sNote, int i_iInxStr,
                      int i_iBegin, IKvDbObject** o_ppObj) {
    if (o_ppObj == nullptr)
        return E_POINTER;
    // These cases count as nothing found, and *o_ppObj keeps the caller's value. An empty note is
    // turned away because it would equal any text piece with empty contents.
    if (IsEmpty(i_ipDisp) || (i_iInxStr != 0 && i_iInxStr != 1) || (i_iInxStr == 1 && i_sNote.IsEmpty()))
        return S_OK;
    const int rowBreak = i_sText.Find(kRowBreak);
    // For "AB^/CD" the break is at 2, so a start of 4 asks for the second text piece, while 1 or 2
    // asks for the first.
    const int wanted = i_iInxStr == 0 && rowBreak != -1 && i_iBegin > rowBreak ? 2 : 1;
    int seen = 0;
    WalkPieces(i_ipDisp, [&](IKvDbEntity* i_ipPiece) {
        CComQIPtr<IKvDbText> text(i_ipPiece);
        if (text == nullptr)
            return false;
        if (i_iInxStr == 0) {
            // Only text pieces get this far, so lines and arcs in between do not disturb the
            // count.
            if (++seen != wanted)
                return false;
        } else {
            CComBSTR contents;
            text->GetContents(&contents);
            const CString s(contents.m_str != nullptr ? static_cast<const OLECHAR*>(contents.m_str) : u"");
            if (s != i_sNote)
                return false;
        }
        // QueryInterface gives the caller a reference of its own. The walk ends here even if the
        // query fails.
        i_ipPiece->QueryInterface(uuidof<IKvDbObject>(), reinterpret_cast<void**>(o_ppObj));
        return true;
    });
    return S_OK;
}

HRESULT InnerObjOf(IKvDbEntity* i_ipSelf, IKvDispData* i_ipDisp, SAFEARRAY* i_pPara, IGeCurve** o_ppCur) {
    if (o_ppCur == nullptr)
        return E_POINTER;
    LONG wanted = 0;
    const HRESULT hr = FirstPartNumber(i_pPara, wanted);
    if (FAILED(hr))
        return hr;
    // S_FALSE is a success code, so the FAILED test above lets it through and it needs its own
    // branch.
    if (hr == S_FALSE) {
        *o_ppCur = nullptr;
        return S_OK;
    }
    // The same i_ipDisp is walked afterwards, so it has to be the display data that Generate
    // fills; with a null pointer the result is S_FALSE.
    if (IsEmpty(i_ipDisp))
        i_ipSelf->Generate();
    CComPtr<IKvDbEntity> found;
    WalkPieces(i_ipDisp, [&](IKvDbEntity* i_ipPiece) {
        LONG number = 0;
        if (!PartNumberOf(i_ipPiece, number) || number != wanted)
            return false;
        found = i_ipPiece;
        return true;
    });
    if (found == nullptr)
        return S_FALSE;
    *o_ppCur = nullptr;
    // A matching piece that is not a curve gives null with S_OK, which tells it apart from the
    // S_FALSE of a number not found.
    found->QueryInterface(uuidof<IGeCurve>(), reinterpret_cast<void**>(o_ppCur));
    return S_OK;
}

HRESULT EmitPieces(IKvDataHost* i_ipSelf, IKvDispData* i_ipDisp, IKvDisplayDataSink* i_ipSink) {
    if (i_ipSink == nullptr)
        return E_INVALIDARG;
    CComPtr<IMatrix> identity;
    const HRESULT hr = KvCreateMathObject(MoMatrix, &identity);
    if (FAILED(hr) || identity == nullptr)
        return FAILED(hr) ? hr : E_FAIL;
    identity->Init();
    i_ipSink->BeginHost(i_ipSelf, identity);
    // Preset to true, so a sink that leaves the value unwritten receives the pieces.
    BOOL want = VARIANT_TRUE;
    i_ipSink->WantPieces(i_ipSelf, &want);
    if (want == VARIANT_TRUE)
        WalkPieces(i_ipDisp, [&](IKvDbEntity* i_ipPiece) {
            // The host test comes first because a piece may answer both interfaces. A nested host
            // emits between this BeginHost and EndHost; a piece with neither interface is skipped.
            if (CComQIPtr<IKvDataHost> nested(i_ipPiece); nested != nullptr)
                nested->EmitDisplayData(i_ipSink);
            else if (CComQIPtr<IKvDbObject> obj(i_ipPiece); obj != nullptr)
                i_ipSink->AddPiece(obj);
            return false;
        });
    // Closes the BeginHost above even when the sink wanted no pieces.
    i_ipSink->EndHost();
    return S_OK;
}

} // namespace pravel::dim
