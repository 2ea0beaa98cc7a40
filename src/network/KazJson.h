#pragma once
// JSON of the network's wire records. The back end is not strict about the
// case of member names, so a record reads a member by its exact name first
// and then by the first key that matches it in any case. Everything else is
// the engine's record form (engine/Json.h): members listed once, in wire
// order; a missing member keeps its default; unknown keys are ignored; every
// member is written, null included.
//
//   struct KazVIP { int points = 0; int rank = 0; };
//   KAZ_JSON_FIELDS(KazVIP, points, rank)
//
// Reading an answer never throws: TryRead answers false with a reason for a
// text that is not JSON or not of the record's shape.
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Json.h"

namespace kaz {
// A text of the wire that may be null.
using KazText = std::optional<std::string>;
}  // namespace kaz

namespace kaz::json {

// The member's value in an object: the exact key, else the first key equal
// to it ignoring case; end() when neither is there.
engine::Json::const_iterator FindMember(const engine::Json& object, std::string_view name);

template <class T>
void ReadMember(const engine::Json& j, const char* name, T& value) {
    auto it = FindMember(j, name);
    if (it == j.end()) return;
    try {
        engine::json::FromJson(*it, value);
    } catch (const engine::JsonError& e) {
        throw engine::JsonError(engine::json::detail::WhereError(name, e));
    }
}

// Reads a whole answer text into out; false (out partly filled) with a reason
// on malformed text or a value of the wrong type.
template <class T>
bool TryRead(std::string_view text, T& out, std::string* error = nullptr) {
    auto j = engine::json::Parse(text, error);
    if (!j) return false;
    try {
        engine::json::FromJson(*j, out);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

// The compact JSON text of a record.
template <class T>
std::string Write(const T& value) {
    return engine::json::Dump(engine::json::ToJson(value));
}

}  // namespace kaz::json

#define KAZ_JSON_READ_MEMBER(m) ::kaz::json::ReadMember(j, #m, v.m);

// The wire form of a record: its members in wire order.
#define KAZ_JSON_FIELDS(Type, ...)                                                       \
    inline void JsonWriteFields(::engine::Json& j, const Type& v) {                      \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_WRITE_MEMBER, __VA_ARGS__)) \
    }                                                                                    \
    inline void JsonReadFields(const ::engine::Json& j, Type& v) {                       \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(KAZ_JSON_READ_MEMBER, __VA_ARGS__))     \
    }

// As KAZ_JSON_FIELDS, with the base record's members first.
#define KAZ_JSON_FIELDS_DERIVED(Type, Base, ...)                                         \
    inline void JsonWriteFields(::engine::Json& j, const Type& v) {                      \
        JsonWriteFields(j, static_cast<const Base&>(v));                                 \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_WRITE_MEMBER, __VA_ARGS__)) \
    }                                                                                    \
    inline void JsonReadFields(const ::engine::Json& j, Type& v) {                       \
        JsonReadFields(j, static_cast<Base&>(v));                                        \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(KAZ_JSON_READ_MEMBER, __VA_ARGS__))     \
    }
