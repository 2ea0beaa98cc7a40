#pragma once
// Number and date conventions of one display language. The game carries its
// own table instead of asking the machine's installed locales, so a text looks
// the same on every device and in every test.
//
// Cultures: the invariant culture (the main thread's culture for numbers in
// files and logs) and one specific culture per supported display language:
// en-US, de-DE, ru-RU, fr-FR, pt-BR, it-IT, es-ES.
#include <array>
#include <string>
#include <string_view>

namespace pryl {

struct CultureInfo {
    std::string Name;                   // "de-DE"; empty for the invariant culture
    std::string TwoLetterLanguageName;  // "de"; "iv" for the invariant culture

    // ---- numbers ----
    std::string DecimalSeparator = ".";
    std::string GroupSeparator = ",";
    std::string NegativeSign = "-";
    std::string PercentSymbol = "%";
    int NumberDecimalDigits = 2;   // "N" and "F" without a precision
    int PercentDecimalDigits = 2;  // "P" without a precision
    // Percent layouts: "n" stands for the number, "%" for PercentSymbol.
    std::string PercentPositivePattern = "n %";
    std::string PercentNegativePattern = "-n %";
    std::string NaNSymbol = "NaN";
    std::string PositiveInfinitySymbol = "Infinity";
    std::string NegativeInfinitySymbol = "-Infinity";

    // ---- dates and times ----
    // Patterns use the custom date tokens (d, dd, ddd, dddd, M ... MMMM, yy,
    // yyyy, h, hh, H, HH, m, mm, s, ss, tt, quoted literals); "/" stands for
    // DateSeparator and ":" for TimeSeparator.
    std::string ShortDatePattern;  // "d"
    std::string LongDatePattern;   // "D"
    std::string ShortTimePattern;  // "t"
    std::string LongTimePattern;   // "T"
    std::string DateSeparator = "/";
    std::string TimeSeparator = ":";
    std::string AMDesignator = "AM";
    std::string PMDesignator = "PM";
    std::array<std::string, 7> DayNames;  // Sunday first
    std::array<std::string, 7> AbbreviatedDayNames;
    std::array<std::string, 12> MonthNames;
    // Month names after a day number ("1 января"); equal to MonthNames where the
    // language does not inflect them.
    std::array<std::string, 12> MonthGenitiveNames;
    std::array<std::string, 12> AbbreviatedMonthNames;

    // "F": the long date, a blank, the long time.
    std::string FullDateTimePattern() const { return LongDatePattern + " " + LongTimePattern; }

    static const CultureInfo& Invariant();
    // The specific culture of a two-letter language code, any case ("de" gives
    // de-DE, "PT" pt-BR); nullptr for a code the game has no culture for.
    static const CultureInfo* ForLanguageCode(std::string_view code);
    // The culture of English texts (en-US): the fallback display culture.
    static const CultureInfo& English();
};

}  // namespace pryl
