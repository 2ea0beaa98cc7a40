#pragma once
// The short texts every screen shows for numbers and durations, in the culture
// of the current display language: big numbers with exponent suffixes,
// percentages and multipliers, short-scale names ("3.50 billion"), durations
// with the localised unit abbreviations, and the device language's code.
//
// Non-finite numbers never throw or crash: NaN, +inf and -inf follow the same
// steps as any other value and come out as the culture's symbols ("NaN",
// "Infinity", "-Infinity"), with "$" before them for money; a NaN duration is
// 0 s and an infinite or too long one is clamped to the int32 range of seconds.
//
// Main thread only: the cached culture and TempBuilder() are unsynchronised.
#include <string>
#include <string_view>

#include "framework/CultureInfo.h"
#include "framework/TextFormat.h"

namespace pryl {

class LocaHelper {
public:
    enum class ExponentSystem { preferred = -1, scientific = 0, alphabetic = 1, generic = 2 };

    // The display culture of the current localisation language (en-US for a
    // language the game has no culture for). Made on first use and kept until
    // ResetCulture or until the current language is another one.
    static const CultureInfo& Culture();
    // Drops the cached culture; the next formatting call makes it again.
    static void ResetCulture();
    // "German" (any case) -> "DE", likewise RU, FR, PT, IT, ES; anything else "EN".
    static std::string languageToISO(std::string_view language);

    // Exponent-suffix text (percent case, small numbers in full, big numbers as a
    // mantissa and the suffix of `exponentSystem`). `digits` is not used here.
    static std::string AsExponentialString(double numberValue, bool isMoney, ExponentSystem exponentSystem,
                                           bool forcePercent, int maxParts, int digits, bool round,
                                           bool asMultiplier);
    // Builder form: clears `builder`, writes the text into it and returns it.
    // Counts thousand groups against `maxParts` and writes big numbers as
    // "1.23e6" whatever the exponent system.
    static const std::string& AsExponentialString(std::string& builder, double numberValue, bool isMoney,
                                                  bool forcePercent, int maxParts, int digits, bool round,
                                                  bool asMultiplier);
    static std::string GetExpAsString(int exp, ExponentSystem exponentSystem);
    static std::string DecToChars(int num);    // 0 "a", 1 "b", 26 "ab"; negative ""
    static std::string DecToGeneric(int num);  // "k", "m", "b", "t", "q", "..."

    // "3.50 billion"; the empty text below 1000^maxParts.
    static std::string AsTextNumberString(double numberValue, bool isMoney, int maxParts, int digits, bool round);
    // The short-scale name of 10^(3 x shortScale + 3): 1 "million", 20 "vigintillion".
    static std::string LookupTextNumber(int shortScale);

    // Duration text: "1d1h", "2min5s", with the localised abbreviations of
    // "AbbreviationDays", "AbbreviationHours", "AbbreviationMinutes" and
    // "AbbreviationSeconds" (fallbacks "d", "h", "min", "s"). Without
    // `isInSeconds`, `t` counts minutes.
    static std::string AsTimeString(float t, bool isInSeconds, bool showMinutes, bool spacing);
    // Builder form: no spacing, no trimming.
    static const std::string& AsTimeString(std::string& builder, float t, bool isInSeconds, bool showMinutes);

    // Upper-case two-letter code of the device language ("EN" for languages
    // outside the table); logs "Lang: " + code.
    static std::string Get2LetterISOCodeFromSystemLanguage();

    // The shared builder (50 characters reserved) for texts rebuilt every frame.
    // No two uses may interleave.
    static std::string& TempBuilder();

    // The text of a localisation key in the current language, or the key itself.
    static std::string TranslateOrKey(std::string_view key);
    // TranslateOrKey(key) composite-formatted with `args` in the main thread's
    // (invariant) culture. A translation whose placeholders cannot be filled
    // (malformed, or an index beyond the arguments) is logged and given unformatted.
    static std::string FormatTranslated(std::string_view key, std::initializer_list<FormatArg> args);
};

}  // namespace pryl
