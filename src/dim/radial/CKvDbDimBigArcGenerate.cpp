// Generate of the jogged radius dimension: the three texts filled, the text placed beside the first leg at
// its middle, the first leg broken around a text on it, the jog and the last leg, one terminator at the arc
// point, the frame, and the note and alternate texts placed about the text point.
#include "src/dim/radial/CKvDbDimBigArc.h"

#include "platform/com/LibraryLock.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvLinearDimDisplay.h"
#include "src/dim/geom/KvLinearDimGeom.h"
#include "src/dim/geom/KvPlaceDimTxt.h"
#include "src/dim/geom/KvPlaceLeaderTxt.h"

#include <cmath>

using namespace KvDimGeom;

namespace {

// The distance along the text direction that stands in for a first leg of no length.
inline constexpr double kNoLegLength = 200.0;

} // namespace

HRESULT CKvDbDimBigArc::Generate() {
    const CKvLibraryLock lock;
    KvLinearGenRun run;
    if (const HRESULT hr = StartRun(run, m_ipAttData, m_ipDispData, m_ipLocPt, m_ipTxtLocPt); FAILED(hr))
        return hr;
    if (m_ipMidFstPt == nullptr || m_ipMidSndPt == nullptr)
        return S_OK;
    if (get_SelfDimStyle(&run.style) != S_OK || run.style == nullptr)
        return S_OK;
    const XYZ L = ArcPt(), R = RPt(), bend1 = FstBend(), bend2 = SndBend();
    pravel::dim::SetRunTexts(run, RegenTextNow(), m_Data.sNoteText.View(), m_Data.dPaperScale);
    const double s = run.scale * run.paper;
    run.dir = CalLinearDimTextDir(run.style, L, bend1);
    run.noteH = run.note.empty() ? run.h : std::fabs(MeasureBox(run.style, run.h, run.note).height);
    FillRunTexts(
        run, m_lTextSwitch != 0, m_Data.sText.GetLength() > 0,
        [this](BSTR* o_pbsAlt) { BuildAltUnitText(o_pbsAlt); }, false);

    // The text stands beside the first leg at its middle, recomputed every time.
    const XYZ loc = L.GetMidPt(bend1);
    m_ipLocPt->PutXYZ(loc.x, loc.y, loc.z);
    {
        const double boxH = std::fabs(MeasureBox(run.style, run.h, run.text).height);
        CComPtr<IXYZ> at, fst = NewPt(bend1);
        CalDimTxtLocBesideLine(run.style, run.paper, boxH, m_ipLocPt, fst, 0.0, &at, nullptr);
        if (at != nullptr)
            m_ipTxtLocPt->PutIXYZ(at);
    }
    run.vpos = StyleShort(run.style, &IKvDimStyle::GetTxtVPos);
    // A framed text beside the leg stands off so far that its frame keeps the gap from the leg, before the
    // leg is broken where a text stands on it.
    const XYZ off =
        pravel::dim::FramedTextOffLine(run, m_ipTolerance != nullptr, PtOf(m_ipTxtLocPt), L, bend1);
    m_ipTxtLocPt->PutXYZ(off.x, off.y, off.z);
    pravel::dim::SetPieceColor(run, &IKvDimStyle::GetDLColor);

    // The first leg, broken where the text stands on it.
    XYZ unused;
    run.placeCode = PlaceDimTxt(run.style, run.paper, kDimTypeBigArc, run.text, run.dir, L, bend1, loc,
                                unused, m_lDragTxtLoc);
    {
        CComPtr<IXYZ> l = NewPt(L), fst = NewPt(bend1), b1, b2, e;
        PlaceLeaderTxt(run.style, run.paper, run.text, run.note, run.placeCode, 0, run.dir, m_ipLocPt,
                       m_ipTxtLocPt, l, fst, &b1, &b2, &e);
        run.breakL = b1 != nullptr ? PtOf(b1) : L;
        run.breakR = b2 != nullptr ? PtOf(b2) : bend1;
    }
    if (run.breakL.IsSame(L) || run.breakR.IsSame(bend1)) {
        pravel::dim::AddDispLine(m_ipDispData, run.pieceAttrib, L, bend1, kBigArcPieceFstLeg);
    } else {
        pravel::dim::AddDispLine(m_ipDispData, run.pieceAttrib, L, run.breakL, kBigArcPieceFstLeg);
        pravel::dim::AddDispLine(m_ipDispData, run.pieceAttrib, run.breakR, bend1, kBigArcPieceFstLegEnd);
    }
    pravel::dim::AddDispLine(m_ipDispData, run.pieceAttrib, bend1, bend2, kBigArcPieceJog);
    pravel::dim::AddDispLine(m_ipDispData, run.pieceAttrib, bend2, R, kBigArcPieceLastLeg);
    pravel::dim::AddArrowPieces(m_ipDispData, run.pieceAttrib, run.style, 1,
                                StyleShort(run.style, &IKvDimStyle::GetLArrowStyle), 0, s, L, bend1);
    pravel::dim::AddTextFrame(m_ipDispData, run, m_ipTolerance != nullptr, m_ipTxtLocPt, L, bend1);

    PlaceNoteAndAlt(run, L);
    pravel::dim::SetPieceColor(run, &IKvDimStyle::GetTxtColor);
    AddTexts(m_ipDispData, run);
    CalBox();
    return S_OK;
}

// The dimension text keeps the text point unless the note or the alternate text moves it; they go beside the
// first leg (or, for a first leg of no length, beside a line along the text direction).
void CKvDbDimBigArc::PlaceNoteAndAlt(KvLinearGenRun& io_Run, const XYZ& i_L) {
    const XYZ p = PtOf(m_ipTxtLocPt);
    XYZ q = FstBend();
    if (i_L.IsSame(q))
        q = Polar(i_L, io_Run.dir, kNoLegLength);
    PlaceRadialTextGroup(io_Run, p, i_L, q, io_Run.dir);
}
