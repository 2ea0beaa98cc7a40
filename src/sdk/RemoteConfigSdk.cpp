#include "sdk/RemoteConfigSdk.h"

#include <array>
#include <cmath>

#include "engine/Json.h"
#include "engine/Numerics.h"

namespace sdk {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<bool> RemoteConfigValue::AsBool() const {
    static constexpr std::array<std::string_view, 6> truths{"1", "true", "t", "yes", "y", "on"};
    static constexpr std::array<std::string_view, 6> falsehoods{"0", "false", "f", "no", "n", "off"};
    std::string_view t = Trim(Text);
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
    if (engine::num::TryParseInt64(Text, n)) return n;
    double d = 0;
    if (!engine::num::TryParseInvariant(Text, d)) return std::nullopt;
    if (!engine::num::TryToInt64(std::trunc(d), n)) return std::nullopt;
    return n;
}

}  // namespace sdk
