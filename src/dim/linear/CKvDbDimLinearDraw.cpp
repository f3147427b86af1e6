// Drawing of the linear dimension: the display data through the entity base, then, on devices that show edit
// marks, a star at each shown end of a dimension whose text or tolerance the user set and a small circle at
// each shown end of a dimension whose value is locked. Marks are drawn directly and never kept.
//
// Decisions:
// - A failure of the entity base's drawing is passed on, marks or no marks.
// - The marks are drawn in their own colour (colour flag RGB), never the layer's.
#include "src/dim/linear/CKvDbDimLinear.h"

#include "platform/com/LibraryLock.h"
#include "src/dim/geom/KvLinearDimDisplay.h"

using namespace KvDimGeom;

HRESULT CKvDbDimLinear::Draw(IKvGiDevice* i_ipDevice) {
    const CKvLibraryLock lock;
    const HRESULT drawn = IKvDbDimLinearImpl::Draw(i_ipDevice);
    if (FAILED(drawn) || i_ipDevice == nullptr)
        return drawn;
    if (!KvDimMarksWanted(i_ipDevice))
        return S_OK;
    VARIANT_BOOL locked = VARIANT_FALSE;
    get_IsLockValue(&locked);
    const KvDimMarkCause cause = MarkCause();
    const bool textMarks = cause.Any();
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
    KvDimMarks marks(m_ipAttData, cause.Colour(true));
    if (!marks.IsReady())
        return S_OK;

    const double q = 0.25 * TextHeight(style, m_Data.dPaperScale);
    CComPtr<IXYZ> pdl = NewPt(dl), pdr = NewPt(dr), pl = NewPt(intL), pr = NewPt(intR), ls, rs, le, re;
    CalBorderLinePts(style, m_Data.dPaperScale, pdl, pdr, pl, pr, &ls, &rs, &le, &re);
    const bool leftShown = StyleFlag(style, &IKvDimStyle::IsLBLOn) || StyleFlag(style, &IKvDimStyle::IsLDLOn);
    const bool rightShown =
        StyleFlag(style, &IKvDimStyle::IsRBLOn) || StyleFlag(style, &IKvDimStyle::IsRDLOn);
    if (leftShown) {
        if (textMarks)
            pravel::dim::AddMarkStar(marks, intL, PtOf(ls), PtOf(le), q);
        if (lockMarks)
            marks.Circle(intL, q / 2.0);
    }
    if (rightShown) {
        if (textMarks)
            pravel::dim::AddMarkStar(marks, intR, PtOf(rs), PtOf(re), q);
        if (lockMarks)
            marks.Circle(intR, q / 2.0);
    }
    marks.Draw(i_ipDevice);
    return S_OK;
}
