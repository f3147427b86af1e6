// The pieces of a linear dimension after its text is placed: the dimension line (whole, broken around the
// text, or the halves the style shows, run past the extension lines when the terminators sit outside), the
// shoulders under a horizontal text beside an end, the terminators, the text lead line, the extension lines,
// the marks at the measured points and the frame around the text.
//
// Decisions:
// - Every length of the style counts Scale and the paper scale once: the stub past the far extension line of
//   a dimension whose line is switched off is DLExtLen x Scale x PaperScale, and the room of the lead line's
//   shoulder and of its frame margin take the text height as it is (it already holds both scales).
#include "src/dim/linear/CKvDbDimLinear.h"

#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvOriginMarker.h"
#include "src/dim/geom/GenLineArrow.h"
#include "src/dim/geom/KvLinearDimDisplay.h"
#include "src/dim/geom/KvLinearGenRun.h"
#include "src/dim/geom/SetInnerPathCode.h"

#include <cmath>

using namespace KvDimGeom;

// Turns a run whose text is placed into display pieces. GenDimLinePieces draws the dimension line
// and its terminators, GenLeadLine the leg and shoulder to a text on a leader, and
// GenBorderLinesAndFrame the extension lines, origin marks and text frame. They work on one shared
// run and change it on the way: break points move, hidden terminators are cleared and the lead
// line replaces the two ends, so they must keep this order. Lines leave through AddLine with the
// run's attribute data, whose colour is set before a group of pieces is drawn.
void CKvDbDimLinear::AddLine(KvLinearGenRun& io_Run, const XYZ& i_A, const XYZ& i_B, LONG i_lCode) {
    pravel::dim::AddDispLine(m_ipDispData, io_Run.pieceAttrib, i_A, i_B, i_lCode);
}

