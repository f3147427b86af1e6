/*
 * Fills, places and hands over up to three texts of a dimension: the main text, a note and an
 * alternate value in brackets. A run goes through StartRun, FillRunTexts, one of the placing
 * methods and AddTexts, in that order, because placing measures the markup that filling stored and
 * TextsCrossCircle reads the insertion points that placing set. Whether a text takes part is
 * decided by its markup being non-empty, not by its entity being there, since an entity stays
 * alive after its text has gone. Placing may also move the run's break points, where the dimension
 * line is interrupted for the texts.
 */
#include "src/dim/geom/CKvLinearTexts.h"

#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvDbEntity.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/base/KvDimBaseRecord.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvDimTxtBox.h"
#include "src/dim/geom/SetInnerPathCode.h"
#include "src/entity/KvHostObjects.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

using namespace KvDimGeom;

namespace {

// Configures a text entity as every text of the dimension is configured.
void ConfigureText(IKvDbText* i_ipText, const KvLinearGenRun& i_Run, double i_dArea) {
    // Height, rotation and text style are the settings FillTexts compares on the next run, along
    // with the markup, to decide whether the entity can be kept as it is.
    i_ipText->SetTextHeight(i_Run.h);
    i_ipText->SetAreaHeight(i_dArea);
    i_ipText->SetAreaWidth(i_dArea);
    i_ipText->SetRotation(i_Run.dir);
    i_ipText->SetTxtStyle(i_Run.txtStyle);
    i_ipText->SetTextAlign(4);
}

void FillText(IKvDbText* i_ipText, IKvAttribData* i_ipAtt, const std::u16string& i_Markup) {
    if (CComQIPtr<IKvDbEntity> entity(i_ipText); entity != nullptr)
        entity->SetAttData(i_ipAtt);
    CComBSTR markup;
    // The string was allocated for this call; attaching it makes the wrapper free it on return.
    markup.Attach(pravel::com::BstrAlloc(i_Markup));
    i_ipText->GenFromNorvFormatStr(markup, 1);
}

} // namespace

namespace {

// A text entity of the dimension, shown (not hidden); null when the host gives none.
HRESULT CreateText(CComPtr<IKvDbText>& o_ipText) {
    const HRESULT hr = KvCreateDbObject(DoDbText, &o_ipText.p);
    // A success code without an object is turned into a failure, so S_OK from here means a usable
    // entity.
    if (FAILED(hr) || o_ipText == nullptr)
        return FAILED(hr) ? hr : E_OUTOFMEMORY;
    o_ipText->SetHideFlag(0);
    return S_OK;
}

// The note and the alternate-unit text are made when they first have something to show: most dimensions
// show neither.
IKvDbText* TextToShow(CComPtr<IKvDbText>& io_ipText) {
    // A failed creation is not reported but leaves the pointer null, so callers test the result;
    // the next run that has something to show tries again.
    if (io_ipText == nullptr)
        CreateText(io_ipText);
    return io_ipText;
}

} // namespace

HRESULT CKvLinearTexts::CreateTexts() {
    return CreateText(m_ipDimTxtEnt);
}

void CKvLinearTexts::ReleaseTexts() {
    m_AltTxtMarkup.clear();
    m_NoteTxtMarkup.clear();
    m_DimTxtMarkup.clear();
    m_ipAltTxtEnt.Release();
    m_ipNoteTxtEnt.Release();
    m_ipDimTxtEnt.Release();
}

HRESULT CKvLinearTexts::StartRun(KvLinearGenRun& io_Run, IKvAttribData* i_ipEntityAtt, IKvDispData* i_ipDisp,
                                 IXYZ* i_ipLocPt, IXYZ* i_ipTxtLocPt) {
    if (i_ipDisp == nullptr || i_ipLocPt == nullptr || i_ipTxtLocPt == nullptr)
        return E_UNEXPECTED;
    if (FAILED(pravel::dim::StartGenRun(io_Run, i_ipEntityAtt)))
        return E_OUTOFMEMORY;
    i_ipDisp->Clear();
    // FillTexts writes this markup just when the value stands apart, so a leftover from the
    // previous run would be placed and drawn again. The other two markups stay, as their texts may
    // be reused.
    m_AltTxtMarkup.clear();
    return S_OK;
}

