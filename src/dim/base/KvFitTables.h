// The constant tables of ISO 286-1 behind InquireTolerance: size ranges, standard tolerances, fundamental
// deviations, the j/J deviations, the delta values of the hole deviations and the grades tabulated per
// letter. Values are in micrometres, boundaries in millimetres.
#pragma once

#include "platform/com/Types.h"

namespace kvfits {

// Marks a size for which the standard defines no deviation of a letter.
constexpr double kUndefined = -999.0;

constexpr int kStdRangesUpTo500 = 13;
constexpr int kDevRangesUpTo500 = 25;
constexpr int kStdRangesAbove500 = 8;
constexpr int kDevRangesAbove500 = 16;
constexpr int kGrades = 19; // grade numbers 0 to 18; no accepted class has grade 0

// Upper boundaries of the ranges; a size belongs to the first range whose boundary it does not exceed.
extern const double g_StdRangesUpTo500[kStdRangesUpTo500];
extern const double g_DevRangesUpTo500[kDevRangesUpTo500];
extern const double g_StdRangesAbove500[kStdRangesAbove500];
extern const double g_DevRangesAbove500[kDevRangesAbove500];

// IT1 to IT18 per standard-tolerance range, indexed by the grade number.
extern const double g_StdTolUpTo500[kStdRangesUpTo500][kGrades];
extern const double g_StdTolAbove500[kStdRangesAbove500][kGrades];

// The fundamental deviation of the shaft: es for a to h, ei for k to zc (for k the value of grades 4 to 7).
struct KvFundDevRow {
    char cFirst;
    char cSecond; // ' ' for a letter code of one letter
    double dValues[kDevRangesUpTo500];
};
constexpr int kFundDevRowsUpTo500 = 26;
extern const KvFundDevRow g_FundDevUpTo500[kFundDevRowsUpTo500];

struct KvFundDevRowAbove500 {
    char cLetter;
    double dValues[kDevRangesAbove500];
};
constexpr int kFundDevRowsAbove500 = 13;
extern const KvFundDevRowAbove500 g_FundDevAbove500[kFundDevRowsAbove500];

// The j/J deviations and the delta values change only from one standard-tolerance range to the next, so they
// are held per standard-tolerance range. ei of shaft j, grades 5 to 8 (5 and 6 share their values).
extern const double g_JShaft[4][kStdRangesUpTo500];
// ES of hole J, grades 6 to 8.
extern const double g_JHole[3][kStdRangesUpTo500];
// Delta of the hole deviations K to ZC, grades 3 to 8.
extern const double g_Delta[6][kStdRangesUpTo500];

// The grades accepted for a letter code, inclusive, for shafts and for holes.
struct KvGradeRange {
    char cFirst;
    char cSecond;
    SHORT nShaftMin, nShaftMax, nHoleMin, nHoleMax;
};
constexpr int kGradeRowsUpTo500 = 28;
constexpr int kGradeRowsAbove500 = 14;
extern const KvGradeRange g_GradesUpTo500[kGradeRowsUpTo500];
extern const KvGradeRange g_GradesAbove500[kGradeRowsAbove500];

} // namespace kvfits
