/*
 * Small helpers without state of their own, shared by leader annotations. Text and line crossings
 * are handled by host objects made for the single call, and a failure shows as a fallback point, a
 * false result or a text that isn't added. The flag and grip functions translate between stored
 * numbers and the values a COM property passes, and report through HRESULT.
 */
#include "src/dim/coord/KvLeaderParts.h"

#include "host/idl/CurveIntersector.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvDbEntity.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvLinearDimDisplay.h"
#include "src/dim/geom/KvPlaceDimTxt.h"
#include "src/entity/KvHostObjects.h"
#include "src/idl/IKvDbText.h"

namespace {

// Returns null when the segment can't be made, refuses the coordinates or offers no IGeCurve; the
// returned pointer holds its own reference, so the segment outlives the local one.
CComPtr<IGeCurve> LineThrough(const XYZ& i_A, const XYZ& i_B) {
    CComPtr<IGeLineSeg> seg;
    if (FAILED(KvCreateMathObject(MoGeLine, &seg)) || seg == nullptr ||
        FAILED(seg->SetCoords(i_A.x, i_A.y, i_A.z, i_B.x, i_B.y, i_B.z)))
        return nullptr;
    return CComQIPtr<IGeCurve>(seg);
}

} // namespace

namespace pravel::dim {

XYZ LeaderTextBeside(IKvDimStyle* i_ipStyle, double i_dPaper, double i_dBoxHeight, const XYZ& i_P1,
                     const XYZ& i_P2) {
    CComPtr<IXYZ> p1 = KvDimGeom::NewPt(i_P1), p2 = KvDimGeom::NewPt(i_P2), at;
    // The call's result is not looked at; a point that is still null afterwards selects the
    // fallback P1.
    CalDimTxtLocBesideLine(i_ipStyle, i_dPaper, i_dBoxHeight, p1, p2, 0.0, &at, nullptr);
    return at != nullptr ? KvDimGeom::PtOf(at) : i_P1;
}

void AddLeaderTextRow(IKvDispData* i_ipDisp, IKvAttribData* i_ipAtt, IKvTxtStyle* i_ipStyle, double i_dHeight,
                      double i_dRotation, const XYZ& i_At, const std::u16string& i_Text) {
    CComPtr<IKvDbText> text;
    CComPtr<IXYZ> at = KvDimGeom::NewPt(i_At);
    if (FAILED(KvCreateDbObject(DoDbText, &text)) || text == nullptr || at == nullptr)
        return;
    text->SetInsertPt(at);
    text->SetTextHeight(i_dHeight);
    text->SetAreaHeight(0.0);
    text->SetAreaWidth(0.0);
    text->SetRotation(i_dRotation);
    text->SetTxtStyle(i_ipStyle);
    text->SetTextAlign(4);
    // The length is passed explicitly, so the contents don't depend on a terminating zero.
    CComBSTR contents(static_cast<int>(i_Text.size()), i_Text.c_str());
    text->AddString(contents);
    text->SetHideFlag(0);
    CComQIPtr<IKvDbEntity> entity(text);
    if (entity == nullptr)
        return;
    entity->SetAttData(i_ipAtt);
    // Generation comes after contents, style and attributes are set, so that it works from the
    // final values.
    entity->Generate();
    AddDispPiece(i_ipDisp, entity);
}

// o_At is written only on success, so a caller must test the result before using it.
bool LeaderLinesCross(const XYZ& i_A1, const XYZ& i_A2, const XYZ& i_B1, const XYZ& i_B2, XYZ& o_At) {
    CComPtr<CurveIntersector> cross;
    CComPtr<IGeCurve> a = LineThrough(i_A1, i_A2), b = LineThrough(i_B1, i_B2);
    if (a == nullptr || b == nullptr || FAILED(KvCreateMathObject(MoCurveIntersector, &cross)) ||
        cross == nullptr)
        return false;
    cross->SetCurve1(a);
    cross->SetCurve2(b);
    CComPtr<IXYZ> at;
    // Calculate has to run before a result can be fetched. A result other than S_OK, S_FALSE
    // included, counts as no crossing, and only the first crossing, index 0, is taken.
    if (cross->Calculate() != S_OK || FAILED(cross->GetResult(0, &at, nullptr, nullptr)) || at == nullptr)
        return false;
    o_At = KvDimGeom::PtOf(at);
    return true;
}

// Returns S_OK even when the stored flag is neither 0 nor 1, so a caller should initialise its
// variable before asking.
HRESULT GiveLeaderFlag(BOOL* o_pbHas, LONG i_lFlag) {
    if (o_pbHas == nullptr)
        return E_INVALIDARG;
    if (i_lFlag == 0 || i_lFlag == 1)
        *o_pbHas = i_lFlag == 1 ? -1 : 0;
    return S_OK;
}

// True is -1 here, as in automation's VARIANT_TRUE. A plain TRUE, which is 1, changes nothing and
// still returns S_OK.
HRESULT TakeLeaderFlag(LONG& io_lFlag, BOOL i_bHas) {
    if (i_bHas == -1 || i_bHas == 0)
        io_lFlag = i_bHas == -1 ? 1 : 0;
    return S_OK;
}

HRESULT LeaderGripEditMode(IKvGrip* i_ipGrip, ULONG* o_plMode, LONG i_lTextGrip) {
    if (i_ipGrip == nullptr)
        return E_FAIL;
    if (o_plMode == nullptr)
        return E_INVALIDARG;
    // If get_ID leaves the id alone, it stays -1 and gives mode 0 for any text grip number other
    // than -1.
    LONG id = -1;
    i_ipGrip->get_ID(&id);
    *o_plMode = id == i_lTextGrip ? 1 : 0;
    return S_OK;
}

} // namespace pravel::dim
