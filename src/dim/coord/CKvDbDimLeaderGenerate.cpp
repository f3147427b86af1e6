// Generate of the leader: one line per leg from the start point through the points (legs of no length left
// out, part numbers counting only the legs made), the leader arrowhead at the start, and either a line to the
// text point in the text colour (no text) or the shoulder with the next part number, the start dot and one or
// two text rows, the second mirrored across the shoulder.
#include "src/dim/coord/CKvDbDimLeader.h"

#include "host/idl/IKvOriginMarker.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/coord/KvLeaderParts.h"
#include "src/dim/geom/GetTxtImagineWidth.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvLinearDimDisplay.h"
#include "src/dim/geom/KvLinearDimGeom.h"
#include "src/dim/geom/KvLinearGenRun.h"
#include "src/entity/KvHostObjects.h"

#include <cmath>

using namespace KvDimGeom;

namespace {

// The run along x that stands in for a shoulder of no direction (drawing units).
inline constexpr double kNoShoulderRun = 10.0;

void AddStartDot(IKvDispData* i_ipDisp, IKvAttribData* i_ipAtt, const XYZ& i_At) {
    CComPtr<IKvDbEntity> mark;
    CComPtr<IKvOriginMarker> marker;
    CComPtr<IXYZ> pt = NewPt(i_At);
    if (FAILED(KvCreateDbObject(DoObj117, &mark)) || mark == nullptr || pt == nullptr ||
        FAILED(mark->QueryInterface(uuidof<IKvOriginMarker>(), reinterpret_cast<void**>(&marker))))
        return;
    marker->SetPosition(pt);
    mark->SetAttData(i_ipAtt);
    pravel::dim::AddDispPiece(i_ipDisp, mark);
}

} // namespace

HRESULT CKvDbDimLeader::Generate() {
    const CKvLibraryLock lock;
    KvLinearGenRun run;
    if (!StartLeaderRun(run))
        return S_OK;
    pravel::dim::SetRunTexts(run, ShownText(), u"", m_Data.dPaperScale);
    const double boxH = MeasureBox(run.style, run.h, run.text).height;
    const XYZ start = StartPt();
    const std::vector<XYZ> points = PointPositions();
    // A leader without points ends where it starts.
    const XYZ end = points.empty() ? start : points.back(), first = points.empty() ? start : points.front();
    std::u16string row1, row2;
    const double w = CalTwoRowTextMaxLength(run.style, run.paper, run.text, u"^/", row1, row2);
    run.vpos = StyleShort(run.style, &IKvDimStyle::GetTxtVPos);
    const XYZ loc = PtOf(m_ipLocPt);
    const double side = end.x > start.x ? 1.0 : -1.0;

    // The first row goes above the shoulder when a second one goes below it.
    XYZ txt;
    if (!row1.empty() && !row2.empty() && run.vpos == 1) {
        run.style->SetTxtVPos(0);
        txt = pravel::dim::LeaderTextBeside(run.style, run.paper, boxH, loc, end);
        run.style->SetTxtVPos(run.vpos);
    } else if (end.IsSame(loc)) {
        txt = pravel::dim::LeaderTextBeside(run.style, run.paper, boxH, loc,
                                            Polar(end, 0.0, side * kNoShoulderRun));
    } else {
        txt = pravel::dim::LeaderTextBeside(run.style, run.paper, boxH, loc, end);
    }
    m_ipTxtLocPt->PutXYZ(txt.x, txt.y, txt.z);
    pravel::dim::SetPieceColor(run, &IKvDimStyle::GetDLColor);
    run.dir = CalLinearDimTextDir(run.style, end, loc);

    LONG code = 1;
    XYZ cursor = start;
    for (const XYZ& pt : points) {
        if (cursor.IsSame(pt))
            continue;
        pravel::dim::AddDispLine(m_ipDispData, run.pieceAttrib, cursor, pt, code++);
        cursor = pt;
    }
    pravel::dim::AddArrowPieces(m_ipDispData, run.pieceAttrib, run.style, 1,
                                StyleShort(run.style, &IKvDimStyle::GetLeadArrowStyle), 0,
                                run.paper * run.scale, start, first, true);

    if (run.text.empty()) {
        pravel::dim::SetPieceColor(run, &IKvDimStyle::GetTxtColor);
        pravel::dim::AddDispLine(m_ipDispData, run.pieceAttrib, end, loc, 0);
        CalBoxOfPieces();
        return S_OK;
    }

    // A single row on the line stops the shoulder short of the text.
    const double half = run.vpos == 1 && (row1.empty() || row2.empty()) ? -0.5 * w : 0.5 * w;
    XYZ shoulderEnd = AlongDir(end, loc, loc, half);
    bool shoulder = true;
    if (shoulderEnd.IsSame(end)) {
        shoulder = !start.IsSame(shoulderEnd);
        shoulderEnd = Polar(end, 0.0, side * 0.5 * w);
    }
    if (shoulder) {
        pravel::dim::SetPieceColor(run, &IKvDimStyle::GetDLColor);
        pravel::dim::AddDispLine(m_ipDispData, run.pieceAttrib, end, shoulderEnd, code);
    }
    if (StyleShort(run.style, &IKvDimStyle::GetOriDotStyle) == 1)
        AddStartDot(m_ipDispData, run.pieceAttrib, start);
    pravel::dim::SetPieceColor(run, &IKvDimStyle::GetTxtColor);
    if (!row1.empty())
        pravel::dim::AddLeaderTextRow(m_ipDispData, run.pieceAttrib, run.txtStyle, run.h, run.dir, txt, row1);
    if (!row2.empty())
        pravel::dim::AddLeaderTextRow(m_ipDispData, run.pieceAttrib, run.txtStyle, run.h, run.dir,
                                      pravel::dim::MirrorInLine(txt, end, shoulderEnd), row2);
    CalBoxOfPieces();
    return S_OK;
}
