/*
 * Turns composite formats such as "{0,8:N2}" and date patterns into text with a culture's symbols.
 * TryFormat parses the placeholders and hands the arguments to TryFormatValue, which picks a path
 * by stored type. Formatted numbers become a Decimal, a digit string with an exponent, which is
 * scaled, rounded and then laid out by a standard specifier or a custom section. Dates take a
 * separate path through FromUnix and FormatCustomDate. Failures travel up as nullopt with a
 * reason, and Format replaces them with the raw format and a bounded warning. The shared state is
 * the set of warned formats, guarded by its mutex.
 */
#include "framework/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "engine/Log.h"
#include "engine/Numerics.h"
#include "engine/ResetRegistry.h"

namespace pryl {

namespace {

constexpr const char* BadFormat = "Input string was not in a correct format.";
constexpr const char* BadSpecifier = "Format specifier was invalid.";
constexpr const char* BadIndex =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
// The parser tests this limit and MaxWidth after adding a digit, so a long run of digits fails
// early instead of overflowing size_t.
constexpr size_t MaxIndex = 1000000;
constexpr size_t MaxWidth = 1000000;
constexpr int MaxPrecision = 99;

// ---- decimal digits ------------------------------------------------------------

// value = 0.<Digits> x 10^Exponent; Digits has no leading or trailing zeros and is
// empty for zero.
struct Decimal {
    // Can stay true when Digits is empty, for -0.0 or after rounding -0.001 to two decimals, so
    // code that writes a sign must also test for zero.
    bool Negative = false;
    std::string Digits;
    // Position of the decimal point relative to the start of Digits: 1234.5 is "12345" with 4,
    // 0.05 is "5" with -1.
    int Exponent = 0;
    bool IsZero() const { return Digits.empty(); }
};

// The exponent counts from the front of the digits, so dropping zeros at the end leaves the value
// unchanged: "1200" with exponent 4 becomes "12" with exponent 4.
void StripTrailingZeros(Decimal& d) {
    while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
    // Zero has a single exponent, which makes IntegerDigits return an empty string for it.
    if (d.Digits.empty()) d.Exponent = 0;
}

// A finite double taken to 15 significant digits.
Decimal FromDouble(double v) {
    Decimal d;
    d.Negative = std::signbit(v);
    // The sign is already stored here, so -0.0 comes back as a negative Decimal without digits.
    if (v == 0) return d;
    char buf[48];
    // One digit before the point and 14 after it make 15. 1234.5 prints as "1.23450000000000e+03".
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    // "d.dddddddddddddde+XX"
    d.Digits.push_back(buf[0]);
    // Skips the first digit and the point.
    const char* p = buf + 2;
    while (*p && *p != 'e') d.Digits.push_back(*p++);
    // printf puts the point after the first digit while Decimal puts it before, hence the extra
    // one: "e+03" for 1234.5 gives exponent 4.
    d.Exponent = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
    StripTrailingZeros(d);
    return d;
}

// Keeps every digit of a 64-bit value, which the 15-digit route through FromDouble would not. The
// magnitude is unsigned so that the most negative int64 fits.
Decimal FromInteger(bool negative, std::uint64_t magnitude) {
    Decimal d;
    if (magnitude == 0) return d;
    d.Negative = negative;
    d.Digits = std::to_string(magnitude);
    // Must be taken before the zeros are stripped: 1200 has exponent 4 although only "12" is kept.
    d.Exponent = static_cast<int>(d.Digits.size());
    StripTrailingZeros(d);
    return d;
}

// Keeps `keep` leading digits, rounding half away from zero.
void KeepDigits(Decimal& d, long long keep) {
    if (d.IsZero()) return;
    // The cut lies left of a zero that precedes the first stored digit, so nothing can round up:
    // 0.004 to one decimal has exponent -2 and keep -1, giving zero.
    if (keep < 0) {
        d.Digits.clear();
        d.Exponent = 0;
        return;
    }
    if (keep >= static_cast<long long>(d.Digits.size())) return;
    // The first dropped digit alone decides, and the sign is not consulted: 2.5 becomes 3 and -2.5
    // becomes -3. With keep 0 this reads the leading digit, so 0.05 to one decimal can still
    // become 0.1.
    bool up = d.Digits[static_cast<size_t>(keep)] >= '5';
    d.Digits.resize(static_cast<size_t>(keep));
    if (up) {
        // Carries leftwards through nines. 9.96 to one decimal keeps "99", which turns into "00".
        long long i = keep - 1;
        for (; i >= 0; --i) {
            char& c = d.Digits[static_cast<size_t>(i)];
            if (c == '9') {
                c = '0';
            } else {
                ++c;
                break;
            }
        }
        // The carry ran off the front, or no digit was kept. A new leading 1 moves the point one
        // place: 9.96 ends as "1" with exponent 2, which is 10.
        if (i < 0) {
            d.Digits.insert(d.Digits.begin(), '1');
            ++d.Exponent;
        }
    }
    StripTrailingZeros(d);
}

// Exponent is the number of digits before the point, so 1234.567 to two decimals keeps 4 + 2
// digits. For numbers below 0.1 the exponent is negative and reduces the count.
void RoundDecimals(Decimal& d, int decimals) { KeepDigits(d, static_cast<long long>(d.Exponent) + decimals); }

// Moves the point without touching the digits, so scaling adds no rounding error. Zero keeps its
// exponent of 0.
void Scale(Decimal& d, int powerOfTen) {
    if (!d.IsZero()) d.Exponent += powerOfTen;
}

// Positions outside the stored digits read as zero. That restores stripped trailing zeros and, for
// negative positions, the zeros just after the point.
char DigitAt(const Decimal& d, long long i) {
    return i >= 0 && i < static_cast<long long>(d.Digits.size()) ? d.Digits[static_cast<size_t>(i)] : '0';
}

// The digits before the point; empty below 1.
std::string IntegerDigits(const Decimal& d) {
    std::string s;
    // Runs to the exponent and not to the end of Digits, so "12" with exponent 4 gives "1200".
    for (long long i = 0; i < d.Exponent; ++i) s.push_back(DigitAt(d, i));
    return s;
}

std::string FractionDigits(const Decimal& d, int count) {
    std::string s;
    // The first decimal sits at index Exponent: 0.05 has exponent -1, so two decimals read
    // positions -1 and 0 and give "05".
    for (int i = 0; i < count; ++i) s.push_back(DigitAt(d, static_cast<long long>(d.Exponent) + i));
    return s;
}

// Expects bare digits, because a sign would be counted as one. A separator goes in wherever a
// multiple of three digits remains: "1234567" is split before indexes 1 and 4.
std::string Grouped(const std::string& digits, const std::string& separator) {
    std::string out;
    size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out.push_back(digits[i]);
    }
    return out;
}

// "F" and "N": the rounded number without its sign.
std::string FixedBody(Decimal d, int decimals, const CultureInfo& culture, bool group) {
    // Works on a copy, so the caller's number stays unrounded for its own sign decision.
    RoundDecimals(d, decimals);
    std::string intPart = IntegerDigits(d);
    // Numbers below 1 have no integer digits but are still written with a leading zero, as in
    // "0.50".
    if (intPart.empty()) intPart.push_back('0');
    std::string out = group ? Grouped(intPart, culture.GroupSeparator) : intPart;
    if (decimals > 0) out += culture.DecimalSeparator + FractionDigits(d, decimals);
    return out;
}

bool RoundsToZero(Decimal d, int decimals) {
    RoundDecimals(d, decimals);
    return d.IsZero();
}

// Drops the sign when the shown digits are all zero, so -0.004 with two decimals is "0.00" and not
// "-0.00".
std::string Signed(const Decimal& d, int decimals, const CultureInfo& culture, std::string body) {
    if (d.Negative && !RoundsToZero(d, decimals)) return culture.NegativeSign + body;
    return body;
}

std::string PercentText(Decimal d, int decimals, const CultureInfo& culture) {
    // Scaling comes before rounding, since the decimals count in the percentage: 0.1234 with one
    // decimal is 12.3 and not 10.0.
    Scale(d, 2);
    std::string body = FixedBody(d, decimals, culture, true);
    // Tests the scaled number, as the body does: -0.001 without decimals is -0.1 percent, rounds
    // to zero and takes the positive pattern.
    bool negative = d.Negative && !RoundsToZero(d, decimals);
    const std::string& pattern = negative ? culture.PercentNegativePattern : culture.PercentPositivePattern;
    std::string out;
    // In the pattern 'n' stands for the number, '%' for the percent symbol and '-' for the
    // negative sign. Other characters are copied.
    for (char c : pattern) {
        if (c == 'n') out += body;
        else if (c == '%') out += culture.PercentSymbol;
        else if (c == '-') out += culture.NegativeSign;
        else out.push_back(c);
    }
    return out;
}

std::string ExponentText(int exponent, int minDigits, bool alwaysSign) {
    std::string digits = std::to_string(std::abs(exponent));
    while (static_cast<int>(digits.size()) < minDigits) digits.insert(digits.begin(), '0');
    if (exponent < 0) return "-" + digits;
    return (alwaysSign ? "+" : "") + digits;
}

// "E": one digit, `decimals` decimals, "E+003".
std::string ScientificText(Decimal d, int decimals, char e, const CultureInfo& culture) {
    // One digit before the point plus the decimals: 1234.5 with two decimals keeps "123" and
    // becomes "1.23E+003".
    KeepDigits(d, static_cast<long long>(decimals) + 1);
    // Read after rounding, because a carry can raise it: 9.99 with one decimal becomes "1.0E+001".
    int exponent = d.IsZero() ? 0 : d.Exponent - 1;
    std::string out(1, DigitAt(d, 0));
    if (decimals > 0) {
        out += culture.DecimalSeparator;
        for (int i = 1; i <= decimals; ++i) out.push_back(DigitAt(d, i));
    }
    out.push_back(e);
    out += ExponentText(exponent, 3, true);
    return d.Negative && !d.IsZero() ? culture.NegativeSign + out : out;
}

// "G" with a precision: that many significant digits, an exponent when the
// number would not fit them.
std::string GeneralText(Decimal d, int precision, char e, const CultureInfo& culture) {
    // Rounding must precede the choice of notation: 999.9 with precision 3 rounds to 1000, whose
    // exponent 3 no longer fits and gives "1E+03".
    KeepDigits(d, precision);
    if (d.IsZero()) return "0";
    int exponent = d.Exponent - 1;
    std::string out;
    // Numbers down to 0.00001 stay in plain notation, and 0.000001 becomes "1E-06". At the upper
    // end 1234 with precision 4 is plain, while 12345 with precision 3 is "1.23E+04".
    if (exponent >= precision || exponent < -5) {
        out.push_back(d.Digits[0]);
        if (d.Digits.size() > 1) out += culture.DecimalSeparator + d.Digits.substr(1);
        out.push_back(e);
        out += ExponentText(exponent, 2, true);
    } else {
        std::string intPart = IntegerDigits(d);
        out = intPart.empty() ? "0" : intPart;
        // Decimals needed to reach the last stored digit: 0.00001 is "1" with exponent -4, so 1 +
        // 4 = 5. Zero or less means a whole number, written without a point.
        long long fraction = static_cast<long long>(d.Digits.size()) - d.Exponent;
        if (fraction > 0) out += culture.DecimalSeparator + FractionDigits(d, static_cast<int>(fraction));
    }
    return d.Negative ? culture.NegativeSign + out : out;
}

// The invariant shortest text with the culture's signs.
std::string Localized(const std::string& invariant, const CultureInfo& culture) {
    // Replaces a minus only in front, since one further on would belong to an exponent.
    std::string out;
    for (size_t i = 0; i < invariant.size(); ++i) {
        char c = invariant[i];
        if (c == '.') out += culture.DecimalSeparator;
        else if (c == '-' && i == 0) out += culture.NegativeSign;
        else out.push_back(c);
    }
    return out;
}

std::string NonFinite(double v, const CultureInfo& culture) {
    if (std::isnan(v)) return culture.NaNSymbol;
    return v > 0 ? culture.PositiveInfinitySymbol : culture.NegativeInfinitySymbol;
}

// ---- custom numeric formats ----------------------------------------------------

struct Token {
    enum Kind { IntDigit, FracDigit, Point, Literal, Percent, Permille } What;
    char Placeholder = 0;  // '0' or '#'
    // Filled for Literal tokens. The other kinds get their text from the number or the culture.
    std::string Text;
};

// One ';' part of a custom format. ParseSection fills the tokens and counts in one pass,
// ApplyScale uses the counts to scale and round, and EmitSection replays the tokens. Separate
// counts are needed because rounding and padding must be settled before the first token is
// written.
struct Section {
    std::vector<Token> Tokens;
    int IntPlaceholders = 0;
    // Integer places from the first '0' up to the point: "#,##0" has four placeholders and needs
    // one digit, "0###" needs four.
    int MinIntDigits = 0;
    int FracPlaceholders = 0;
    // Position of the last '0' after the point: ".#0#" needs two decimals and allows a third.
    int MinFracDigits = 0;
    bool Grouping = false;
    // Commas directly before the point, or at the end of the integer part, each divide by 1000:
    // 1234567 with "0,," shows 1.
    int ScaleCommas = 0;
    int Percents = 0;
    int Permilles = 0;
    bool HasPoint = false;
};

constexpr std::string_view PermilleSign = "\u2030";

// Cuts at semicolons that are neither quoted nor escaped. The result has one to three views into
// the caller's format, so they live no longer than it does.
std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (quote) {
            // An escaped character inside quotes is skipped, so \' does not end the quoted text.
            if (c == '\\' && i + 1 < format.size()) ++i;
            else if (c == quote) quote = 0;
        } else if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    // Sections after the third are dropped before parsing, so errors in them go unnoticed.
    if (sections.size() > 3) sections.resize(3);
    return sections;
}

