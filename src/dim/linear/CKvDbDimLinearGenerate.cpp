// Generate of the linear dimension up to the placement of its text: the intersection points, the three text
// entities filled (or kept while unchanged), the text placed inside, beside an end, on a leader or off the
// line, and the break points of the dimension line; then the pieces (CKvDbDimLinearLines.cpp).
#include "src/dim/linear/CKvDbDimLinear.h"

#include "platform/com/LibraryLock.h"
#include "src/dim/geom/GetTxtImagineWidth.h"
#include "src/dim/geom/KvDimTxtBox.h"
#include "src/dim/geom/KvLinearGenRun.h"
#include "src/dim/geom/KvPlaceLeaderTxt.h"

#include <cmath>

using namespace KvDimGeom;

// Settles where the text of a linear dimension goes, then hands the result to the steps that build
// its lines. Generate runs GenerateOnce through GenerateSettled, so one call can take several
// passes. A pass fills one run from the points, the style and the texts, lets PlaceMainText choose
// a place code and text point, places the text group and ends with the piece steps, which read the
// same run. The location point, the text point and the lead line flag are written back to members,
// so a pass starts from what the one before it left.
HRESULT CKvDbDimLinear::Generate() {
    const CKvLibraryLock lock;
    return GenerateSettled([this] { return GenerateOnce(); });
}