// Four layouts are told apart: text beside an end, equal break points, a line broken at both sides
// of the text, and a line without a full break. The break points are held by reference, so what is
// changed here reaches the shoulders and the frame.
void CKvDbDimLinear::GenDimLinePieces(KvLinearGenRun& io_Run) {
    const XYZ& l = io_Run.intL;
    const XYZ& r = io_Run.intR;
    // The point of the line under the text. When only one half is shown, most layouts measure that
    // half's end from here.
    const XYZ foot = pravel::dim::FootOnLine(PtOf(m_ipTxtLocPt), l, r);
    const XYZ mid = l.GetMidPt(r);
    pravel::dim::SetPieceColor(io_Run, &IKvDimStyle::GetDLColor);
    const bool drawDL = StyleFlag(io_Run.style, &IKvDimStyle::IsDrawDimLn);
    const double asz = ScaledLen(io_Run.style, &IKvDimStyle::GetArrowSize, io_Run.paper);
    // Where the line ends when it runs past the extension lines: for ends at 0 and 100 and an
    // extension of 5 these are -5 and 105.
    const XYZ pastL = AlongDir(r, l, l, io_Run.ext);
    const XYZ pastR = AlongDir(l, r, r, io_Run.ext);
    // For a zero value the line must end at the true right point, not at the one pushed 0.001
    // aside for direction.
    const XYZ r0 = io_Run.zeroValue ? io_Run.origIntR : r;
    const bool rev = m_Data.lIsArrowReverse != 0;
    XYZ& bl = io_Run.breakL;
    XYZ& br = io_Run.breakR;

    if (io_Run.placeCode == 1 || io_Run.placeCode == 2) {
        const bool left = io_Run.placeCode == 1;
        // With the dimension line switched off both halves count as hidden, so the three branches
        // below are skipped and only the stubs are drawn.
        const bool ldl = drawDL && io_Run.ldl, rdl = drawDL && io_Run.rdl;
        if (left) {
            const double aK = bl.GetDistToPt(l);
            if (ldl && rdl) {
                // With the text beside an end the terminators sit outside unless they are
                // reversed. Outside, the line runs past the far extension line; inside, it stops
                // at it.
                io_Run.arrowsInside = rev ? 1 : 0;
                XYZ e = pastR;
                if (io_Run.arrowsInside == 0) {
                    // When the terminator is longer than the piece between the text and the
                    // extension line, say 3 against 2, the line starts at the outer point instead.
                    // Horizontal text keeps its break point, because the shoulder starts there.
                    if (io_Run.la != 0 && io_Run.align != 1 && asz > aK)
                        bl = pastL;
                    if (io_Run.zeroValue && bl.GetDistToPt(e) < l.GetDistToPt(bl))
                        e = AlongDir(l, r, l, io_Run.ext);
                }
                AddLine(io_Run, bl, io_Run.arrowsInside == 1 ? r0 : e, kLinPieceDimLine);
            } else if (ldl) {
                // The half reaches past the middle by the text's half room twice: ends at 0 and
                // 100 with hw = 6.5 give 50 + 13 = 63.
                XYZ m = AlongDir(l, mid, mid, io_Run.hw);
                m = AlongDir(l, m, m, io_Run.hw);
                AddLine(io_Run, bl, m, kLinPieceDimLineLeft);
                // The right half is hidden, so its terminator must not be drawn either.
                io_Run.ra = 0;
                if (rev)
                    io_Run.arrowsInside = 0;
            } else if (rdl) {
                io_Run.la = 0;
                io_Run.arrowsInside = rev ? 1 : 0;
                XYZ e = pastR;
                if (io_Run.arrowsInside == 0 && io_Run.zeroValue && bl.GetDistToPt(e) < l.GetDistToPt(bl))
                    e = AlongDir(l, r, l, -io_Run.ext);
                AddLine(io_Run, bl, io_Run.arrowsInside == 1 ? r0 : e, kLinPieceDimLineRight);
            }
            if (!drawDL) {
                // Only the stubs outside the extension lines remain: one from the text to the left
                // end, one beyond the right end. The terminators go outside to sit on them.
                br = AlongDir(l, r, r, io_Run.ext);
                AddLine(io_Run, bl, l, kLinPieceDimLineLeft);
                AddLine(io_Run, r, br, kLinPieceDimLineRight);
                io_Run.arrowsInside = 0;
            }
        } else {
            // Mirror image of the left case: the text lies beyond the right end, and the line runs
            // from there to the left.
            const double aK = br.GetDistToPt(r);
            if (ldl && rdl) {
                io_Run.arrowsInside = rev ? 1 : 0;
                XYZ e = pastL;
                if (io_Run.arrowsInside == 0) {
                    if (io_Run.ra != 0 && io_Run.align != 1 && asz > aK)
                        br = pastR;
                    if (io_Run.zeroValue && br.GetDistToPt(e) < r.GetDistToPt(br))
                        e = AlongDir(r, l, r, -io_Run.ext);
                }
                AddLine(io_Run, io_Run.arrowsInside == 1 ? l : e, br, kLinPieceDimLine);
            } else if (ldl) {
                io_Run.ra = 0;
                io_Run.arrowsInside = rev ? 1 : 0;
                XYZ e = pastL;
                if (io_Run.arrowsInside == 0 && io_Run.zeroValue && br.GetDistToPt(e) < r.GetDistToPt(br))
                    e = AlongDir(r, l, r, -io_Run.ext);
                AddLine(io_Run, io_Run.arrowsInside == 1 ? l : e, br, kLinPieceDimLineLeft);
            } else if (rdl) {
                // The mirrored half ends short of the middle: 50 - 13 = 37 in the same example.
                XYZ m = AlongDir(l, mid, mid, -io_Run.hw);
                m = AlongDir(l, m, m, -io_Run.hw);
                AddLine(io_Run, br, m, kLinPieceDimLineRight);
                io_Run.la = 0;
                CComPtr<IXYZ> pl = NewPt(l), pr = NewPt(r);
                // The fit is judged again for this half. The place code is handed over as well,
                // and the shoulder and frame steps read whatever it holds afterwards.
                JudgeDimFitOutside(io_Run.style, io_Run.paper, kDimTypeLinear, io_Run.text, io_Run.dir, pl,
                                   pr, m_ipLocPt, &io_Run.placeCode, &io_Run.arrowsInside);
                if (rev)
                    io_Run.arrowsInside = io_Run.arrowsInside != 0 ? 0 : 1;
            }
            if (!drawDL) {
                bl = AlongDir(r, l, l, io_Run.ext);
                AddLine(io_Run, bl, l, kLinPieceDimLineLeft);
                AddLine(io_Run, r, br, kLinPieceDimLineRight);
                io_Run.arrowsInside = 0;
            }
        }
    } else if (bl.IsSame(br)) {
        if (io_Run.arrowsInside == 0) {
            bl = pastL;
            br = pastR;
        }
        // The nearer end decides which piece is drawn; at equal distances it is the left one.
        const XYZ t = PtOf(m_ipTxtLocPt);
        // Nearer the left end than the right one.
        if (t.GetDistToPt(l) < t.GetDistToPt(r)) {
            if (io_Run.rdl)
                AddLine(io_Run, br, r0, kLinPieceDimLineRight);
        } else if (io_Run.ldl) {
            AddLine(io_Run, bl, l, kLinPieceDimLineLeft);
        }
    } else if (!bl.IsSame(l) && !br.IsSame(r)) {
        // The text sits in a gap, so each piece runs from its break point outwards. Breaks at 40
        // and 60 give 40 to 0 and 60 to 100, or to -5 and 105 with the terminators outside.
        const XYZ p = io_Run.arrowsInside == 0 ? pastL : l;
        const XYZ q = io_Run.arrowsInside == 0 ? pastR : r;
        if (io_Run.ldl && io_Run.rdl) {
            AddLine(io_Run, bl, p, kLinPieceDimLineLeft);
            AddLine(io_Run, br, q, kLinPieceDimLineRight);
        } else if (io_Run.ldl) {
            // With the left half alone the line runs on under the text to its far side: a foot at
            // 50 and hw = 6.5 give 0 to 56.5.
            AddLine(io_Run, l, AlongDir(l, foot, foot, io_Run.hw), kLinPieceDimLineLeft);
            io_Run.ra = 0;
        } else if (io_Run.rdl) {
            AddLine(io_Run, r0, br, kLinPieceDimLineRight);
            io_Run.la = 0;
        }
    } else {
        // At least one break point still lies on its end, so there is no gap to leave and the line
        // is drawn in one piece, widened when the terminators sit outside.
        if (io_Run.arrowsInside == 0) {
            bl = pastL;
            br = pastR;
        }
        if (io_Run.ldl && io_Run.rdl) {
            AddLine(io_Run, bl, br, kLinPieceDimLine);
        } else if (io_Run.ldl) {
            AddLine(io_Run, bl, AlongDir(l, foot, foot, io_Run.hw), kLinPieceDimLineLeft);
            io_Run.ra = 0;
        } else if (io_Run.rdl) {
            AddLine(io_Run, AlongDir(l, foot, foot, -io_Run.hw), br, kLinPieceDimLineRight);
            io_Run.la = 0;
        }
    }

    // Shoulders and terminators.
    if (io_Run.arrowsInside != 0 || io_Run.placeCode != 0) {
        if (io_Run.placeCode == 1 && io_Run.align == 1)
            AddLine(io_Run, bl, io_Run.shoulderEnd, kLinPieceShoulderLeft);
        else if (io_Run.placeCode == 2 && io_Run.align == 1)
            AddLine(io_Run, br, io_Run.shoulderEnd, kLinPieceShoulderRight);
    } else if (StyleFlag(io_Run.style, &IKvDimStyle::IsOmitArrow)) {
        // Reached only with the terminators outside and place code 0, so the style's omit flag has
        // no effect on terminators that fit between the extension lines.
        io_Run.la = io_Run.ra = 0;
    }
    // Has to come last, since the branches above decide which terminators survive and on which
    // side they sit.
    pravel::dim::AddArrowPieces(m_ipDispData, io_Run.pieceAttrib, io_Run.style, io_Run.arrowsInside,
                                io_Run.la, io_Run.ra, io_Run.paper * io_Run.scale, l, r);
}

