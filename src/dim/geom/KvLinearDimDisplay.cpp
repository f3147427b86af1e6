/*
 * Turns computed points into host line entities, arrowheads, text frames, grips and edit-mark
 * strokes for a dimension. A line is created by NewLine, gets its coordinates through its segment
 * interface, and goes into the display data through AddDispPiece. Pieces that cannot be made are
 * left out without an error, whereas AppendGrips reports its failures. FramedTextOffLine and
 * FramedTextOnShoulder use the same frame margin of 0.4 h in opposite directions, so a change to
 * one must be matched in the other.
 */
#include "src/dim/geom/KvLinearDimDisplay.h"

#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObjColl.h"
#include "src/dim/geom/GenDimTxtFrame.h"
#include "src/dim/geom/GenLineArrow.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/SetInnerPathCode.h"
#include "src/entity/KvHostObjects.h"

#include <cmath>

using namespace KvDimGeom;

namespace pravel::dim {

namespace {

// The returned entity and the segment in o_ppSeg are two interfaces of one object, so coordinates
// set through the segment show in the entity. Null means that creation or the interface query
// failed.
CComPtr<IKvDbEntity> NewLine(IKvAttribData* i_ipAtt, IGeLineSeg** o_ppSeg) {
    CComPtr<IKvDbEntity> line;
    if (FAILED(KvCreateDbObject(DoDbLine, &line)) || line == nullptr ||
        FAILED(line->QueryInterface(uuidof<IGeLineSeg>(), reinterpret_cast<void**>(o_ppSeg))))
        return nullptr;
    line->SetAttData(i_ipAtt);
    return line;
}

} // namespace

XYZ FootOnLine(const XYZ& i_P, const XYZ& i_A, const XYZ& i_B) {
    const CVector u = i_B - i_A;
    const double len2 = u.GetDotProd(u);
    // The quotient is the position of the foot as a fraction of A-B and is not clamped, so the
    // foot may lie beyond either end. With A (0,0), B (10,0) and P (3,4) it is 30 / 100 = 0.3,
    // which gives (3,0).
    return len2 > 0.0 ? i_A + u * ((i_P - i_A).GetDotProd(u) / len2) : i_A;
}

XYZ MirrorInLine(const XYZ& i_P, const XYZ& i_A, const XYZ& i_B) {
    const XYZ f = FootOnLine(i_P, i_A, i_B);
    // The foot is the midpoint of P and its image, so (3,4) with the foot (3,0) goes to (3,-4).
    // Only x and y are reflected; z stays that of P.
    return {2.0 * f.x - i_P.x, 2.0 * f.y - i_P.y, i_P.z};
}

void AddDispPiece(IKvDispData* i_ipDisp, IUnknown* i_ipPiece) {
    CComPtr<IKvDispDataPieces> pieces;
    CComQIPtr<IKvDisplay> display(i_ipPiece);
    // An object without IKvDisplay, or display data that has no piece list, is passed over
    // silently.
    if (display != nullptr && i_ipDisp != nullptr &&
        SUCCEEDED(i_ipDisp->QueryInterface(uuidof<IKvDispDataPieces>(), reinterpret_cast<void**>(&pieces))))
        pieces->AddPiece(display);
}

void AddDispLine(IKvDispData* i_ipDisp, IKvAttribData* i_ipAtt, const XYZ& i_A, const XYZ& i_B,
                 LONG i_lCode) {
    CComPtr<IGeLineSeg> seg;
    CComPtr<IKvDbEntity> line = NewLine(i_ipAtt, &seg);
    if (line == nullptr)
        return;
    seg->SetCoords(i_A.x, i_A.y, i_A.z, i_B.x, i_B.y, i_B.z);
    if (i_lCode != 0)
        SetInnerPathCode(line, u"KV_INNERPATH", i_lCode);
    AddDispPiece(i_ipDisp, line);
}

void AddArrowPieces(IKvDispData* i_ipDisp, IKvAttribData* i_ipAtt, IKvDimStyle* i_ipStyle, int i_iDirect,
                    int i_iStartKind, int i_iEndKind, double i_dScale, const XYZ& i_L, const XYZ& i_R,
                    bool i_bEscapeAfterFirst) {
    CComPtr<IXYZ> pl = NewPt(i_L), pr = NewPt(i_R);
    CComPtr<IKvDbObjColl> arrows;
    GenLineArrow(i_iDirect, i_iStartKind, i_iEndKind, StyleDouble(i_ipStyle, &IKvDimStyle::GetArrowSize), 1.0,
                 i_dScale, pl, pr, i_ipAtt, &arrows);
    LONG_PTR pos = 0;
    bool first = true;
    if (arrows != nullptr && SUCCEEDED(arrows->GetHeadPosition(&pos)))
        while (pos != 0) {
            CComPtr<IKvDbObject> piece;
            // After a failed step nothing assures that pos has moved on, so the loop ends here
            // instead of risking an endless repeat.
            if (FAILED(arrows->GetNext(&pos, &piece)))
                break;
            if (i_bEscapeAfterFirst && !first)
                if (CComQIPtr<IKvDisplay> display(piece); display != nullptr)
                    display->EscapeDrawAttrib(TRUE);
            // Cleared after the first piece whether or not that piece can be displayed: the escape
            // goes by position in the collection.
            first = false;
            AddDispPiece(i_ipDisp, piece);
        }
}

void AddFrameLines(IKvDispData* i_ipDisp, IKvAttribData* i_ipAtt, IKvGeCurveColl* i_ipFrame) {
    LONG_PTR pos = 0;
    if (i_ipFrame == nullptr || FAILED(i_ipFrame->GetHeadPosition(&pos)))
        return;
    while (pos != 0) {
        CComPtr<IGeCurve> curve;
        if (FAILED(i_ipFrame->GetNext(&pos, &curve)))
            break;
        CComPtr<IGeLineSeg> seg;
        CComPtr<IKvDbEntity> line = NewLine(i_ipAtt, &seg);
        // GetNext has already moved pos on, so only this one curve is lost and the rest of the
        // frame is still drawn.
        if (line == nullptr)
            continue;
        seg->SetFromCurve(curve);
        AddDispPiece(i_ipDisp, line);
    }
}

void AddTextFrame(IKvDispData* i_ipDisp, KvLinearGenRun& io_Run, bool i_bHasTol, IXYZ* i_ipTxtLoc,
                  const XYZ& i_L, const XYZ& i_R) {
    if (!StyleFlag(io_Run.style, &IKvDimStyle::IsDrawTxtFrm) || i_bHasTol)
        return;
    CComPtr<IKvGeCurveColl> frame;
    if (io_Run.vpos == 1) {
        frame = GenDimTxtFrame(io_Run.style, io_Run.paper, io_Run.text, i_ipTxtLoc, io_Run.dir);
    } else {
        CComPtr<IXYZ> l = NewPt(i_L), r = NewPt(i_R);
        frame = GenDimTxtFrameNearLine(io_Run.style, io_Run.paper, io_Run.text, i_ipTxtLoc, l, r, io_Run.dir);
    }
    // The colour has to be set before the lines are made, because NewLine hands each of them
    // pieceAttrib. The run's pieceAttrib keeps this colour afterwards, so the next group must set
    // its own.
    SetPieceColor(io_Run, &IKvDimStyle::GetDLColor);
    AddFrameLines(i_ipDisp, io_Run.pieceAttrib, frame);
}

bool DrawsTextFrame(const KvLinearGenRun& i_Run, bool i_bHasTol) {
    return !i_bHasTol && StyleFlag(i_Run.style, &IKvDimStyle::IsDrawTxtFrm) && HasText(i_Run.text);
}

XYZ FramedTextOffLine(const KvLinearGenRun& i_Run, bool i_bHasTol, const XYZ& i_T, const XYZ& i_A,
                      const XYZ& i_B) {
    // When A and B coincide there is no line to stand off from, so the text point is left alone.
    if (!DrawsTextFrame(i_Run, i_bHasTol) || i_Run.vpos == 1 || i_A.IsSame(i_B, i_Run.tol))
        return i_T;
    // The foot gives the direction away from the line. For a line along the x axis, T (5,3) and h
    // 2.5, the foot is (5,0) and the text moves by 1 to (5,4).
    const XYZ foot = FootOnLine(i_T, i_A, i_B);
    if (foot.IsSame(i_T, i_Run.tol))
        return i_T;
    // The frame reaches 0.4 h beyond the text's box on either side.
    return AlongDir(foot, i_T, i_T, 0.4 * i_Run.h);
}

XYZ FramedTextOnShoulder(const KvLinearGenRun& i_Run, bool i_bHasTol, const XYZ& i_T, const XYZ& i_Loc,
                         const XYZ& i_L, const XYZ& i_R) {
    if (!DrawsTextFrame(i_Run, i_bHasTol) || i_Run.vpos == 1 || i_L.IsSame(i_R, i_Run.tol))
        return i_T;
    // The distance of the location point from L, measured along the line towards R. A value from 0
    // to the length of L-R places it between the ends.
    const double along = LineFrame(i_L, i_R).LocalX(i_Loc);
    if (along >= 0.0 && along <= i_L.GetDistToPt(i_R))
        return i_T;
    // The shoulder is level, so only y changes. With h 2.5, TxtVPos 2 gives a margin of -1 and
    // raises the point by 1; other values lower it by 1.
    const double margin = i_Run.vpos == 2 ? -0.4 * i_Run.h : 0.4 * i_Run.h;
    return XYZ(i_T.x, i_T.y - margin, i_T.z);
}

HRESULT AppendGrips(IKvGripColl* io_ipGrips, IKvDbObject* i_ipSelf,
                    std::initializer_list<std::pair<LONG, XYZ>> i_Places) {
    for (const auto& [id, at] : i_Places) {
        CComPtr<IKvGrip> grip;
        const HRESULT hr = KvCreateDbObject(DoGrip, &grip);
        // A success code with no object is turned into E_OUTOFMEMORY, so the caller never takes a
        // missing grip for success. Grips appended before the failure stay in the collection.
        if (FAILED(hr) || grip == nullptr)
            return FAILED(hr) ? hr : E_OUTOFMEMORY;
        CComPtr<IXYZ> pt = NewPt(at);
        grip->put_Object(i_ipSelf);
        grip->put_ID(id);
        grip->put_Position(pt);
        io_ipGrips->AddTail(grip, nullptr);
    }
    return S_OK;
}

void AddMarkStar(KvDimMarks& io_Marks, const XYZ& i_E, const XYZ& i_Sta, const XYZ& i_Far, double i_dQ) {
    // The x and y share of a 45 degree stroke, which makes each half-diagonal exactly q long: q 2
    // gives about 1.414 on both axes.
    const double c45 = std::cos(kPi / 4.0) * i_dQ;
    const XYZ& e = i_E;
    io_Marks.Stroke(XYZ(e.x + c45, e.y + c45, e.z), XYZ(e.x - c45, e.y - c45, e.z));
    io_Marks.Stroke(XYZ(e.x + c45, e.y - c45, e.z), XYZ(e.x - c45, e.y + c45, e.z));
    io_Marks.Stroke(AlongDir(e, i_Sta, e, i_dQ), AlongDir(e, i_Far, e, i_dQ));
}

} // namespace pravel::dim
