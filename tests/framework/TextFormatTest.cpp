/*
 * Checks TextFormat and CultureInfo through tables whose rows hold a culture code, a format, the
 * input and the exact text expected. Composite formats, dates and single numbers go through
 * separate entry points but share the cultures' separators, names and symbols. TryFormat reports a
 * malformed format with a reason, while Format returns the text unchanged and logs a warning once.
 * That record of warnings is shared between calls, so the test that counts them clears it first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/CultureInfo.h"
#include "framework/TextFormat.h"

using pryl::CultureInfo;
using pryl::FormatArg;
using pryl::TextFormat;

namespace {

// Named because these spaces look like ordinary ones in an expected text, and a mismatch would be
// hard to see.
const std::string NoBreakSpace = "\u00A0";
const std::string NarrowNoBreakSpace = "\u202F";

// The empty code is handled here because ForLanguageCode returns null for it. An unknown code
// throws, so a mistyped row fails with its name instead of dereferencing null.
const CultureInfo& Culture(const std::string& code) {
    if (code.empty()) return CultureInfo::Invariant();
    const CultureInfo* c = CultureInfo::ForLanguageCode(code);
    if (!c) throw std::runtime_error("no culture " + code);
    return *c;
}

struct Case {
    std::string Code;  // "" = invariant
    std::string Format;
    std::vector<FormatArg> Args;
    std::string Expected;
};

}  // namespace

// A positive width pads on the left, a negative one on the right, and a longer text is kept whole.
// Null and an empty optional print nothing, and a text argument ignores number specifiers.
TEST(TextFormatTest, CompositeTable) {
    const double inf = std::numeric_limits<double>::infinity();
    // Rounding works on 15 significant digits, halves away from zero. The double 1.005 lies
    // slightly below its decimal value, yet becomes 1.005 at 15 digits and then 1.01. A comma
    // between digit placeholders turns on grouping, so "0,0" gives 1,234 for 1234 and 05 for 5; a
    // comma after the last one divides by 1000, so 1234567 becomes 1234.567 and prints 1235. The
    // section is settled after rounding: 0.01 under "0.#" is 0 and takes the zero section.
    const std::vector<Case> cases{
        {"", "{0} and {1}", {"salt", 3}, "salt and 3"},
        {"", "{1}{0}{1}", {"a", "b"}, "bab"},
        {"", "{{0}} is {0}", {7}, "{0} is 7"},
        {"", "}}{{", {}, "}{"},
        {"", "[{0,5}]", {"ab"}, "[   ab]"},
        {"", "[{0,-5}]", {"ab"}, "[ab   ]"},
        {"", "[{0,3}]", {"abcdef"}, "[abcdef]"},
        {"", "[{0,4}]", {"äö"}, "[  äö]"},  // width counts characters, not bytes
        {"", "[{0 , 6:N1}]", {1234.56}, "[1,234.6]"},
        {"", "{0}|{1}|{2}", {true, nullptr, std::optional<std::string>{}}, "True||"},
        {"", "{0:N2}", {"text ignores specifiers"}, "text ignores specifiers"},
        // defaults: shortest text that reads back
        {"", "{0}", {0.1}, "0.1"},
        {"", "{0}", {0.1f}, "0.1"},
        {"", "{0}", {1.5}, "1.5"},
        {"de", "{0}", {1.5}, "1,5"},
        {"", "{0}", {1e15}, "1E+15"},
        {"", "{0}", {-2}, "-2"},
        {"", "{0}", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615"},
        {"", "{0:G}", {2.0}, "2"},
        {"", "{0:R}", {0.30000000000000004}, "0.30000000000000004"},
        // standard formats
        {"", "{0:N0}", {1234567}, "1,234,567"},
        {"", "{0:N}", {1234.5}, "1,234.50"},
        {"de", "{0:N}", {-1234.5}, "-1.234,50"},
        {"", "{0:N2}", {1.005}, "1.01"},  // 15 digits, half away from zero
        {"", "{0:N0}", {2.5}, "3"},
        {"", "{0:N0}", {-0.4}, "0"},  // no minus on a zero
        {"", "{0:N0}", {std::numeric_limits<std::int64_t>::min()}, "-9,223,372,036,854,775,808"},
        {"", "{0:F1}", {2.25}, "2.3"},
        {"", "{0:F}", {3}, "3.00"},
        {"fr", "{0:F3}", {1234.5}, "1234,500"},
        {"", "{0:P}", {1.5}, "150.00 %"},
        {"", "{0:P}", {1.5f}, "150.00 %"},
        {"en", "{0:P}", {1.5}, "150.00%"},
        {"de", "{0:P1}", {0.256}, "25,6" + NoBreakSpace + "%"},
        {"fr", "{0:P0}", {-0.5}, "-50" + NarrowNoBreakSpace + "%"},
        {"", "{0:P0}", {12345}, "1,234,500 %"},
        {"", "{0:E2}", {12345.678}, "1.23E+004"},
        {"", "{0:e}", {-0.00012}, "-1.200000e-004"},
        {"", "{0:G3}", {12345.678}, "1.23E+04"},
        {"", "{0:G3}", {0.5}, "0.5"},
        {"", "{0:D5}", {42}, "00042"},
        {"", "{0:D}", {-42}, "-42"},
        {"", "{0:X}", {255}, "FF"},
        {"", "{0:x4}", {255}, "00ff"},
        // custom formats
        {"", "{0:0.##}", {1.5}, "1.5"},
        {"", "{0:0.##}", {1000}, "1000"},
        {"", "{0:0.##}", {1.005}, "1.01"},
        {"de", "{0:0.##}", {1.25}, "1,25"},
        {"", "{0:0.00}", {1.25}, "1.25"},
        {"", "{0:0.00}", {-0.001}, "0.00"},
        {"", "{0:0,0}", {5}, "05"},
        {"", "{0:0,0}", {1234}, "1,234"},
        {"", "{0:#,##0.00}", {-1234.5}, "-1,234.50"},
        {"", "{0:#,#}", {1234567}, "1,234,567"},
        {"", "{0:0,}", {1234567}, "1235"},  // a comma before the point scales by 1000
        {"", "{0:#}", {0}, ""},
        {"", "{0:.00}", {0.5}, ".50"},
        {"", "{0:00.0}", {1.25}, "01.3"},
        {"", "{0:0%}", {0.25}, "25%"},
        {"", "{0:'#'0}", {5}, "#5"},
        {"", "{0:\\#0}", {5}, "#5"},
        {"", "{0:(###) ###-####}", {5551234567LL}, "(555) 123-4567"},
        {"", "{0:0.#;(0.#);zero}", {-2.5}, "(2.5)"},
        {"", "{0:0.#;(0.#);zero}", {0}, "zero"},
        {"", "{0:0.#;(0.#);zero}", {0.01}, "zero"},  // rounds to zero: the zero section
        {"", "{0:0.#;(0.#)}", {1.25}, "1.3"},
        {"", "{0:0;;}", {-3}, "-3"},  // an empty negative section uses the first
        {"", "<b>{0:P}</b> {1}", {0.25f, "10min"}, "<b>25.00 %</b> 10min"},
        // non-finite numbers: the culture's symbols whatever the format
        {"", "{0:0.00}", {std::numeric_limits<double>::quiet_NaN()}, "NaN"},
        {"", "{0:N2}", {inf}, "Infinity"},
        {"", "{0:P}", {-inf}, "-Infinity"},
        {"", "{0}", {std::numeric_limits<float>::infinity()}, "Infinity"},
    };
    for (const Case& c : cases) {
        std::string error;
        // TryFormat and not Format, which would hide a refused format behind its own unchanged
        // text; here the reason reaches the failure message.
        std::optional<std::string> text = TextFormat::TryFormat(Culture(c.Code), c.Format, c.Args, &error);
        // ASSERT ends the test here, as the next line reads the optional. A merely wrong text lets
        // the remaining rows run.
        ASSERT_TRUE(text.has_value()) << c.Format << ": " << error;
        EXPECT_EQ(*text, c.Expected) << c.Format << " [" << c.Code << "]";
    }
}

TEST(TextFormatTest, MalformedFormatsGiveTheirTextUnchanged) {
    // Warnings are remembered between calls, so without this an earlier use of the same format in
    // the process could swallow the one expected below.
    TextFormat::ForgetWarnings();
    // Expected stays empty, since the result must equal the format itself. One bad item spoils the
    // whole text: "{0}{1}" with one argument gives neither "1" nor "1{1}". D and X accept integers
    // elsewhere in these tests but refuse 1.5, and an index too large for 64 bits is an error like
    // any other.
    const std::vector<Case> cases{
        {"", "Reach {0", {1}, ""},
        {"", "{", {1}, ""},
        {"", "a } b", {1}, ""},
        {"", "{a}", {1}, ""},
        {"", "{ 0}", {1}, ""},
        {"", "{-1}", {1}, ""},
        {"", "{0}{1}", {1}, ""},
        {"", "{2}", {}, ""},
        {"", "{99999999999999999999}", {1}, ""},
        {"", "{0,}", {1}, ""},
        {"", "{0,x}", {1}, ""},
        {"", "{0,99999999}", {1}, ""},
        {"", "{0:N2", {1}, ""},
        {"", "{0:{N}}", {1}, ""},
        {"", "{0:Q}", {1.5}, ""},
        {"", "{0:C}", {1.5}, ""},
        {"", "{0:D}", {1.5}, ""},
        {"", "{0:X}", {1.5}, ""},
        {"", "{0:N100}", {1.5}, ""},
        {"", "{0:0.0E+0}", {1.5}, ""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(TextFormat::TryFormat(CultureInfo::Invariant(), c.Format, c.Args, &error), std::nullopt)
            << c.Format;
        EXPECT_FALSE(error.empty()) << c.Format;

        engine::CapturingLogSink log;
        EXPECT_EQ(TextFormat::Format(CultureInfo::Invariant(), c.Format, c.Args), c.Format);
    }

    engine::CapturingLogSink log;
    // One argument for a format that names two: index 1 is out of range.
    const std::vector<FormatArg> one{5};
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(TextFormat::Format(CultureInfo::Invariant(), "Only {0} of {1}", one), "Only {0} of {1}");
    // Comparing the whole list checks the wording and also that three calls gave a single warning.
    // A text shown every frame would otherwise flood the log.
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              std::vector<std::string>{"Text format \"Only {0} of {1}\" cannot be applied (Index (zero based) must be "
                                       "greater than or equal to zero and less than the size of the argument "
                                       "list.); shown unformatted"});
}

// A lone number has no surrounding text to return, so a bad specifier gives the default form. In
// the second check 1234.5 rounds to 1235, and the point is the German group separator, not a
// decimal one.
TEST(TextFormatTest, NumberWithAnInvalidSpecifierFallsBackToTheDefaultText) {
    EXPECT_EQ(TextFormat::FormatNumber(CultureInfo::Invariant(), 1.5, "Q"), "1.5");
    EXPECT_EQ(TextFormat::FormatNumber(Culture("de"), 1234.5, "N0"), "1.235");
}

TEST(TextFormatTest, DateTimeTable) {
    struct DateCase {
        std::string Code;
        std::int64_t Seconds;
        std::string Pattern, Expected;
    };
    const std::int64_t t = 1700000000;  // Tuesday, 2023-11-14 22:13:20 UTC
    // A single letter picks a standard pattern, so "d" alone is the short date, while inside a
    // longer pattern it is the day number. Russian needs the month in the genitive next to a day
    // and in the nominative without one. The patterns "s" and "R" give the same English or numeric
    // text in every culture tried. Second -1 must round down to the previous day, 31 December
    // 1969; division that cuts towards zero would land on 1 January 1970. Hour 0 prints as 12 AM
    // on a 12-hour clock.
    const std::vector<DateCase> cases{
        {"", t, "F", "Tuesday, 14 November 2023 22:13:20"},
        {"", t, "d", "11/14/2023"},
        {"en", t, "F", "Tuesday, November 14, 2023 10:13:20 PM"},
        {"en", t, "d", "11/14/2023"},
        {"en", t, "t", "10:13 PM"},
        {"en", t, "g", "11/14/2023 10:13 PM"},
        {"en", 0, "F", "Thursday, January 1, 1970 12:00:00 AM"},
        {"de", t, "F", "Dienstag, 14. November 2023 22:13:20"},
        {"de", 0, "F", "Donnerstag, 1. Januar 1970 00:00:00"},
        {"de", t, "d", "14.11.2023"},
        {"de", t, "t", "22:13"},
        {"ru", t, "F", "вторник, 14 ноября 2023 г. 22:13:20"},
        {"ru", t, "MMMM yyyy", "ноябрь 2023"},  // no day number: the plain month name
        {"ru", t, "d", "14.11.2023"},
        {"fr", t, "F", "mardi 14 novembre 2023 22:13:20"},
        {"fr", t, "d", "14/11/2023"},
        {"pt", t, "F", "terça-feira, 14 de novembro de 2023 22:13:20"},
        {"it", t, "F", "martedì 14 novembre 2023 22:13:20"},
        {"es", t, "F", "martes, 14 de noviembre de 2023 22:13:20"},
        {"es", 3600 * 9 + 5 * 60, "t", "9:05"},
        {"de", t, "s", "2023-11-14T22:13:20"},
        {"de", t, "R", "Tue, 14 Nov 2023 22:13:20 GMT"},
        {"", 951782400, "u", "2000-02-29 00:00:00Z"},
        {"", -1, "s", "1969-12-31T23:59:59"},
        {"", -1, "dddd", "Wednesday"},
        {"", t, "yy-M-d h:m:s tt", "23-11-14 10:13:20 PM"},
        {"", t, "'Day' d \\o\\f MMM", "Day 14 of Nov"},
        {"de", t, "dd/MM", "14.11"},  // "/" is the culture's date separator
        {"", t, "HH:mm zzz", "22:13 +00:00"},
        {"", t, "Q", "Q"},  // no such standard pattern
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(TextFormat::FormatDateTime(Culture(c.Code), c.Seconds, c.Pattern), c.Expected)
            << c.Seconds << " " << c.Pattern << " [" << c.Code << "]";

    // Far outside the calendar's usual range: a text, no crash.
    EXPECT_FALSE(TextFormat::FormatDateTime(CultureInfo::Invariant(), std::numeric_limits<std::int64_t>::max(), "F")
                     .empty());
    // The lower extreme is tried separately, as negative seconds go the other way from 1970. The
    // exact text is left open.
    EXPECT_FALSE(TextFormat::FormatDateTime(CultureInfo::Invariant(), std::numeric_limits<std::int64_t>::min(), "F")
                     .empty());
}

// Codes match without regard to case. An unknown or empty code gives null and not the invariant
// culture, so callers must check the pointer before use.
TEST(TextFormatTest, CulturesByLanguageCode) {
    EXPECT_EQ(CultureInfo::ForLanguageCode("DE")->Name, "de-DE");
    EXPECT_EQ(CultureInfo::ForLanguageCode("pt")->Name, "pt-BR");
    EXPECT_EQ(CultureInfo::ForLanguageCode("xx"), nullptr);
    EXPECT_EQ(CultureInfo::ForLanguageCode(""), nullptr);
}