bool ParseSection(std::string_view format, Section& s, std::string* error) {
    // What a comma means depends on what follows: another integer placeholder makes it grouping,
    // while the point or the end of the section makes it scaling. The commas wait here until then.
    int pendingCommas = 0;
    int firstZero = -1;  // integer placeholder index of the first '0'
    // Joins neighbouring literal characters into one token.
    auto literal = [&](std::string text) {
        if (!s.Tokens.empty() && s.Tokens.back().What == Token::Literal) s.Tokens.back().Text += text;
        else s.Tokens.push_back({Token::Literal, 0, std::move(text)});
    };
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '\'' || c == '"') {
            std::string text;
            size_t j = i + 1;
            for (; j < format.size() && format[j] != c; ++j) {
                if (format[j] == '\\' && j + 1 < format.size()) ++j;
                text.push_back(format[j]);
            }
            literal(text);
            i = j;  // the closing quote, or the end of an unclosed one
        } else if (c == '\\') {
            // A backslash at the very end has nothing to escape and is dropped.
            if (i + 1 < format.size()) literal(std::string(1, format[++i]));
        } else if (c == '0' || c == '#') {
            if (!s.HasPoint) {
                if (pendingCommas > 0) {
                    s.Grouping = true;
                    pendingCommas = 0;
                }
                if (c == '0' && firstZero < 0) firstZero = s.IntPlaceholders;
                ++s.IntPlaceholders;
                s.Tokens.push_back({Token::IntDigit, c, {}});
            } else {
                ++s.FracPlaceholders;
                if (c == '0') s.MinFracDigits = s.FracPlaceholders;
                s.Tokens.push_back({Token::FracDigit, c, {}});
            }
        } else if (c == '.') {
            // A second point is ignored. The placeholders after it remain decimals.
            if (!s.HasPoint) {
                s.HasPoint = true;
                s.ScaleCommas = pendingCommas;
                pendingCommas = 0;
                s.Tokens.push_back({Token::Point, 0, {}});
            }
        } else if (c == ',') {
            // A comma before the first integer placeholder or after the point has no effect.
            if (!s.HasPoint && s.IntPlaceholders > 0) ++pendingCommas;
        } else if (c == '%') {
            ++s.Percents;
            s.Tokens.push_back({Token::Percent, 0, {}});
        } else if (format.substr(i).starts_with(PermilleSign)) {
            ++s.Permilles;
            s.Tokens.push_back({Token::Permille, 0, {}});
            // The sign takes several bytes in UTF-8. The loop's own step covers the last of them.
            i += PermilleSign.size() - 1;
        } else if ((c == 'E' || c == 'e') && i + 1 < format.size() &&
                   (format[i + 1] == '0' || ((format[i + 1] == '+' || format[i + 1] == '-') && i + 2 < format.size() &&
                                             format[i + 2] == '0'))) {
            // Fails the whole format for forms such as "0E+0" or "0e0". An 'E' without a following
            // zero placeholder is plain text.
            if (error) *error = "Exponent placeholders are not supported in custom formats.";
            return false;
        } else {
            literal(std::string(1, c));
        }
    }
    if (!s.HasPoint) s.ScaleCommas = pendingCommas;
    // Without a '0' no integer digit is required, so "#" shows zero as an empty text.
    s.MinIntDigits = firstZero < 0 ? 0 : s.IntPlaceholders - firstZero;
    return true;
}