void CKvDbDimLinear::GenLeadLine(KvLinearGenRun& io_Run) {
    const XYZ loc = io_Run.intL.GetMidPt(io_Run.intR);
    // The leg starts from the middle between the two ends, and the location point is moved there
    // to match.
    m_ipLocPt->PutXYZ(loc.x, loc.y, loc.z);
    const XYZ t = PtOf(m_ipTxtLocPt);
    const double gap = ScaledLen(io_Run.style, &IKvDimStyle::GetGapToDL, io_Run.paper);
    // Height of the shoulder by vertical position: 0 puts it under the text, 1 level with the text
    // point, other values above it. With t.y = 20, height 3 and gap 1 that is 17.5, 20 or 22.5.
    double yL = t.y;
    if (io_Run.vpos == 0)
        yL = t.y - io_Run.th / 2.0 - gap;
    else if (io_Run.vpos != 1)
        yL = t.y + io_Run.th / 2.0 + gap;
    XYZ b(loc.x, yL, 0.0);
    double room = io_Run.w1 / 2.0 + io_Run.h * EWidFacOf(io_Run.style);
    // A drawn frame changes the room by 0.8 of the text height: 7.5 with h = 2.5 becomes 9.5, or
    // 5.5 when the shoulder is level with the text point.
    if (StyleFlag(io_Run.style, &IKvDimStyle::IsDrawTxtFrm))
        room += io_Run.vpos == 1 ? -0.8 * io_Run.h : 0.8 * io_Run.h;
    // Left of the leg walked from the dimension line up to B: the shoulder starts at the text's right edge.
    const double cross = (b.x - loc.x) * (t.y - loc.y) - (b.y - loc.y) * (t.x - loc.x);
    // B is still straight above or below the start, so the sign depends only on the side the text
    // is on. The tolerance grows with the length of the leg, and a text right over the leg counts
    // as not left.
    const bool leftOfLeg = cross > io_Run.tol * std::max(1.0, loc.GetDistToPt(b));
    // The bend goes to the text edge nearer the leg. Left of an upward leg, t.x = -30 and room 7.5
    // give -22.5; for a downward leg left means larger x, so the signs swap and t.x = 30 gives
    // 22.5.
    if (yL > loc.y)
        b.x = leftOfLeg ? t.x + room : t.x - room;
    else
        b.x = leftOfLeg ? t.x - room : t.x + room;
    io_Run.dir = 0.0;
    CComPtr<IXYZ> pLoc = NewPt(loc), pB = NewPt(b), end, txt;
    ExtendDimLnForTxt(io_Run.style, io_Run.paper, io_Run.text, pLoc, pB, &end, &txt, nullptr);
    XYZ e = PtOf(end);
    XYZ textPt = txt != nullptr ? PtOf(txt) : t;
    // A note wider than the main text sets the length of the shoulder and the horizontal place of
    // the text, while the height stays that of the main text.
    if (io_Run.w2 - io_Run.w1 > io_Run.tol) {
        CComPtr<IXYZ> end2, notePt;
        ExtendDimLnForTxt(io_Run.style, io_Run.paper, io_Run.note, pLoc, pB, &end2, &notePt, nullptr);
        if (end2 != nullptr)
            e = PtOf(end2);
        if (notePt != nullptr)
            textPt.x = PtOf(notePt).x;
    }
    m_ipTxtLocPt->PutXYZ(textPt.x, textPt.y, textPt.z);
    m_ipDimTxtEnt->SetInsertPt(m_ipTxtLocPt);
    const XYZ noteAt = pravel::dim::MirrorInLine(textPt, io_Run.intL, io_Run.intR);
    m_ipNoteLocPt->PutXYZ(noteAt.x, noteAt.y, noteAt.z);
    if (m_ipNoteTxtEnt != nullptr)
        m_ipNoteTxtEnt->SetInsertPt(m_ipNoteLocPt);
    AddLine(io_Run, loc, b, kLinPieceLeadLine);
    AddLine(io_Run, b, e, kLinPieceLeadShoulder);
    // From here on the run's ends are those of the shoulder, so the frame step measures against it
    // and not against the dimension line.
    io_Run.intL = b;
    io_Run.intR = e;
}

