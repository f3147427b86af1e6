// The ISO 286 system of limits and fits: the limit deviations of a tolerance class (H7, f6, JS9, ...) at a
// nominal size, from constant tables compiled into the library.
#pragma once

#include "platform/com/Types.h"

// Answers the upper and lower limit deviation in millimetres (es/ei of a shaft, ES/EI of a hole) of the
// tolerance class i_pszZone (letters and grade, 2 to 4 characters) at the nominal size i_dSize in
// millimetres, whose sign is ignored. Returns 1 when both were found; 0 otherwise, and then the outputs keep
// the values they had.
int InquireTolerance(double i_dSize, const WCHAR* i_pszZone, double* o_pdUpper, double* o_pdLower);

// A tolerance class split into its letters and grade. The case of the first letter tells hole (upper case)
// from shaft (lower case); a class of one letter carries a blank as its second letter.
struct KvToleranceZone {
    WCHAR cFirst = u' ';
    WCHAR cSecond = u' ';
    SHORT nGrade = 0;
};

// Splits a class such as "H7", "js11" or "CD8"; false when the first character is no letter or the grade is
// not a whole number of decimal digits.
bool ParseToleranceZone(const WCHAR* i_pszZone, KvToleranceZone& o_Zone);

// The lookups for sizes over 0 up to 500 mm and over 500 up to 3150 mm; each returns 1 with both deviations
// in millimetres, or 0 and writes nothing.
int LookupFitUpTo500(double i_dSize, const KvToleranceZone& i_Zone, double* o_pdUpper, double* o_pdLower);
int LookupFit500To3150(double i_dSize, const KvToleranceZone& i_Zone, double* o_pdUpper, double* o_pdLower);
