#pragma once
// JSON reading and writing for records, on nlohmann's ordered json.
//
// A record lists its members once, in file order, with JSON_FIELDS (or
// JSON_FIELDS_DERIVED, base members first); reading and writing walk that list.
// Rules shared by every record:
//   - members missing from the text keep their defaults, unknown members are ignored;
//   - std::optional writes null when empty and reads null as empty;
//   - enumerations are written as numbers, or as names when they are declared with
//     JSON_ENUM_NAMES; reading takes a name (any case) or a number;
//   - OrderedMap writes an object in its order and reads it in text order;
//   - float is written with its shortest text ("0.1", not "0.10000000149");
//   - non-finite numbers are written as 0, so they never reach a save file;
//   - a value of the wrong type throws JsonError naming the member path.
// The readers take a tree value (engine::Json) or a value of a parsed
// document (engine::JsonValue, engine/JsonDocument.h) by the same rules.
#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/JsonDocument.h"
#include "engine/JsonFwd.h"
#include "engine/OrderedMap.h"
#include "engine/Text.h"

namespace engine {

// ---- enumeration names -------------------------------------------------------
template <class E>
concept NamedEnum = std::is_enum_v<E> && EnumNames<E>::Declared;

// The declared name of an enumeration value, or its number as text.
template <class E>
std::string EnumName(E value) {
    if constexpr (NamedEnum<E>) {
        for (auto& [v, name] : EnumNames<E>::Entries)
            if (v == value) return std::string(name);
    }
    return std::to_string(static_cast<long long>(value));
}

// Reads a declared name (any case) or a number.
template <class E>
bool ParseEnum(std::string_view text, E& out) {
    if constexpr (NamedEnum<E>) {
        for (auto& [v, name] : EnumNames<E>::Entries)
            if (EqualsIgnoreCase(name, text)) {
                out = v;
                return true;
            }
    }
    long long n = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || p != text.data() + text.size()) return false;
    out = static_cast<E>(n);
    return true;
}

namespace json {

// Deepest nesting of arrays and objects any reader accepts: far beyond every
// record, shallow enough that code walking a value recursively cannot
// exhaust the stack.
inline constexpr std::size_t MaxDepth = 128;

// Parses a whole text; on failure answers nullopt and sets error to a
// readable reason. Text nested deeper than MaxDepth is malformed.
std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);
// Compact text (no spaces), or indented with two spaces.
std::string Dump(const Json& j, bool pretty = false);
// The double nearest to the shortest decimal text of f, so it prints as written.
double FloatToJsonNumber(float f);

// The kinds of value the record readers take.
template <class J>
concept ReadableJson = std::is_same_v<J, Json> || std::is_same_v<J, JsonValue>;

// A document's value as a tree value of the same content and number kinds.
Json ToTree(const JsonValue& value);

template <class T>
Json ToJson(const T& value);
template <ReadableJson J, class T>
void FromJson(const J& j, T& out);

template <class T, ReadableJson J>
T FromJson(const J& j) {
    T out{};
    FromJson(j, out);
    return out;
}

// Reads parsed JSON into a record; false with a reason on wrong types.
template <ReadableJson J, class T>
bool TryFromJson(const J& j, T& out, std::string* error = nullptr) {
    try {
        FromJson(j, out);
        return true;
    } catch (const JsonError& e) {
        if (error) *error = e.what();
        return false;
    }
}

// Parses text into a record; false with a reason on malformed text or wrong types.
template <class T>
bool TryParse(std::string_view text, T& out, std::string* error = nullptr) {
    auto j = Parse(text, error);
    return j && TryFromJson(*j, out, error);
}

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsOrderedMap : std::false_type {};
template <class K, class V>
struct IsOrderedMap<OrderedMap<K, V>> : std::true_type {};

template <class T>
struct IsSmartPtr : std::false_type {};
template <class T>
struct IsSmartPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsSmartPtr<std::unique_ptr<T>> : std::true_type {};

template <class T>
concept HasFields = requires(Json& j, const Json& cj, T& v, const T& cv) {
    JsonWriteFields(j, cv);
    JsonReadFields(cj, v);
};

using ObjectEntries = std::vector<std::pair<const std::string, Json>>;

[[noreturn]] void TypeMismatch(const Json& j, const char* expected);
[[noreturn]] void TypeMismatch(const JsonValue& j, const char* expected);