Decimal ApplyScale(Decimal d, const Section& s) {
    // Percent adds two places, per mille adds three and a scaling comma removes three. Rounding
    // comes last because the placeholders count decimals of the shown number: 0.256 with "0%" is
    // 25.6, then 26.
    Scale(d, 2 * s.Percents + 3 * s.Permilles - 3 * s.ScaleCommas);
    RoundDecimals(d, s.FracPlaceholders);
    return d;
}

// Expects a number already passed through ApplyScale with this same section.
std::string EmitSection(const Section& s, const Decimal& d, bool withSign, const CultureInfo& culture) {
    std::string intStr = IntegerDigits(d);
    while (static_cast<int>(intStr.size()) < s.MinIntDigits) intStr.insert(intStr.begin(), '0');
    // Takes the full number of decimals, then drops optional zeros from the end: 12.5 with "0.0##"
    // goes from "500" to "5".
    std::string fracStr = FractionDigits(d, s.FracPlaceholders);
    while (static_cast<int>(fracStr.size()) > s.MinFracDigits && fracStr.back() == '0') fracStr.pop_back();

    std::string out;
    if (withSign && d.Negative && !d.IsZero()) out += culture.NegativeSign;
    const long long length = static_cast<long long>(intStr.size());
    // Digits beyond the placeholders when positive, placeholders without a digit when negative.
    // 12345 with "#,##0" has offset 1, and 5 has offset -3.
    const long long offset = length - s.IntPlaceholders;
    auto emitDigit = [&](long long i) {
        out.push_back(intStr[static_cast<size_t>(i)]);
        // The separator follows a digit when a multiple of three digits is still to come: in 12345
        // it comes after the 2, with three left.
        long long fromRight = length - 1 - i;
        if (s.Grouping && fromRight > 0 && fromRight % 3 == 0) out += culture.GroupSeparator;
    };
    long long intIndex = 0;
    size_t fracIndex = 0;
    for (const Token& t : s.Tokens) {
        switch (t.What) {
            case Token::IntDigit:
                if (intIndex == 0) {
                    // The first placeholder also writes the excess digits, so none is lost: for
                    // 12345 with "#,##0" it writes "12" and its separator. With a negative offset
                    // it writes nothing.
                    for (long long i = 0; i <= offset && i < length; ++i) emitDigit(i);
                } else if (offset + intIndex >= 0) {
                    emitDigit(offset + intIndex);
                }
                ++intIndex;
                break;
            case Token::Point:
                // ".00" has no integer placeholder to carry the digits, so they are written at the
                // point: 12.5 gives "12.50".
                if (s.IntPlaceholders == 0)
                    for (long long i = 0; i < length; ++i) emitDigit(i);
                // The point disappears with the last optional decimal: 5 with "0.##" is "5".
                if (!fracStr.empty()) out += culture.DecimalSeparator;
                break;
            case Token::FracDigit:
                if (fracIndex < fracStr.size()) out.push_back(fracStr[fracIndex]);
                ++fracIndex;
                break;
            case Token::Literal: out += t.Text; break;
            case Token::Percent: out += culture.PercentSymbol; break;
            case Token::Permille: out += PermilleSign; break;
        }
    }
    return out;
}