bool CKvLinearTexts::AltShownApart(IKvDimStyle* i_ipStyle, bool i_bHasUserText) {
    // A text set by the user suppresses the separate value whatever the style says.
    return !i_bHasUserText && StyleFlag(i_ipStyle, &IKvDimStyle::IsDispAltUnit) &&
           StyleShort(i_ipStyle, &IKvDimStyle::GetAltValPlace) == 1;
}

void CKvLinearTexts::FillTexts(const KvLinearGenRun& i_Run, bool i_bReuse, bool i_bFitted, bool i_bAltApart,
                               BSTR i_bsAlt) {
    if (m_ipDimTxtEnt == nullptr)
        return;
    // With reuse allowed, an unchanged text skips both the set-up and the parsing of its markup,
    // and its stored markup still matches.
    if (!i_bReuse || IsTextEntChanged(m_ipDimTxtEnt, i_Run.text, i_Run.h, i_Run.dir, i_Run.txtStyle) != 0) {
        if (i_bFitted)
            m_ipDimTxtEnt->SetFitMode(2);
        // A fitted text gets the text height as its area size, any other gets 0.
        ConfigureText(m_ipDimTxtEnt, i_Run, i_bFitted ? i_Run.h : 0.0);
        FillText(m_ipDimTxtEnt, i_Run.pieceAttrib, i_Run.text);
        m_DimTxtMarkup = i_Run.text;
    }
    // A text that shows nothing is neither drawn nor measured: it is set up only when it has markup, and a
    // later run that gives it some sets it up then, since its settings no longer match.
    if (!i_bReuse || (!i_Run.note.empty() &&
                      (m_ipNoteTxtEnt == nullptr || IsTextEntChanged(m_ipNoteTxtEnt, i_Run.note, i_Run.h,
                                                                     i_Run.dir, i_Run.txtStyle) != 0))) {
        // With reuse off and an empty note no entity is made, yet the stored markup below is still
        // emptied to match the run.
        if (!i_Run.note.empty() && TextToShow(m_ipNoteTxtEnt) != nullptr) {
            ConfigureText(m_ipNoteTxtEnt, i_Run, 0.0);
            FillText(m_ipNoteTxtEnt, i_Run.pieceAttrib, i_Run.note);
        }
        m_NoteTxtMarkup = i_Run.note;
    }
    // A value of 0.5 becomes "[0.5]"; an empty value leaves the markup empty, and the text then
    // drops out of placing and drawing.
    if (i_bAltApart) {
        const CString s = KvDimString(i_bsAlt);
        if (s.GetLength() > 0)
            m_AltTxtMarkup = u"[" + std::u16string(s.View()) + u"]";
    }
    if (!m_AltTxtMarkup.empty() && TextToShow(m_ipAltTxtEnt) != nullptr) {
        ConfigureText(m_ipAltTxtEnt, i_Run, 0.0);
        if (i_bAltApart)
            FillText(m_ipAltTxtEnt, i_Run.pieceAttrib, m_AltTxtMarkup);
    }
}

