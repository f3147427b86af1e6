// The numbers the markup writers write come out as the platform's printf writes them, across the values
// where "%g" changes notation, rounds up into the next decade or spells a value that is not finite.
#include "src/markup/KvMarkupNumbers.h"

#include "platform/com/CString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

std::u16string Printed(const char16_t* format, double value) {
    CString text;
    text.Format(format, value);
    return std::u16string(text.View());
}

TEST(MarkupNumbers, WriteAsPrintfDoes) {
    constexpr double kValues[] = {0.0,
                                  -0.0,
                                  1.0,
                                  0.8,
                                  0.7 / 1.4,
                                  2.5 / 3.5,
                                  -0.35,
                                  0.0001,
                                  0.00009999995,
                                  1e-5,
                                  123456.0,
                                  999999.4,
                                  999999.5,
                                  1234567.0,
                                  9.9999996,
                                  0.1 + 0.2,
                                  44.999999,
                                  -2.5e-7,
                                  1e15,
                                  1e300,
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN()};
    for (const double value : kValues) {
        SCOPED_TRACE(value);
        EXPECT_EQ(Printed(u"%g", value), KvMarkupG(value));
        EXPECT_EQ(Printed(u"%.0f", value), KvMarkupWhole(value));
    }
    for (const long long value : {0LL, 7LL, -1LL, 255LL, 2147483647LL, -2147483648LL}) {
        CString text;
        text.Format(u"%d", static_cast<int>(value));
        EXPECT_EQ(std::u16string(text.View()), KvMarkupInt(value));
    }
}

} // namespace
