/*
 * Pins the numeric helpers with tables of inputs and exact results: wrapping and checked integers,
 * rounding, number texts, parsing and the string order. The groups lean on each other in places;
 * formatted doubles, for example, are parsed back and compared bit by bit. Rounding to digits and
 * fixed formatting follow different rules on purpose, so the same input can have different results
 * in two tables. The parsers and checked conversions report failure through their return value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/Numerics.h"

using namespace engine::num;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int32_t i32max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t i32min = std::numeric_limits<std::int32_t>::min();

// Compares representations, because == would take -0.0 for 0.0 and would find NaN unequal to
// itself.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

TEST(Numerics, Int32ArithmeticWraps) {
    EXPECT_EQ(WrapAdd(i32max, 1), i32min);
    EXPECT_EQ(WrapAdd(i32min, -1), i32max);
    EXPECT_EQ(WrapSub(i32min, 1), i32max);
    // The true result, 2147483648, is one above the largest int32 and wraps back to the smallest.
    EXPECT_EQ(WrapSub(0, i32min), i32min);
    EXPECT_EQ(WrapMul(65536, 65536), 0);
    // 46341 squared is 2147488281; less 2^32 (4294967296) that is -2147479015.
    EXPECT_EQ(WrapMul(46341, 46341), -2147479015);
    EXPECT_EQ(WrapMul(i32min, -1), i32min);
    EXPECT_EQ(WrapAdd(-5, 3), -2);
    // Also requires WrapMul to be usable in a constant expression.
    static_assert(WrapMul(-3, 7) == -21);
}

TEST(Numerics, CheckedConversionToInt32) {
    // The fraction is cut off before the range is judged: 2147483647.9 becomes 2147483647 and
    // passes, while 2147483648.0 fails. Where ok is false, out is not used.
    struct Case {
        double in;
        bool ok;
        std::int32_t out;
    } cases[] = {
        {1.9, true, 1},
        {-1.9, true, -1},
        {-0.0, true, 0},
        {2147483647.0, true, i32max},
        {2147483647.9, true, i32max},
        {2147483648.0, false, 0},
        {-2147483648.0, true, i32min},
        {-2147483648.9, true, i32min},
        {-2147483649.0, false, 0},
        {1e300, false, 0},
        {kNaN, false, 0},
        {kInf, false, 0},
        {-kInf, false, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.in);
        // A marker value: after a failed conversion it must still be there, so callers keep their
        // old number.
        std::int32_t out = 12345;
        EXPECT_EQ(TryToInt32(c.in, out), c.ok);
        EXPECT_EQ(out, c.ok ? c.out : 12345);
    }

    // The saturating form has no failure result: values out of range stop at the nearest limit,
    // and NaN becomes 0.
    struct Sat {
        double in;
        std::int32_t out;
    } saturating[] = {{3.7, 3}, {-3.7, -3}, {kNaN, 0}, {1e20, i32max}, {-1e20, i32min}, {kInf, i32max},
                      {-kInf, i32min}, {2147483647.5, i32max}};
    for (auto& c : saturating) EXPECT_EQ(ToInt32Saturating(c.in), c.out) << c.in;

    std::int64_t big = 0;
    EXPECT_TRUE(TryToInt64(1e18, big));
    EXPECT_EQ(big, 1000000000000000000LL);
    // This is 2^63, one more than the largest int64.
    EXPECT_FALSE(TryToInt64(9223372036854775808.0, big));
    EXPECT_FALSE(TryToInt64(kNaN, big));
}

TEST(Numerics, RoundHalfToEven) {
    // Two inputs catch the shortcut of adding 0.5 and taking the floor: 0.49999999999999994 + 0.5
    // rounds up to 1.0, and 4503599627370497 (2^52 + 1) has no room for a half, so the sum moves
    // to the next even integer.
    struct Case {
        double in, out;
    } cases[] = {
        {0.5, 0},    {1.5, 2},         {2.5, 2},   {3.5, 4},   {-0.5, -0.0},           {-1.5, -2},
        {-2.5, -2},  {2.4999999, 2},   {2.5000001, 3},         {0.49999999999999994, 0},
        {-0.4, -0.0}, {1e300, 1e300},  {4503599627370497.0, 4503599627370497.0},
    };
    // Bits are compared so that -0.5 and -0.4 must give -0.0 and not plain zero.
    for (auto& c : cases) EXPECT_TRUE(SameBits(RoundHalfEven(c.in), c.out)) << c.in << " -> " << RoundHalfEven(c.in);
    EXPECT_TRUE(std::isnan(RoundHalfEven(kNaN)));
    EXPECT_EQ(RoundHalfEven(kInf), kInf);
}

TEST(Numerics, RoundToDigitsLikeTheRuntime) {
    // Taking 0.375 to 2 digits: 37.5 lies halfway and goes to the even 38, giving 0.38, while
    // 0.125 becomes 12.5, then 12, then 0.12. A digit count of -1 gives the same result as 0
    // would, and 7.0 survives a count of 20.
    struct Case {
        double in;
        int digits;
        double out;
    } cases[] = {
        // The runtime scales, rounds, scales back: the scaled double decides.
        {1.005, 2, 1.0},   // 100.49999999999999
        {2.675, 2, 2.68},  // exactly 267.5, to even
        {1.115, 2, 1.12},  // exactly 111.5, to even
        {2.345, 2, 2.35},  // 234.50000000000003
        {0.125, 2, 0.12},  {0.375, 2, 0.38}, {-0.125, 2, -0.12}, {1.23456, 3, 1.235},
        {2.5, 0, 2},       {7.0, 20, 7.0},   {1.5, -1, 2},       {1e17 + 0.0, 2, 1e17},
    };
    for (auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in, c.digits), c.out) << c.in << " to " << c.digits;
}

TEST(Numerics, InvariantRoundTripText) {
    // The table marks where the notation changes: 1e14 is written out and 1e15 gets an exponent;
    // 0.0001 is written out and 0.00001 gets one. Exponents carry a sign and at least two digits.
    // Negative zero loses its sign.
    struct Case {
        double in;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {-2.25, "-2.25"},
        {0.1, "0.1"},
        {100.0, "100"},
        {0.1 + 0.2, "0.30000000000000004"},
        {123456789012345.6, "123456789012345.6"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},
        {1.5e20, "1.5E+20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {1.7976931348623157e308, "1.7976931348623157E+308"},
        {kNaN, "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (auto& c : cases) EXPECT_EQ(FormatInvariant(c.in), c.text);
    // The float overload looks for the shortest text that identifies the float; widened to double
    // first, 0.1f would show as 0.10000000149011612.
    EXPECT_EQ(FormatInvariant(0.1f), "0.1");
    EXPECT_EQ(FormatInvariant(16777216.0f), "16777216");
    EXPECT_EQ(FormatInvariant(3.4028235e38f), "3.4028235E+38");

    // Text and back must restore the same bits. Negative zero would not fit in this list, because
    // its text is "0".
    for (double v : {0.1, 1.0 / 3.0, 2.0 / 3.0 * 1e-300, 5e-324, 123.456e10, -9.87654321e-6, 1e15 + 1}) {
        double back = 0;
        ASSERT_TRUE(TryParseInvariant(FormatInvariant(v), back)) << FormatInvariant(v);
        EXPECT_TRUE(SameBits(back, v)) << FormatInvariant(v);
    }
}

TEST(Numerics, FixedDecimals) {
    // Halves go away from zero here, unlike in RoundHalfEven: 0.125 gives "0.13" and not 0.12. A
    // carry may lengthen the number (999.995 to "1000.00"), a result of zero has no minus sign
    // (-0.004 to "0.00"), and negative decimals count as 0.
    struct Case {
        double in;
        int decimals;
        const char* text;
    } cases[] = {
        {1.005, 2, "1.01"},  // 15 significant digits first, then half away from zero
        {0.125, 2, "0.13"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.5, 0, "1"},
        {0.4, 0, "0"},
        {-0.004, 2, "0.00"},
        {0.0, 2, "0.00"},
        {1234.5678, 2, "1234.57"},
        {999.995, 2, "1000.00"},
        {9.99, 1, "10.0"},
        {123.456, 0, "123"},
        {0.0001234, 5, "0.00012"},
        {0.0000009, 2, "0.00"},
        {1e20, 1, "100000000000000000000.0"},
        {12.5, -3, "13"},
        {kInf, 2, "Infinity"},
    };
    for (auto& c : cases) EXPECT_EQ(FormatFixed(c.in, c.decimals), c.text) << c.in;
}

TEST(Numerics, GroupedDecimals) {
    // Rounding comes before grouping: 999999.5 becomes 1000000 and needs a second separator.
    // Separators are strings and may take several bytes, like the no-break space in the last row;
    // that literal is split so the digits after it are not read as part of the escape.
    struct Case {
        double in;
        int decimals;
        const char* group;
        const char* point;
        const char* text;
    } cases[] = {
        {1234567.891, 2, ",", ".", "1,234,567.89"},
        {999, 0, ",", ".", "999"},
        {1000, 0, ",", ".", "1,000"},
        {999999.5, 0, ",", ".", "1,000,000"},
        {-1234.5, 1, ",", ".", "-1,234.5"},
        {999999, 0, ".", ",", "999.999"},
        {1234.5, 2, ".", ",", "1.234,50"},
        {1234.5, 2, "\xC2\xA0", ",", "1\xC2\xA0" "234,50"},
    };
    for (auto& c : cases) EXPECT_EQ(FormatGrouped(c.in, c.decimals, c.group, c.point), c.text) << c.in;
}

TEST(Numerics, ParseInvariantNumbers) {
    // Too small a number is accepted as 0 ("1e-400"), whereas too large a one is refused in the
    // list below. The comparison uses ==, so the sign of "-0" is not checked.
    struct Good {
        const char* text;
        double value;
    } good[] = {
        {"1.5", 1.5}, {"-1.5", -1.5}, {"+2", 2},     {" 3 ", 3},      {".5", 0.5},     {"5.", 5},
        {"1e3", 1000}, {"1E-3", 0.001}, {"2.5e+2", 250}, {"00012", 12}, {"1e-400", 0}, {"-0", -0.0},
        {"0.1", 0.1},
    };
    for (auto& c : good) {
        double v = -99;
        EXPECT_TRUE(TryParseInvariant(c.text, v)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    // Some of the helpers' own output is refused: grouped text such as "1,000", and the "NaN" and
    // "Infinity" that FormatInvariant writes.
    for (const char* bad : {"", " ", "1,5", "1,000", "1.5x", "abc", "1e", "1e+", ".", "-", "+-1", "--1", "NaN",
                            "Infinity", "inf", "0x10", "1e400", "-1e400", "1.2.3", "1 2", "e5"}) {
        // Still -99 afterwards, so a failed parse leaves the caller's value alone.
        double v = -99;
        EXPECT_FALSE(TryParseInvariant(bad, v)) << bad;
        EXPECT_EQ(v, -99) << bad;
    }
}

TEST(Numerics, ParseIntegers) {
    std::int32_t i = 0;
    EXPECT_TRUE(TryParseInt32(" -7 ", i));
    EXPECT_EQ(i, -7);
    EXPECT_TRUE(TryParseInt32("+5", i));
    EXPECT_EQ(i, 5);
    EXPECT_TRUE(TryParseInt32("-2147483648", i));
    EXPECT_EQ(i, i32min);
    for (const char* bad : {"2147483648", "1.0", "", "+-1", "12a", "0x1F"}) EXPECT_FALSE(TryParseInt32(bad, i)) << bad;

    std::int64_t l = 0;
    EXPECT_TRUE(TryParseInt64("-9223372036854775808", l));
    EXPECT_EQ(l, std::numeric_limits<std::int64_t>::min());
    std::uint64_t u = 0;
    EXPECT_TRUE(TryParseUInt64("18446744073709551615", u));
    EXPECT_EQ(u, std::numeric_limits<std::uint64_t>::max());
    EXPECT_FALSE(TryParseUInt64("-1", u));
    // A minus sign is refused for unsigned numbers even where the value would be zero.
    EXPECT_FALSE(TryParseUInt64(" -0", u));
    EXPECT_FALSE(TryParseUInt64("18446744073709551616", u));
}

TEST(Numerics, InvariantStringOrder) {
    // Each pair is in order: first < second.
    struct Case {
        const char* a;
        const char* b;
    } cases[] = {
        {"Town10", "Town2"},           // character by character, not numeric
        {"a", "B"},                    // letters ignore case first
        {"A", "b"},
        {"a", "A"},                    // then lower before upper
        {"ab", "Ab"},
        {"Ab", "ac"},                  // case decides only when the letters are equal
        {"Zone", "zone1"},             // a prefix first
        {"", "a"},
        {"1", "a"},                    // digits before letters
        {"9", "A"},
        {"World0_Region1", "World01"}, // punctuation before digits
        {"_", "0"},
        {"-", "0"},
        {" a", "a"},                   // white space first
        {"e", "\xC3\xA9"},             // e before é
        {"\xC3\xA9", "f"},             // é among the e's
        {"resume", "r\xC3\xA9sum\xC3\xA9"},
        {"Resume", "r\xC3\xA9sum\xC3\xA9"},  // accents weigh before case
        {"z", "\xC3\xBE"},             // thorn after z
        {"zebra", "\xE4\xBE\xA1"},     // other scripts after Latin
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " < " + c.b);
        EXPECT_LT(CompareInvariant(c.a, c.b), 0);
        // The swapped call must give the opposite sign; sorting depends on the order being
        // consistent both ways.
        EXPECT_GT(CompareInvariant(c.b, c.a), 0);
    }
    EXPECT_EQ(CompareInvariant("World0_Region0_Zone0", "World0_Region0_Zone0"), 0);
    EXPECT_NE(CompareInvariant("a\x01", "a\x02"), 0);  // equal weights, different bytes: still an order

    // The ids are all distinct under this order, so the sorted result is fully determined. "10"
    // comes before "2" because characters are compared one by one, and "town10" before "Town10"
    // because case breaks the tie, both ahead of "Town2".
    std::vector<std::string> ids{"b", "B", "Town2", "A", "a", "10", "2", "_x", "Town10", "town10"};
    std::sort(ids.begin(), ids.end(), InvariantLess{});
    EXPECT_EQ(ids, (std::vector<std::string>{"_x", "10", "2", "a", "A", "b", "B", "town10", "Town10", "Town2"}));
}
