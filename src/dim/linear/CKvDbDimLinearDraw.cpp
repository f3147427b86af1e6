// Drawing of the linear dimension: the display data through the entity base, then, on devices that show edit
// marks, a star at each shown end of a dimension whose text or tolerance the user set and a small circle at
// each shown end of a dimension whose value is locked. Marks are drawn directly and never kept.
//
// Decisions:
// - A failure of the entity base's drawing is passed on, marks or no marks.
// - The marks are drawn in their own colour (colour flag RGB), never the layer's.
#include "src/dim/linear/CKvDbDimLinear.h"

#include "host/idl/IGeArc.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/linear/KvLinearDimDisplay.h"
#include "src/dim/linear/KvLinearGenRun.h"

#include <vector>

using namespace KvDimGeom;

namespace {

CComPtr<IKvDisplay> MarkCircle(IKvAttribData* i_ipAtt, const XYZ& i_Centre, double i_dRadius) {
    CComPtr<IKvDbEntity> circle;
    CComPtr<IGeCircle> geo;
    if (FAILED(KvCreateDbObject(DoDbCircle, &circle)) || circle == nullptr ||
        FAILED(circle->QueryInterface(uuidof<IGeCircle>(), reinterpret_cast<void**>(&geo))))
        return nullptr;
    CComPtr<IXYZ> c = NewPt(i_Centre);
    geo->SetCenter(c);
    geo->SetRadius(i_dRadius);
    circle->SetAttData(i_ipAtt);
    return CComQIPtr<IKvDisplay>(circle);
}

} // namespace

HRESULT CKvDbDimLinear::Draw(IKvGiDevice* i_ipDevice) {
    const CKvLibraryLock lock;
    const HRESULT drawn = IKvDbDimLinearImpl::Draw(i_ipDevice);
    if (FAILED(drawn) || i_ipDevice == nullptr)
        return drawn;
    if (!pravel::dim::ShowsMarks(i_ipDevice))
        return S_OK;
    VARIANT_BOOL userTol = VARIANT_FALSE, userText = VARIANT_FALSE, locked = VARIANT_FALSE;
    if (m_ipTolerance != nullptr)
        m_ipTolerance->get_IsUserTol(&userTol);
    get_IsUserText(&userText);
    get_IsLockValue(&locked);
    const bool hasText = m_Data.sText.GetLength() > 0;
    const bool textMarks = userText == VARIANT_TRUE || hasText || userTol == VARIANT_TRUE;
    const bool lockMarks = locked == VARIANT_TRUE;
    if (!textMarks && !lockMarks)
        return S_OK;
    CComPtr<IKvDimStyle> style;
    if (get_SelfDimStyle(&style) != S_OK || style == nullptr)
        return S_OK;
    const XYZ dl = DL(), dr = DR();
    XYZ intL, intR;
    if (!IntPts(dl, dr, PtOf(m_ipLocPt), intL, intR))
        return drawn;
    using namespace pravel::dim;
    CComPtr<IKvAttribData> mark = NewMarkAttrib(
        m_ipAttData, EditMarkColor(hasText, userText == VARIANT_TRUE, userTol == VARIANT_TRUE, true));
    if (mark == nullptr)
        return S_OK;

    const double q = 0.25 * TextHeight(style, m_Data.dPaperScale);
    CComPtr<IXYZ> pdl = NewPt(dl), pdr = NewPt(dr), pl = NewPt(intL), pr = NewPt(intR), ls, rs, le, re;
    CalBorderLinePts(style, m_Data.dPaperScale, pdl, pdr, pl, pr, &ls, &rs, &le, &re);
    const bool leftShown = StyleFlag(style, &IKvDimStyle::IsLBLOn) || StyleFlag(style, &IKvDimStyle::IsLDLOn);
    const bool rightShown =
        StyleFlag(style, &IKvDimStyle::IsRBLOn) || StyleFlag(style, &IKvDimStyle::IsRDLOn);
    KvMarkSegs stars;
    std::vector<CComPtr<IKvDisplay>> circles;
    if (leftShown) {
        if (textMarks)
            AddMarkStar(stars, intL, PtOf(ls), PtOf(le), q);
        if (lockMarks)
            circles.push_back(MarkCircle(mark, intL, q / 2.0));
    }
    if (rightShown) {
        if (textMarks)
            AddMarkStar(stars, intR, PtOf(rs), PtOf(re), q);
        if (lockMarks)
            circles.push_back(MarkCircle(mark, intR, q / 2.0));
    }
    DrawMarkSegs(i_ipDevice, mark, stars);
    for (IKvDisplay* piece : circles)
        if (piece != nullptr)
            piece->Draw(i_ipDevice);
    return S_OK;
}
