#include "src/dim/base/InquireTolerance.h"

#include "src/dim/base/KvFitTables.h"

#include <cmath>

namespace {

using namespace kvfits;

// Tolerance classes have two to four characters: a letter or two and a grade of one or two digits.
constexpr int kMinZoneLength = 2;
constexpr int kMaxZoneLength = 4;
// Results closer to zero than this are written as 0, so that a sum of table values never shows as -0.000.
constexpr double kZeroDeviation = 0.00001;

WCHAR Lower(WCHAR c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<WCHAR>(c - u'A' + u'a') : c;
}

bool IsHole(const KvToleranceZone& zone) {
    return zone.cFirst >= u'A' && zone.cFirst <= u'Z';
}

bool IsJs(const KvToleranceZone& zone) {
    return Lower(zone.cFirst) == u'j' && Lower(zone.cSecond) == u's';
}

// Index of the first range whose upper boundary the size does not exceed, or -1 above the last one.
template <int N>
int RangeOf(const double (&boundaries)[N], double size) {
    for (int i = 0; i < N; ++i) {
        if (size <= boundaries[i]) {
            return i;
        }
    }
    return -1;
}

template <int N>
const KvGradeRange* GradeRangeOf(const KvGradeRange (&rows)[N], char first, char second) {
    for (const KvGradeRange& row : rows) {
        if (row.cFirst == first && row.cSecond == second) {
            return &row;
        }
    }
    return nullptr;
}

bool GradeAccepted(const KvGradeRange& range, const KvToleranceZone& zone) {
    const SHORT grade = zone.nGrade;
    return IsHole(zone) ? (grade >= range.nHoleMin && grade <= range.nHoleMax)
                        : (grade >= range.nShaftMin && grade <= range.nShaftMax);
}

// The limits from the fundamental deviation F (already turned into the hole's deviation for holes) and the
// standard tolerance IT, in micrometres.
void LimitsFrom(const KvToleranceZone& zone, double F, double IT, double& upper, double& lower) {
    const WCHAR letter = Lower(zone.cFirst);
    const bool toH = letter <= u'h';
    if (IsHole(zone) == toH) {
        // Holes A to H and shafts j to zc: the deviation is the lower limit.
        lower = F;
        upper = F + IT;
    } else {
        upper = F;
        lower = F - IT;
    }
    // Shaft k has a lower deviation of 0 for the grades up to 3 and from 8 on (ISO 286-1).
    if (!IsHole(zone) && letter == u'k' && zone.cSecond == u' ' && (zone.nGrade <= 3 || zone.nGrade >= 8)) {
        upper = IT;
        lower = 0;
    }
    if (IsJs(zone)) {
        // js of grades 7 to 11 with an odd IT is rounded down to the micrometre so that both limits stay
        // whole.
        upper = (zone.nGrade >= 7 && zone.nGrade <= 11) ? std::floor(IT / 2) : IT / 2;
        lower = -upper;
    }
}

void Store(double upper, double lower, double* o_pdUpper, double* o_pdLower) {
    *o_pdUpper = upper * 0.001;
    *o_pdLower = lower * 0.001;
}

} // namespace

bool ParseToleranceZone(const WCHAR* i_pszZone, KvToleranceZone& o_Zone) {
    if (i_pszZone == nullptr) {
        return false;
    }
    const WCHAR first = Lower(i_pszZone[0]);
    if (first < u'a' || first > u'z') {
        return false;
    }
    KvToleranceZone zone;
    zone.cFirst = i_pszZone[0];
    const WCHAR* grade = i_pszZone + 1;
    switch (Lower(*grade)) {
    case u's':
    case u'a':
    case u'b':
    case u'c':
    case u'd':
    case u'f':
    case u'g':
        zone.cSecond = *grade++;
        break;
    default:
        break;
    }
    // The grade is a whole number of decimal digits: "H7.9" or "H 7" is not a class, nor "JS" without a
    // grade.
    if (*grade == 0) {
        return false;
    }
    int value = 0;
    for (; *grade != 0; ++grade) {
        if (*grade < u'0' || *grade > u'9' || value > 99) {
            return false;
        }
        value = value * 10 + (*grade - u'0');
    }
    zone.nGrade = static_cast<SHORT>(value);
    o_Zone = zone;
    return true;
}

