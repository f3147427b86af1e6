// Generate of the diameter dimension: the alignment settled (by the location point when the style leaves it
// open), the three texts filled, the text placed between the ends or led out beyond one of them, the texts
// stacked about the text point with the line broken around the stack, the line across the circle with its
// terminators, the shoulder of a horizontal text outside, the lead line from the centre and the frame.
#include "src/dim/radial/CKvDbDimDia.h"

#include "platform/com/LibraryLock.h"
#include "src/dim/geom/KvDimFit.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvDimTxtBox.h"
#include "src/dim/geom/KvLinearDimDisplay.h"
#include "src/dim/geom/KvLinearDimGeom.h"
#include "src/dim/geom/KvPlaceDimTxt.h"
#include "src/dim/geom/KvPlaceLeaderTxt.h"
#include "src/dim/radial/KvDiaDimLayout.h"
#include "src/dim/radial/KvRadDimPoints.h"
#include "src/dim/radial/KvRadGenSteps.h"

#include <algorithm>
#include <cmath>

using namespace KvDimGeom;

HRESULT CKvDbDimDia::Generate() {
    const CKvLibraryLock lock;
    KvLinearGenRun run;
    XYZ L, R;
    HRESULT opened = S_OK;
    if (!pravel::dim::KvRadGenOpen::Run(*this, run, kDimTypeDia, &CKvDbDimDia::LPt, L, R, opened))
        return opened;
    const double s = run.scale * run.paper;
    const bool hasTol = m_ipTolerance != nullptr;
    CComPtr<IXYZ> l = NewPt(L), r = NewPt(R);
    auto place = [&] {
        return PlaceDimTxt(run.style, run.paper, kDimTypeDia, run.text, run.dir, L, R, PtOf(m_ipLocPt),
                           run.txtPt, m_lDragTxtLoc);
    };
    run.placeCode = place();
    if (run.w2 - run.w1 > run.tol && run.align == 1 && run.placeCode != 0) {
        const double ang = run.txtPt.x < PtOf(m_ipLocPt).x ? run.dir + kPi : run.dir;
        run.txtPt = Polar(run.txtPt, ang, (run.w2 - run.w1) / 2.0);
    }
    run.la = StyleShort(run.style, &IKvDimStyle::GetLArrowStyle);
    run.ra = StyleShort(run.style, &IKvDimStyle::GetRArrowStyle);
    const double arrowLen = StyleDouble(run.style, &IKvDimStyle::GetArrowSize) * s;
    const bool frame = StyleFlag(run.style, &IKvDimStyle::IsDrawTxtFrm);
    const bool reverse = m_Data.lIsArrowReverse != 0;
    run.arrowsInside = 0;
    if (run.placeCode != 1 && run.placeCode != 2) {
        JudgeDimFitOutside(run.style, run.paper, kDimTypeDia, run.text, run.dir, l, r, m_ipLocPt,
                           &run.placeCode, &run.arrowsInside);
        if (reverse)
            run.arrowsInside = run.arrowsInside == 0 ? 1 : 0;
        if (run.placeCode == 1 || run.placeCode == 2) {
            // The text led out clear of the end: half its width and a gap, its frame and an outside
            // terminator.
            const int kind = run.placeCode == 1 ? run.la : run.ra;
            double d = 0.4 * run.h + run.w1 / 2.0;
            if (frame)
                d += 0.8 * run.h;
            if (run.arrowsInside == 0 && kind != 0)
                d += arrowLen;
            const XYZ loc = run.placeCode == 1 ? AlongDir(R, L, L, d) : AlongDir(L, R, R, d);
            m_ipLocPt->PutXYZ(loc.x, loc.y, loc.z);
            place();
        }
    }

    // A dragged text that the automatic place has reached follows it from now on.
    if (m_lDragTxtLoc == 1 && run.txtPt.IsSame(PtOf(m_ipTxtLocPt)))
        m_lDragTxtLoc = 2;
    if (m_lDragTxtLoc != 1)
        m_ipTxtLocPt->PutXYZ(run.txtPt.x, run.txtPt.y, run.txtPt.z);

    // A framed text beside the line stands off so far that its frame keeps the gap from it, before the line
    // is broken where a text stands on it.
    const bool outside = run.placeCode == 1 || run.placeCode == 2;
    if (m_lDragTxtLoc != 1 && !(run.align == 1 && outside)) {
        const XYZ off = pravel::dim::FramedTextOffLine(run, hasTol, PtOf(m_ipTxtLocPt), L, R);
        m_ipTxtLocPt->PutXYZ(off.x, off.y, off.z);
    }

    CComPtr<IXYZ> b1, b2, e;
    PlaceLeaderTxt(run.style, run.paper, run.text, run.note, run.placeCode, 0, run.dir, m_ipLocPt,
                   m_ipTxtLocPt, l, r, &b1, &b2, &e);
    run.breakL = PtOf(b1);
    run.breakR = PtOf(b2);
    run.shoulderEnd = PtOf(e);
    VARIANT_BOOL lead = VARIANT_FALSE;
    get_HasTextLeadLn(&lead);
    const bool leadLine = lead != VARIANT_FALSE;
    // A text on the lead line stands on the lead line's last leg, not on a shoulder.
    if (run.align == 1 && outside && !leadLine)
        pravel::dim::LevelShoulder(run, L, R, PtOf(m_ipTxtLocPt));
    // The location point stays beyond the end: put on the end where the shoulder starts, the next
    // generation would find it between the ends and place the text in the middle of the diameter.
    run.ldl = StyleFlag(run.style, &IKvDimStyle::IsLDLOn);
    run.rdl = StyleFlag(run.style, &IKvDimStyle::IsRDLOn);
    // A framed text beside its shoulder stands off so far that its frame keeps the gap from it.
    if (m_lDragTxtLoc != 1 && run.align == 1 && outside) {
        const XYZ off = pravel::dim::FramedTextOffLine(
            run, hasTol, PtOf(m_ipTxtLocPt), run.placeCode == 1 ? run.breakL : run.breakR, run.shoulderEnd);
        m_ipTxtLocPt->PutXYZ(off.x, off.y, off.z);
    }

    pravel::dim::SetTextInsert(m_ipDimTxtEnt, PtOf(m_ipTxtLocPt));
    if (run.align == 0)
        PlaceExtraTextsAligned(run, L, R);
    else if (run.align == 1)
        PlaceExtraTextsHorizontal(run, L, R);
    AddTexts(m_ipDispData, run);

    run.ext = StyleDouble(run.style, &IKvDimStyle::GetDLExtLen) * s;
    pravel::dim::SetPieceColor(run, &IKvDimStyle::GetDLColor);
    KvDiaLineInput in;
    in.code = run.placeCode;
    in.L = L;
    in.R = R;
    in.B1 = run.breakL;
    in.B2 = run.breakR;
    in.loc = PtOf(m_ipLocPt);
    in.align = run.align;
    in.ldl = run.ldl;
    in.rdl = run.rdl;
    in.drawDimLn = StyleFlag(run.style, &IKvDimStyle::IsDrawDimLn);
    in.reverse = reverse;
    in.inside = run.arrowsInside;
    in.fitsInside = JudgeArrowFitInside(run.style, run.paper, kDimTypeDia, run.la, run.ra, l, r);
    in.lKind = run.la;
    in.rKind = run.ra;
    in.omitArrow = StyleFlag(run.style, &IKvDimStyle::IsOmitArrow);
    in.arrowLen = arrowLen;
    in.ext = run.ext;
    in.leadLine = leadLine;
    const KvDiaLinePlan plan = KvDiaDimLinePlan(in);
    for (const KvRadLine& piece : plan.lines)
        pravel::dim::AddDispLine(m_ipDispData, run.pieceAttrib, piece.a, piece.b, piece.code);
    const bool shoulder = run.align == 1 && outside;
    // The shoulder starts where the text was placed from, also when the line stops at its end.
    const XYZ shoulderStart = run.placeCode == 1 ? run.breakL : run.breakR;
    run.breakL = plan.B1;
    run.breakR = plan.B2;
    // A text on the lead line stands on the lead line's last leg, not on a shoulder.
    if (shoulder && !in.leadLine)
        pravel::dim::AddDispLine(m_ipDispData, run.pieceAttrib, shoulderStart, run.shoulderEnd,
                                 run.placeCode == 1 ? kDiaPieceShoulderL : kDiaPieceShoulderR);
    pravel::dim::AddArrowPieces(m_ipDispData, run.pieceAttrib, run.style, plan.inside, plan.lKind, plan.rKind,
                                s, L, R);
    if (in.leadLine)
        AddLeadLine(run, L, R, run.w2);
    if (shoulder)
        pravel::dim::AddTextFrame(m_ipDispData, run, hasTol, m_ipTxtLocPt, shoulderStart, run.shoulderEnd);
    else
        pravel::dim::AddTextFrame(m_ipDispData, run, hasTol, m_ipTxtLocPt, L, R);
    CalBox();
    return S_OK;
}

