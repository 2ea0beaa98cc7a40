/*
 * Pins the exact texts that numbers, durations, language codes and translated formats turn into,
 * mainly as tables of input and expected output. The base fixture installs small phrase tables and
 * clears cached culture and warnings; a test then picks a language, calls a LocaHelper function
 * and compares the whole string, separators included. Several functions come in two forms, one
 * returning a new string and one writing into a given builder, and the two differ in spacing,
 * trimming or exponent steps. The expected strings are therefore not interchangeable between the
 * tables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "framework/LocaHelper.h"
#include "LocaFixture.h"

using pryl::LocaHelper;
using Sys = pryl::LocaHelper::ExponentSystem;

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Russian groups digits with U+00A0 and French with U+202F. Both look like a normal space in an
// editor or a failure message, so the tables spell them through these names.
const std::string Nbsp = "\u00A0";
const std::string NarrowNbsp = "\u202F";

class LocaHelperTest : public locatest::LocaTest {};

// One row of inputs for the string-returning form. System picks the kind of suffix, and MaxParts
// is the number of thousand groups still written in full: with 2, numbers below 1,000,000 have no
// suffix.
struct ExpCase {
    double Value;
    bool IsMoney;
    Sys System;
    bool ForcePercent;
    int MaxParts;
    bool Round;
    bool AsMultiplier;
    std::string Language;
    std::string Expected;
};

}  // namespace

TEST_F(LocaHelperTest, ExponentialStringTable) {
    // Rows depend on which rule comes first. A multiplier of 0.5 is "x0.50" and not a percentage,
    // a forced percentage drops the dollar sign, and a negative number such as -5e12 is written in
    // full because only large positive values get a suffix. Generic suffixes move in steps of
    // three, so 1.5e7 is "15.00 m"; alphabetic ones move with each power of ten, so 1e7 is already
    // "b". In the last rounding pair the cut gives 1.234 and so "1.23".
    const std::vector<ExpCase> cases{
        // percent case: 0 < value < 1 and not money, or forced
        {0.25, false, Sys::scientific, false, 2, true, false, "English", "25%"},
        {0.5, false, Sys::generic, false, 2, true, false, "English", "50%"},
        {0.1234, false, Sys::scientific, false, 2, true, false, "English", "12.34%"},
        {0.1234, false, Sys::scientific, false, 2, true, false, "German", "12,34%"},
        {0.99999, false, Sys::scientific, false, 2, true, false, "English", "100%"},
        {1.5, false, Sys::scientific, true, 2, true, false, "English", "150%"},
        {0.5, true, Sys::scientific, true, 2, true, false, "English", "50%"},  // forced wins over money
        // money below 1 is a small number; N0 rounds half away from zero
        {0.5, true, Sys::scientific, false, 2, true, false, "English", "$1"},
        {0.4, true, Sys::scientific, false, 2, true, false, "English", "$0"},
        // small numbers in full
        {0, false, Sys::scientific, false, 2, true, false, "English", "0"},
        {0, true, Sys::scientific, false, 2, true, false, "English", "$0"},
        {999999, false, Sys::scientific, false, 2, true, false, "English", "999,999"},
        {999999, false, Sys::scientific, false, 2, true, false, "German", "999.999"},
        {999999, false, Sys::scientific, false, 2, true, false, "French", "999" + NarrowNbsp + "999"},
        {999999, false, Sys::scientific, false, 2, true, false, "Russian", "999" + Nbsp + "999"},
        {999999, false, Sys::generic, false, 2, true, false, "English", "999,999"},
        {1234.5, false, Sys::scientific, false, 2, false, false, "English", "1,234.5"},
        {1234.5, false, Sys::scientific, false, 2, false, false, "Spanish", "1.234,5"},
        {1234.04, false, Sys::scientific, false, 2, false, false, "English", "1,234"},
        {1234.96, false, Sys::scientific, false, 2, false, false, "English", "1,235"},
        {-5e12, false, Sys::scientific, false, 2, true, false, "English", "-5,000,000,000,000"},
        {1.5, false, Sys::scientific, false, 2, false, true, "English", "x1.50"},
        {0.5, false, Sys::scientific, false, 2, false, true, "English", "x0.50"},
        {2.25, true, Sys::scientific, false, 2, false, true, "Italian", "$x2,25"},
        // big numbers: mantissa, one space, suffix
        {1234567, true, Sys::generic, false, 2, true, false, "English", "$1.23 m"},
        {1234567, true, Sys::alphabetic, false, 2, true, false, "English", "$1.23 a"},
        {1234567, true, Sys::scientific, false, 2, true, false, "English", "$1.23 e6"},
        {1234567, true, Sys::preferred, false, 2, true, false, "English", "$1.23 e6"},
        {1234567, true, static_cast<Sys>(5), false, 2, true, false, "English", "$1.23 Error"},
        {1234567, false, Sys::generic, false, 2, true, false, "German", "1,23 m"},
        {1.5e7, false, Sys::generic, false, 2, true, false, "English", "15.00 m"},
        {2.5e11, false, Sys::generic, false, 2, true, false, "English", "250.00 b"},
        {1e18, false, Sys::generic, false, 2, true, false, "English", "1.00 ..."},
        {1e7, false, Sys::alphabetic, false, 2, true, false, "English", "1.00 b"},
        {1e31, false, Sys::alphabetic, false, 2, true, false, "English", "1.00 z"},
        {1e32, false, Sys::alphabetic, false, 2, true, false, "English", "1.00 ab"},
        {1e308, false, Sys::scientific, false, 2, true, false, "English", "1.00 e308"},
        {12345678, false, Sys::scientific, false, 3, true, false, "English", "12,345,678"},
        {1.5e9, false, Sys::scientific, false, 3, true, false, "English", "15.00 e8"},  // e - maxParts + 2
        {1.5, false, Sys::scientific, false, 2, false, true, "English", "x1.50"},
        {2e6, false, Sys::scientific, false, 2, true, true, "English", "x2.00 e6"},
        // without rounding the mantissa is cut to 3 decimals before it is written with 2
        {1234999.9999999995, false, Sys::scientific, false, 2, true, false, "English", "1.24 e6"},
        {1234999.9999999995, false, Sys::scientific, false, 2, false, false, "English", "1.23 e6"},
        // non-finite values: the culture's symbols, no crash
        {NaN, false, Sys::scientific, false, 2, true, false, "English", "NaN"},
        {NaN, true, Sys::scientific, false, 2, true, false, "English", "$NaN"},
        {NaN, false, Sys::scientific, true, 2, true, false, "English", "NaN%"},
        {Inf, false, Sys::scientific, false, 2, true, false, "English", "Infinity"},
        {Inf, true, Sys::alphabetic, false, 2, false, false, "English", "$Infinity"},
        {-Inf, false, Sys::generic, false, 2, true, false, "English", "-Infinity"},
        {Inf, false, Sys::scientific, false, 2, true, true, "English", "xInfinity"},
    };
    for (const ExpCase& c : cases) {
        // Set for every row, since the language stays in effect from the row before and the rows
        // mix languages.
        UseLanguage(c.Language);
        // The 0 after MaxParts is the same in all rows, yet suffixed numbers come out with two
        // decimals: in this form it does not shorten the mantissa.
        EXPECT_EQ(LocaHelper::AsExponentialString(c.Value, c.IsMoney, c.System, c.ForcePercent, c.MaxParts, 0,
                                                  c.Round, c.AsMultiplier),
                  c.Expected)
            << c.Value << " money=" << c.IsMoney << " system=" << static_cast<int>(c.System) << " "
            << c.Language;
    }
}

// In this form the exponent is a multiple of three and follows without a space. 1.5e10 with
// MaxParts 2 is "15.0e9"; with MaxParts 3 the exponent drops by one group and the mantissa grows
// to "15,000.0e6".
TEST_F(LocaHelperTest, ExponentialStringBuilderFormCountsThousandGroups) {
    struct Case {
        double Value;
        bool IsMoney, ForcePercent;
        // Here Digits does set the decimals of the mantissa: 1234567 gives "1.23e6" with 2 and
        // "1e6" with 0. Small numbers ignore it, as 1,234.5 with 2 digits shows.
        int MaxParts, Digits;
        bool Round, AsMultiplier;
        std::string Expected;
    };
    const std::vector<Case> cases{
        {1234567, false, false, 2, 2, true, false, "1.23e6"},
        {1234567, true, false, 2, 2, true, false, "$1.23e6"},
        {1234567, false, false, 2, 0, true, false, "1e6"},
        {1.5e10, false, false, 2, 1, true, false, "15.0e9"},
        {1.5e10, false, false, 3, 1, true, false, "15,000.0e6"},
        {1.29e12, false, false, 2, 1, true, false, "1.3e12"},
        {1.29e12, false, false, 2, 1, false, false, "1.2e12"},  // cut to `digits`
        {999999, false, false, 2, 2, true, false, "999,999"},
        {1234.5, false, false, 2, 2, false, false, "1,234.5"},
        {0.25, false, false, 2, 2, true, false, "25%"},
        {3, false, false, 2, 2, true, true, "x3.00"},
        {NaN, false, false, 2, 2, true, false, "NaN"},
        {Inf, true, false, 2, 2, true, false, "$Infinity"},
    };
    // Starts with text in it and is reused for all rows, so the function has to clear the builder
    // before it writes.
    std::string builder = "left over";
    for (const Case& c : cases) {
        const std::string& text = LocaHelper::AsExponentialString(builder, c.Value, c.IsMoney, c.ForcePercent,
                                                                  c.MaxParts, c.Digits, c.Round, c.AsMultiplier);
        // The result is the caller's own builder and not a copy, so the next call with the same
        // builder changes the text a caller still refers to.
        EXPECT_EQ(&text, &builder);
        EXPECT_EQ(builder, c.Expected) << c.Value << " digits=" << c.Digits;
    }
}

TEST_F(LocaHelperTest, ExponentSuffixes) {
    struct Case {
        int Exp;
        Sys System;
        std::string Expected;
    };
    // Alphabetic suffixes start at exponent 6: 6 is "a", 7 is "b", and 5 gives nothing. A value
    // outside the enum yields "Error", so a bad setting shows on screen instead of crashing.
    const std::vector<Case> cases{
        {6, Sys::scientific, "e6"},   {-3, Sys::preferred, "e-3"},  {6, Sys::alphabetic, "a"},
        {5, Sys::alphabetic, ""},     {7, Sys::alphabetic, "b"},    {3, Sys::generic, "k"},
        {15, Sys::generic, "q"},      {18, Sys::generic, "..."},    {6, static_cast<Sys>(7), "Error"},
        {6, static_cast<Sys>(-2), "Error"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocaHelper::GetExpAsString(c.Exp, c.System), c.Expected) << c.Exp << " " << static_cast<int>(c.System);

    // Base 26 with the lowest digit first, so the letters read the other way round from
    // spreadsheet columns: 26 is 0 + 1 x 26, which gives "a" and then "b". 676 has two zero digits
    // before its one and becomes "aab".
    const std::vector<std::pair<int, std::string>> chars{{-1, ""},  {0, "a"},  {1, "b"},   {25, "z"},
                                                         {26, "ab"}, {27, "bb"}, {52, "ac"}, {676, "aab"}};
    for (const auto& [num, expected] : chars) EXPECT_EQ(LocaHelper::DecToChars(num), expected) << num;

    // Each suffix covers the exponents up to its own multiple of three: 4 to 6 are "m", 7 to 9 are
    // "b". Anything up to 3 is "k", negative numbers included, and from 16 on only dots remain.
    const std::vector<std::pair<int, std::string>> generic{{-5, "k"}, {0, "k"},  {3, "k"},  {4, "m"},   {6, "m"},
                                                           {7, "b"},  {9, "b"},  {10, "t"}, {12, "t"},  {13, "q"},
                                                           {15, "q"}, {16, "..."}, {300, "..."}};
    for (const auto& [num, expected] : generic) EXPECT_EQ(LocaHelper::DecToGeneric(num), expected) << num;
}

TEST_F(LocaHelperTest, TextNumberNames) {
    // The index counts thousand groups after the first, so n stands for 1000 to the power n + 1: 1
    // is a million, 2 a billion. The prefixes change with the tens they precede, as in
    // tresvigintillion but trenonagintillion, or sesvigintillion, sexoctogintillion and
    // senonagintillion, so these spellings cannot be made by joining two fixed lists.
    const std::vector<std::pair<int, std::string>> names{
        {-1, ""},
        {0, "thousand"},
        {1, "million"},
        {2, "billion"},
        {10, "decillion"},
        {19, "novendecillion"},
        {20, "vigintillion"},
        {21, "unvigintillion"},
        {22, "duovigintillion"},
        {23, "tresvigintillion"},
        {24, "quattuorvigintillion"},
        {25, "quinquavigintillion"},
        {26, "sesvigintillion"},
        {27, "septemvigintillion"},
        {28, "octovigintillion"},
        {29, "novemvigintillion"},
        {30, "trigintillion"},
        {37, "septentrigintillion"},
        {39, "noventrigintillion"},
        {43, "tresquadragintillion"},
        {56, "sesquinquagintillion"},
        {63, "tresexagintillion"},
        {66, "sesexagintillion"},
        {77, "septenseptuagintillion"},
        {83, "tresoctogintillion"},
        {86, "sexoctogintillion"},
        {87, "septemoctogintillion"},
        {90, "nonagintillion"},
        {93, "trenonagintillion"},
        {96, "senonagintillion"},
        {97, "septenonagintillion"},
        {99, "novenonagintillion"},
        {100, "unbelievableillion"},
    };
    for (const auto& [n, expected] : names) EXPECT_EQ(LocaHelper::LookupTextNumber(n), expected) << n;
}

TEST_F(LocaHelperTest, TextNumberStringTable) {
    struct Case {
        double Value;
        bool IsMoney;
        int MaxParts, Digits;
        bool Round;
        std::string Language, Expected;
    };
    // 3.5e9 lies in the billions, index 2. With MaxParts 3 the name stays one step lower, which
    // turns 2.5e13 into "25,000.00 billion". 1e303 is 1000 to the power 101, so index 100 and the
    // catch-all name. The names stay English in every language; only the number follows the
    // culture.
    const std::vector<Case> cases{
        {3.5e9, false, 2, 2, true, "English", "3.50 billion"},
        {3.5e9, true, 2, 2, true, "English", "$3.50 billion"},
        {3.5e9, false, 2, 2, true, "German", "3,50 billion"},
        {1e6, false, 2, 2, true, "English", "1.00 million"},
        {1234567, false, 2, 0, true, "English", "1 million"},
        {1.29e12, false, 2, 1, true, "English", "1.3 trillion"},
        {1.29e12, false, 2, 1, false, "English", "1.2 trillion"},
        {2.5e13, false, 3, 2, true, "English", "25,000.00 billion"},
        {1e303, false, 2, 2, true, "English", "1.00 unbelievableillion"},
        {999999, false, 2, 2, true, "English", ""},  // small numbers get no text
        {-5e9, false, 2, 2, true, "English", ""},
        {0, false, 2, 2, true, "English", ""},
        {NaN, false, 2, 2, true, "English", ""},
        {Inf, true, 2, 2, true, "English", ""},
    };
    for (const Case& c : cases) {
        UseLanguage(c.Language);
        EXPECT_EQ(LocaHelper::AsTextNumberString(c.Value, c.IsMoney, c.MaxParts, c.Digits, c.Round), c.Expected)
            << c.Value << " " << c.Language;
    }
}

TEST_F(LocaHelperTest, TimeStringTable) {
    // T is a float count of seconds, or of minutes when IsInSeconds is false. ShowMinutes adds the
    // minutes to days and hours; Spacing puts a space between the units.
    struct Case {
        float T;
        bool IsInSeconds, ShowMinutes, Spacing;
        std::string Language, Expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Normally the two largest units are shown and the rest is cut: 3725 s is 1 h, 2 min and 5 s,
    // and becomes "1h2min". A zero second unit is left out, so 86459 is just "1d", but ShowMinutes
    // keeps it, as in "1h0min". Fractions are rounded first, with halves going to the even number:
    // 1.5 and 2.5 both give 2 s, and 59.5 becomes a full minute.
    const std::vector<Case> cases{
        {45, true, false, false, "English", "45s"},
        {0, true, false, false, "English", "0s"},
        {125, true, false, false, "English", "2min5s"},
        {600, true, false, false, "English", "10min"},
        {3600, true, false, false, "English", "1h"},
        {3725, true, false, false, "English", "1h2min"},
        {3725, true, false, true, "English", "1h 2min"},
        {61, true, false, true, "English", "1min 1s"},
        {86400, true, false, false, "English", "1d"},
        {86459, true, false, false, "English", "1d"},
        {90061, true, false, false, "English", "1d1h"},
        {90061, true, true, false, "English", "1d1h1min"},
        {90061, true, true, true, "English", "1d 1h 1min"},
        {192720, true, false, false, "English", "2d5h"},
        {3600, true, true, false, "English", "1h0min"},
        {-65, true, false, false, "English", "-5s"},
        {59.5f, true, false, false, "English", "1min"},
        {0.5f, true, false, false, "English", "0s"},
        {1.5f, true, false, false, "English", "2s"},
        {2.5f, true, false, false, "English", "2s"},
        // minutes
        {90, false, false, false, "English", "1h30min"},
        {30, false, false, false, "English", "30min"},
        {1500, false, false, true, "English", "1d 1h"},
        {0, false, false, false, "English", "0s"},
        // translated units; trimmed at both ends
        {3725, true, false, true, "German", "1Std 2Min"},
        {45, true, false, false, "German", "45Sek"},
        {90061, true, false, false, "German", "1T1Std"},
        // a language without the keys uses the built-in units
        {3725, true, false, false, "Russian", "1h2min"},
        // non-finite: NaN is 0 s, infinities clamp to the int32 range of seconds
        {std::numeric_limits<float>::quiet_NaN(), true, false, false, "English", "0s"},
        {inf, true, false, false, "English", "24855d3h"},
        {-inf, true, false, false, "English", "-8s"},
        {1e12f, false, false, false, "English", "1491308d2h"},
    };
    for (const Case& c : cases) {
        // The unit names come from the phrase table of the active language, so it has to be set
        // before the call.
        UseLanguage(c.Language);
        EXPECT_EQ(LocaHelper::AsTimeString(c.T, c.IsInSeconds, c.ShowMinutes, c.Spacing), c.Expected)
            << c.T << " seconds=" << c.IsInSeconds << " minutes=" << c.ShowMinutes << " " << c.Language;
    }
}

TEST_F(LocaHelperTest, TimeStringBuilderFormNeitherSpacesNorTrims) {
    std::string builder = "left over";
    // This form has no Spacing parameter; its last argument is ShowMinutes. Returning the same
    // builder lets a caller go on using its storage.
    EXPECT_EQ(&LocaHelper::AsTimeString(builder, 90061, true, true), &builder);
    EXPECT_EQ(builder, "1d1h1min");
    LocaHelper::AsTimeString(builder, 125, true, false);
    EXPECT_EQ(builder, "2min5s");
    UseLanguage("German");
    LocaHelper::AsTimeString(builder, 45, true, false);
    // The German word for seconds ends with a space in the phrase table. It stays here, while the
    // string-returning form trims it to "45Sek", so the caller of the builder form has to expect
    // it.
    EXPECT_EQ(builder, "45Sek ");
    // The shared builder comes with at least 50 characters reserved, so short texts need no new
    // memory.
    EXPECT_EQ(LocaHelper::TempBuilder().capacity() >= 50, true);
}

TEST_F(LocaHelperTest, LanguageNamesMapToCodes) {
    // Upper and lower case do not matter, but the name must otherwise match: a leading space or
    // the German word "Deutsch" falls back to EN, as does the empty string.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"German", "DE"},  {"GERMAN", "DE"},  {"russian", "RU"},    {"French", "FR"},  {"Portuguese", "PT"},
        {"Italian", "IT"}, {"Spanish", "ES"}, {"English", "EN"},    {"", "EN"},        {"Deutsch", "EN"},
        {"Klingon", "EN"}, {" German", "EN"},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(LocaHelper::languageToISO(name), code) << name;
}

TEST_F(LocaHelperTest, DisplayCultureFollowsTheLanguage) {
    struct Case {
        std::string Language, Culture, Number;
    };
    // Portuguese maps to the Brazilian culture, pt-BR. The format "N" stands for two decimals with
    // grouping, so one number shows both the group and the decimal separator of each culture.
    const std::vector<Case> cases{
        {"English", "en-US", "1,234.50"},           {"German", "de-DE", "1.234,50"},
        {"Russian", "ru-RU", "1" + Nbsp + "234,50"}, {"French", "fr-FR", "1" + NarrowNbsp + "234,50"},
        {"Portuguese", "pt-BR", "1.234,50"},         {"Italian", "it-IT", "1.234,50"},
        {"Spanish", "es-ES", "1.234,50"},
    };
    for (const Case& c : cases) {
        UseLanguage(c.Language);
        EXPECT_EQ(LocaHelper::Culture().Name, c.Culture);
        EXPECT_EQ(pryl::TextFormat::FormatNumber(LocaHelper::Culture(), 1234.5, "N"), c.Number) << c.Language;
    }
}

TEST_F(LocaHelperTest, LanguageSwitchShowsAtTheNextCall) {
    // Formats once in English before the switch, so that a culture is already cached and the
    // German result below proves that it was replaced.
    EXPECT_EQ(LocaHelper::AsExponentialString(1234.5, false, Sys::scientific, false, 2, 0, false, false), "1,234.5");
    ASSERT_TRUE(engine::Localization::Instance().SetLanguage("German"));
    LocaHelper::ResetCulture();
    EXPECT_EQ(LocaHelper::AsExponentialString(1234.5, false, Sys::scientific, false, 2, 0, false, false), "1.234,5");
    // A switch without a reset is not missed either: the culture is made for a language.
    ASSERT_TRUE(engine::Localization::Instance().SetLanguage("English"));
    EXPECT_EQ(LocaHelper::Culture().Name, "en-US");
}

TEST_F(LocaHelperTest, DeviceLanguageCode) {
    // This lookup is separate from languageToISO and stricter: "german" in lower case falls back
    // to EN. Some codes are not the current ISO ones, such as IW for Hebrew, IN for Indonesian and
    // BY for Belarusian, so they must not be swapped for a standard table without checking who
    // reads them.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Afrikaans", "AF"},  {"Belarusian", "BY"},       {"Chinese", "ZH"},     {"English", "EN"},
        {"German", "DE"},     {"Hebrew", "IW"},           {"Hungarian", "HU"},   {"Indonesian", "IN"},
        {"Norwegian", "NO"},  {"Serbo-Croatian", "SH"},   {"SerboCroatian", "SH"}, {"Ukrainian", "UK"},
        {"Vietnamese", "VI"}, {"ChineseSimplified", "EN"}, {"ChineseTraditional", "EN"}, {"Hindi", "EN"},
        {"Unknown", "EN"},    {"german", "EN"},
    };
    for (const auto& [language, code] : cases) {
        // A new sink for each row, so that the log comparison sees exactly the one line of this
        // call and none from the rows before.
        engine::CapturingLogSink log;
        engine::Device::SetSystemLanguage(language);
        EXPECT_EQ(LocaHelper::Get2LetterISOCodeFromSystemLanguage(), code) << language;
        EXPECT_EQ(log.Texts(engine::LogLevel::Info), std::vector<std::string>{"Lang: " + code});
    }
    // The system language is global state and would otherwise stay at the last row's value for the
    // tests that follow.
    engine::Device::Reset();
}

TEST_F(LocaHelperTest, TranslatedFormatsDegradeToTheirText) {
    // Replaces the small English table from the fixture with texts for this test; the fixture
    // clears the override again afterwards.
    engine::Assets::Override("Localization/English", R"({"Goal":"Reach {0:N0} coins in {1}",
        "Broken":"Reach {0 coins","TooFew":"Reach {0} coins in {1}","Plain":"No placeholders"})");
    // The phrases were set up before the override, so they have to be loaded again or the lookups
    // would still use the old table.
    engine::Localization::Instance().Reload();
    engine::CapturingLogSink log;

    // The N0 inside the placeholder groups the number by the display culture, which is English
    // here: 1234567 becomes 1,234,567.
    EXPECT_EQ(LocaHelper::FormatTranslated("Goal", {1234567, "1d"}), "Reach 1,234,567 coins in 1d");
    EXPECT_EQ(LocaHelper::FormatTranslated("Plain", {1, 2}), "No placeholders");
    EXPECT_EQ(LocaHelper::FormatTranslated("Missing {0}", {5}), "Missing 5");  // the key itself is the text
    // Neither surplus arguments nor a key without translation count as a mistake, so nothing is
    // logged up to this point.
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_EQ(LocaHelper::FormatTranslated("Broken", {5}), "Reach {0 coins");
    // One missing argument keeps the whole text as it is: {0} is not filled either, although a
    // value for it was given.
    EXPECT_EQ(LocaHelper::FormatTranslated("TooFew", {5}), "Reach {0} coins in {1}");
    EXPECT_EQ(LocaHelper::FormatTranslated("TooFew", {5}), "Reach {0} coins in {1}");
    // The warning is remembered per text, and this memory lasts beyond a single test. The count of
    // 1 holds only because the fixture makes TextFormat forget its warnings before each test.
    EXPECT_EQ(log.Count("Reach {0} coins in {1}"), 1u);  // once per text, not once per frame
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Reach {0 coins"));
}
