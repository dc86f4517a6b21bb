/*
 * Pins down how text is read as a number, how numbers are rounded and range-checked, and how they
 * are written back as text. Most tests run a table of cases, with SCOPED_TRACE naming the failing
 * input. The tables concentrate on the edges: halves, range limits, signs of values that round to
 * zero, and the switch to exponent form.
 */
#include "vbnum.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace platform;

TEST(Val, ReadsTheLeadingNumber)
{
    // Reading stops where the number can't go on: "1.2.3" ends at the second point and "12,5" at
    // the comma. An exponent without digits counts as 0, so "1e+" is 1. In "--5" the second sign
    // is no digit, so no number is found.
    struct Case {
        const char *text;
        double value;
    } cases[] = {
        {"", 0},           {"abc", 0},          {"12", 12},          {"  12abc", 12},
        {"1 234.5", 1234.5}, {"1\t2\n3", 123},  {"-2.5", -2.5},      {"+7", 7},
        {"- 5", -5},       {".5", 0.5},         {"-.25", -0.25},     {"3.0.3", 3},
        {"1.2.3", 1.2},    {"1e3", 1000},       {"1D2", 100},        {"2.5E-1", 0.25},
        {"1e", 1},         {"1e+", 1},          {"12,5", 12},        {"--5", 0},
        {".", 0},          {"-", 0},            {"00042", 42},       {"1e-400", 0},
        {"&H10", 0},       {"inf", 0},          {"nan", 0},          {"0x1A", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(val(c.text), c.value);
    }
}

TEST(Val, OverflowGivesInfinity)
{
    EXPECT_EQ(val("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(val("-1e400"), -std::numeric_limits<double>::infinity());
    // Infinity passes through the rounding unchanged and then fails the range check.
    EXPECT_FALSE(cInt(val("1e400")));
}

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    // The last case is 2^52 + 1, where doubles are 1 apart: adding 0.5 and flooring would land on
    // the next even number instead.
    struct Case {
        double in, out;
    } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {1234.5, 1234}, {1235.5, 1236}, {4503599627370497.0, 4503599627370497.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(roundHalfEven(c.in), c.out);
    }
}

TEST(Rounding, IntegerRangesReportOverflow)
{
    EXPECT_EQ(cInt(32767.4), 32767);
    EXPECT_EQ(cInt(-32768.5), -32768); // even neighbour stays in range
    // The range is checked after rounding: 32767.4 becomes 32767 and fits, 32767.5 goes to the
    // even 32768 and doesn't.
    EXPECT_FALSE(cInt(32767.5));
    EXPECT_FALSE(cInt(-32769));
    EXPECT_FALSE(cInt(std::nan("")));
    EXPECT_EQ(cInt(2.5), 2);
    EXPECT_EQ(cLng(2147483647.0), 2147483647);
    EXPECT_FALSE(cLng(2147483647.5));
    // The limit is written as a subtraction because 2147483648 itself does not fit a 32-bit int.
    EXPECT_EQ(cLng(-2147483648.0), -2147483647 - 1);
    EXPECT_FALSE(cLng(-2147483649.0));
}

TEST(Format, ZeroPaddedAndFixed)
{
    EXPECT_EQ(formatZeroPadded(3, 2), "03");
    EXPECT_EQ(formatZeroPadded(12, 2), "12");
    EXPECT_EQ(formatZeroPadded(100, 2), "100");
    EXPECT_EQ(formatZeroPadded(-7, 2), "-07");
    // The smallest 64-bit value has no positive counterpart, so its digits can't come from a plain
    // negation.
    EXPECT_EQ(formatZeroPadded(std::numeric_limits<std::int64_t>::min(), 1), "-9223372036854775808");

    // 12.345 scales to 1234.5 and goes to the even 1234, 12.355 goes to 1236. -0.001 rounds to
    // zero and loses its sign.
    struct Case {
        double value;
        const char *text;
    } cases[] = {
        {0, "0.00"}, {5, "5.00"}, {0.5, "0.50"}, {0.05, "0.05"}, {12.345, "12.34"}, {12.355, "12.36"},
        {0.125, "0.12"}, {1234.5, "1234.50"}, {-0.001, "0.00"}, {-1.5, "-1.50"}, {1e13, "10000000000000.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatFixed(c.value, 2), c.text);
    }
    EXPECT_EQ(formatFixed(2.5, 0), "2");
}

TEST(Format, StandardConversion)
{
    struct Case {
        double value;
        const char *text;
    } cases[] = {
        {0, "0"}, {12, "12"}, {12.5, "12.5"}, {-0.25, "-0.25"}, {0.0001, "0.0001"}, {0.00001, "1E-05"},
        {123456789012345.0, "123456789012345"}, {1e15, "1E+15"}, {1.5e20, "1.5E+20"}, {0.1 + 0.2, "0.3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cStr(c.value), c.text);
    }
    EXPECT_EQ(cStr(1.0f / 3.0f), "0.3333333");
    EXPECT_EQ(cStr(12.5f), "12.5");
    // Eight digits exceed the seven of a float, so the value is rounded and takes the exponent
    // form.
    EXPECT_EQ(cStr(12345678.0f), "1.234568E+07");
}
