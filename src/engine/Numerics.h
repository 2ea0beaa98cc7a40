#pragma once
// Number rules of the runtime the game was written for, independent of the
// machine's locale:
//   - int32 arithmetic wraps (two's complement), as unchecked integer code does;
//   - double to int32 casts truncate toward zero, checked here instead of being
//     undefined for NaN, infinities and out-of-range values;
//   - rounding is half to even, like the runtime's Math.Round;
//   - number text uses the invariant culture: "." as decimal point, no grouping
//     unless asked for;
//   - string order is the invariant culture's comparison, not byte order.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::num {

// ---- 32-bit wrapping integers ------------------------------------------------
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// ---- double -> int32 ---------------------------------------------------------
// Truncates toward zero; false (out untouched) for NaN, infinities and values
// whose truncation does not fit an int32.
bool TryToInt32(double value, std::int32_t& out);
// Truncates toward zero, clamping to the int32 range; NaN gives 0.
std::int32_t ToInt32Saturating(double value);
// The same for 64-bit integers (Unix times, 64-bit counters).
bool TryToInt64(double value, std::int64_t& out);

// ---- rounding ----------------------------------------------------------------
// Nearest integer, ties to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// NaN and infinities are returned unchanged.
double RoundHalfEven(double value);
// Rounds to `digits` decimals (clamped to 0..15) the way the runtime does:
// scale by 10^digits, round half to even, scale back. The scaled double
// decides: 0.125 gives 0.12, 2.675 (scaled: exactly 267.5) gives 2.68, 1.005
// (scaled: 100.49999999999999) gives 1.
double RoundHalfEven(double value, int digits);

// ---- invariant number text ---------------------------------------------------
// The shortest text that reads back as the same double ("0.1", "1.5", "100",
// "0.30000000000000004"), with "." always. Like the runtime's round-trip format
// it switches to an exponent when the decimal exponent is >= 15 or < -4:
// "1E+15", "1E-05", "1.5E-07" (sign always, at least two exponent digits),
// while 0.0001 stays "0.0001". Negative zero
// is "0"; non-finite values give "NaN", "Infinity", "-Infinity".
std::string FormatInvariant(double value);
// The same for float, with the float's own shortest digits ("0.1" for 0.1f).
std::string FormatInvariant(float value);

// Fixed decimals ("F" format): `decimals` clamped to 0..15. Like the runtime,
// the value is first taken to 15 significant digits and that text is rounded
// half away from zero, so 1.005 gives "1.01" and 0.125 gives "0.13" with two
// decimals. A result that rounds to zero keeps no minus sign. Non-finite as above.
std::string FormatFixed(double value, int decimals);
// FormatFixed with thousands grouping of the integer part ("N" format):
// FormatGrouped(1234567.891, 2) gives "1,234,567.89"; the separators are
// parameters so that a culture can supply its own (German: ".", ",").
std::string FormatGrouped(double value, int decimals, std::string_view groupSeparator = ",",
                          std::string_view decimalSeparator = ".");

// Reads an invariant number: optional surrounding ASCII white space, an
// optional sign, digits with at most one ".", at least one digit, an optional
// exponent ("e"/"E", optional sign, digits). Rejects grouping ("1,5"),
// trailing junk, hex, "NaN"/"Infinity" and values that overflow a double.
// On failure `out` is untouched.
bool TryParseInvariant(std::string_view text, double& out);
// Decimal integers with optional surrounding white space and sign; false on
// junk or overflow.
bool TryParseInt32(std::string_view text, std::int32_t& out);
bool TryParseInt64(std::string_view text, std::int64_t& out);
bool TryParseUInt64(std::string_view text, std::uint64_t& out);

// ---- invariant string order --------------------------------------------------
// The invariant culture's comparison of two UTF-8 texts: <0, 0 or >0.
// Compared character by character on three levels, each over the whole text:
//   1. base characters: white space, then punctuation and symbols, then digits,
//      then letters alphabetically without regard to case or accents
//      ("Town10" < "Town2", "a" < "B", "World0_A" < "World01");
//   2. accents (Latin-1 letters: "e" < "é");
//   3. case: lower before upper ("a" < "A").
// A text that is a prefix of the other sorts first. Texts equal on all levels
// but different in bytes are ordered by bytes, so 0 means equal.
int CompareInvariant(std::string_view a, std::string_view b);
// For std::sort and ordered containers.
struct InvariantLess {
    bool operator()(std::string_view a, std::string_view b) const { return CompareInvariant(a, b) < 0; }
};

}  // namespace engine::num