// S_FALSE means there was nothing to generate from: no intersection points or no style. SUCCEEDED
// accepts it, so a caller that tests only for failure will not notice.
HRESULT CKvDbDimLinear::GenerateOnce() {
    KvLinearGenRun run;
    if (const HRESULT hr = StartRun(run, m_ipAttData, m_ipDispData, m_ipLocPt, m_ipTxtLocPt); FAILED(hr))
        return hr;
    run.dL = DL();
    run.dR = DR();
    if (!IntPts(run.dL, run.dR, PtOf(m_ipLocPt), run.intL, run.intR))
        return S_FALSE;
    // A value under 0.001 counts as zero, so 0.0004 takes the zero path. While the lead line is
    // being edited, the two ends then collapse onto the location point.
    run.zeroValue = m_Data.dValue < 0.001;
    if (run.zeroValue && m_lIsEditLeadLn != 0 && !run.intL.IsSame(run.intR))
        run.intL = run.intR = PtOf(m_ipLocPt);
    // The true right point is kept because the next step may push intR 0.001 along the dimension
    // line angle, so that coinciding ends still give the line a direction. Zero-value drawing goes
    // back to the kept point.
    run.origIntR = run.intR;
    if (run.intL.IsSame(run.intR))
        run.intR = Polar(run.intL, m_dDimLnAngle, 0.001);

    if (get_SelfDimStyle(&run.style) != S_OK || run.style == nullptr)
        return S_FALSE;
    // Has to come before the lead line step, which reads the same frame flag to size its shoulder.
    if (m_ipTolerance != nullptr)
        run.style->SetDrawTxtFrm(VARIANT_FALSE);
    pravel::dim::SetRunTexts(run, std::u16string(RegenTextNow().View()), m_Data.sNoteText.View(),
                             m_Data.dPaperScale);

    // The alignment asked for is kept beside the one in force. Alignment 2 becomes 0 while the
    // location point lies between the ends and 1 when it lies outside, and PlaceMainText must
    // decide again after it moves that point.
    run.alignAsked = StyleShort(run.style, &IKvDimStyle::GetTxtAlign);
    run.align = run.alignAsked;
    if (run.align == 2)
        run.align = pravel::dim::IsOnSegment(PtOf(m_ipLocPt), run.intL, run.intR) ? 0 : 1;
    run.style->SetTxtAlign(run.align);
    run.dir = CalLinearDimTextDir(run.style, run.intL, run.intR);
    if (m_Data.lHasTextLeadLn != 0)
        run.dir = 0.0;

    FillRunTexts(run, m_lTextSwitch != 0, m_Data.sText.GetLength() > 0,
                 [this](BSTR* o_pbsAlt) { BuildAltUnitText(o_pbsAlt); });

    // A dragged dimension line follows the text.
    if (!run.zeroValue) {
        CComPtr<IXYZ> l = NewPt(run.intL), r = NewPt(run.intR), out;
        // Only the member moves here. The ends in this run stay as they were, and the next pass
        // works out new ones from the moved point.
        if (CalLinearDimTxtLoc(run.style, run.paper, run.text, l, r, m_ipTxtLocPt, m_ipLocPt, m_lDragTxtLoc,
                               &out, m_lIsEditLeadLn) == 1 &&
            out != nullptr)
            m_ipLocPt->PutIXYZ(out);
    }

    // The note's and the main text's extents.
    double maxX = 0, minX = 0, maxY = 0, minY = 0;
    run.w2 = GetTxtImagineWidth(run.note, run.h, run.txtStyle, &maxX, &minX, &maxY, &minY);
    run.noteH = run.note.empty() ? 0.0 : std::fabs(maxY - minY);
    // The second measurement overwrites the four extents, so the note's height has to be taken
    // before it.
    run.w1 = GetTxtImagineWidth(run.text, run.h, run.txtStyle, &maxX, &minX, &maxY, &minY);
    run.th = std::fabs(maxY - minY);
    // Half the room the text needs on the line: with w1 = 10, h = 3 and a width factor of 1 this
    // is 5 + 1.5 = 6.5.
    run.hw = run.w1 / 2.0 + run.h * EWidFacOf(run.style) / 2.0;

    {
        KvBorderLinePts ends;
        CalBorderLinePts(run.style, run.paper, run.dL, run.dR, run.intL,
                         run.zeroValue ? run.origIntR : run.intR, ends);
        run.lSta = ends.lSta;
        run.rSta = ends.rSta;
        run.lEnd = ends.lEnd;
        run.rEnd = ends.rEnd;
    }

    run.ldl = StyleFlag(run.style, &IKvDimStyle::IsLDLOn);
    run.rdl = StyleFlag(run.style, &IKvDimStyle::IsRDLOn);
    // Both terminator kinds are read as soon as one half is shown. GenDimLinePieces later clears
    // the kind of a half that is hidden.
    if (run.ldl || run.rdl) {
        run.la = StyleShort(run.style, &IKvDimStyle::GetLArrowStyle);
        run.ra = StyleShort(run.style, &IKvDimStyle::GetRArrowStyle);
    }
    run.arrowsInside = 1;
    run.ext = ScaledLen(run.style, &IKvDimStyle::GetDLExtLen, run.paper);

    PlaceMainText(run);
    run.txtPt.z = 0.0;
    // In state 1 the stored text point is left alone. Once the placed point coincides with it the
    // state becomes 2, and from then on the placed point is written back.
    if (m_lDragTxtLoc == 1 && run.txtPt.IsSame(PtOf(m_ipTxtLocPt)))
        m_lDragTxtLoc = 2;
    if (m_lDragTxtLoc != 1)
        m_ipTxtLocPt->PutXYZ(run.txtPt.x, run.txtPt.y, run.txtPt.z);

    {
        CComPtr<IXYZ> l = NewPt(run.intL), r = NewPt(run.intR), bl, br, sh;
        PlaceLeaderTxt(run.style, run.paper, run.text, run.note, run.placeCode, m_Data.lHasTextLeadLn,
                       run.dir, m_ipLocPt, m_ipTxtLocPt, l, r, &bl, &br, &sh);
        // Without a break point from the leader placement, the line's own end stands in, which
        // GenDimLinePieces reads as an unbroken end.
        run.breakL = bl != nullptr ? PtOf(bl) : run.intL;
        run.breakR = br != nullptr ? PtOf(br) : run.intR;
        run.shoulderEnd = sh != nullptr ? PtOf(sh) : run.intR;
    }

    run.vpos = StyleShort(run.style, &IKvDimStyle::GetTxtVPos);
    if (run.align == 0)
        PlaceDimTxtGroupAligned(run, run.vpos);
    else if (run.align == 1)
        PlaceDimTxtGroupHorizontal(run, run.vpos);

    AddTexts(m_ipDispData, run);

    // Nothing below moves a point unless the lead line is drawn; the next pass finds its intersection
    // points from where this one leaves the location point, so it gets as far as its own pieces.
    if (XYZ l, r;
        m_Data.lHasTextLeadLn == 0 && PassRunsAgain() && IntPts(run.dL, run.dR, PtOf(m_ipLocPt), l, r))
        return S_OK;

    // The order matters: GenLeadLine replaces the run's two ends with those of its shoulder, so
    // the dimension line must be built before it and the frame after it.
    GenDimLinePieces(run);
    if (m_Data.lHasTextLeadLn != 0)
        GenLeadLine(run);
    GenBorderLinesAndFrame(run);
    CalBox();
    return S_OK;
}

