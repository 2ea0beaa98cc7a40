/*
 * Turns doubles into integers, rounded doubles and text, reads numbers back from text, and orders
 * UTF-8 strings, with results that do not depend on the locale. Shortest text goes through
 * to_chars: digits and exponent are split apart, then laid out plainly or with an exponent. Fixed
 * and grouped text share one path that rounds decimal digits as characters, not as a double. The
 * parsers trim, convert into a local and write the result only on success. String comparison
 * decodes characters, maps each to three weights and compares one level at a time. No state is
 * kept between calls, so they may come in any order.
 */
#include "engine/Numerics.h"

#include "engine/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

#include "engine/Text.h"

namespace engine::num {

// ---- double -> integers --------------------------------------------------------

bool TryToInt32(double value, std::int32_t& out) {
    // NaN and infinities must go first: casting them to an integer is undefined, and NaN would
    // pass both range tests below.
    if (!std::isfinite(value)) return false;
    // The range is tested after truncation, so 2147483647.9 is accepted as 2147483647 and
    // -2147483648.9 as -2147483648.
    double t = std::trunc(value);
    if (t < -2147483648.0 || t > 2147483647.0) return false;
    out = static_cast<std::int32_t>(t);
    return true;
}

std::int32_t ToInt32Saturating(double value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::trunc(value));
}

bool TryToInt64(double value, std::int64_t& out) {
    if (!std::isfinite(value)) return false;
    double t = std::trunc(value);
    // 2^63 is exactly representable; every double below it fits.
    if (t < -9223372036854775808.0 || t >= 9223372036854775808.0) return false;
    out = static_cast<std::int64_t>(t);
    return true;
}

// ---- rounding ----------------------------------------------------------------

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    // Beyond 2^52 every double is already an integer.
    if (std::fabs(value) >= 4503599627370496.0) return value;
    // floor goes toward minus infinity, so diff lies in [0, 1) for negative values too. For -2.5,
    // lower is -3 and diff 0.5; -3 is odd, so the tie goes up to -2. For 2.5, lower is 2, which is
    // even and stays.
    double lower = std::floor(value);
    double diff = value - lower;  // exact for |value| < 2^52
    double result;
    if (diff > 0.5) result = lower + 1.0;
    else if (diff < 0.5) result = lower;
    else result = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    // Keep the sign of negative values that round to zero (-0.4 -> -0).
    return std::copysign(result, value);
}

double RoundHalfEven(double value, int digits) {
    digits = std::clamp(digits, 0, 15);
    if (!std::isfinite(value)) return value;
    // With this limit and a scale of at most 1e15, the product below stays under 1e31 and cannot
    // overflow.
    if (std::fabs(value) >= 1e16) return value;
    static const double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    double scale = powers[digits];
    return RoundHalfEven(value * scale) / scale;
}

// ---- number text ---------------------------------------------------------------

namespace {

const char* NonFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

// Shortest digits and decimal exponent from to_chars' scientific form
// ("1.2345e+02" -> digits "12345", exponent 2).
template <class F>
void ShortestDigits(F value, std::string& digits, int& exponent) {
    // to_chars writes no terminating null, so the text is bounded by the returned end pointer. The
    // shortest scientific form of a float or double fits well within this buffer.
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    (void)ec;
    std::string_view text(buf, static_cast<size_t>(p - buf));
    size_t e = text.find('e');
    digits.clear();
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9') digits.push_back(c);
    exponent = 0;
    // from_chars refuses a leading plus sign, so it is stepped over; a minus sign is left for it
    // to read.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// The exponent belongs to the first digit: the value is d.ddd times 10^exponent. Digits "12345"
// with exponent 2 give "123.45", "1" with exponent 2 gives "100", "5" with exponent -3 gives
// "0.005", and "15" with exponent -7 gives "1.5E-07". digits must not be empty.
std::string RoundTripText(bool negative, const std::string& digits, int exponent) {
    std::string out;
    if (negative) out.push_back('-');
    if (exponent >= 15 || exponent < -4) {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits, 1);
        }
        out.push_back('E');
        out.push_back(exponent < 0 ? '-' : '+');
        int a = exponent < 0 ? -exponent : exponent;
        if (a < 10) out.push_back('0');
        out += std::to_string(a);
        return out;
    }
    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    size_t intDigits = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
        out += digits;
        out.append(intDigits - digits.size(), '0');
    } else {
        out.append(digits, 0, intDigits);
        out.push_back('.');
        out.append(digits, intDigits);
    }
    return out;
}

