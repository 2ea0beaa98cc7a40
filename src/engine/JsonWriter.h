#pragma once
// Records written straight to compact JSON text, with no tree in between.
//
// The text is byte for byte what engine::json::Dump(engine::json::ToJson(v))
// gives for the same value: members in the record's order, numbers printed
// as the JSON library prints them, strings escaped as it escapes them
// (invalid UTF-8 replaced by U+FFFD), and the same conversions on the way
// (non-finite numbers as 0, float by its shortest text, enumerations by
// name where declared). The save's hash is over this text, so any difference
// would be a different save.
//
//   std::string text;
//   engine::JsonWriter out(text);
//   engine::json::Write(out, record);
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Json.h"

namespace engine {

class JsonWriter {
public:
    // Appends to `out`, which must outlive the writer.
    explicit JsonWriter(std::string& out) : out(out) {}

    void BeginObject() { open('{'); }
    void EndObject() { close('}'); }
    void BeginArray() { open('['); }
    void EndArray() { close(']'); }
    // The next member's name; its value follows.
    void Key(std::string_view name);

    void Null() { scalar("null"); }
    void Bool(bool value) { scalar(value ? std::string_view("true") : std::string_view("false")); }
    void Integer(std::int64_t value);
    void Unsigned(std::uint64_t value);
    // Non-finite values are written as null, as the library writes them.
    void Double(double value);
    void String(std::string_view value);
    // A value that is already a tree.
    void Value(const Json& value);

    std::string& Text() { return out; }

private:
    void separate() {
        if (needComma) out += ',';
    }
    void open(char bracket) {
        separate();
        out += bracket;
        needComma = false;
    }
    void close(char bracket) {
        out += bracket;
        needComma = true;
    }
    void scalar(std::string_view text) {
        separate();
        out += text;
        needComma = true;
    }
    void quoted(std::string_view text);

    std::string& out;
    // A value was written at this level: the next one is preceded by ",".
    bool needComma = false;
};

namespace json {

namespace detail {
template <class T>
concept WritesFields = requires(JsonWriter& w, const T& v) { JsonWriteFields(w, v); };
}  // namespace detail

// The value's text, as ToJson followed by Dump would give it.
template <class T>
void Write(JsonWriter& w, const T& v) {
    using namespace detail;
    if constexpr (std::is_same_v<T, Json>) {
        w.Value(v);
    } else if constexpr (std::is_same_v<T, bool>) {
        w.Bool(v);
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (NamedEnum<T>) w.String(EnumName(v));
        else Write(w, static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_same_v<T, float>) {
        w.Double(std::isfinite(v) ? FloatToJsonNumber(v) : 0.0);
    } else if constexpr (std::is_floating_point_v<T>) {
        w.Double(std::isfinite(v) ? static_cast<double>(v) : 0.0);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>) w.Integer(v);
        else w.Unsigned(v);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        w.String(std::string_view(v));
    } else if constexpr (IsOptional<T>::value || IsSmartPtr<T>::value) {
        if (v) Write(w, *v);
        else w.Null();
    } else if constexpr (IsVector<T>::value) {
        w.BeginArray();
        for (const auto& e : v) Write(w, e);
        w.EndArray();
    } else if constexpr (IsOrderedMap<T>::value) {
        w.BeginObject();
        for (const auto& [k, e] : v) {
            if constexpr (std::is_same_v<typename T::key_type, std::string>) w.Key(k);
            else w.Key(KeyToText(k));
            Write(w, e);
        }
        w.EndObject();
    } else if constexpr (WritesFields<T>) {
        w.BeginObject();
        JsonWriteFields(w, v);
        w.EndObject();
    } else {
        static_assert(sizeof(T) == 0, "type has no JSON text: declare JSON_FIELDS for it");
    }
}

template <JsonTextWriter Writer, class T>
void WriteMember(Writer& j, const char* name, const T& value) {
    j.Key(name);
    Write(j, value);
}

// The compact text of a value.
template <class T>
std::string WriteText(const T& value) {
    std::string text;
    JsonWriter out(text);
    Write(out, value);
    return text;
}

}  // namespace json
}  // namespace engine