std::optional<std::string> FormatCustom(const Decimal& value, std::string_view format, const CultureInfo& culture,
                                        std::string* error) {
    std::vector<std::string_view> texts = SplitSections(format);
    std::vector<Section> sections(texts.size());
    // Parses the unused sections too, so a bad one fails the format whatever the value is.
    for (size_t i = 0; i < texts.size(); ++i)
        if (!ParseSection(texts[i], sections[i], error)) return std::nullopt;

    // The order is positive, negative, zero. With two sections zero uses the first, and -0.0
    // counts as zero.
    size_t chosen = 0;
    if (value.IsZero() && sections.size() >= 3) chosen = 2;
    else if (value.Negative && !value.IsZero() && sections.size() >= 2) chosen = 1;
    if (chosen > 0 && texts[chosen].empty()) chosen = 0;  // an empty section falls back to the first

    Decimal shown = ApplyScale(value, sections[chosen]);
    // A number that becomes zero through rounding moves to the zero section: -0.4 with "0;-0;none"
    // shows "none". It is scaled afresh from the original value, since that section has its own
    // counts.
    if (shown.IsZero() && !value.IsZero() && sections.size() >= 3 && !texts[2].empty()) {
        chosen = 2;
        shown = ApplyScale(value, sections[2]);
    }
    // Only the first section adds a minus sign; the negative section writes its own.
    return EmitSection(sections[chosen], shown, chosen == 0, culture);
}