template <class F>
std::string FormatShortest(F value) {
    if (!std::isfinite(value)) return NonFiniteText(static_cast<double>(value));
    // Negative zero also compares equal to 0, so it leaves here without a sign.
    if (value == 0) return "0";
    std::string digits;
    int exponent = 0;
    ShortestDigits(value, digits, exponent);
    return RoundTripText(std::signbit(value), digits, exponent);
}

// Integer part and `decimals` fraction digits of |value| from its 15
// significant digits, rounded half away from zero.
void FixedParts(double value, int decimals, std::string& intPart, std::string& fracPart) {
    char buf[64];
    // One digit before the point and 14 after make the 15 significant digits. The loop below
    // copies only digit characters, so the decimal point of the C locale does not matter.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    int exponent = std::atoi(p + 1);
    int pointPos = exponent + 1;  // digits before the decimal point
    // Number of leading digits that survive. For 1.005 with two decimals, pointPos is 1 and keep
    // is 3: the digit at index 3 is '5', so "100" becomes "101" and the result is "1" and "01".
    int keep = pointPos + decimals;
    // The first significant digit lies at least two places beyond the last decimal kept, so the
    // value rounds to zero. When keep is exactly 0 that digit can still round up: 0.005 with two
    // decimals becomes 0.01.
    if (keep < 0) {
        digits.clear();
    } else if (keep < static_cast<int>(digits.size())) {
        bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[static_cast<size_t>(i)] == '9') {
                    digits[static_cast<size_t>(i)] = '0';
                } else {
                    ++digits[static_cast<size_t>(i)];
                    break;
                }
            }
            // The carry ran past the first digit, or no digit was kept. The new leading 1 moves
            // the point right: 9.995 with two decimals goes from "999" to "000" to "1000", and
            // pointPos from 1 to 2, giving "10" and "00".
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++pointPos;
            }
        }
    }
    // Positions outside the digits read as '0'. This supplies the zeros after the point of small
    // values (negative index) and the zeros behind the 15 digits of large ones.
    auto digitAt = [&](int i) -> char {
        return i >= 0 && i < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(i)] : '0';
    };
    intPart.clear();
    if (pointPos <= 0) intPart.push_back('0');
    else
        for (int i = 0; i < pointPos; ++i) intPart.push_back(digitAt(i));
    fracPart.clear();
    for (int i = 0; i < decimals; ++i) fracPart.push_back(digitAt(pointPos + i));
}

bool AllZero(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == '0'; });
}

std::string FixedText(double value, int decimals, std::string_view group, std::string_view point) {
    decimals = std::clamp(decimals, 0, 15);
    if (!std::isfinite(value)) return NonFiniteText(value);
    std::string intPart, fracPart;
    FixedParts(value, decimals, intPart, fracPart);
    std::string out;
    // The sign is decided after rounding: -0.001 with two decimals is "0.00", while -0.006 is
    // "-0.01".
    if (std::signbit(value) && !(AllZero(intPart) && AllZero(fracPart))) out.push_back('-');
    if (group.empty()) {
        out += intPart;
    } else {
        size_t n = intPart.size();
        for (size_t i = 0; i < n; ++i) {
            // A separator goes in where a multiple of three digits remains: in "1234567", before
            // index 1 (six left) and index 4 (three left).
            if (i > 0 && (n - i) % 3 == 0) out += group;
            out.push_back(intPart[i]);
        }
    }
    if (decimals > 0) {
        out += point;
        out += fracPart;
    }
    return out;
}

template <class I>
bool ParseInteger(std::string_view text, I& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        // from_chars takes no plus sign, so it is removed here. What follows may not be a minus,
        // or "+-5" would read as -5.
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    I v{};
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Overflow sets ec, and trailing characters leave p short of the end. Both fail before out is
    // written.
    if (ec != std::errc() || p != text.data() + text.size()) return false;
    out = v;
    return true;
}

}  // namespace

