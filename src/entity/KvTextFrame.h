// KvTextFrame: the frame of a framed text as its grips, its property sheet and its mirroring see it. The
// frame is laid out in the text's own unrotated frame around the insertion point and drawn turned by the
// rotation about that point and, for a mirrored text, reflected about the text's own vertical through it
// (as the text is drawn). Offsets are in the text's own frame, relative to the insertion point.
//
// The top-left corner of the frame, for alignment code a with column c = a mod 3 and row r = a div 3, lies
// at (-c W / 2, r H / 2) from the insertion point; the base-line codes 9 to 11 anchor the frame's top at the
// insertion point, as the layout does. Other codes have no corner.
#pragma once

#include "host/math/XYZ.h"
#include "platform/com/Types.h"
#include "src/layout/KvHostTolerance.h"

struct KvTextFrame {
    XYZ origin;
    double rotation = 0.0;
    bool mirrored = false;

    // The top-left corner's offset for the alignment code; false for a code outside 0 to 11.
    static bool TopLeftOffset(INT i_iAlign, double i_dWidth, double i_dHeight, double& o_dX, double& o_dY);
    // The insertion point's offset from the top-left corner for the alignment code (0 to 11).
    static void AnchorFromTopLeft(INT i_iAlign, double i_dWidth, double i_dHeight, double& o_dX,
                                  double& o_dY);

    // The drawing point of an offset, and the offset of a drawing point.
    XYZ ToWorld(double i_dX, double i_dY) const;
    void ToLocal(const XYZ& i_Pt, double& o_dX, double& o_dY) const;
};
