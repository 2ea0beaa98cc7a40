#pragma once
// The definitions of kaz::json::TryRead and Write (network/KazJson.h), for the
// sources that read or write the wire texts.
#include <exception>

#include "engine/Json.h"
#include "framework/kaz/KazJson.h"

namespace kaz::json {

template <class T>
bool TryRead(std::string_view text, T& out, std::string* error) {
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

template <class T>
std::string Write(const T& value) {
    return engine::json::Dump(engine::json::ToJson(value));
}

}  // namespace kaz::json
