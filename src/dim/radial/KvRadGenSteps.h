// The steps that the generations of the radius and the diameter dimension share. The opening, once the run
// has its working style and its texts: the texts measured, the alignment settled (by the location point when
// the style leaves it open) and written into the working style, the text direction, the three texts filled,
// and the location point that goes with the text. The level shoulder of a horizontal text beyond an end.
#pragma once

#include "host/idl/IXYZ.h"
#include "host/math/XYZ.h"
#include "platform/com/Bstr.h"
#include "src/dim/geom/KvLinearGenRun.h"

namespace pravel::dim {

// What the opening reads of the dimension: its kind (for the text placement), its location and text points,
// its drag flag and whether it carries a tolerance (which draws no frame).
struct KvRadOpening {
    int kind = 0;
    IXYZ* locPt = nullptr;
    IXYZ* txtLocPt = nullptr;
    LONG drag = 0;
    bool hasTol = false;
};

// The text measures (w1 and th of the text, w2 and the box height of the note), the settled alignment and the
// text direction.
void SettleRadialAlignment(KvLinearGenRun& io_Run, const XYZ& i_L, const XYZ& i_R, const KvRadOpening& i_In);

// The location point that goes with the text on the line L-R. A framed text on a shoulder is taken where it
// would stand without its frame's margin. A location point beyond an end that already places a text along
// the line where it stands is kept: the text's foot, which the style's rule would take for it, lies farther
// out where the placement kept the text clear of the terminator, and taking it would move the point at every
// generation.
void SettleRadialLocPt(KvLinearGenRun& io_Run, const XYZ& i_L, const XYZ& i_R, const KvRadOpening& i_In);

// A shoulder of a horizontal text beyond an end (the run's position code 1 or 2) that would start at the
// end of a line that does not reach its height runs slanted: the line is led on past that end, along
// itself, to the shoulder's height (the run's break point moves there), and the shoulder runs level from
// there under the text at T (to its near side for a text on the line), as far as the text's run reaches.
void LevelShoulder(KvLinearGenRun& io_Run, const XYZ& i_L, const XYZ& i_R, const XYZ& i_Txt);

// The whole opening; i_fnFill fills the three texts once the direction is known.
template <class Fill>
void OpenRadialRun(KvLinearGenRun& io_Run, const XYZ& i_L, const XYZ& i_R, const KvRadOpening& i_In,
                   Fill i_fnFill) {
    SettleRadialAlignment(io_Run, i_L, i_R, i_In);
    i_fnFill();
    SettleRadialLocPt(io_Run, i_L, i_R, i_In);
}

// The opening of the radius' and the diameter's Generate, for a dimension that names this its friend: the
// run started (its attribute data, the display data emptied), the working style (one serves the whole run:
// the alignment settled is written into it), the ends (L by the kind's own getter, R by RPt, both brought up
// to date), the texts and the rest of the opening (OpenRadialRun). False when the generation ends there, with
// o_hr its result: the run's failure to start, or S_OK without a style.
struct KvRadGenOpen {
    template <class Dim, class LGetter>
    static bool Run(Dim& io_Dim, KvLinearGenRun& io_Run, int i_iKind, LGetter i_pfnL, XYZ& o_L, XYZ& o_R,
                    HRESULT& o_hr) {
        o_hr = io_Dim.StartRun(io_Run, io_Dim.m_ipAttData, io_Dim.m_ipDispData, io_Dim.m_ipLocPt,
                               io_Dim.m_ipTxtLocPt);
        if (FAILED(o_hr))
            return false;
        o_hr = S_OK;
        if (io_Dim.get_SelfDimStyle(&io_Run.style) != S_OK || io_Run.style == nullptr)
            return false;
        o_L = (io_Dim.*i_pfnL)(true);
        o_R = io_Dim.RPt(true);
        SetRunTexts(io_Run, io_Dim.RegenTextNow(), io_Dim.m_Data.sNoteText.View(), io_Dim.m_Data.dPaperScale);
        const KvRadOpening in{i_iKind, io_Dim.m_ipLocPt, io_Dim.m_ipTxtLocPt, io_Dim.m_lDragTxtLoc,
                              io_Dim.m_ipTolerance != nullptr};
        OpenRadialRun(io_Run, o_L, o_R, in, [&] {
            io_Dim.FillRunTexts(io_Run, io_Dim.m_lTextSwitch != 0, io_Dim.m_Data.sText.GetLength() > 0,
                                [&io_Dim](BSTR* o_pbsAlt) { io_Dim.BuildAltUnitText(o_pbsAlt); });
        });
        return true;
    }
};

} // namespace pravel::dim