// ---- values --------------------------------------------------------------------

struct Standard {
    char Letter = 0;
    int Precision = -1;  // -1: none given
};

// A letter followed by nothing but digits is a standard specifier.
bool ParseStandard(std::string_view spec, Standard& out, bool& tooPrecise) {
    tooPrecise = false;
    if (spec.empty()) return false;
    char c = spec[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    // Another character after the letter makes it a custom format, so "N2" is standard and "N2x"
    // is not.
    for (size_t i = 1; i < spec.size(); ++i)
        if (spec[i] < '0' || spec[i] > '9') return false;
    out.Letter = c;
    if (spec.size() > 1) {
        if (spec.size() > 3) {
            // Returns true along with the flag, so that the caller reports a bad specifier instead
            // of trying the text as a custom format.
            tooPrecise = true;
            return true;
        }
        out.Precision = std::atoi(std::string(spec.substr(1)).c_str());
        if (out.Precision > MaxPrecision) tooPrecise = true;
    }
    return true;
}

// A precision of 0 counts as given, so "F0" shows no decimals instead of the culture's default.
int Or(int precision, int fallback) { return precision < 0 ? fallback : precision; }

std::optional<std::string> Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}

// `defaultText` is the text without a specifier ("G" and "R" give it too).
std::optional<std::string> FormatDecimal(const Decimal& d, std::string_view spec, const CultureInfo& culture,
                                         std::string* error, bool isInteger, std::uint64_t bits,
                                         const std::string& defaultText) {
    Standard st;
    bool tooPrecise = false;
    if (!ParseStandard(spec, st, tooPrecise)) return FormatCustom(d, spec, culture, error);
    if (tooPrecise) return Fail(error, BadSpecifier);
    // The specifier is matched without regard to case, but st.Letter keeps it for the exponent
    // sign and the hexadecimal digits.
    char upper = static_cast<char>(st.Letter >= 'a' ? st.Letter - 'a' + 'A' : st.Letter);
    switch (upper) {
        case 'F': {
            int n = Or(st.Precision, culture.NumberDecimalDigits);
            return Signed(d, n, culture, FixedBody(d, n, culture, false));
        }
        case 'N': {
            int n = Or(st.Precision, culture.NumberDecimalDigits);
            return Signed(d, n, culture, FixedBody(d, n, culture, true));
        }
        case 'P': return PercentText(d, Or(st.Precision, culture.PercentDecimalDigits), culture);
        case 'E': return ScientificText(d, Or(st.Precision, 6), st.Letter, culture);
        case 'G':
            // "G0" takes the same path as a plain "G".
            if (st.Precision > 0) return GeneralText(d, st.Precision, st.Letter == 'g' ? 'e' : 'E', culture);
            return defaultText;
        case 'R': return defaultText;
        case 'D': {
            if (!isInteger) return Fail(error, BadSpecifier);
            std::string digits = IntegerDigits(d);
            // A zero Decimal has no digits. The padding below comes before the sign, so -42 with
            // "D5" is "-00042".
            if (digits.empty()) digits = "0";
            while (static_cast<int>(digits.size()) < st.Precision) digits.insert(digits.begin(), '0');
            return d.Negative && !d.IsZero() ? culture.NegativeSign + digits : digits;
        }
        case 'X': {
            if (!isInteger) return Fail(error, BadSpecifier);
            const char* hex = st.Letter == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
            std::string digits;
            // Works on the raw two's complement bits, so -1 gives sixteen F digits without a sign.
            // The loop runs at least once, which gives zero its "0".
            do {
                digits.insert(digits.begin(), hex[bits & 0xF]);
                bits >>= 4;
            } while (bits != 0);
            while (static_cast<int>(digits.size()) < st.Precision) digits.insert(digits.begin(), '0');
            return digits;
        }
        default: return Fail(error, BadSpecifier);
    }
}

