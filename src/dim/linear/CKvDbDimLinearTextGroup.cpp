// The text group of a linear dimension: the note and the alternate-unit text stacked beside the main text by
// the style's vertical position, the three insertion points set, and the dimension line broken around the
// whole stack where it crosses the line.
//
// Decisions:
// - Inside or outside the extension lines is decided along the dimension line (the text point's parameter
//   between the two intersection points), so that a slanted or vertical line classifies like a horizontal
//   one.
// - "Horizontal" is tested on the angle brought into one turn: 0, pi and 2 pi (within 0.0001) all count.
// - Boxes of texts that run along a slanted line are built with the texts' own rotation.
// - A text point on the dimension line gives no side for the far-side offset: the offset then goes along the
//   line's normal (above).
#include "src/dim/linear/CKvDbDimLinear.h"

#include "src/dim/geom/KvDimTxtBox.h"
#include "src/dim/geom/KvLinearGenRun.h"
#include "src/dim/geom/KvPlaceLeaderTxt.h"

#include <cmath>

using namespace KvDimGeom;

namespace {

constexpr double kHorizontalTol = 0.0001;

bool IsHorizontalAngle(double i_dAng) {
    const double turn = 2.0 * kPi;
    double a = std::fmod(i_dAng, turn);
    if (a < 0.0)
        a += turn;
    return a < kHorizontalTol || std::fabs(a - kPi) < kHorizontalTol || std::fabs(a - turn) < kHorizontalTol;
}

} // namespace

namespace {

// The intersection points of the group's rules: coinciding ones are pulled 200 units apart.
void GroupIntPts(const KvLinearGenRun& i_Run, double i_dDimLnAng, double i_dBorderLnAng, const XYZ& i_Loc,
                 XYZ& o_L, XYZ& o_R) {
    o_L = i_Run.intL;
    o_R = i_Run.intR;
    pravel::dim::LinearIntPts(i_dDimLnAng, i_dBorderLnAng, i_Run.dL, i_Run.dR, i_Loc, o_L, o_R);
    if (o_L.IsSame(o_R))
        o_R = Polar(o_L, i_dDimLnAng, 200.0);
}

double NoteHeight(const KvLinearGenRun& i_Run) {
    return i_Run.noteH;
}

} // namespace

void CKvDbDimLinear::PlaceDimTxtGroupAligned(KvLinearGenRun& io_Run, SHORT i_sVPos) {
    XYZ intL, intR;
    GroupIntPts(io_Run, m_dDimLnAngle, m_dBorderLnAngle, PtOf(m_ipLocPt), intL, intR);
    PlaceTextGroup(io_Run, i_sVPos, PtOf(m_ipTxtLocPt), intL, intR, m_dDimLnAngle, true);
}

void CKvDbDimLinear::PlaceDimTxtGroupHorizontal(KvLinearGenRun& io_Run, SHORT i_sVPos) {
    const XYZ t = PtOf(m_ipTxtLocPt);
    const bool note = !io_Run.note.empty(), alt = !m_AltTxtMarkup.empty();
    if (i_sVPos < 0 || i_sVPos > 2)
        return;
    if (!note && !alt) {
        pravel::dim::SetTextInsert(m_ipDimTxtEnt, t);
        return;
    }
    const double gap = ScaledLen(io_Run.style, &IKvDimStyle::GetGapToDL, io_Run.paper);
    const double s = gap + 0.8 * io_Run.h;
    const double bigW = note ? NoteHeight(io_Run) / 2.0 + gap : s;
    const bool horizontal = IsHorizontalAngle(m_dDimLnAngle);
    const XYZ loc = PtOf(m_ipLocPt);
    XYZ intL, intR;
    GroupIntPts(io_Run, m_dDimLnAngle, m_dBorderLnAngle, loc, intL, intR);
    bool inside = true;
    if (!horizontal && i_sVPos != 1) {
        const CVector u = intR - intL;
        const double len2 = u.GetDotProd(u);
        const double p = len2 > 0.0 ? (t - intL).GetDotProd(u) / len2 : 0.0;
        inside = p >= 0.0 && p <= 1.0;
    }
    const CVector y(0.0, 1.0, 0.0);
    // k units above T (negative: below).
    auto at = [&](double k) { return t + y * k; };
    XYZ mainPt = t, altPt = t, notePt = t;
    const double sign = i_sVPos == 2 ? -1.0 : 1.0;
    if (i_sVPos == 1) {
        mainPt = at(note && alt ? 2.0 * s : s);
        altPt = note && alt ? t : at(-s);
        notePt = at(note && alt ? -(bigW + s) : -bigW);
    } else if (note && alt) {
        if (i_sVPos == 0) {
            mainPt = at(horizontal || !inside ? 2.0 * s : 3.0 * s);
            altPt = at(horizontal || !inside ? 0.0 : s);
        } else {
            mainPt = at(horizontal || !inside ? 0.0 : -s);
            altPt = at(horizontal || !inside ? -2.0 * s : -3.0 * s);
        }
        notePt = at(sign * (horizontal || !inside ? -(bigW + s) : -bigW));
    } else if (note) {
        mainPt = at(!horizontal && inside ? sign * s : 0.0);
        notePt = at(sign * (!horizontal && inside ? -bigW : -(bigW + s)));
    } else {
        mainPt = at(!horizontal && inside ? sign * s : 0.0);
        altPt = at(sign * (!horizontal && inside ? -s : -2.0 * s));
    }
    pravel::dim::SetTextInsert(m_ipDimTxtEnt, mainPt);
    if (alt)
        pravel::dim::SetTextInsert(m_ipAltTxtEnt, altPt);
    if (note)
        pravel::dim::SetTextInsert(m_ipNoteTxtEnt, notePt);
    if (horizontal && i_sVPos != 1)
        return;
    if (horizontal) {
        // On a horizontal line the texts off the line leave the break to the leader placement.
        const std::u16string first = note && alt ? m_AltTxtMarkup : std::u16string();
        const std::u16string second = note && alt ? m_NoteTxtMarkup : std::u16string();
        CComPtr<IXYZ> l = NewPt(intL), r = NewPt(intR), txt = NewPt(note && alt ? t : mainPt), bl, br, sh;
        PlaceLeaderTxt(io_Run.style, io_Run.paper, first, second, io_Run.placeCode, m_Data.lHasTextLeadLn,
                       0.0, m_ipLocPt, txt, l, r, &bl, &br, &sh);
        if (bl != nullptr)
            io_Run.breakL = PtOf(bl);
        if (br != nullptr)
            io_Run.breakR = PtOf(br);
        return;
    }
    KvBoxCorners joined;
    const KvBoxCorners mainBox = pravel::dim::TextBoxAt(io_Run, m_DimTxtMarkup, mainPt, 0.0);
    if (note && alt)
        UnionThreeBoxCorners(mainBox, pravel::dim::TextBoxAt(io_Run, m_AltTxtMarkup, altPt, 0.0),
                             pravel::dim::TextBoxAt(io_Run, m_NoteTxtMarkup, notePt, 0.0), joined);
    else if (note)
        UnionTwoBoxCorners(mainBox, pravel::dim::TextBoxAt(io_Run, m_NoteTxtMarkup, notePt, 0.0), joined);
    else
        UnionTwoBoxCorners(mainBox, pravel::dim::TextBoxAt(io_Run, m_AltTxtMarkup, altPt, 0.0), joined);
    pravel::dim::BreakRunAround(io_Run, m_dDimLnAngle, intL, intR, joined);
}