std::string FormatInvariant(double value) { return FormatShortest(value); }
std::string FormatInvariant(float value) { return FormatShortest(value); }

std::string FormatFixed(double value, int decimals) { return FixedText(value, decimals, {}, "."); }

std::string FormatGrouped(double value, int decimals, std::string_view groupSeparator,
                          std::string_view decimalSeparator) {
    return FixedText(value, decimals, groupSeparator, decimalSeparator);
}

// The grammar is checked by hand before from_chars converts, which keeps out the "inf" and "nan"
// spellings it would accept. The scan also records where the first significant digit stands,
// needed to tell underflow from overflow.
bool TryParseInvariant(std::string_view text, double& out) {
    text = Trim(text);
    size_t i = 0, n = text.size();
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    size_t numberStart = i;
    int digitsBeforePoint = 0, digitsAfterPoint = 0;
    int firstNonZero = std::numeric_limits<int>::min();  // decimal position of the first significant digit
    int position = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i, ++digitsBeforePoint) {
        if (text[i] != '0' && firstNonZero == std::numeric_limits<int>::min()) firstNonZero = position;
        ++position;
    }
    int intDigits = position;
    if (i < n && text[i] == '.') {
        ++i;
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i, ++digitsAfterPoint) {
            if (text[i] != '0' && firstNonZero == std::numeric_limits<int>::min()) firstNonZero = position;
            ++position;
        }
    }
    // Refuses a lone "." or sign; "5." and ".5" pass with digits on one side.
    if (digitsBeforePoint + digitsAfterPoint == 0) return false;
    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
        size_t expStart = i;
        // The cap keeps a very long exponent from overflowing the accumulator while its digits are
        // still consumed.
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
            exponent = std::min<long long>(exponent * 10 + (text[i] - '0'), 1'000'000'000LL);
        if (i == expStart) return false;
        if (expNegative) exponent = -exponent;
    }
    if (i != n) return false;

    double value = 0;
    // Starts behind the sign, because from_chars refuses a plus; the sign is applied at the end.
    auto [p, ec] = std::from_chars(text.data() + numberStart, text.data() + n, value);
    if (p != text.data() + n) return false;
    if (ec == std::errc::result_out_of_range) {
        // Too small for a double reads as zero; too large is refused.
        long long magnitude = static_cast<long long>(intDigits) - firstNonZero + exponent;
        // magnitude is the decimal exponent of the value plus one. "1e400" gives 1 - 0 + 400 = 401
        // and is refused, "1e-400" gives -399 and reads as zero. An out-of-range result needs a
        // nonzero digit, so firstNonZero has been set by then.
        if (magnitude > 0) return false;
        value = 0;
    } else if (ec != std::errc()) {
        return false;
    }
    if (!std::isfinite(value)) return false;
    out = negative ? -value : value;
    return true;
}

bool TryParseInt32(std::string_view text, std::int32_t& out) { return ParseInteger(text, out); }
bool TryParseInt64(std::string_view text, std::int64_t& out) { return ParseInteger(text, out); }
bool TryParseUInt64(std::string_view text, std::uint64_t& out) {
    // Refuses any leading minus, "-0" included.
    if (!Trim(text).empty() && Trim(text).front() == '-') return false;
    return ParseInteger(text, out);
}

// ---- invariant string order --------------------------------------------------

