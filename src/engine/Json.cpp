#include "engine/Json.h"

#include <cctype>
#include <cstdio>

namespace engine {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

namespace json {

std::optional<Json> Parse(std::string_view text, std::string* error) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::string Dump(const Json& j, bool pretty) {
    return j.dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

double FloatToJsonNumber(float f) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return static_cast<double>(f);
    double d = 0;
    std::from_chars(buf, p, d);
    return d;
}

namespace detail {

[[noreturn]] void TypeMismatch(const Json& j, const char* expected) {
    std::string got = Dump(j);
    if (got.size() > 40) got = got.substr(0, 40) + "...";
    throw JsonError(std::string("expected ") + expected + ", found " + got);
}

std::string WhereError(std::string_view member, const JsonError& e) {
    std::string inner = e.what();
    std::string out(member);
    // Nested errors already start with a member path ("a.b: ...").
    if (inner.rfind("expected", 0) == 0 || inner.rfind("bad key", 0) == 0) return out + ": " + inner;
    return out + "." + inner;
}

double ReadDouble(const Json& j) {
    if (j.is_number()) return j.get<double>();
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        double d = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
        if (ec == std::errc() && p == s.data() + s.size()) return d;
    }
    TypeMismatch(j, "number");
}

}  // namespace detail
}  // namespace json
}  // namespace engine