inline const std::string& TextOf(const Json& j) { return j.get_ref<const std::string&>(); }
inline std::string_view TextOf(const JsonValue& j) { return j.text(); }
std::string WhereError(std::string_view member, const JsonError& e);

template <class K>
std::string KeyToText(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) return key;
    else if constexpr (std::is_enum_v<K>) return EnumName(key);
    else return std::to_string(key);
}

template <class K>
K KeyFromText(std::string_view text) {
    if constexpr (std::is_same_v<K, std::string>) {
        return std::string(text);
    } else if constexpr (std::is_enum_v<K>) {
        K out{};
        if (!ParseEnum(text, out)) throw JsonError("bad key '" + std::string(text) + "'");
        return out;
    } else {
        K out{};
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        if (ec != std::errc() || p != text.data() + text.size())
            throw JsonError("bad key '" + std::string(text) + "'");
        return out;
    }
}

template <class I, class J>
I ReadInteger(const J& j) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
        if (j.is_number_unsigned()) {
            auto u = j.template get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) TypeMismatch(j, "integer in range");
            return static_cast<I>(u);
        }
        auto s = j.template get<std::int64_t>();
        if (s < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
            s > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
            TypeMismatch(j, "integer in range");
        return static_cast<I>(s);
    }
    if (j.is_number_float()) {
        // The exact bounds as doubles: min is -2^digits (0 unsigned), and the
        // first value above max is 2^digits (max itself rounds up to it).
        constexpr double above = static_cast<double>(std::uint64_t{1} << (std::numeric_limits<I>::digits - 1)) * 2.0;
        constexpr double lowest = std::numeric_limits<I>::is_signed ? -above : 0.0;
        double d = j.template get<double>();
        if (!std::isfinite(d) || d != std::floor(d) || d < lowest || d >= above) TypeMismatch(j, "integer in range");
        return static_cast<I>(d);
    }
    if (j.is_string()) {
        const std::string_view s = TextOf(j);
        I out{};
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        if (ec != std::errc() || p != s.data() + s.size()) TypeMismatch(j, "integer");
        return out;
    }
    TypeMismatch(j, "integer");
}

template <class J>
double ReadDouble(const J& j) {
    if (j.is_number()) return j.template get<double>();
    if (j.is_string()) {
        const std::string_view s = TextOf(j);
        double d = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
        if (ec == std::errc() && p == s.data() + s.size()) return d;
    }
    TypeMismatch(j, "number");
}

}  // namespace detail

