#include "src/dim/radial/KvRadGenSteps.h"

#include "src/dim/geom/KvDimFit.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvLinearDimDisplay.h"
#include "src/dim/geom/KvLinearDimGeom.h"
#include "src/dim/geom/KvPlaceDimTxt.h"
#include "src/dim/radial/KvRadDimPoints.h"

#include <cmath>

using namespace KvDimGeom;

namespace pravel::dim {

void SettleRadialAlignment(KvLinearGenRun& io_Run, const XYZ& i_L, const XYZ& i_R, const KvRadOpening& i_In) {
    const TextExtent box = MeasureBox(io_Run.style, io_Run.h, io_Run.text);
    io_Run.w1 = box.width;
    io_Run.th = std::fabs(box.height);
    const TextExtent note = MeasureBox(io_Run.style, io_Run.h, io_Run.note);
    io_Run.w2 = note.width;
    io_Run.noteH = io_Run.note.empty() ? io_Run.h : std::fabs(note.height);

    io_Run.alignAsked = StyleShort(io_Run.style, &IKvDimStyle::GetTxtAlign);
    io_Run.align = io_Run.alignAsked;
    if (io_Run.align == 2)
        io_Run.align = RadOnLine(PtOf(i_In.locPt), i_L, i_R) ? 0 : 1;
    io_Run.style->SetTxtAlign(io_Run.align);
    io_Run.dir = CalLinearDimTextDir(io_Run.style, i_L, i_R);
}

void SettleRadialLocPt(KvLinearGenRun& io_Run, const XYZ& i_L, const XYZ& i_R, const KvRadOpening& i_In) {
    io_Run.vpos = StyleShort(io_Run.style, &IKvDimStyle::GetTxtVPos);
    const XYZ loc = PtOf(i_In.locPt);
    XYZ txt = PtOf(i_In.txtLocPt);
    if (io_Run.align == 1 && i_In.drag != 1)
        txt = FramedTextOnShoulder(io_Run, i_In.hasTol, txt, loc, i_L, i_R);
    if (io_Run.align == 0 && i_In.drag != 1 && !i_L.IsSame(i_R, io_Run.tol)) {
        const double along = LineFrame(i_L, i_R).LocalX(loc);
        if (along < 0.0 || along > i_L.GetDistToPt(i_R)) {
            XYZ placed;
            PlaceDimTxt(io_Run.style, io_Run.paper, i_In.kind, io_Run.text, io_Run.dir, i_L, i_R, loc, placed,
                        i_In.drag);
            if (FramedTextOffLine(io_Run, i_In.hasTol, placed, i_L, i_R).IsSame(txt, io_Run.tol))
                return;
        }
    }
    CComPtr<IXYZ> l = NewPt(i_L), r = NewPt(i_R), t = NewPt(txt), found;
    if (CalLinearDimTxtLoc(io_Run.style, io_Run.paper, io_Run.text, l, r, t, i_In.locPt, i_In.drag, &found,
                           0) == 1 &&
        found != nullptr)
        i_In.locPt->PutIXYZ(found);
}

void LevelShoulder(KvLinearGenRun& io_Run, const XYZ& i_L, const XYZ& i_R, const XYZ& i_Txt) {
    XYZ& start = io_Run.placeCode == 1 ? io_Run.breakL : io_Run.breakR;
    const XYZ& end = io_Run.placeCode == 1 ? i_L : i_R;
    const XYZ& other = io_Run.placeCode == 1 ? i_R : i_L;
    const double tol = SysTol();
    const double th = MeasureBox(io_Run.style, io_Run.h, io_Run.text).height;
    const double g = ScaledLen(io_Run.style, &IKvDimStyle::GetGapToDL, io_Run.paper);
    const double y = io_Run.vpos == 1   ? i_Txt.y
                     : io_Run.vpos == 2 ? i_Txt.y + g + th / 2
                                        : i_Txt.y - g - th / 2;
    const double dy = end.y - other.y;
    if (!start.IsSame(end, tol) || std::fabs(dy) <= tol)
        return;
    const double t = (y - other.y) / dy;
    // Only past the end on the text's side: the line is led out, never cut short.
    if (t <= 1.0 + tol)
        return;
    start = XYZ(other.x + t * (end.x - other.x), y, end.z);
    const double wMax = io_Run.w1 - io_Run.w2 > tol ? io_Run.w1 : io_Run.w2;
    double len = io_Run.vpos == 1 ? -wMax / 2 : wMax / 2;
    if (StyleFlag(io_Run.style, &IKvDimStyle::IsDrawTxtFrm))
        len += 0.8 * io_Run.h;
    const XYZ d(i_Txt.x, y, i_Txt.z);
    io_Run.shoulderEnd = AlongDir(start, d, d, len);
}

} // namespace pravel::dim
