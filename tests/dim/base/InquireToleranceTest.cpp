// Limits and fits: the cases the dimension text relies on, classic values of ISO 286-2, the refusals, and a
// sweep over every size range and class the tables hold that checks what must hold for any class.
#include "src/dim/base/InquireTolerance.h"

#include "platform/win/Utf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

std::string U8(std::u16string_view text) {
    return pravel::win::Utf16ToUtf8(text);
}

struct FitCase {
    double size;
    const char16_t* zone;
    double upper;
    double lower;
};

::testing::AssertionResult Fits(const FitCase& c) {
    double upper = 99;
    double lower = 99;
    const int found = InquireTolerance(c.size, c.zone, &upper, &lower);
    if (found == 1 && std::fabs(upper - c.upper) < 1e-12 && std::fabs(lower - c.lower) < 1e-12) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << c.size << " " << U8(c.zone) << ": expected 1, " << c.upper << "/"
                                         << c.lower << ", got " << found << ", " << upper << "/" << lower;
}

TEST(InquireTolerance, AnswersTheDeviationsOfTheClass) {
    const FitCase cases[] = {
        {15, u"H7", 0.018, 0},
        {15, u"f7", -0.016, -0.034},
        {15, u"k6", 0.012, 0.001},
        {15, u"K7", 0.006, -0.012},
        {15, u"P7", -0.011, -0.029},
        {300, u"M6", -0.009, -0.041}, // the standard's exception for M6 over 250 up to 315 mm
        {50, u"N9", 0, -0.062},
        {15, u"js7", 0.009, -0.009},
        {2, u"js9", 0.012, -0.012}, // IT9 = 25: grades 7 to 11 round down to the micrometre
        {2, u"js1", 0.0004, -0.0004},
        {15, u"k8", 0.027, 0},
        {5, u"k3", 0.0025, 0}, // k of grades up to 3 has ei = 0 in ISO 286-1
        {15, u"K9", -0.001, -0.044},
        {15, u"A9", 0.333, 0.290},
        {2, u"j8", 0.008, -0.006},
        {-15, u"H7", 0.018, 0},
        {600, u"H7", 0.070, 0},
        // Classic values.
        {50, u"H7", 0.025, 0},
        {25, u"g6", -0.007, -0.020},
        {30, u"k6", 0.015, 0.002},
        {10, u"P7", -0.009, -0.024},
        {100, u"s6", 0.093, 0.071},
        {500, u"H11", 0.400, 0},
        {40, u"h6", 0, -0.016},
        {40, u"F8", 0.064, 0.025},
        {25, u"H8", 0.033, 0},
        {25, u"e8", -0.040, -0.073},
        {60, u"u6", 0.106, 0.087},
        {100, u"N7", -0.010, -0.045},
        {20, u"S7", -0.027, -0.048},
    };
    for (const FitCase& c : cases) {
        EXPECT_TRUE(Fits(c));
    }
}

TEST(InquireTolerance, BoundaryValuesBelongToTheRangeBelow) {
    const FitCase cases[] = {
        {6, u"H7", 0.012, 0},       // over 3 up to 6
        {6.0001, u"H7", 0.015, 0},  // over 6 up to 10
        {500, u"H7", 0.063, 0},     // the tables up to 500 mm
        {500.001, u"H7", 0.070, 0}, // the tables above 500 mm
        {3150, u"H7", 0.210, 0},    {3150, u"r6", 0.715, 0.580}, {600, u"d8", -0.260, -0.370},
    };
    for (const FitCase& c : cases) {
        EXPECT_TRUE(Fits(c));
    }
}

TEST(InquireTolerance, RefusalsLeaveTheOutputsAsTheyWere) {
    struct RefusedCase {
        double size;
        const char16_t* zone;
    };
    const RefusedCase cases[] = {
        {3151, u"H7"}, {0, u"H7"},       {20, u"t6"},  {20, u"j8"},    {12, u"cd8"}, {600, u"cd8"},
        {600, u"ef7"}, {600, u"zc8"},    {15, u"h"},   {15, u"js11a"}, {15, u"Hx"},  {15, u"7H"},
        {15, u"H7.9"}, {15, u"H 7"},     {15, u"JS"},  {15, u"H0"},    {15, u"H19"}, {15, u"a8"},
        {15, u"ja7"},  {15, u"jd7"},     {15, u"as7"}, {15, u""},      {600, u"j7"}, {600, u"a9"},
        {15, u"Z5"},   {15, u"\u00e47"},
    };
    for (const RefusedCase& c : cases) {
        double upper = 0.000001; // a tiny value stays as it was too
        double lower = -7;
        EXPECT_EQ(0, InquireTolerance(c.size, c.zone, &upper, &lower)) << c.size << " " << U8(c.zone);
        EXPECT_EQ(0.000001, upper) << c.size << " " << U8(c.zone);
        EXPECT_EQ(-7, lower) << c.size << " " << U8(c.zone);
    }
    double value = 0;
    EXPECT_EQ(0, InquireTolerance(15, nullptr, &value, &value));
    EXPECT_EQ(0, InquireTolerance(15, u"H7", nullptr, &value));
    EXPECT_EQ(0, InquireTolerance(15, u"H7", &value, nullptr));
}

