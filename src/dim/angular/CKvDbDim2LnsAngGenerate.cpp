// Generation of the two-line angular dimension: the arc (whole or broken for the text), its terminators, a
// text leader with its shoulder, the extension lines where the arc ends off the drawn segments, the text
// frame and the text.
#include "host/idl/GeomCalcService.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/angular/CKvDbDim2LnsAng.h"
#include "src/dim/angular/KvAngDimDisplay.h"
#include "src/dim/angular/KvAngDimGen.h"
#include "src/dim/geom/KvAngularDimGeom.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvLinearDimGeom.h"

using namespace KvDimGeom;

HRESULT CKvDbDim2LnsAng::Generate() {
    const CKvLibraryLock lock;
    if (m_ipDispData == nullptr)
        return E_UNEXPECTED;
    KvAngDimDisplay pieces(m_ipAttData, m_ipDispData);
    m_ipDispData->Clear();
    CComPtr<IKvDimStyle> style;
    get_SelfDimStyle(&style);
    CComBSTR textBs;
    RegenText(&textBs);
    Arc arc;
    if (!CalArc(m_ipLocPt, arc))
        return S_FALSE;
    IXYZ* C = arc.centre;
    IXYZ* E1 = arc.end1;
    IXYZ* E2 = arc.end2;
    KvAngDimGen gen(style, m_Data.dPaperScale, pieces, textBs, {C, E1, E2, arc.radius, arc.angle});
    if (!gen.Usable())
        return E_UNEXPECTED;
    GeomCalcService* geom = gen.Geom();
    const double tol = SysTol();
    const bool lead = m_Data.lHasTextLeadLn != 0;
    const double theta = gen.ArcTextAndLeader(m_ipLocPt, m_ipTxtLocPt, m_lDragTxtLoc != 0, lead,
                                              m_Data.lIsArrowReverse != 0, true);

    // Extension lines, where an arc end lies off its drawn segment.
    pieces.Reset();
    pieces.Colour(style, &IKvDimStyle::GetBLColor);
    {
        CComPtr<IXYZ> s1, s2, o1Pt, o2Pt;
        CalBorderLinePts(style, m_Data.dPaperScale, C, C, E1, E2, &s1, &s2, &o1Pt, &o2Pt);
        const std::array<CComPtr<IXYZ>, 4> pts = LinePts(true);
        double dist = 0.0;
        geom->DistPtToLine(o1Pt, pts[0], pts[1], &dist);
        const bool firstAtE1 = dist <= tol;
        IXYZ* a1 = firstAtE1 ? pts[0].p : pts[2].p;
        IXYZ* b1 = firstAtE1 ? pts[1].p : pts[3].p;
        IXYZ* a2 = firstAtE1 ? pts[2].p : pts[0].p;
        IXYZ* b2 = firstAtE1 ? pts[3].p : pts[1].p;
        auto extension = [&](IXYZ* E, IXYZ* a, IXYZ* b, CComPtr<IXYZ>& O, bool on, LONG code) {
            LONG towardsCentre = 0, onSegment = 0;
            geom->LocatePtOnSegment(E, a, C, &towardsCentre);
            geom->LocatePtOnSegment(E, a, b, &onSegment);
            // The segment lies beyond the arc: the extension line runs past the arc towards the centre.
            if (towardsCentre == kPtOnSeg && (onSegment == kPtBeforeSeg || onSegment == kPtBeyondSeg)) {
                O.Release();
                CalAngBorderLineOutPt(style, m_Data.dPaperScale, C, E, &O);
            }
            if (!on || O == nullptr)
                return;
            LONG pos = 0;
            geom->LocatePtOnSegment(O, a, b, &pos);
            if (pos == kPtBeforeSeg)
                pieces.Line(PtOf(a), PtOf(O), code);
            else if (pos == kPtBeyondSeg)
                pieces.Line(PtOf(b), PtOf(O), code);
        };
        extension(E1, a1, b1, o1Pt, StyleFlag(style, &IKvDimStyle::IsLBLOn), kKv2LnsAngExtAtE1);
        extension(E2, a2, b2, o2Pt, StyleFlag(style, &IKvDimStyle::IsRBLOn), kKv2LnsAngExtAtE2);
    }

    gen.Text(m_ipTxtLocPt, theta, lead, m_ipTolerance != nullptr, m_Data.sText.GetLength() > 0);
    // The box follows the pieces, also when there is no text.
    if (HasDispData())
        CalBox();
    return S_OK;
}