void CKvDbDimLinear::GenBorderLinesAndFrame(KvLinearGenRun& io_Run) {
    pravel::dim::SetPieceColor(io_Run, &IKvDimStyle::GetBLColor);
    // An extension line whose two ends coincide is skipped, so no line of zero length enters the
    // display data.
    if (StyleFlag(io_Run.style, &IKvDimStyle::IsLBLOn) && !io_Run.lSta.IsSame(io_Run.lEnd))
        AddLine(io_Run, io_Run.lSta, io_Run.lEnd, kLinPieceBorderLeft);
    if (StyleFlag(io_Run.style, &IKvDimStyle::IsRBLOn) && !io_Run.rSta.IsSame(io_Run.rEnd))
        AddLine(io_Run, io_Run.rSta, io_Run.rEnd, kLinPieceBorderRight);

    // Marks at both measured points are drawn only for origin style 1, in the dimension line's
    // colour. A mark that cannot be made is passed over and the rest is still generated.
    if (StyleShort(io_Run.style, &IKvDimStyle::GetOriDotStyle) == 1) {
        pravel::dim::SetPieceColor(io_Run, &IKvDimStyle::GetDLColor);
        for (const XYZ& at : {io_Run.dL, io_Run.dR}) {
            CComPtr<IKvDbEntity> mark;
            CComPtr<IKvOriginMarker> marker;
            CComPtr<IXYZ> pt = NewPt(at);
            if (FAILED(KvCreateDbObject(DoObj117, &mark)) || mark == nullptr ||
                FAILED(mark->QueryInterface(uuidof<IKvOriginMarker>(), reinterpret_cast<void**>(&marker))))
                continue;
            marker->SetPosition(pt);
            mark->SetAttData(io_Run.pieceAttrib);
            AddPiece(mark);
        }
    }

    // A text beside an end of a horizontal text frames against its shoulder.
    XYZ p = io_Run.intL, q = io_Run.intR;
    if (io_Run.placeCode == 1 && io_Run.align == 1) {
        p = io_Run.breakL;
        q = io_Run.shoulderEnd;
    } else if (io_Run.placeCode == 2 && io_Run.align == 1) {
        p = io_Run.breakR;
        q = io_Run.shoulderEnd;
    }
    pravel::dim::AddTextFrame(m_ipDispData, io_Run, m_ipTolerance != nullptr, m_ipTxtLocPt, p, q);
}