int LookupFitUpTo500(double i_dSize, const KvToleranceZone& i_Zone, double* o_pdUpper, double* o_pdLower) {
    if (!(i_dSize > 0) || i_dSize > 500) {
        return 0;
    }
    const char first = static_cast<char>(Lower(i_Zone.cFirst));
    const char second = static_cast<char>(Lower(i_Zone.cSecond));
    const bool isJ = first == 'j' && second == ' ';
    const bool isJs = first == 'j' && second == 's';
    const KvFundDevRow* row = nullptr;
    for (const KvFundDevRow& candidate : g_FundDevUpTo500) {
        if (candidate.cFirst == first && candidate.cSecond == second) {
            row = &candidate;
            break;
        }
    }
    if (row == nullptr && !isJ && !isJs) {
        return 0;
    }
    const KvGradeRange* grades = GradeRangeOf(g_GradesUpTo500, first, second);
    if (grades == nullptr || !GradeAccepted(*grades, i_Zone)) {
        return 0;
    }
    const bool hole = IsHole(i_Zone);
    const int grade = i_Zone.nGrade;
    const int stdRange = RangeOf(g_StdRangesUpTo500, i_dSize);
    const int devRange = RangeOf(g_DevRangesUpTo500, i_dSize);
    const double IT = g_StdTolUpTo500[stdRange][grade];

    double F = 0;
    if (isJ && !hole) {
        F = g_JShaft[grade - 5][stdRange];
    } else if (isJ) {
        F = g_JHole[grade - 6][stdRange];
    } else if (!isJs) {
        F = row->dValues[devRange];
    }
    if (F == kUndefined) {
        return 0;
    }
    if (hole) {
        // The hole deviation mirrors the shaft's: EI = -es for A to H, ES = -ei for K to ZC, plus delta for
        // the fine grades of K to ZC.
        if (!isJ) {
            F = -F;
        }
        const bool kOrLater = first >= 'k';
        const double delta = (kOrLater && grade >= 3 && grade <= 8) ? g_Delta[grade - 3][stdRange] : 0;
        const bool kToN = first >= 'k' && first <= 'n' && second == ' ';
        if ((kToN && grade <= 8) || grade <= 7) {
            F += delta;
        }
        if (i_dSize > 3 && first == 'n' && grade >= 9) {
            F = 0;
        }
        if (stdRange == 10 && first == 'm' && grade == 6) {
            F = -9; // M6 over 250 up to 315 mm, the standard's own exception
        }
    }
    double upper = 0;
    double lower = 0;
    LimitsFrom(i_Zone, F, IT, upper, lower);
    Store(upper, lower, o_pdUpper, o_pdLower);
    return 1;
}

int LookupFit500To3150(double i_dSize, const KvToleranceZone& i_Zone, double* o_pdUpper, double* o_pdLower) {
    if (!(i_dSize > 500) || i_dSize > 3150) {
        return 0;
    }
    const char first = static_cast<char>(Lower(i_Zone.cFirst));
    const char second = static_cast<char>(Lower(i_Zone.cSecond));
    const bool isJs = first == 'j' && second == 's';
    // Above 500 mm the standard has no classes of two letters but js.
    if (second != ' ' && !isJs) {
        return 0;
    }
    const KvFundDevRowAbove500* row = nullptr;
    for (const KvFundDevRowAbove500& candidate : g_FundDevAbove500) {
        if (candidate.cLetter == first) {
            row = &candidate;
            break;
        }
    }
    if (row == nullptr && !isJs) {
        return 0;
    }
    const KvGradeRange* grades = GradeRangeOf(g_GradesAbove500, first, second);
    if (grades == nullptr || !GradeAccepted(*grades, i_Zone)) {
        return 0;
    }
    const double IT = g_StdTolAbove500[RangeOf(g_StdRangesAbove500, i_dSize)][i_Zone.nGrade];
    double F = isJs ? 0 : row->dValues[RangeOf(g_DevRangesAbove500, i_dSize)];
    if (F == kUndefined) {
        return 0;
    }
    if (IsHole(i_Zone)) {
        F = -F;
    }
    double upper = 0;
    double lower = 0;
    LimitsFrom(i_Zone, F, IT, upper, lower);
    Store(upper, lower, o_pdUpper, o_pdLower);
    return 1;
}

int InquireTolerance(double i_dSize, const WCHAR* i_pszZone, double* o_pdUpper, double* o_pdLower) {
    if (i_pszZone == nullptr || o_pdUpper == nullptr || o_pdLower == nullptr) {
        return 0;
    }
    int length = 0;
    while (length <= kMaxZoneLength && i_pszZone[length] != 0) {
        ++length;
    }
    if (length < kMinZoneLength || length > kMaxZoneLength) {
        return 0;
    }
    KvToleranceZone zone;
    if (!ParseToleranceZone(i_pszZone, zone)) {
        return 0;
    }
    const double size = std::fabs(i_dSize);
    double upper = 0;
    double lower = 0;
    const int found = size <= 500 ? LookupFitUpTo500(size, zone, &upper, &lower)
                                  : LookupFit500To3150(size, zone, &upper, &lower);
    // A failed lookup leaves the caller's values as they were.
    if (found == 0) {
        return 0;
    }
    *o_pdUpper = std::fabs(upper) < kZeroDeviation ? 0 : upper;
    *o_pdLower = std::fabs(lower) < kZeroDeviation ? 0 : lower;
    return 1;
}
