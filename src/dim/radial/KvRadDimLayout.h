// The two layout rules of a radius dimension's generation that depend on plain numbers only: which pieces of
// the dimension line are drawn and where its terminator goes (by the text's position code), and the rows of
// the dimension, note and alternate texts around a horizontal text.
#pragma once

#include "host/math/XYZ.h"
#include "platform/com/Dispatch.h"

#include <optional>
#include <vector>

// The part numbers of a radius dimension's pieces.
enum eKvRadPiece : LONG {
    kRadPieceDimLine = 1,
    kRadPieceToArc = 2,
    kRadPieceToEnd = 3,
    kRadPieceShoulder = 4,
};

// What the line rule reads: the position code (1 the text beyond the arc point L, 2 beyond the other end R,
// any other between them), the two ends, the break points B1 (towards L) and B2 (towards R), the text point,
// the resolved alignment, the halves shown (both off when the style draws no dimension line), the reversed
// terminators, the arrows-inside flag so far and JudgeArrowFitInside of L and R, the terminator kind at L,
// whether an outside terminator is left out, and the scaled arrow size and extension.
struct KvRadLineInput {
    int code = 0;
    XYZ L, R, B1, B2, txt;
    short align = 0;
    bool ldl = true, rdl = true;
    bool reverse = false;
    int inside = 1;
    int fitsInside = 1;
    int kind = 1;
    bool omitArrow = false;
    double arrowLen = 0.0;
    double ext = 0.0;
};
struct KvRadLine {
    XYZ a, b;
    LONG code = 0;
};
// The lines in their order, and the terminator: GenLineArrow(direct, kind, 0, ..., from, to).
struct KvRadLinePlan {
    std::vector<KvRadLine> lines;
    int direct = 1;
    int kind = 0;
    XYZ from, to;
};

// A line that is not broken is drawn from its break point to the end on the text's side: to R when the
// text's foot lies beyond R, else to L, where the terminator stands.
KvRadLinePlan KvRadDimLinePlan(const KvRadLineInput& i_In);

// The rows around a horizontal text at P, as heights above P (negative below): the dimension text, the
// alternate text and the note, each empty where that text keeps its point. f is the row pitch (gap + 0.8 h),
// hN half the note's box height plus the gap (f without a note); beside: P lies left or right of both ends.
struct KvRadTextRows {
    std::optional<double> dim, alt, note;
};
KvRadTextRows KvRadDimHorizontalRows(short i_sVPos, bool i_bNote, bool i_bAlt, bool i_bBeside, double i_dF,
                                     double i_dHN);