std::optional<std::string> FormatDouble(double v, std::string_view spec, const CultureInfo& culture,
                                        std::string* error, const std::string* shortest) {
    // Comes before the specifier is looked at, so NaN and infinities ignore even an invalid one.
    if (!std::isfinite(v)) return NonFinite(v, culture);
    std::string defaultText = Localized(shortest ? *shortest : engine::num::FormatInvariant(v), culture);
    if (spec.empty()) return defaultText;
    // The bits are a dummy 0: they are read for "X" alone, which isInteger = false refuses first.
    return FormatDecimal(FromDouble(v), spec, culture, error, false, 0, defaultText);
}

std::optional<std::string> FormatInteger(bool negative, std::uint64_t magnitude, std::uint64_t bits,
                                         std::string_view spec, const CultureInfo& culture, std::string* error) {
    std::string plain = std::to_string(magnitude);
    if (negative && magnitude != 0) plain = culture.NegativeSign + plain;
    if (spec.empty()) return plain;
    return FormatDecimal(FromInteger(negative, magnitude), spec, culture, error, true, bits, plain);
}

// ---- dates -----------------------------------------------------------------------

struct Moment {
    long long Year;
    int Month, Day, Hour, Minute, Second, DayOfWeek;  // DayOfWeek: 0 = Sunday
};

// Rounds towards minus infinity, where plain division rounds towards zero: -1 / 146097 gives -1
// and not 0. FromUnix needs this for days before its era 0.
long long FloorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

Moment FromUnix(std::int64_t seconds) {
    // Written so that the extremes of int64 cannot overflow.
    long long secondOfDay = seconds % 86400;
    long long days = seconds / 86400;
    // Division leaves a negative remainder before 1970, so a day is borrowed: -1 becomes second
    // 86399 of day -1, which is 1969-12-31 23:59:59.
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    Moment m{};
    m.Hour = static_cast<int>(secondOfDay / 3600);
    m.Minute = static_cast<int>(secondOfDay / 60 % 60);
    m.Second = static_cast<int>(secondOfDay % 60);
    m.DayOfWeek = static_cast<int>(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
    // Civil date from a day count (proleptic Gregorian calendar).
    long long z = days + 719468;
    // An era is 400 years or 146097 days, counted from 1 March of year 0. Starting years in March
    // puts the leap day last, so month lengths need no leap-year case. Day 0 of Unix time gives
    // era 4 and day 135080 within it.
    long long era = FloorDiv(z, 146097);
    long long doe = z - era * 146097;
    // Year within the era, 0 to 399, with the leap days taken out first. For 1970-01-01 it is 369,
    // and the day of that March-based year is 306.
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    m.Day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Month 0 is March, so 10 and 11 are January and February of the next calendar year. For
    // 1970-01-01 the month number is 10, which gives January, and 369 + 1600 + 1 gives 1970.
    m.Month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    m.Year = yoe + era * 400 + (m.Month <= 2 ? 1 : 0);
    return m;
}

// The sign stands before the zeros and does not count towards the width: -5 at width 4 is "-0005".
std::string Padded(long long value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    while (static_cast<int>(digits.size()) < width) digits.insert(digits.begin(), '0');
    return value < 0 ? "-" + digits : digits;
}

// Sets `invariant` for the fixed layouts, whose names and separators must not follow the culture.
// An unknown letter gives nullopt.
std::optional<std::string> ExpandStandardDate(char c, const CultureInfo& culture, bool& invariant) {
    invariant = false;
    switch (c) {
        case 'd': return culture.ShortDatePattern;
        case 'D': return culture.LongDatePattern;
        case 'f': return culture.LongDatePattern + " " + culture.ShortTimePattern;
        case 'F': return culture.FullDateTimePattern();
        case 'g': return culture.ShortDatePattern + " " + culture.ShortTimePattern;
        case 'G': return culture.ShortDatePattern + " " + culture.LongTimePattern;
        case 't': return culture.ShortTimePattern;
        case 'T': return culture.LongTimePattern;
        // The separators are quoted because a bare ':' or '/' is replaced by the culture's own.
        case 's': invariant = true; return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 'u': invariant = true; return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'R':
        // GMT is quoted because its 'M' would otherwise be read as a month.
        case 'r': invariant = true; return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        default: return std::nullopt;
    }
}

// Whether a day number (d or dd) appears outside quotes: month names then take
// their genitive form.
bool HasDayNumber(std::string_view pattern) {
    char quote = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            ++i;
        } else if (c == 'd') {
            size_t j = i;
            while (j < pattern.size() && pattern[j] == 'd') ++j;
            // Three or more letters mean a day name, which does not count: "d MMMM" takes the
            // genitive and "dddd, MMMM" does not.
            if (j - i <= 2) return true;
            i = j - 1;
        }
    }
    return false;
}

