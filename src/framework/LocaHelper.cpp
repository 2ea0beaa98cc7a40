#include "framework/LocaHelper.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <utility>

#include "engine/Device.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Numerics.h"
#include "engine/Text.h"

namespace pryl {

namespace {

const std::array<const char*, 19> BIG_NUMBER_BASE{
    "million",     "billion",     "trillion",     "quadrillion",       "quintillion",      "sextillion",
    "septillion",  "octillion",   "nonillion",    "decillion",         "undecillion",      "duodecillion",
    "tredecillion", "quattuordecillion", "quinquadecillion", "sedecillion", "septendecillion", "octodecillion",
    "novendecillion"};
const std::array<const char*, 9> BIG_NUMBER_UNITS{"un",      "duo",   "tre",   "quattuor", "quinqua",
                                                  "se",      "septe", "octo",  "nove"};
// The first entry is never used: names from 20 on use tens digits 2 to 9.
const std::array<const char*, 9> BIG_NUMBER_TENS{"deci",          "vigintillion",      "trigintillion",
                                                 "quadragintillion", "quinquagintillion", "sexagintillion",
                                                 "septuagintillion", "octogintillion",    "nonagintillion"};

// The platform's language names and their codes. The codes are the table's
// own: Belarusian "BY", Hebrew "IW", Indonesian "IN".
const std::array<std::pair<const char*, const char*>, 41> SystemLanguageCodes{{
    {"Afrikaans", "AF"},  {"Arabic", "AR"},     {"Basque", "EU"},     {"Belarusian", "BY"},
    {"Bulgarian", "BG"},  {"Catalan", "CA"},    {"Chinese", "ZH"},    {"Czech", "CS"},
    {"Danish", "DA"},     {"Dutch", "NL"},      {"English", "EN"},    {"Estonian", "ET"},
    {"Faroese", "FO"},    {"Finnish", "FI"},    {"French", "FR"},     {"German", "DE"},
    {"Greek", "EL"},      {"Hebrew", "IW"},     {"Hungarian", "HU"},  {"Icelandic", "IS"},
    {"Indonesian", "IN"}, {"Italian", "IT"},    {"Japanese", "JA"},   {"Korean", "KO"},
    {"Latvian", "LV"},    {"Lithuanian", "LT"}, {"Norwegian", "NO"},  {"Polish", "PL"},
    {"Portuguese", "PT"}, {"Romanian", "RO"},   {"Russian", "RU"},    {"Serbo-Croatian", "SH"},
    {"SerboCroatian", "SH"}, {"Slovak", "SK"},  {"Slovenian", "SL"},  {"Spanish", "ES"},
    {"Swedish", "SV"},    {"Thai", "TH"},       {"Turkish", "TR"},    {"Ukrainian", "UK"},
    {"Vietnamese", "VI"},
}};

struct CultureCache {
    const CultureInfo* Culture = nullptr;
    std::string Language;  // the localisation language the culture was made for
};

CultureCache& Cache() {
    static CultureCache cache;
    return cache;
}

// The integer part of log10(value): NaN (a negative value) gives 0, an
// infinite logarithm (zero, infinite values) the smallest integer.
int TruncatedLog10(double value) {
    double l = std::log10(value);
    if (std::isnan(l)) return 0;
    if (std::isinf(l)) return INT_MIN;
    return static_cast<int>(std::trunc(l));
}

// floor(v x 10^k) / 10^k; a value whose scaled form does not fit a double is
// left as it is rather than turned into an infinity.
double Cut(double v, int k) {
    if (!std::isfinite(v)) return v;
    double p = std::pow(10.0, k);
    double scaled = v * p;
    if (!std::isfinite(scaled)) return v;
    return std::floor(scaled) / p;
}

int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

int ClampDigits(int digits) { return std::clamp(digits, 0, 99); }

std::string Number(double v, std::string_view spec) { return TextFormat::FormatNumber(LocaHelper::Culture(), v, spec); }

std::string GroupedSpec(int digits) {
    std::string spec(1, 'N');
    spec += std::to_string(ClampDigits(digits));
    return spec;
}

bool PercentCase(double value, bool isMoney, bool forcePercent, bool asMultiplier) {
    return !asMultiplier && (forcePercent || (0 < value && value < 1 && !isMoney));
}

std::string PercentText(double value) {
    double v = value * 100;
    return Number(v, std::fabs(v - engine::num::RoundHalfEven(v)) < 0.1 ? "N0" : "N2") + "%";
}

// Below the exponent threshold: the number in full.
std::string SmallNumberText(double value, const std::string& prefix, bool round, bool asMultiplier) {
    if (asMultiplier) return prefix + "x" + Number(value, "N2");
    if (round) return prefix + Number(value, "N0");
    return prefix + Number(value, std::fabs(value - engine::num::RoundHalfEven(value)) < 0.05 ? "N0" : "N1");
}

std::string Unit(std::string_view key, const char* fallback) {
    return engine::Localization::Instance().Translate(key).value_or(fallback);
}

void WriteTime(std::string& text, float t, bool isInSeconds, bool showMinutes, std::string_view sep) {
    const int n = engine::num::ToInt32Saturating(engine::num::RoundHalfEven(static_cast<double>(t)));
    const int s = isInSeconds ? n % 60 : 0;
    const int M = isInSeconds ? n / 60 : n;
    int r = M;
    bool big = false;
    if (M >= 1440) {
        text += std::to_string(M / 1440) + Unit("AbbreviationDays", "d");
        text += sep;
        r = M % 1440;
    }
    if (r >= 60) {
        text += std::to_string(r / 60) + Unit("AbbreviationHours", "h");
        text += sep;
        big = true;
    } else {
        big = M >= 1440;
    }
    if ((M < 1440 && r % 60 > 0) || showMinutes) {
        text += std::to_string(r % 60) + Unit("AbbreviationMinutes", "min");
        text += sep;
    }
    if ((big || s <= 0) && !text.empty()) return;
    text += std::to_string(s) + Unit("AbbreviationSeconds", "s");
    text += sep;
}

}  // namespace

const CultureInfo& LocaHelper::Culture() {
    CultureCache& cache = Cache();
    const std::string& language = engine::Localization::Instance().CurrentLanguage();
    if (!cache.Culture || cache.Language != language) {
        const CultureInfo* culture = CultureInfo::ForLanguageCode(languageToISO(language));
        cache.Culture = culture ? culture : &CultureInfo::English();
        cache.Language = language;
    }
    return *cache.Culture;
}

void LocaHelper::ResetCulture() { Cache() = CultureCache{}; }

std::string LocaHelper::languageToISO(std::string_view language) {
    const std::string lower = engine::ToLower(language);
    if (lower == "german") return "DE";
    if (lower == "russian") return "RU";
    if (lower == "french") return "FR";
    if (lower == "portuguese") return "PT";
    if (lower == "italian") return "IT";
    if (lower == "spanish") return "ES";
    return "EN";
}

std::string LocaHelper::AsExponentialString(double numberValue, bool isMoney, ExponentSystem exponentSystem,
                                            bool forcePercent, int maxParts, int /*digits*/, bool round,
                                            bool asMultiplier) {
    if (PercentCase(numberValue, isMoney, forcePercent, asMultiplier)) return PercentText(numberValue);
    long long e = TruncatedLog10(numberValue);
    if (exponentSystem == ExponentSystem::generic) e = (e / 3) * 3;
    std::string prefix = isMoney ? "$" : "";
    if (e < 3LL * maxParts) return SmallNumberText(numberValue, prefix, round, asMultiplier);

    if (asMultiplier) prefix += "x";
    long long exp = exponentSystem == ExponentSystem::generic ? e : e - maxParts + 2;
    double v = numberValue / std::pow(10.0, static_cast<double>(exp));
    if (!round) v = Cut(v, 3);
    return prefix + Number(v, "N") + " " + GetExpAsString(ClampToInt(exp), exponentSystem);
}

const std::string& LocaHelper::AsExponentialString(std::string& builder, double numberValue, bool isMoney,
                                                   bool forcePercent, int maxParts, int digits, bool round,
                                                   bool asMultiplier) {
    builder.clear();
    if (PercentCase(numberValue, isMoney, forcePercent, asMultiplier)) {
        builder += PercentText(numberValue);
        return builder;
    }
    long long groups = TruncatedLog10(numberValue) / 3;
    std::string prefix = isMoney ? "$" : "";
    if (groups < maxParts) {
        builder += SmallNumberText(numberValue, prefix, round, asMultiplier);
        return builder;
    }
    if (asMultiplier) prefix += "x";
    long long k = groups - maxParts + 2;
    double v = numberValue / std::pow(1000.0, static_cast<double>(k));
    if (!round) v = Cut(v, ClampDigits(digits));
    builder += prefix;
    builder += Number(v, GroupedSpec(digits));
    builder += "e";
    builder += std::to_string(3 * k);
    return builder;
}

std::string LocaHelper::GetExpAsString(int exp, ExponentSystem exponentSystem) {
    switch (exponentSystem) {
        case ExponentSystem::generic: return DecToGeneric(exp);
        case ExponentSystem::alphabetic: return DecToChars(ClampToInt(static_cast<long long>(exp) - 6));
        case ExponentSystem::scientific:
        case ExponentSystem::preferred: {
            std::string text(1, 'e');
            text += std::to_string(exp);
            return text;
        }
    }
    return "Error";
}

std::string LocaHelper::DecToChars(int num) {
    if (num < 0) return "";
    if (num == 0) return "a";
    std::string text;
    for (; num > 0; num /= 26) text.push_back(static_cast<char>('a' + num % 26));
    return text;
}

std::string LocaHelper::DecToGeneric(int num) {
    if (num < 4) return "k";
    if (num <= 6) return "m";
    if (num <= 9) return "b";
    if (num <= 12) return "t";
    if (num <= 15) return "q";
    return "...";
}

std::string LocaHelper::AsTextNumberString(double numberValue, bool isMoney, int maxParts, int digits,
                                           bool round) {
    long long groups = TruncatedLog10(numberValue) / 3;
    if (groups < maxParts) return "";
    long long k = groups - maxParts + 2;
    double v = numberValue / std::pow(1000.0, static_cast<double>(k));
    if (!round) v = Cut(v, ClampDigits(digits));
    std::string text = isMoney ? "$" : "";
    text += Number(v, GroupedSpec(digits));
    text += ' ';
    text += LookupTextNumber(ClampToInt(groups - maxParts + 1));
    return text;
}

std::string LocaHelper::LookupTextNumber(int shortScale) {
    const int n = shortScale;
    if (n < 0) return "";
    if (n == 0) return "thousand";  // 10^3; no caller asks, but it must not fall off the table
    if (n <= 19) return BIG_NUMBER_BASE[static_cast<size_t>(n - 1)];
    if (n > 99) return "unbelievableillion";
    const int t = n / 10, u = n % 10;
    const std::string tens = BIG_NUMBER_TENS[static_cast<size_t>(t - 1)];
    if (u == 0) return tens;
    const char* infix = "";
    if (u == 3 || u == 6) {
        if (n < 60) infix = "s";
        else if (n >= 80 && n <= 89) infix = u == 3 ? "s" : "x";
    } else if (u == 7 || u == 9) {
        if (t == 2 || t == 8) infix = "m";
        else if (t != 9) infix = "n";
    }
    std::string name = BIG_NUMBER_UNITS[static_cast<size_t>(u - 1)];
    name += infix;
    name += tens;
    return name;
}

std::string LocaHelper::AsTimeString(float t, bool isInSeconds, bool showMinutes, bool spacing) {
    std::string text;
    WriteTime(text, t, isInSeconds, showMinutes, spacing ? " " : "");
    return std::string(engine::Trim(text));
}

const std::string& LocaHelper::AsTimeString(std::string& builder, float t, bool isInSeconds, bool showMinutes) {
    builder.clear();
    WriteTime(builder, t, isInSeconds, showMinutes, "");
    return builder;
}

std::string LocaHelper::Get2LetterISOCodeFromSystemLanguage() {
    const std::string language = engine::Device::SystemLanguage();
    std::string code = "EN";
    for (const auto& [name, iso] : SystemLanguageCodes)
        if (language == name) {
            code = iso;
            break;
        }
    engine::Log::Info("Lang: " + code);
    return code;
}

std::string& LocaHelper::TempBuilder() {
    static std::string builder = [] {
        std::string s;
        s.reserve(50);
        return s;
    }();
    return builder;
}

std::string LocaHelper::TranslateOrKey(std::string_view key) {
    return engine::Localization::Instance().Translate(key).value_or(std::string(key));
}

std::string LocaHelper::FormatTranslated(std::string_view key, std::initializer_list<FormatArg> args) {
    return TextFormat::Format(CultureInfo::Invariant(), TranslateOrKey(key), args);
}

}  // namespace pryl