void CKvLinearTexts::PlaceTextGroup(KvLinearGenRun& io_Run, SHORT i_sVPos, const XYZ& i_T, const XYZ& i_L,
                                    const XYZ& i_R, double i_dDimLnAng, bool i_bBreakStack) {
    const XYZ& t = i_T;
    // The main text starts at T and stays there when it stands alone; the branches below move it
    // where a stack needs the room.
    pravel::dim::SetTextInsert(m_ipDimTxtEnt, t);
    const bool note = !io_Run.note.empty(), alt = !m_AltTxtMarkup.empty();
    if (!note && !alt)
        return;
    // The unit normal to the left of the line's direction: an angle of 0 gives (0, 1).
    const CVector n(std::cos(i_dDimLnAng + kPi / 2.0), std::sin(i_dDimLnAng + kPi / 2.0), 0.0);
    const double gap = ScaledLen(io_Run.style, &IKvDimStyle::GetGapToDL, io_Run.paper);
    // The text across the line stands off it by the gap, measured on its own box: the brackets of an
    // alternate value reach beyond the numerals' height.
    const double w =
        note ? io_Run.noteH : std::fabs(MeasureBox(io_Run.style, io_Run.h, m_AltTxtMarkup).height);
    if (i_sVPos == 0 || i_sVPos == 2) {
        // The foot of the text point on the line, and the point as far on the other side.
        const CVector u = i_R - i_L;
        // T is projected onto the line through L and R. When both coincide there is no direction
        // to project on, and L itself serves as the foot.
        const double len2 = u.GetDotProd(u);
        const XYZ f = len2 > 0.0 ? i_L + u * ((t - i_L).GetDotProd(u) / len2) : i_L;
        CVector away = f - t;
        const double len = away.GetLength();
        // A text standing on the line gives no direction away from it, so the normal takes over
        // instead of a division by nearly zero.
        away = len > io_Run.tol ? away * (1.0 / len) : n;
        // For a line on y = 0, T at y = 4, a gap of 1 and a w of 3, the foot is at 0, q at -2.5
        // and the mirrored point at 10.5, as far from T as q is.
        const XYZ q = f + away * (w / 2.0 + gap);
        const XYZ mirrored = t + (t - q);
        if (note && alt) {
            pravel::dim::SetTextInsert(m_ipNoteTxtEnt, q);
            // With both extra texts the note goes across the line. At position 0 the alternate
            // value takes T and the main text moves outwards; at position 2 the main text keeps T
            // and the alternate value moves outwards.
            if (i_sVPos == 0) {
                pravel::dim::SetTextInsert(m_ipAltTxtEnt, t);
                pravel::dim::SetTextInsert(m_ipDimTxtEnt, mirrored);
            } else {
                pravel::dim::SetTextInsert(m_ipAltTxtEnt, mirrored);
            }
        } else {
            pravel::dim::SetTextInsert(note ? m_ipNoteTxtEnt : m_ipAltTxtEnt, q);
        }
        return;
    }
    if (i_sVPos != 1)
        return;
    // With h = 3 and a gap of 1 this is 3.4. A pair then has its main text 3.4 above T and, for a
    // w of 3, the other 2.5 below; a stack of three uses 6.8 either way, with the alternate value
    // on T.
    const double d = gap + 0.8 * io_Run.h;
    // A text led out beyond an end keeps the line as its placement ended it; between the ends the line is
    // broken only where a text of the stack stands on it.
    const bool outside = io_Run.placeCode == 1 || io_Run.placeCode == 2;
    if (!(note && alt)) {
        const XYZ mainPt = t + n * d, otherPt = t - n * (w / 2.0 + gap);
        pravel::dim::SetTextInsert(m_ipDimTxtEnt, mainPt);
        pravel::dim::SetTextInsert(note ? m_ipNoteTxtEnt : m_ipAltTxtEnt, otherPt);
        if (i_bBreakStack && !outside)
            pravel::dim::BreakRunAroundTextsOn(
                io_Run, i_dDimLnAng, i_L, i_R,
                {pravel::dim::TextBoxAt(io_Run, m_DimTxtMarkup, mainPt, io_Run.dir),
                 pravel::dim::TextBoxAt(io_Run, note ? m_NoteTxtMarkup : m_AltTxtMarkup, otherPt,
                                        io_Run.dir)});
        return;
    }
    const XYZ mainPt = t + n * (2.0 * d), notePt = t - n * (2.0 * d);
    pravel::dim::SetTextInsert(m_ipDimTxtEnt, mainPt);
    pravel::dim::SetTextInsert(m_ipAltTxtEnt, t);
    pravel::dim::SetTextInsert(m_ipNoteTxtEnt, notePt);
    if (!i_bBreakStack)
        return;
    // The boxes are built from the stored markups at the new points, so filling has to come first.
    const KvBoxCorners mainBox = pravel::dim::TextBoxAt(io_Run, m_DimTxtMarkup, mainPt, io_Run.dir);
    const KvBoxCorners altBox = pravel::dim::TextBoxAt(io_Run, m_AltTxtMarkup, t, io_Run.dir);
    const KvBoxCorners noteBox = pravel::dim::TextBoxAt(io_Run, m_NoteTxtMarkup, notePt, io_Run.dir);
    if (!outside) {
        pravel::dim::BreakRunAroundTextsOn(io_Run, i_dDimLnAng, i_L, i_R, {mainBox, altBox, noteBox});
        return;
    }
    // Outside the ends the three boxes count as one, whether or not each of them touches the line.
    KvBoxCorners joined;
    UnionThreeBoxCorners(mainBox, altBox, noteBox, joined);
    pravel::dim::BreakRunAround(io_Run, i_dDimLnAng, i_L, i_R, joined);
}