// The lead line: from the centre up or down to the text's foot on the centre's side of the text, then along
// under the text. The location point moves to the centre.
void CKvDbDimDia::AddLeadLine(KvLinearGenRun& io_Run, const XYZ& i_L, const XYZ& i_R, double i_dNoteW) {
    const XYZ c((i_L.x + i_R.x) / 2.0, (i_L.y + i_R.y) / 2.0, (i_L.z + i_R.z) / 2.0);
    m_ipLocPt->PutXYZ(c.x, c.y, c.z);
    const XYZ t = PtOf(m_ipTxtLocPt);
    const double gap = ScaledLen(io_Run.style, &IKvDimStyle::GetGapToDL, io_Run.paper);
    const double y = io_Run.vpos == 0   ? t.y - io_Run.th / 2.0 - gap
                     : io_Run.vpos == 1 ? t.y
                                        : t.y + io_Run.th / 2.0 + gap;
    // The run from the text point to the lead line's knee; h already carries the scale.
    double m = io_Run.h + io_Run.w1 / 2.0;
    if (StyleFlag(io_Run.style, &IKvDimStyle::IsDrawTxtFrm))
        m += io_Run.vpos == 1 ? -0.8 * io_Run.h : 0.8 * io_Run.h;
    // The knee lies on the centre's side of the text, so that the line runs on towards the text.
    const XYZ g(t.x < c.x ? t.x + m : t.x - m, y, c.z);
    CComPtr<IXYZ> cp = NewPt(c), gp = NewPt(g), k, txt;
    ExtendDimLnForTxt(io_Run.style, io_Run.paper, io_Run.text, cp, gp, &k, &txt, nullptr);
    if (txt != nullptr)
        m_ipTxtLocPt->PutIXYZ(txt);
    if (i_dNoteW - io_Run.w1 > io_Run.tol) {
        CComPtr<IXYZ> noteK, noteTxt;
        ExtendDimLnForTxt(io_Run.style, io_Run.paper, io_Run.note, cp, gp, &noteK, &noteTxt, nullptr);
        if (noteK != nullptr)
            k = noteK;
        if (noteTxt != nullptr)
            m_ipTxtLocPt->PutXYZ(PtOf(noteTxt).x, t.y, t.z);
    }
    pravel::dim::AddDispLine(m_ipDispData, io_Run.pieceAttrib, c, g, kDiaPieceLeadLine);
    if (k != nullptr)
        pravel::dim::AddDispLine(m_ipDispData, io_Run.pieceAttrib, g, PtOf(k), kDiaPieceLeadLine);
}