template <class T>
Json ToJson(const T& v) {
    using namespace detail;
    if constexpr (std::is_same_v<T, Json>) {
        return v;
    } else if constexpr (std::is_same_v<T, bool>) {
        return Json(v);
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (NamedEnum<T>) return Json(EnumName(v));
        else return Json(static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_same_v<T, float>) {
        return Json(std::isfinite(v) ? FloatToJsonNumber(v) : 0.0);
    } else if constexpr (std::is_floating_point_v<T>) {
        return Json(std::isfinite(v) ? static_cast<double>(v) : 0.0);
    } else if constexpr (std::is_integral_v<T>) {
        return Json(v);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return Json(std::string(std::string_view(v)));
    } else if constexpr (IsOptional<T>::value) {
        return v ? ToJson(*v) : Json(nullptr);
    } else if constexpr (IsSmartPtr<T>::value) {
        return v ? ToJson(*v) : Json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(ToJson(e));
        return a;
    } else if constexpr (IsOrderedMap<T>::value) {
        // Keys are unique already: append without the ordered object's linear key search.
        Json o = Json::object();
        auto& entries = static_cast<ObjectEntries&>(o.get_ref<Json::object_t&>());
        entries.reserve(v.size());
        for (const auto& [k, e] : v) entries.emplace_back(KeyToText(k), ToJson(e));
        return o;
    } else if constexpr (HasFields<T>) {
        Json o = Json::object();
        JsonWriteFields(o, v);
        return o;
    } else {
        static_assert(sizeof(T) == 0, "type has no JSON form: declare JSON_FIELDS for it");
    }
}

template <ReadableJson J, class T>
void FromJson(const J& j, T& out) {
    using namespace detail;
    if constexpr (std::is_same_v<T, Json>) {
        if constexpr (std::is_same_v<J, Json>) out = j;
        else out = ToTree(j);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) TypeMismatch(j, "boolean");
        out = j.template get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        if (j.is_string()) {
            if (!ParseEnum(TextOf(j), out)) TypeMismatch(j, "enumeration name");
        } else {
            out = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(j));
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        out = static_cast<T>(ReadDouble(j));
    } else if constexpr (std::is_integral_v<T>) {
        out = ReadInteger<T>(j);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_null()) out.clear();
        else if (j.is_string()) out = TextOf(j);
        else TypeMismatch(j, "string");
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
        } else {
            typename T::value_type v{};
            FromJson(j, v);
            out = std::move(v);
        }
    } else if constexpr (IsSmartPtr<T>::value) {
        using E = typename T::element_type;
        if (j.is_null()) {
            out.reset();
        } else {
            if constexpr (std::is_same_v<T, std::shared_ptr<E>>) out = std::make_shared<E>();
            else out = std::make_unique<E>();
            FromJson(j, *out);
        }
    } else if constexpr (IsVector<T>::value) {
        if (j.is_null()) {
            out.clear();
            return;
        }
        if (!j.is_array()) TypeMismatch(j, "array");
        T result;
        result.reserve(j.size());
        size_t i = 0;
        for (const auto& e : j) {
            try {
                typename T::value_type v{};
                FromJson(e, v);
                result.push_back(std::move(v));
            } catch (const JsonError& err) {
                throw JsonError(WhereError(std::to_string(i), err));
            }
            ++i;
        }
        out = std::move(result);
    } else if constexpr (IsOrderedMap<T>::value) {
        if (j.is_null()) {
            out.Clear();
            return;
        }
        if (!j.is_object()) TypeMismatch(j, "object");
        T result;
        if constexpr (std::is_same_v<J, JsonValue> && std::is_same_v<typename T::key_type, std::string>) {
            // Repeated keys found by the map itself, in one lookup per member:
            // a repeat keeps the first place and takes the later value, and only
            // the value that stays is read, as from a tree.
            result.Reserve(j.membersAsWrittenCount());
            std::vector<JsonValue> values;
            values.reserve(j.membersAsWrittenCount());
            for (const auto& [k, e] : j.membersAsWritten()) {
                const auto [at, added] = result.IndexOrAppend(k);
                if (added) values.push_back(e);
                else values[at] = e;
            }
            for (std::size_t at = 0; at < values.size(); ++at) {
                auto& [k, v] = result.ElementAt(at);
                try {
                    FromJson(values[at], v);
                } catch (const JsonError& err) {
                    throw JsonError(WhereError(k, err));
                }
            }
            out = std::move(result);
            return;
        }
        result.Reserve(j.size());
        for (const auto& [k, e] : j.items()) {
            try {
                typename T::mapped_type v{};
                FromJson(e, v);
                result.Set(KeyFromText<typename T::key_type>(k), std::move(v));
            } catch (const JsonError& err) {
                throw JsonError(WhereError(k, err));
            }
        }
        out = std::move(result);
    } else if constexpr (HasFields<T>) {
        if (j.is_null()) return;
        if (!j.is_object()) TypeMismatch(j, "object");
        JsonReadFields(j, out);
    } else {
        static_assert(sizeof(T) == 0, "type has no JSON form: declare JSON_FIELDS for it");
    }
}

// The member's value in an object: the exact key, else the first key equal
// to it ignoring case; end() when neither is there.
Json::const_iterator FindMemberAnyCase(const Json& object, std::string_view name);
JsonValue::Iterator FindMemberAnyCase(const JsonValue& object, std::string_view name);

// Member helpers used by the record macros (engine/JsonFwd.h).
template <class T>
void WriteMember(Json& j, const char* name, const T& value) {
    j[name] = ToJson(value);
}

namespace detail {
template <class J, class It, class T>
void ReadFound(const J& j, It it, const char* name, T& value) {
    if (it == j.end()) return;
    try {
        FromJson(*it, value);
    } catch (const JsonError& e) {
        throw JsonError(WhereError(name, e));
    }
}
}  // namespace detail

template <class J, class T>
void ReadMember(const J& j, const char* name, T& value) {
    detail::ReadFound(j, j.find(name), name, value);
}

template <class J, class T>
void ReadMemberAnyCase(const J& j, const char* name, T& value) {
    detail::ReadFound(j, FindMemberAnyCase(j, name), name, value);
}

}  // namespace json
}  // namespace engine