// Where the text goes: TxtPlaceCode and the text point, with the dimension line point moved off an end for a
// text beside it, the text raised on a leader or set off the line.
void CKvDbDimLinear::PlaceMainText(KvLinearGenRun& io_Run) {
    const double pi = kPi;
    auto placeNow = [&]() {
        return PlaceDimTxt(io_Run.style, io_Run.paper, kDimTypeLinear, io_Run.text, io_Run.dir, io_Run.intL,
                           io_Run.intR, PtOf(m_ipLocPt), io_Run.txtPt, m_lDragTxtLoc);
    };
    io_Run.placeCode = placeNow();
    const XYZ loc = PtOf(m_ipLocPt);
    // A note wider than a horizontal main text pushes the text point away from the location point
    // by half the difference: widths 10 and 16 give a shift of 3.
    if (io_Run.w2 - io_Run.w1 > io_Run.tol && io_Run.align == 1 && io_Run.placeCode != 0)
        io_Run.txtPt = Polar(io_Run.txtPt, io_Run.txtPt.x < loc.x ? io_Run.dir + pi : io_Run.dir,
                             (io_Run.w2 - io_Run.w1) / 2.0);
    // Places 1 and 2 found directly need no more work. The same cases in the switch below serve
    // only a code that JudgeDimFitOutside has changed.
    if (io_Run.placeCode == 1 || io_Run.placeCode == 2)
        return;
    {
        CComPtr<IXYZ> l = NewPt(io_Run.intL), r = NewPt(io_Run.intR);
        JudgeDimFitOutside(io_Run.style, io_Run.paper, kDimTypeLinear, io_Run.text, io_Run.dir, l, r,
                           m_ipLocPt, &io_Run.placeCode, &io_Run.arrowsInside);
    }
    if (m_Data.lIsArrowReverse != 0)
        io_Run.arrowsInside = io_Run.arrowsInside != 0 ? 0 : 1;
    double off = 0.4 * io_Run.h + io_Run.w1 / 2.0;
    const double sp = io_Run.scale * io_Run.paper;
    const double blOut = StyleDouble(io_Run.style, &IKvDimStyle::GetBLOutLen);
    const double gap = StyleDouble(io_Run.style, &IKvDimStyle::GetGapToDL);
    const double rowH = 1.2 * io_Run.th + blOut * sp + gap * sp;
    const double asz = StyleDouble(io_Run.style, &IKvDimStyle::GetArrowSize);
    const double segAng = LineAngle(io_Run.intL, io_Run.intR);
    // The sign tells on which side of the measured points the dimension line lies; the text is set
    // off towards that same side.
    const double side = LineFrame(io_Run.dL, io_Run.dR).LocalY(loc);
    switch (io_Run.placeCode) {
    case 1:
    case 2: {
        const bool left = io_Run.placeCode == 1;
        // The terminator needs room as well: h = 2.5 and w1 = 10 give 1 + 5 = 6, and a scaled
        // terminator of 2.5 makes it 8.5.
        if ((left ? io_Run.la : io_Run.ra) != 0)
            off += asz * sp;
        const XYZ moved = left ? AlongDir(io_Run.intL, io_Run.intR, io_Run.intL, -off)
                               : AlongDir(io_Run.intL, io_Run.intR, io_Run.intR, off);
        m_ipLocPt->PutXYZ(moved.x, moved.y, moved.z);
        if (m_Data.lHasTextLeadLn == 0) {
            if (io_Run.alignAsked == 2) {
                io_Run.align = pravel::dim::IsOnSegment(moved, io_Run.intL, io_Run.intR) ? 0 : 1;
                io_Run.style->SetTxtAlign(io_Run.align);
            }
            io_Run.dir = CalLinearDimTextDir(io_Run.style, io_Run.intL, io_Run.intR);
            // The text entities were filled with the earlier direction, so they have to be turned
            // to the new one.
            for (IKvDbText* t : {m_ipDimTxtEnt.p, m_ipNoteTxtEnt.p, m_ipAltTxtEnt.p})
                if (t != nullptr)
                    t->SetRotation(io_Run.dir);
        }
        // Only the text point is refreshed from the moved location point; the returned code is
        // dropped and the place stays 1 or 2.
        placeNow();
        break;
    }
    case 3: {
        // GenerateOnce tests this flag after placement, so the lead line is drawn in this same
        // pass. While the lead line is being edited the flag keeps its value.
        if (m_lIsEditLeadLn == 0)
            m_Data.lHasTextLeadLn = 1;
        // The leg leaves the line at 60 degrees and the shoulder runs parallel to the line for w1
        // + h, for example 10 + 2.5 = 12.5, with the text set at its middle.
        const XYZ bend = Polar(loc, segAng + (side > 0.0 ? pi / 3.0 : -pi / 3.0), rowH);
        const XYZ shEnd = Polar(bend, segAng, io_Run.w1 + io_Run.h);
        CComPtr<IXYZ> b = NewPt(bend), e = NewPt(shEnd), out;
        CalDimTxtLocBesideLine(io_Run.style, io_Run.paper, io_Run.th, b, e, bend.GetDistToPt(shEnd) / 2.0,
                               &out, nullptr);
        if (out != nullptr)
            io_Run.txtPt = PtOf(out);
        break;
    }
    case 4:
        if (m_lIsEditLeadLn == 0)
            m_Data.lHasTextLeadLn = 0;
        // Set off at a right angle by half the text height plus the scaled extension line
        // overshoot: 3 / 2 + 2 = 3.5.
        io_Run.txtPt = Polar(loc, segAng + (side > 0.0 ? pi / 2.0 : -pi / 2.0), io_Run.th / 2.0 + blOut * sp);
        break;
    default:
        break;
    }
}

void CKvDbDimLinear::AddPiece(IUnknown* i_ipPiece) {
    pravel::dim::AddDispPiece(m_ipDispData, i_ipPiece);
}
