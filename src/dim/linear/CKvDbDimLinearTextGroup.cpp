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
#include "src/dim/geom/KvPlaceLeaderTxt.h"
#include "src/dim/linear/KvLinearGenRun.h"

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

void SetInsert(IKvDbText* i_ipText, const XYZ& i_Pt) {
    CComPtr<IXYZ> pt = NewPt(i_Pt);
    if (i_ipText != nullptr && pt != nullptr)
        i_ipText->SetInsertPt(pt);
}

KvBoxCorners BoxAt(const KvLinearGenRun& i_Run, const std::u16string& i_Text, const XYZ& i_At,
                   double i_dAng) {
    KvBoxCorners box;
    CComPtr<IXYZ> at = NewPt(i_At);
    CalDimTxtBoxCorners(i_Run.style, i_Run.paper, i_Text, at, i_dAng, box);
    return box;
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

// The break points where the segment L-R crosses the box, each kept when it finds no crossing.
void BreakAround(KvLinearGenRun& io_Run, double i_dDimLnAng, const XYZ& i_L, const XYZ& i_R,
                 const KvBoxCorners& i_Box) {
    CComPtr<IXYZ> l = NewPt(i_L), r = NewPt(i_R), bl = NewPt(io_Run.breakL), br = NewPt(io_Run.breakR);
    CalLineTxtBoxIntPt(i_dDimLnAng, l, r, i_Box, bl);
    CalLineTxtBoxIntPt(i_dDimLnAng + kPi, r, l, i_Box, br);
    io_Run.breakL = PtOf(bl);
    io_Run.breakR = PtOf(br);
}

double NoteHeight(const KvLinearGenRun& i_Run) {
    return i_Run.noteH;
}

} // namespace

void CKvDbDimLinear::PlaceDimTxtGroupAligned(KvLinearGenRun& io_Run, SHORT i_sVPos) {
    const XYZ t = PtOf(m_ipTxtLocPt);
    SetInsert(m_ipDimTxtEnt, t);
    const bool note = !io_Run.note.empty(), alt = !m_AltTxtMarkup.empty();
    if (!note && !alt)
        return;
    XYZ intL, intR;
    const XYZ loc = PtOf(m_ipLocPt);
    GroupIntPts(io_Run, m_dDimLnAngle, m_dBorderLnAngle, loc, intL, intR);
    const CVector n(std::cos(m_dDimLnAngle + kPi / 2.0), std::sin(m_dDimLnAngle + kPi / 2.0), 0.0);
    const double gap = ScaledLen(io_Run.style, &IKvDimStyle::GetGapToDL, io_Run.paper);
    const double w = note ? NoteHeight(io_Run) : io_Run.h;
    if (i_sVPos == 0 || i_sVPos == 2) {
        // The foot of the text point on the dimension line, and the point as far on the other side.
        const CVector u = intR - intL;
        const double len2 = u.GetDotProd(u);
        const XYZ f = len2 > 0.0 ? intL + u * ((t - intL).GetDotProd(u) / len2) : intL;
        CVector away = f - t;
        const double len = away.GetLength();
        away = len > io_Run.tol ? away * (1.0 / len) : n;
        const XYZ q = f + away * (w / 2.0 + gap);
        const XYZ mirrored = t + (t - q);
        if (note && alt) {
            SetInsert(m_ipNoteTxtEnt, q);
            if (i_sVPos == 0) {
                SetInsert(m_ipAltTxtEnt, t);
                SetInsert(m_ipDimTxtEnt, mirrored);
            } else {
                SetInsert(m_ipAltTxtEnt, mirrored);
            }
        } else {
            SetInsert(note ? m_ipNoteTxtEnt : m_ipAltTxtEnt, q);
        }
        return;
    }
    if (i_sVPos != 1)
        return;
    const double d = gap + 0.8 * io_Run.h;
    if (!(note && alt)) {
        SetInsert(m_ipDimTxtEnt, t + n * d);
        SetInsert(note ? m_ipNoteTxtEnt : m_ipAltTxtEnt, t - n * (w / 2.0 + gap));
        return;
    }
    const XYZ mainPt = t + n * (2.0 * d), notePt = t - n * (2.0 * d);
    SetInsert(m_ipDimTxtEnt, mainPt);
    SetInsert(m_ipAltTxtEnt, t);
    SetInsert(m_ipNoteTxtEnt, notePt);
    KvBoxCorners joined;
    UnionThreeBoxCorners(BoxAt(io_Run, m_DimTxtMarkup, mainPt, io_Run.dir),
                         BoxAt(io_Run, m_AltTxtMarkup, t, io_Run.dir),
                         BoxAt(io_Run, m_NoteTxtMarkup, notePt, io_Run.dir), joined);
    GroupIntPts(io_Run, m_dDimLnAngle, m_dBorderLnAngle, loc, intL, intR);
    BreakAround(io_Run, m_dDimLnAngle, intL, intR, joined);
}

void CKvDbDimLinear::PlaceDimTxtGroupHorizontal(KvLinearGenRun& io_Run, SHORT i_sVPos) {
    const XYZ t = PtOf(m_ipTxtLocPt);
    const bool note = !io_Run.note.empty(), alt = !m_AltTxtMarkup.empty();
    if (i_sVPos < 0 || i_sVPos > 2)
        return;
    if (!note && !alt) {
        SetInsert(m_ipDimTxtEnt, t);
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
    SetInsert(m_ipDimTxtEnt, mainPt);
    if (alt)
        SetInsert(m_ipAltTxtEnt, altPt);
    if (note)
        SetInsert(m_ipNoteTxtEnt, notePt);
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
    const KvBoxCorners mainBox = BoxAt(io_Run, m_DimTxtMarkup, mainPt, 0.0);
    if (note && alt)
        UnionThreeBoxCorners(mainBox, BoxAt(io_Run, m_AltTxtMarkup, altPt, 0.0),
                             BoxAt(io_Run, m_NoteTxtMarkup, notePt, 0.0), joined);
    else if (note)
        UnionTwoBoxCorners(mainBox, BoxAt(io_Run, m_NoteTxtMarkup, notePt, 0.0), joined);
    else
        UnionTwoBoxCorners(mainBox, BoxAt(io_Run, m_AltTxtMarkup, altPt, 0.0), joined);
    BreakAround(io_Run, m_dDimLnAngle, intL, intR, joined);
}