TEST(InquireTolerance, ZonesSplitIntoLettersAndGrade) {
    struct ZoneCase {
        const char16_t* zone;
        bool parsed;
        char16_t first;
        char16_t second;
        SHORT grade;
    };
    const ZoneCase cases[] = {
        {u"H7", true, u'H', u' ', 7},  {u"js11", true, u'j', u's', 11}, {u"CD8", true, u'C', u'D', 8},
        {u"Zc9", true, u'Z', u'c', 9}, {u"k", false, 0, 0, 0},          {u"1", false, 0, 0, 0},
        {u"H-7", false, 0, 0, 0},      {u"H+7", false, 0, 0, 0},        {u"H7e0", false, 0, 0, 0},
    };
    for (const ZoneCase& c : cases) {
        KvToleranceZone zone;
        ASSERT_EQ(c.parsed, ParseToleranceZone(c.zone, zone)) << U8(c.zone);
        if (c.parsed) {
            EXPECT_EQ(c.first, zone.cFirst) << U8(c.zone);
            EXPECT_EQ(c.second, zone.cSecond) << U8(c.zone);
            EXPECT_EQ(c.grade, zone.nGrade) << U8(c.zone);
        }
    }
}

// Every letter code of the tables, with the first letter as a shaft (lower case) and as a hole.
const char* const kLetters[] = {"a", "b", "c", "cd", "d", "e", "ef", "f", "fg", "g", "h", "j",  "js", "k",
                                "m", "n", "p", "r",  "s", "t", "u",  "v", "x",  "y", "z", "za", "zb", "zc"};

std::u16string Zone(const char* letters, bool hole, int grade) {
    std::u16string zone;
    for (const char* c = letters; *c; ++c) {
        zone += static_cast<char16_t>(hole && c == letters ? *c - 'a' + 'A' : *c);
    }
    for (char c : std::to_string(grade)) {
        zone += static_cast<char16_t>(c);
    }
    return zone;
}

// One size inside each deviation range, up to 500 mm and above it.
const double kSizes[] = {2,   5,   8,   12,   16,   20,   28,   35,   45,   60,   70,   90,   110, 130,
                         150, 170, 190, 210,  240,  270,  300,  340,  380,  420,  480,  550,  600, 700,
                         750, 850, 950, 1100, 1200, 1300, 1500, 1700, 1900, 2100, 2400, 2700, 3000};

TEST(InquireTolerance, EveryClassOfTheTablesKeepsTheRulesOfTheSystem) {
    int answered = 0;
    for (double size : kSizes) {
        for (const char* letters : kLetters) {
            const std::string code(letters);
            for (int grade = 1; grade <= 18; ++grade) {
                double shaftUpper = 0, shaftLower = 0, holeUpper = 0, holeLower = 0;
                const std::u16string shaftZone = Zone(letters, false, grade);
                const std::u16string holeZone = Zone(letters, true, grade);
                const bool shaft = InquireTolerance(size, shaftZone.c_str(), &shaftUpper, &shaftLower) == 1;
                const bool hole = InquireTolerance(size, holeZone.c_str(), &holeUpper, &holeLower) == 1;
                const std::string where = std::to_string(size) + " " + code + std::to_string(grade);
                answered += shaft + hole;
                if (shaft) {
                    EXPECT_GE(shaftUpper, shaftLower) << where;
                }
                if (hole) {
                    EXPECT_GE(holeUpper, holeLower) << where;
                }
                if (code == "h" && shaft) {
                    EXPECT_EQ(0, shaftUpper) << where;
                }
                if (code == "h" && hole) {
                    EXPECT_EQ(0, holeLower) << where;
                }
                if (!shaft || !hole || code == "js") {
                    continue;
                }
                // Both kinds of one letter and grade share their width, the standard tolerance.
                EXPECT_NEAR(shaftUpper - shaftLower, holeUpper - holeLower, 1e-12) << where;
                // A hole mirrors its shaft wherever no delta and no special rule applies: A to H always,
                // every letter above 500 mm, P to ZC from grade 8 on, M from grade 9 on, and K and N from
                // grade 9 on only up to 3 mm (beyond it k's shaft and N's hole have rules of their own).
                const bool mirrors = size > 500 || code <= "h" || (code >= "p" && grade >= 8) ||
                                     (code == "m" && grade >= 9) ||
                                     ((code == "k" || code == "n") && grade >= 9 && size <= 3);
                if (mirrors) {
                    EXPECT_NEAR(-shaftLower, holeUpper, 1e-12) << where;
                    EXPECT_NEAR(-shaftUpper, holeLower, 1e-12) << where;
                }
            }
        }
    }
    EXPECT_GT(answered, 0);
}

TEST(InquireTolerance, JsIsSymmetricAndNeverWiderThanItsGrade) {
    for (double size : kSizes) {
        for (int grade = 1; grade <= 18; ++grade) {
            double upper = 0, lower = 0, hUpper = 0, hLower = 0;
            const std::u16string js = Zone("js", false, grade);
            const std::u16string h = Zone("h", false, grade);
            ASSERT_EQ(1, InquireTolerance(size, js.c_str(), &upper, &lower)) << size << " js" << grade;
            ASSERT_EQ(1, InquireTolerance(size, h.c_str(), &hUpper, &hLower));
            EXPECT_EQ(-upper, lower);
            const double it = hUpper - hLower;
            EXPECT_LE(upper - lower, it + 1e-12) << size << " js" << grade;
            EXPECT_GE(upper - lower, it - 0.001 - 1e-12) << size << " js" << grade;
        }
    }
}

} // namespace
