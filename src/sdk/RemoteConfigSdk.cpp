/*
 * Converts a configuration text on each call; text that does not fit gives nullopt, never a
 * default.
 */
#include "sdk/RemoteConfigSdk.h"

#include <array>
#include <cmath>

#include "engine/Json.h"
#include "engine/Numerics.h"
#include "engine/Text.h"

namespace sdk {

namespace {

}  // namespace

std::optional<bool> RemoteConfigValue::AsBool() const {
    static constexpr std::array<std::string_view, 6> truths{"1", "true", "t", "yes", "y", "on"};
    static constexpr std::array<std::string_view, 6> falsehoods{"0", "false", "f", "no", "n", "off"};
    // " Yes\n" is trimmed to "Yes" and gives true; "2" is in neither list and gives nullopt.
    std::string_view t = engine::Trim(Text, " \t\r\n");
    for (auto w : truths)
        if (engine::EqualsIgnoreCase(t, w)) return true;
    for (auto w : falsehoods)
        if (engine::EqualsIgnoreCase(t, w)) return false;
    return std::nullopt;
}

std::optional<double> RemoteConfigValue::AsDouble() const {
    double d = 0;
    if (!engine::num::TryParseInvariant(Text, d)) return std::nullopt;
    return d;
}

std::optional<std::int64_t> RemoteConfigValue::AsLong() const {
    std::int64_t n = 0;
    // Whole numbers are tried first because a double is not exact beyond 2^53: 9007199254740993
    // would become 9007199254740992.
    if (engine::num::TryParseInt64(Text, n)) return n;
    double d = 0;
    if (!engine::num::TryParseInvariant(Text, d)) return std::nullopt;
    // "-2.9" truncates to -2; a value that TryToInt64 refuses gives nullopt.
    if (!engine::num::TryToInt64(std::trunc(d), n)) return std::nullopt;
    return n;
}

}  // namespace sdk
