#pragma once
// JSON of the network's wire records. The back end is not strict about the
// case of member names, so a record reads a member by its exact name first
// and then by the first key that matches it in any case. Everything else is
// the engine's record form (engine/JsonFwd.h): members listed once, in wire
// order; a missing member keeps its default; unknown keys are ignored; every
// member is written, null included.
//
//   struct KazVIP { int points = 0; int rank = 0; };
//   KAZ_JSON_FIELDS(KazVIP, points, rank)
//
// Reading an answer never throws: TryRead answers false with a reason for a
// text that is not JSON or not of the record's shape. TryRead and Write are
// compiled where they are called, which includes engine/Json.h.
#include <optional>
#include <string>
#include <string_view>

#include "engine/JsonFwd.h"

namespace kaz {
// A text of the wire that may be null.
using KazText = std::optional<std::string>;
}  // namespace kaz

namespace kaz::json {

// Reads a whole answer text into out; false (out partly filled) with a reason
// on malformed text or a value of the wrong type.
template <class T>
bool TryRead(std::string_view text, T& out, std::string* error = nullptr);

// The compact JSON text of a record.
template <class T>
std::string Write(const T& value);

}  // namespace kaz::json

// The wire form of a record: its members in wire order.
#define KAZ_JSON_FIELDS(Type, ...) ENGINE_JSON_RECORD(ENGINE_JSON_READ_MEMBER_ANY_CASE, Type, __VA_ARGS__)

// As KAZ_JSON_FIELDS, with the base record's members first.
#define KAZ_JSON_FIELDS_DERIVED(Type, Base, ...) \
    ENGINE_JSON_RECORD_DERIVED(ENGINE_JSON_READ_MEMBER_ANY_CASE, Type, Base, __VA_ARGS__)
