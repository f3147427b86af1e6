// Generate of the radius dimension: the alignment settled (by the location point when the style leaves it
// open), the three texts filled, the text placed along the line, beyond the arc point or beyond the other
// end, the line broken around it or led out to it, one terminator at the arc point, the shoulder of a
// horizontal text outside, the frame and the texts stacked about the text point.
#include "src/dim/radial/CKvDbDimRad.h"

#include "platform/com/LibraryLock.h"
#include "src/dim/geom/KvDimFit.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvLinearDimDisplay.h"
#include "src/dim/geom/KvLinearDimGeom.h"
#include "src/dim/geom/KvPlaceDimTxt.h"
#include "src/dim/geom/KvPlaceLeaderTxt.h"
#include "src/dim/radial/KvRadDimLayout.h"
#include "src/dim/radial/KvRadDimPoints.h"
#include "src/dim/radial/KvRadGenSteps.h"

#include <algorithm>
#include <cmath>

using namespace KvDimGeom;

HRESULT CKvDbDimRad::Generate() {
    const CKvLibraryLock lock;
    KvLinearGenRun run;
    XYZ L, R;
    HRESULT opened = S_OK;
    if (!pravel::dim::KvRadGenOpen::Run(*this, run, kDimTypeRad, &CKvDbDimRad::ArcPt, L, R, opened))
        return opened;
    const double s = run.scale * run.paper;
    const bool hasTol = m_ipTolerance != nullptr;
    CComPtr<IXYZ> l = NewPt(L), r = NewPt(R);
    run.la = StyleShort(run.style, &IKvDimStyle::GetLArrowStyle);
    // The point the text is placed from: the location point, or the point beyond an end that a text which
    // does not fit is led out to. The location point itself stays where the user put it, so that the next
    // generation leads the text out to the same place.
    CComPtr<IXYZ> placeLoc = m_ipLocPt;
    auto place = [&] {
        return PlaceDimTxt(run.style, run.paper, kDimTypeRad, run.text, run.dir, L, R, PtOf(placeLoc),
                           run.txtPt, m_lDragTxtLoc);
    };
    run.placeCode = place();
    if (run.w2 - run.w1 > run.tol && run.align == 1 && run.placeCode != 0) {
        const double ang = run.txtPt.x < PtOf(m_ipLocPt).x ? run.dir + kPi : run.dir;
        run.txtPt = Polar(run.txtPt, ang, (run.w2 - run.w1) / 2.0);
    }
    const double arrowLen = StyleDouble(run.style, &IKvDimStyle::GetArrowSize) * s;
    const bool reverse = m_Data.lIsArrowReverse != 0;
    if (run.placeCode != 1 && run.placeCode != 2) {
        JudgeDimFitOutside(run.style, run.paper, kDimTypeRad, run.text, run.dir, l, r, m_ipLocPt,
                           &run.placeCode, &run.arrowsInside);
        if (reverse)
            run.arrowsInside = run.arrowsInside == 0 ? 1 : 0;
        const double d = run.w1 / 2.0 + (run.arrowsInside == 0 && run.la != 0 ? arrowLen : 0.0);
        if (run.placeCode == 1 || run.placeCode == 2) {
            const XYZ loc = run.placeCode == 1 ? AlongDir(R, L, L, d) : AlongDir(L, R, L, d);
            placeLoc = NewPt(loc);
            place();
        }
    }

    // Texts along the line that would lie across the circle (a framed value standing off the line, a stack
    // of value, note and alternate value, a value with its deviations) are led out beyond the arc point.
    if (m_lDragTxtLoc != 1 && run.placeCode != 1 && run.align == 0 &&
        StackCrossesCircle(run, pravel::dim::FramedTextOffLine(run, hasTol, run.txtPt, L, R), L, R)) {
        // A location point between the ends stays where the user put it, so that the next generation finds
        // the texts leaving the circle again and leads them out to the same place. One beyond the centre
        // goes with the texts: the next generation would take it from where they stand.
        const double d = run.w1 / 2.0 + (run.arrowsInside == 0 && run.la != 0 ? arrowLen : 0.0);
        const XYZ out = AlongDir(R, L, L, d);
        if (LineFrame(L, R).LocalX(PtOf(m_ipLocPt)) > L.GetDistToPt(R))
            m_ipLocPt->PutXYZ(out.x, out.y, out.z);
        run.placeCode = PlaceDimTxt(run.style, run.paper, kDimTypeRad, run.text, run.dir, L, R, out,
                                    run.txtPt, m_lDragTxtLoc);
    }

    // A dragged text that the automatic place has reached follows it from now on.
    if (m_lDragTxtLoc == 1 && run.txtPt.IsSame(PtOf(m_ipTxtLocPt)))
        m_lDragTxtLoc = 2;
    if (m_lDragTxtLoc != 1)
        m_ipTxtLocPt->PutXYZ(run.txtPt.x, run.txtPt.y, run.txtPt.z);
    // A framed text beside the line stands off so far that its frame keeps the gap from it, before the line
    // is broken where a text stands on it.
    const bool shoulder = run.align == 1 && (run.placeCode == 1 || run.placeCode == 2);
    if (m_lDragTxtLoc != 1 && !shoulder) {
        const XYZ off = pravel::dim::FramedTextOffLine(run, hasTol, PtOf(m_ipTxtLocPt), L, R);
        m_ipTxtLocPt->PutXYZ(off.x, off.y, off.z);
    }

    CComPtr<IXYZ> b1, b2, e;
    PlaceLeaderTxt(run.style, run.paper, run.text, run.note, run.placeCode, 0, run.dir, placeLoc,
                   m_ipTxtLocPt, l, r, &b1, &b2, &e);
    run.breakL = PtOf(b1);
    run.breakR = PtOf(b2);
    run.shoulderEnd = PtOf(e);
    run.vpos = StyleShort(run.style, &IKvDimStyle::GetTxtVPos);
    if (run.align == 1 && (run.placeCode == 1 || run.placeCode == 2))
        pravel::dim::LevelShoulder(run, L, R, PtOf(m_ipTxtLocPt));
    // A text on a shoulder that the user put beyond an end moves the location point to the shoulder's
    // start; one led out because it does not fit leaves it where the user put it.
    if (run.align == 1 && (run.placeCode == 1 || run.placeCode == 2) && placeLoc.p == m_ipLocPt.p) {
        const XYZ& loc = run.placeCode == 1 ? run.breakL : run.breakR;
        m_ipLocPt->PutXYZ(loc.x, loc.y, loc.z);
    }

    pravel::dim::SetPieceColor(run, &IKvDimStyle::GetDLColor);
    const bool drawLine = StyleFlag(run.style, &IKvDimStyle::IsDrawDimLn);
    KvRadLineInput in;
    in.code = run.placeCode;
    in.L = L;
    in.R = R;
    in.B1 = run.breakL;
    in.B2 = run.breakR;
    in.txt = PtOf(m_ipTxtLocPt);
    in.align = run.align;
    in.ldl = drawLine && StyleFlag(run.style, &IKvDimStyle::IsLDLOn);
    in.rdl = drawLine && StyleFlag(run.style, &IKvDimStyle::IsRDLOn);
    in.reverse = reverse;
    in.inside = run.arrowsInside;
    in.fitsInside = JudgeArrowFitInside(run.style, run.paper, kDimTypeRad, run.la, 0, l, r);
    in.kind = run.la;
    in.omitArrow = StyleFlag(run.style, &IKvDimStyle::IsOmitArrow);
    in.arrowLen = arrowLen;
    in.ext = StyleDouble(run.style, &IKvDimStyle::GetDLExtLen) * s;
    const KvRadLinePlan plan = KvRadDimLinePlan(in);
    for (const KvRadLine& piece : plan.lines)
        pravel::dim::AddDispLine(m_ipDispData, run.pieceAttrib, piece.a, piece.b, piece.code);
    pravel::dim::AddArrowPieces(m_ipDispData, run.pieceAttrib, run.style, plan.direct, plan.kind, 0, s,
                                plan.from, plan.to);
    const XYZ& shoulderStart = run.placeCode == 1 ? run.breakL : run.breakR;
    if (shoulder)
        pravel::dim::AddDispLine(m_ipDispData, run.pieceAttrib, shoulderStart, run.shoulderEnd,
                                 kRadPieceShoulder);
    // A framed text beside its shoulder stands off so far that its frame keeps the gap from it.
    if (m_lDragTxtLoc != 1 && shoulder) {
        const XYZ off =
            pravel::dim::FramedTextOffLine(run, hasTol, PtOf(m_ipTxtLocPt), shoulderStart, run.shoulderEnd);
        m_ipTxtLocPt->PutXYZ(off.x, off.y, off.z);
    }
    if (shoulder)
        pravel::dim::AddTextFrame(m_ipDispData, run, hasTol, m_ipTxtLocPt, shoulderStart, run.shoulderEnd);
    else
        pravel::dim::AddTextFrame(m_ipDispData, run, hasTol, m_ipTxtLocPt, L, R);

    if (m_lDragTxtLoc == 1 && !shoulder)
        AddDraggedTextLeader(run, L, R);

    pravel::dim::SetTextInsert(m_ipDimTxtEnt, PtOf(m_ipTxtLocPt));
    if (run.align == 1)
        PlaceTextsHorizontal(run, L, R);
    else if (run.align == 0)
        PlaceRadialTextGroup(run, PtOf(m_ipTxtLocPt), L, R, CalLinearDimTextDir(run.style, L, Centre()));
    AddTexts(m_ipDispData, run);
    CalBox();
    return S_OK;
}