std::string FormatCustomDate(const Moment& m, std::string_view pattern, const CultureInfo& culture) {
    const bool genitive = HasDayNumber(pattern);
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        // Caps the letter count used for widths at 8, while `run` keeps the true length so that
        // the whole run is consumed.
        int n = static_cast<int>(std::min<size_t>(run, 8));
        switch (c) {
            case 'd':
                if (n <= 2) out += Padded(m.Day, n);
                else out += n == 3 ? culture.AbbreviatedDayNames[m.DayOfWeek] : culture.DayNames[m.DayOfWeek];
                break;
            case 'M':
                if (n <= 2) out += Padded(m.Month, n);
                else if (n == 3) out += culture.AbbreviatedMonthNames[m.Month - 1];
                else out += genitive ? culture.MonthGenitiveNames[m.Month - 1] : culture.MonthNames[m.Month - 1];
                break;
            case 'y':
                // The added 100 keeps the two digits positive for years before 0.
                if (n <= 2) out += Padded(((m.Year % 100) + 100) % 100, n);
                else out += Padded(m.Year, n);
                break;
            // Hours 0 and 12 both show as 12 on the 12-hour clock.
            case 'h': out += Padded(m.Hour % 12 == 0 ? 12 : m.Hour % 12, std::min(n, 2)); break;
            case 'H': out += Padded(m.Hour, std::min(n, 2)); break;
            case 'm': out += Padded(m.Minute, std::min(n, 2)); break;
            case 's': out += Padded(m.Second, std::min(n, 2)); break;
            // A Moment holds whole seconds, so the requested fraction digits are zeros.
            case 'f': out += std::string(static_cast<size_t>(std::min(n, 7)), '0'); break;
            case 'F': break;  // no fraction of a second to show
            case 't': {
                const std::string& designator = m.Hour < 12 ? culture.AMDesignator : culture.PMDesignator;
                out += n == 1 ? designator.substr(0, designator.empty() ? 0 : 1) : designator;
                break;
            }
            // FromUnix applies no zone, so the offset shown is zero.
            case 'z': out += n == 1 ? "+0" : n == 2 ? "+00" : "+00:00"; break;
            case 'K': out += "+00:00"; break;
            case 'g': out += "A.D."; break;
            case ':': out += culture.TimeSeparator; break;
            case '/': out += culture.DateSeparator; break;
            case '\'':
            case '"': {
                // Starts from i and ignores the run, because '' is a run of two that means an
                // empty quoted text.
                size_t j = i + 1;
                for (; j < pattern.size() && pattern[j] != c; ++j) {
                    if (pattern[j] == '\\' && j + 1 < pattern.size()) ++j;
                    out.push_back(pattern[j]);
                }
                i = j + 1;
                continue;
            }
            case '\\':
                if (i + 1 < pattern.size()) out.push_back(pattern[i + 1]);
                // Steps over the backslash and the character it escapes, whatever the run length:
                // "\\\\" as four backslashes gives two.
                i += 2;
                continue;
            case '%':  // "%d": a one-letter custom pattern
                i += 1;
                continue;
            default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

// Formats already warned about (bounded), so a text rebuilt every frame logs once.
struct WarnedFormats {
    std::mutex Mutex;
    std::unordered_set<std::string> Texts;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
WarnedFormats& Warned() {
    static WarnedFormats warned;
    return warned;
}

bool FirstWarningFor(std::string_view format) {
    WarnedFormats& w = Warned();
    std::lock_guard<std::mutex> lock(w.Mutex);
    // The size is tested first, so once 256 formats are stored no further warning is logged until
    // the set is cleared.
    return w.Texts.size() < 256 && w.Texts.insert(std::string(format)).second;
}

}  // namespace

std::optional<std::string> TextFormat::TryFormatValue(const CultureInfo& culture, const FormatArg& value,
                                                      std::string_view specifier, std::string* error) {
    // Clears a message left by an earlier call, so text in `error` after a failure belongs to this
    // value.
    if (error) error->clear();
    const FormatArg::Value& v = value.Get();
    if (std::holds_alternative<std::monostate>(v)) return std::string();
    // Booleans and strings, like the empty value above, ignore the specifier and so cannot fail on
    // it.
    if (auto* b = std::get_if<bool>(&v)) return std::string(*b ? "True" : "False");
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<std::int64_t>(&v)) {
        bool negative = *i < 0;
        // Negates in unsigned arithmetic, because the most negative int64 has no positive
        // counterpart: its magnitude is 2^63.
        std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(*i) : static_cast<std::uint64_t>(*i);
        return FormatInteger(negative, magnitude, static_cast<std::uint64_t>(*i), specifier, culture, error);
    }
    if (auto* u = std::get_if<std::uint64_t>(&v)) return FormatInteger(false, *u, *u, specifier, culture, error);
    if (auto* f = std::get_if<float>(&v)) {
        if (!std::isfinite(*f)) return NonFinite(*f, culture);
        // A float is written from its own shortest digits (0.1f is 0.1, not 0.100000001).
        std::string shortest = engine::num::FormatInvariant(*f);
        double d = *f;
        // Widening 0.1f gives 0.100000001490116, which a format with many decimals would show.
        // Reading the short text back gives the double nearest to 0.1 instead.
        engine::num::TryParseInvariant(shortest, d);
        return FormatDouble(d, specifier, culture, error, &shortest);
    }
    return FormatDouble(std::get<double>(v), specifier, culture, error, nullptr);
}

std::string TextFormat::FormatNumber(const CultureInfo& culture, double value, std::string_view specifier) {
    if (auto text = TryFormatValue(culture, FormatArg(value), specifier)) return *text;
    // A refused specifier falls back to the default text. With an empty specifier a double has no
    // failing path, so the result is used unchecked.
    return *TryFormatValue(culture, FormatArg(value), "");
}

std::optional<std::string> TextFormat::TryFormat(const CultureInfo& culture, std::string_view format,
                                                 std::span<const FormatArg> args, std::string* error) {
    auto fail = [&](const char* why) { return Fail(error, why); };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::string out;
    out.reserve(format.size() + 16);
    const size_t n = format.size();
    size_t i = 0;
    while (i < n) {
        char c = format[i];
        // A closing brace in plain text must be doubled. A single one fails the format.
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            return fail(BadFormat);
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        ++i;
        // The index must follow the brace directly: "{ 0}" fails, while spaces after the index are
        // accepted.
        if (i >= n || !isDigit(format[i])) return fail(BadFormat);
        size_t index = 0;
        while (i < n && isDigit(format[i])) {
            index = index * 10 + static_cast<size_t>(format[i++] - '0');
            if (index >= MaxIndex) return fail(BadIndex);
        }
        while (i < n && format[i] == ' ') ++i;
        size_t width = 0;
        bool leftAlign = false;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ') ++i;
            if (i < n && format[i] == '-') {
                leftAlign = true;
                ++i;
            }
            if (i >= n || !isDigit(format[i])) return fail(BadFormat);
            while (i < n && isDigit(format[i])) {
                width = width * 10 + static_cast<size_t>(format[i++] - '0');
                if (width >= MaxWidth) return fail(BadFormat);
            }
            while (i < n && format[i] == ' ') ++i;
        }
        std::string_view spec;
        if (i < n && format[i] == ':') {
            size_t start = ++i;
            while (i < n && format[i] != '}') {
                // The specifier ends at the first closing brace, and an opening one fails, so
                // quoting does not let braces into it.
                if (format[i] == '{') return fail(BadFormat);
                ++i;
            }
            spec = format.substr(start, i - start);
        }
        if (i >= n || format[i] != '}') return fail(BadFormat);
        ++i;
        // Tested after the placeholder is parsed, so a syntax error in it is reported ahead of a
        // missing argument.
        if (index >= args.size()) return fail(BadIndex);
        std::optional<std::string> text = TryFormatValue(culture, args[index], spec, error);
        if (!text) return std::nullopt;
        size_t length = 0;
        // Counts characters rather than bytes for the width: bytes of the form 10xxxxxx continue a
        // UTF-8 character, so a two-byte letter counts once.
        for (unsigned char b : *text)
            if ((b & 0xC0) != 0x80) ++length;
        if (length < width && !leftAlign) out.append(width - length, ' ');
        out += *text;
        if (length < width && leftAlign) out.append(width - length, ' ');
    }
    return out;
}