void CKvLinearTexts::PlaceRadialTextGroup(KvLinearGenRun& io_Run, const XYZ& i_T, const XYZ& i_L,
                                          const XYZ& i_R, double i_dDimLnAng) {
    // This sets all positions for the simpler cases and leaves the break points alone. Just a
    // stack of three on the line is placed anew below, overwriting the points set here.
    PlaceTextGroup(io_Run, io_Run.vpos, i_T, i_L, i_R, i_dDimLnAng, false);
    if (io_Run.vpos != 1 || io_Run.note.empty() || m_AltTxtMarkup.empty())
        return;
    const double gap = ScaledLen(io_Run.style, &IKvDimStyle::GetGapToDL, io_Run.paper);
    // For T at 0, an angle of 0, h = 3, a gap of 1 and a note height of 3, the main text lands at
    // 3.4 and the alternate value at -2.5. Mirroring the first about the second puts the note at
    // -8.4, which keeps the spacing even.
    const XYZ y0 = Polar(i_T, i_dDimLnAng + kPi / 2.0, gap + 0.8 * io_Run.h);
    const XYZ z = Polar(i_T, i_dDimLnAng - kPi / 2.0, io_Run.noteH / 2.0 + gap);
    pravel::dim::SetTextInsert(m_ipDimTxtEnt, y0);
    pravel::dim::SetTextInsert(m_ipAltTxtEnt, z);
    pravel::dim::SetTextInsert(m_ipNoteTxtEnt, XYZ(2.0 * z.x - y0.x, 2.0 * z.y - y0.y, z.z));
}

bool CKvLinearTexts::TextsCrossCircle(const KvLinearGenRun& i_Run, const XYZ& i_Centre,
                                      double i_dRadius) const {
    auto crosses = [&](IKvDbText* i_ipText, const std::u16string& i_Markup) {
        CComPtr<IXYZ> at;
        if (i_ipText == nullptr || i_Markup.empty() || FAILED(i_ipText->GetInsertPt(&at)) || at == nullptr)
            return false;
        KvBoxPts box;
        CalDimTxtBoxCorners(i_Run.style, i_Run.paper, i_Markup, PtOf(at), i_Run.dir, box);
        // The box's nearest point to the centre (none when it holds the centre) and its farthest corner.
        double nearest = std::numeric_limits<double>::max(), farthest = 0.0;
        bool holds = true;
        for (std::size_t i = 0; i < box.size(); ++i) {
            const XYZ& a = box[i];
            const XYZ& b = box[(i + 1) % box.size()];
            const XYZ& c = box[(i + 2) % box.size()];
            // The centre lies within the box when it is on the same side of each edge as the next
            // corner. Comparing signs through the product makes this work for corners in either
            // turning order, and a centre on an edge counts as within.
            const double side = (b.x - a.x) * (i_Centre.y - a.y) - (b.y - a.y) * (i_Centre.x - a.x);
            const double inner = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            holds = holds && side * inner >= 0.0;
            const double len2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
            // The centre's projection is held to the edge, so beyond its ends the corner counts;
            // an edge without length uses its first corner.
            const double t =
                len2 > 0.0
                    ? std::clamp(((i_Centre.x - a.x) * (b.x - a.x) + (i_Centre.y - a.y) * (b.y - a.y)) / len2,
                                 0.0, 1.0)
                    : 0.0;
            nearest = std::min(nearest,
                               i_Centre.GetDistToPt(XYZ(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z)));
            farthest = std::max(farthest, i_Centre.GetDistToPt(a));
        }
        if (holds)
            nearest = 0.0;
        // The box must reach past the circle by more than the tolerance both ways, so one that
        // merely touches it doesn't cross. With a radius of 10, distances of 8 and 12 cross, while
        // 10 and 12 do not. The farthest point of a box is a corner, so corners suffice for the
        // outer distance.
        return nearest < i_dRadius - i_Run.tol && farthest > i_dRadius + i_Run.tol;
    };
    return crosses(m_ipDimTxtEnt, i_Run.text) || crosses(m_ipNoteTxtEnt, i_Run.note) ||
           crosses(m_ipAltTxtEnt, m_AltTxtMarkup);
}