// A text dragged away from the line (farther off it than a text placed beside it stands) is tied to it: a
// leader, tagged as the shoulder, from the nearest point of the line L-R (the arc point for a text outside
// the circle) to the nearest point of the text's box.
void CKvDbDimRad::AddDraggedTextLeader(KvLinearGenRun& io_Run, const XYZ& i_L, const XYZ& i_R) {
    if (!HasText(io_Run.text) || i_L.IsSame(i_R, io_Run.tol))
        return;
    const XYZ t = PtOf(m_ipTxtLocPt);
    const TextExtent box = MeasureBox(io_Run.style, io_Run.h, io_Run.text);
    const double gap = ScaledLen(io_Run.style, &IKvDimStyle::GetGapToDL, io_Run.paper);
    const LineFrame line(i_L, i_R);
    const double len = i_L.GetDistToPt(i_R);
    // A text outside the circle is led to from the arc point, so that the leader does not cross the outline.
    const XYZ c = Centre();
    const XYZ foot =
        t.GetDistToPt(c) > c.GetDistToPt(i_L) ? i_L : line.ToWorld(std::clamp(line.LocalX(t), 0.0, len), 0.0);
    if (t.GetDistToPt(foot) <= gap + box.height / 2.0 + io_Run.h)
        return;
    // The box about the text point, turned by the text direction; the frame margins when it is framed.
    double halfW = box.width / 2.0, halfH = box.height / 2.0;
    if (pravel::dim::DrawsTextFrame(io_Run, m_ipTolerance != nullptr)) {
        halfW += 0.8 * io_Run.h;
        halfH += 0.4 * io_Run.h;
    }
    const CVector u(std::cos(io_Run.dir), std::sin(io_Run.dir), 0.0), v(-u.y, u.x, 0.0);
    const CVector d = foot - t;
    const double a = std::clamp(d.GetDotProd(u), -halfW, halfW),
                 b = std::clamp(d.GetDotProd(v), -halfH, halfH);
    pravel::dim::AddDispLine(m_ipDispData, io_Run.pieceAttrib, foot, t + u * a + v * b, kRadPieceShoulder);
}