namespace {

// Sort weights of one character; lower sorts first. Primary is the base character, Secondary the
// accent (0 for none), Tertiary the case (1 for upper).
struct Weights {
    std::uint32_t Primary;
    std::uint8_t Secondary;
    std::uint8_t Tertiary;
};

// Punctuation and symbols in the culture's order; all before digits.
constexpr std::string_view punctuationOrder = "_-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$";

// Start of each primary band. The gaps must stay wider than the bands, or classes would mix:
// punctuation takes 100 to 131 plus 140 and 141 for the two Latin-1 signs, digits 300 to 309,
// letters 400 to 426 with the thorn last.
constexpr std::uint32_t whiteBase = 10, punctBase = 100, latinSymbolBase = 200, digitBase = 300,
                        letterBase = 400, otherBase = 1000;

// Base letters of U+00C0..U+00FF; '*' marks the two signs (multiplication,
// division), '#' the thorn, which sorts after z.
constexpr std::string_view latin1Base = "AAAAAAACEEEEIIIIDNOOOOO*OUUUUY#s" "aaaaaaaceeeeiiiidnooooo*ouuuuy#y";

Weights WeightsOf(char32_t c) {
    if (c < 0x80) {
        if (c >= 'a' && c <= 'z') return {letterBase + (c - 'a'), 0, 0};
        if (c >= 'A' && c <= 'Z') return {letterBase + (c - 'A'), 0, 1};
        if (c >= '0' && c <= '9') return {digitBase + (c - '0'), 0, 0};
        if (c >= '\t' && c <= '\r') return {whiteBase + (c - '\t'), 0, 0};
        if (c == ' ') return {whiteBase + 5, 0, 0};
        auto pos = punctuationOrder.find(static_cast<char>(c));
        if (pos != std::string_view::npos) return {punctBase + static_cast<std::uint32_t>(pos), 0, 0};
        return {1, 0, 0};  // control characters
    }
    if (c == 0xA0) return {whiteBase + 6, 0, 0};
    if (c > 0xA0 && c < 0xC0) return {latinSymbolBase + (c - 0xA0), 0, 0};
    if (c >= 0xC0 && c <= 0xFF) {
        char base = latin1Base[c - 0xC0];
        if (base == '*') return {punctBase + 40 + (c == 0xF7 ? 1u : 0u), 0, 0};
        // Upper and lower forms are 32 apart in this block, so both get the same accent weight:
        // U+00C9 and U+00E9 both give 10. The added 1 keeps 0 for unaccented letters.
        std::uint8_t accent = static_cast<std::uint8_t>((c - 0xC0) % 32 + 1);
        if (base == '#') return {letterBase + 26, 0, static_cast<std::uint8_t>(c < 0xE0 ? 1 : 0)};
        if (base >= 'a' && base <= 'z') return {letterBase + static_cast<std::uint32_t>(base - 'a'), accent, 0};
        return {letterBase + static_cast<std::uint32_t>(base - 'A'), accent, 1};
    }
    return {otherBase + static_cast<std::uint32_t>(c), 0, 0};
}

// Decodes one UTF-8 character; malformed bytes read as U+FFFD one at a time.
char32_t NextChar(std::string_view s, size_t& i) {
    auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = b0 >= 0xF0 && b0 < 0xF5 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
    // A sequence cut off by the end of the text counts as malformed, which also keeps the loop
    // below within s.
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = b0 & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (int k = 1; k < len; ++k) {
        auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the byte that broke the sequence is decoded on
            // its own: C3 41 gives U+FFFD, then 'A'.
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
        c = (c << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(len);
    return c;
}

// Compares one weight level over both texts, decoding anew on each call. Leftover characters can
// decide only at the primary level, since texts equal there have the same number of characters.
template <class Level>
int CompareLevel(std::string_view a, std::string_view b, Level level) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        auto wa = level(WeightsOf(NextChar(a, i)));
        auto wb = level(WeightsOf(NextChar(b, j)));
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

}  // namespace

// A later level counts only when the earlier ones tie over the whole text, so an accent at the end
// outweighs a case difference at the start. "aB" sorts before "Ab": bases and accents tie, and the
// first case difference decides.
int CompareInvariant(std::string_view a, std::string_view b) {
    if (int r = CompareLevel(a, b, [](const Weights& w) { return w.Primary; })) return r;
    if (int r = CompareLevel(a, b, [](const Weights& w) { return static_cast<std::uint32_t>(w.Secondary); }))
        return r;
    if (int r = CompareLevel(a, b, [](const Weights& w) { return static_cast<std::uint32_t>(w.Tertiary); }))
        return r;
    // Different texts can tie on all three levels, for example with different control characters
    // or malformed bytes. The byte comparison separates them, so ordered containers do not merge
    // distinct keys.
    int r = a.compare(b);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

}  // namespace engine::num
