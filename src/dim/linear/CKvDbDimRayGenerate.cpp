// Generate and Draw of the ray dimension: the line from DimLPt to DimRPt (whole, or in two pieces around the
// text), one terminator at DimRPt, the three texts (the note mirrored across the line) and the frame; on
// devices that show edit marks, three strokes through DimRPt on a dimension whose text or tolerance the user
// set.
#include "src/dim/linear/CKvDbDimRay.h"

#include "platform/com/LibraryLock.h"
#include "src/dim/geom/KvAngularDimGeom.h"
#include "src/dim/geom/KvDimFit.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvLinearDimDisplay.h"
#include "src/dim/geom/KvPlaceDimTxt.h"
#include "src/dim/geom/KvPlaceLeaderTxt.h"

#include <cmath>

using namespace KvDimGeom;

HRESULT CKvDbDimRay::Generate() {
    const CKvLibraryLock lock;
    return GenerateSettled([this] { return GenerateOnce(); });
}

HRESULT CKvDbDimRay::GenerateOnce() {
    KvLinearGenRun run;
    if (const HRESULT hr = StartRun(run, m_ipAttData, m_ipDispData, m_ipLocPt, m_ipTxtLocPt); FAILED(hr))
        return hr;

    if (get_SelfDimStyle(&run.style) != S_OK || run.style == nullptr)
        return S_OK;
    const XYZ p1 = P1(), p2 = P2();
    CComPtr<IXYZ> a = NewPt(p1), b = NewPt(p2);
    pravel::dim::SetRunTexts(run, RegenTextNow(), m_Data.sNoteText.View(), m_Data.dPaperScale);
    run.dir = CalLineTxtAngle(a, b);
    run.noteH = run.note.empty() ? run.h : std::fabs(MeasureBox(run.style, run.h, run.note).height);

    FillRunTexts(run, m_lTextSwitch != 0, m_Data.sText.GetLength() > 0,
                 [this](BSTR* o_pbsAlt) { BuildAltUnitText(o_pbsAlt); });
    {
        CComPtr<IXYZ> loc;
        if (CalLinearDimTxtLoc(run.style, run.paper, run.text, a, b, m_ipTxtLocPt, m_ipLocPt, m_lDragTxtLoc,
                               &loc, 0) == 1 &&
            loc != nullptr)
            m_ipLocPt->PutIXYZ(loc);
    }
    CComPtr<IXYZ> t;
    const int place = PlaceDimTxtAligned(run.style, run.paper, kDimTypeRay, run.text, run.dir, a, b,
                                         m_ipLocPt, &t, m_lDragTxtLoc);
    run.txtPt = t != nullptr ? PtOf(t) : PtOf(m_ipTxtLocPt);
    pravel::dim::SetPieceColor(run, &IKvDimStyle::GetDLColor);

    // A dragged text that stands where it was dragged to is confirmed; one still being dragged stays.
    if (m_lDragTxtLoc == 1 && run.txtPt.IsSame(PtOf(m_ipTxtLocPt)))
        m_lDragTxtLoc = 2;
    run.vpos = StyleShort(run.style, &IKvDimStyle::GetTxtVPos);
    const XYZ lineEnd = p1.IsSame(p2) ? Polar(p1, 0.0, 10.0) : p2;
    if (m_lDragTxtLoc != 1) {
        m_ipTxtLocPt->PutXYZ(run.txtPt.x, run.txtPt.y, run.txtPt.z);
        if (run.vpos != 1) {
            XYZ noteAt = run.txtPt;
            if (run.text.empty()) {
                CComPtr<IXYZ> out;
                PlaceDimTxt(run.style, run.paper, kDimTypeRay, run.note, run.dir, a, b, m_ipLocPt, &out,
                            m_lDragTxtLoc);
                if (out != nullptr)
                    noteAt = PtOf(out);
            }
            const XYZ mirrored = pravel::dim::MirrorInLine(noteAt, p1, lineEnd);
            m_ipNoteLocPt->PutXYZ(mirrored.x, mirrored.y, mirrored.z);
        }
    }

    CComPtr<IXYZ> c1 = NewPt(p1), c2 = NewPt(p2);
    PlaceLeaderTxtAligned(run.style, run.paper, run.text, run.note, place, 0, run.dir, m_ipTxtLocPt, a, b, c1,
                          c2);
    const XYZ b1 = PtOf(c1), b2 = PtOf(c2);
    // Nothing below moves a point, and the next pass always gets as far as its pieces: a pass that runs again
    // only stacks its texts, as the next pass finds them.
    const bool drawn = !PassRunsAgain();
    if (drawn &&
        (StyleFlag(run.style, &IKvDimStyle::IsLDLOn) || StyleFlag(run.style, &IKvDimStyle::IsRDLOn))) {
        auto line = [&](const XYZ& i_A, const XYZ& i_B, LONG i_lCode) {
            pravel::dim::AddDispLine(m_ipDispData, run.pieceAttrib, i_A, i_B, i_lCode);
        };
        if (place == 0 || place == 3) {
            if (b1.IsSame(p1) || b2.IsSame(p2)) {
                line(p1, p2, kRayPieceDimLine);
            } else {
                line(b1, p1, kRayPieceToStart);
                line(b2, p2, kRayPieceToEnd);
            }
        } else if (place == 1) {
            line(b1, p2, kRayPieceDimLine);
        } else if (place == 2) {
            line(p1, b2, kRayPieceDimLine);
        }
    }
    if (drawn) {
        pravel::dim::AddArrowPieces(m_ipDispData, run.pieceAttrib, run.style, 1, 0,
                                    StyleShort(run.style, &IKvDimStyle::GetRArrowStyle),
                                    run.paper * run.scale, p1, p2);
        pravel::dim::AddTextFrame(m_ipDispData, run, m_ipTolerance != nullptr, m_ipTxtLocPt, p1,
                                  PtOf(m_ipLocPt));
    }
    PlaceTextGroup(run, run.vpos, PtOf(m_ipTxtLocPt), p1, lineEnd, run.dir, false);
    if (!drawn)
        return S_OK;
    AddTexts(m_ipDispData, run);
    CalBox();
    return S_OK;
}

HRESULT CKvDbDimRay::Draw(IKvGiDevice* i_ipDevice) {
    const CKvLibraryLock lock;
    const HRESULT drawn = DimBase::Draw(i_ipDevice);
    if (FAILED(drawn) || !KvDimMarksWanted(i_ipDevice))
        return drawn;
    const KvDimMarkCause cause = MarkCause();
    if (!cause.Any())
        return S_OK;
    CComPtr<IKvDimStyle> style;
    if (get_SelfDimStyle(&style) != S_OK || style == nullptr)
        return S_OK;
    // A user tolerance alone keeps the green mark.
    KvDimMarks marks(m_ipAttData, cause.Colour(false));
    if (!marks.IsReady())
        return S_OK;
    const XYZ p1 = P1(), p2 = P2();
    CComPtr<IXYZ> a = NewPt(p1), b = NewPt(p2);
    const double ang = CalLineTxtAngle(a, b), len = 0.25 * TextHeight(style, m_Data.dPaperScale);
    marks.Asterisk(p2, len, ang);
    marks.Draw(i_ipDevice);
    return S_OK;
}