bool CKvDbDimRad::StackCrossesCircle(KvLinearGenRun& io_Run, const XYZ& i_T, const XYZ& i_L, const XYZ& i_R) {
    const XYZ c = Centre();
    pravel::dim::SetTextInsert(m_ipDimTxtEnt, i_T);
    PlaceRadialTextGroup(io_Run, i_T, i_L, i_R, CalLinearDimTextDir(io_Run.style, i_L, c));
    return TextsCrossCircle(io_Run, c, c.GetDistToPt(i_L));
}

// Horizontal: rows above and below the text point, by the style's vertical position and whether the text
// stands beside both ends.
void CKvDbDimRad::PlaceTextsHorizontal(KvLinearGenRun& io_Run, const XYZ& i_L, const XYZ& i_R) {
    const XYZ p = PtOf(m_ipTxtLocPt);
    const double gap = ScaledLen(io_Run.style, &IKvDimStyle::GetGapToDL, io_Run.paper);
    const double f = gap + 0.8 * io_Run.h;
    const bool note = !io_Run.note.empty();
    const double hN = note ? io_Run.noteH / 2.0 + gap : f;
    const bool beside = p.x < std::min(i_L.x, i_R.x) || p.x > std::max(i_L.x, i_R.x);
    const KvRadTextRows rows =
        KvRadDimHorizontalRows(io_Run.vpos, note, !m_AltTxtMarkup.empty(), beside, f, hN);
    auto put = [&](IKvDbText* i_ipText, const std::optional<double>& i_Row) {
        if (i_Row)
            pravel::dim::SetTextInsert(i_ipText, XYZ(p.x, p.y + *i_Row, p.z));
    };
    put(m_ipDimTxtEnt, rows.dim);
    put(m_ipAltTxtEnt, rows.alt);
    put(m_ipNoteTxtEnt, rows.note);
}