std::string TextFormat::Format(const CultureInfo& culture, std::string_view format, std::span<const FormatArg> args) {
    std::string error;
    if (auto text = TryFormat(culture, format, args, &error)) return *text;
    if (FirstWarningFor(format))
        engine::Log::Warning("Text format \"" + std::string(format) + "\" cannot be applied (" + error +
                             "); shown unformatted");
    // Returns the format with its placeholders still visible, so a bad format never stops the
    // caller.
    return std::string(format);
}

void TextFormat::ForgetWarnings() {
    WarnedFormats& w = Warned();
    std::lock_guard<std::mutex> lock(w.Mutex);
    w.Texts.clear();
}

std::string TextFormat::FormatDateTime(const CultureInfo& culture, std::int64_t unixSeconds,
                                       std::string_view pattern) {
    Moment m = FromUnix(unixSeconds);
    // A single character is a standard pattern, and an unknown one is returned as it stands. A
    // custom pattern of one letter therefore needs a percent sign, as in "%d".
    if (pattern.size() == 1) {
        bool invariant = false;
        std::optional<std::string> expanded = ExpandStandardDate(pattern[0], culture, invariant);
        if (!expanded) return std::string(pattern);
        return FormatCustomDate(m, *expanded, invariant ? CultureInfo::Invariant() : culture);
    }
    return FormatCustomDate(m, pattern, culture);
}

}  // namespace pryl

namespace {
// Formats warned about are warned about again in a fresh run (tests, between cases).
const bool registeredTextFormatReset = engine::ResetRegistry::Add("TextFormat.Warned", [] {
    // Takes the same mutex as the formatting code. The bool exists so that the registration runs
    // during static initialisation.
    auto& warned = pryl::Warned();
    std::lock_guard<std::mutex> lock(warned.Mutex);
    warned.Texts.clear();
});
}  // namespace