void CKvLinearTexts::AddTexts(IKvDispData* i_ipDisp, const KvLinearGenRun& i_Run) const {
    if (!i_Run.text.empty())
        pravel::dim::AddDispPiece(i_ipDisp, m_ipDimTxtEnt);
    if (!i_Run.note.empty())
        pravel::dim::AddDispPiece(i_ipDisp, m_ipNoteTxtEnt);
    if (!m_AltTxtMarkup.empty())
        pravel::dim::AddDispPiece(i_ipDisp, m_ipAltTxtEnt);
}

namespace pravel::dim {

void SetTextInsert(IKvDbText* i_ipText, const XYZ& i_Pt) {
    CComPtr<IXYZ> pt = NewPt(i_Pt);
    if (i_ipText != nullptr && pt != nullptr)
        i_ipText->SetInsertPt(pt);
}

KvBoxCorners TextBoxAt(const KvLinearGenRun& i_Run, const std::u16string& i_Text, const XYZ& i_At,
                       double i_dAng) {
    KvBoxCorners box;
    CComPtr<IXYZ> at = NewPt(i_At);
    CalDimTxtBoxCorners(i_Run.style, i_Run.paper, i_Text, at, i_dAng, box);
    return box;
}

void BreakRunAround(KvLinearGenRun& io_Run, double i_dDimLnAng, const XYZ& i_L, const XYZ& i_R,
                    const KvBoxCorners& i_Box) {
    // The working points start from the present break points, so a pass that finds no crossing
    // hands the old value back. One pass runs from L and the other from R in the opposite
    // direction, which yields the two sides of the box.
    CComPtr<IXYZ> l = NewPt(i_L), r = NewPt(i_R), bl = NewPt(io_Run.breakL), br = NewPt(io_Run.breakR);
    CalLineTxtBoxIntPt(i_dDimLnAng, l, r, i_Box, bl);
    CalLineTxtBoxIntPt(i_dDimLnAng + kPi, r, l, i_Box, br);
    io_Run.breakL = PtOf(bl);
    io_Run.breakR = PtOf(br);
}

void BreakRunAroundTextsOn(KvLinearGenRun& io_Run, double i_dDimLnAng, const XYZ& i_L, const XYZ& i_R,
                           std::initializer_list<KvBoxCorners> i_Boxes) {
    // The pointers refer to the caller's list, which outlives this call.
    std::vector<const KvBoxCorners*> on;
    for (const KvBoxCorners& box : i_Boxes) {
        KvBoxPts pts;
        for (int i = 0; i < 4; ++i)
            pts[i] = PtOf(box[i]);
        // Just the fact of a crossing counts here; the point itself is computed later, against the
        // joined box.
        XYZ unused;
        // A box the line enters from either side: the line through L and R runs across it.
        if (CalLineTxtBoxIntPt(LineAngle(i_L, i_R), i_L, i_R, pts, unused) ||
            CalLineTxtBoxIntPt(LineAngle(i_R, i_L), i_R, i_L, pts, unused))
            on.push_back(&box);
    }
    // The break points go back to the ends before anything else, so a break from an earlier
    // placement can't survive when no box stands on the line.
    io_Run.breakL = i_L;
    io_Run.breakR = i_R;
    if (on.empty())
        return;
    // The boxes on the line are merged one after another into a single box, so the line is broken
    // once around them all, including any space between them. Each union goes to a separate box
    // first, so input and output don't overlap.
    KvBoxCorners joined = *on.front();
    for (size_t i = 1; i < on.size(); ++i) {
        KvBoxCorners both;
        UnionTwoBoxCorners(joined, *on[i], both);
        joined = both;
    }
    BreakRunAround(io_Run, i_dDimLnAng, i_L, i_R, joined);
}

} // namespace pravel::dim
