// The layout rules of a diameter dimension's generation that depend on plain numbers only: the pieces of the
// dimension line across the circle (whole, broken by the text, or led out to a text beyond an end) with the
// terminators it keeps, and the rows of the dimension, note and alternate texts around a horizontal text.
#pragma once

#include "host/math/XYZ.h"
#include "platform/com/Dispatch.h"
#include "src/dim/radial/KvRadDimLayout.h"

#include <vector>

// The part numbers of a diameter dimension's pieces.
enum eKvDiaPiece : LONG {
    kDiaPieceDimLine = 1,
    kDiaPieceToL = 2,
    kDiaPieceToR = 3,
    kDiaPieceShoulderL = 4,
    kDiaPieceShoulderR = 5,
    kDiaPieceLeadLine = 6,
};

// What the line rule reads: the position code (1 the text beyond L, 2 beyond R, any other between them), the
// ends, the break points, the location point, the resolved alignment, the halves shown and whether the style
// draws the dimension line, the reversed terminators, the arrows-inside flag so far and JudgeArrowFitInside
// of L and R, the terminator kinds, whether outside terminators are left out, and the scaled arrow size and
// extension.
struct KvDiaLineInput {
    int code = 0;
    XYZ L, R, B1, B2, loc;
    short align = 0;
    bool ldl = true, rdl = true, drawDimLn = true;
    bool reverse = false;
    int inside = 1;
    int fitsInside = 1;
    int lKind = 1, rKind = 1;
    bool omitArrow = false;
    double arrowLen = 0.0;
    double ext = 0.0;
    // The text hangs on the lead line from the centre: a text beyond an end does not lead the line out.
    bool leadLine = false;
};
// The lines in their order (each a KvRadLine), the terminators GenLineArrow(inside, lKind, rKind, ..., L, R)
// and the break points as the rule left them.
struct KvDiaLinePlan {
    std::vector<KvRadLine> lines;
    int inside = 1;
    int lKind = 0, rKind = 0;
    XYZ B1, B2;
};

// A line that is not broken (its break points coincide) runs from them to the end on the location's side:
// to R when the location's foot lies beyond R, else to L.
KvDiaLinePlan KvDiaDimLinePlan(const KvDiaLineInput& i_In);

// The rows around a horizontal text at P (KvRadDimHorizontalRows) with the one case of its own: a note alone
// above the line between the ends puts the dimension text hN above the location point (at its x) and the
// note hN below it (at the x of P). Heights are above P.y; *o_pDimAtLoc tells the dimension text's x is the
// location's.
KvRadTextRows KvDiaDimHorizontalRows(short i_sVPos, bool i_bNote, bool i_bAlt, bool i_bBeside, double i_dF,
                                     double i_dHN, double i_dLocDy, bool* o_pDimAtLoc);
