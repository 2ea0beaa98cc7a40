#pragma once
// Number, date and composite formatting in a given culture, with the pattern
// language the game's texts and translations are written in:
//
//   composite   "Reach {0:N0} coins in {1}", "{0,-8}|", "{{literal}}"
//   standard    N[n] F[n] P[n] E[n] G[n] R, and D[n] X[n] for integers;
//               n up to 99; a lower-case letter works the same (x: lower hex)
//   custom      0 # . , % ‰ 'quoted' "quoted" \escape and up to three
//               ;-sections (positive;negative;zero): "0.##", "0,0", "#,##0.00"
//   dates       d D f F g G t T s u R, or custom tokens (see CultureInfo.h)
//
// Numbers are taken to 15 significant digits and rounded half away from zero,
// as the runtime the texts were written for does ("N2" of 1.005 is "1.01").
// The default format ("" or G without precision) is the shortest text that
// reads back as the same number. NaN and infinities give the culture's symbols
// whatever the format. Currency ("C") and exponent placeholders in custom
// formats are not supported: such a format is reported as invalid.
//
// A format that cannot be applied (an unclosed brace, a lone "}", an index
// beyond the arguments, a bad specifier) never throws: TryFormat reports why,
// Format logs a warning once per format text and gives the text unchanged.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "framework/CultureInfo.h"

namespace pryl {

// One argument of a composite format: nothing (written as the empty text),
// a bool ("True"/"False"), an integer, a float, a double or a text. Texts and
// bools ignore format specifiers.
class FormatArg {
public:
    FormatArg() = default;
    FormatArg(std::nullptr_t) {}
    FormatArg(bool v) : value(v) {}
    FormatArg(double v) : value(v) {}
    FormatArg(float v) : value(v) {}
    template <class I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>)
    FormatArg(I v) {
        if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(std::int64_t))
            value = static_cast<std::uint64_t>(v);
        else
            value = static_cast<std::int64_t>(v);
    }
    FormatArg(const char* v) : value(std::string(v ? v : "")) {}
    FormatArg(std::string_view v) : value(std::string(v)) {}
    FormatArg(std::string v) : value(std::move(v)) {}
    FormatArg(const std::optional<std::string>& v) {
        if (v) value = *v;
    }

    using Value = std::variant<std::monostate, bool, std::int64_t, std::uint64_t, float, double, std::string>;
    const Value& Get() const { return value; }

private:
    Value value;
};

class TextFormat {
public:
    // Composite formatting. nullopt when the format cannot be applied; `error`
    // then says why.
    static std::optional<std::string> TryFormat(const CultureInfo& culture, std::string_view format,
                                                std::span<const FormatArg> args, std::string* error = nullptr);
    // The same; a format that cannot be applied is logged as a warning and
    // given back unchanged.
    static std::string Format(const CultureInfo& culture, std::string_view format, std::span<const FormatArg> args);
    static std::string Format(const CultureInfo& culture, std::string_view format,
                              std::initializer_list<FormatArg> args) {
        return Format(culture, format, std::span<const FormatArg>(args.begin(), args.size()));
    }
    // In the invariant culture, the main thread's culture.
    static std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
        return Format(CultureInfo::Invariant(), format, args);
    }

    // One value with a format specifier ("N0", "0.##", "" for the default).
    static std::optional<std::string> TryFormatValue(const CultureInfo& culture, const FormatArg& value,
                                                     std::string_view specifier, std::string* error = nullptr);
    // A number with a specifier the caller knows to be valid; an invalid one
    // gives the default text.
    static std::string FormatNumber(const CultureInfo& culture, double value, std::string_view specifier);

    // Format warns once per format text; this forgets which were warned (tests).
    static void ForgetWarnings();

    // A moment given as Unix seconds, written at UTC (offset zero) with a
    // standard ("F") or custom date pattern. Years outside 1 to 9999 are
    // written with as many digits as they need. An invalid pattern gives the
    // pattern itself.
    static std::string FormatDateTime(const CultureInfo& culture, std::int64_t unixSeconds,
                                      std::string_view pattern);
};

}  // namespace pryl