// Along the line: the note (or the alternate text) on the other side of the line, the three stacked about a
// text on the line with the line broken around all of them.
void CKvDbDimDia::PlaceExtraTextsAligned(KvLinearGenRun& io_Run, const XYZ& i_L, const XYZ& i_R) {
    PlaceTextGroup(io_Run, io_Run.vpos, PtOf(m_ipTxtLocPt), i_L, i_R, io_Run.dir, true);
}

// Horizontal: rows above and below the text point, by the style's vertical position and whether the text
// stands beside both ends; a stack of more than one text breaks the line around its whole box.
void CKvDbDimDia::PlaceExtraTextsHorizontal(KvLinearGenRun& io_Run, const XYZ& i_L, const XYZ& i_R) {
    const XYZ p = PtOf(m_ipTxtLocPt), loc = PtOf(m_ipLocPt);
    const double gap = ScaledLen(io_Run.style, &IKvDimStyle::GetGapToDL, io_Run.paper);
    const double f = gap + 0.8 * io_Run.h;
    const bool note = !io_Run.note.empty(), alt = !m_AltTxtMarkup.empty();
    const double hN = note ? io_Run.noteH / 2.0 + gap : f;
    const bool beside = p.x < std::min(i_L.x, i_R.x) || p.x > std::max(i_L.x, i_R.x);
    bool dimAtLoc = false;
    const KvRadTextRows rows =
        KvDiaDimHorizontalRows(io_Run.vpos, note, alt, beside, f, hN, loc.y - p.y, &dimAtLoc);
    XYZ dimPt = p, altPt = p, notePt = p;
    auto put = [&](IKvDbText* i_ipText, const std::optional<double>& i_Row, double i_dX, XYZ& o_At) {
        if (i_Row) {
            o_At = XYZ(i_dX, p.y + *i_Row, p.z);
            pravel::dim::SetTextInsert(i_ipText, o_At);
        }
    };
    put(m_ipDimTxtEnt, rows.dim, dimAtLoc ? loc.x : p.x, dimPt);
    put(m_ipAltTxtEnt, rows.alt, p.x, altPt);
    put(m_ipNoteTxtEnt, rows.note, p.x, notePt);
    if (!note && !alt)
        return;
    KvBoxCorners joined;
    const KvBoxCorners dimBox = pravel::dim::TextBoxAt(io_Run, m_DimTxtMarkup, dimPt, 0.0);
    if (note && alt)
        UnionThreeBoxCorners(dimBox, pravel::dim::TextBoxAt(io_Run, m_AltTxtMarkup, altPt, 0.0),
                             pravel::dim::TextBoxAt(io_Run, m_NoteTxtMarkup, notePt, 0.0), joined);
    else if (note)
        UnionTwoBoxCorners(dimBox, pravel::dim::TextBoxAt(io_Run, m_NoteTxtMarkup, notePt, 0.0), joined);
    else
        UnionTwoBoxCorners(dimBox, pravel::dim::TextBoxAt(io_Run, m_AltTxtMarkup, altPt, 0.0), joined);
    pravel::dim::BreakRunAround(io_Run, LineAngle(i_L, i_R), i_L, i_R, joined);
}
