#pragma once
// A typed secret (a password field's text) as a bound value: screens compare
// and hand it on like text, but the inspector, and so the host's console
// view, shows only asterisks, one per byte, never the text itself.
#include <string>
#include <string_view>
#include <utility>

#include "engine/Json.h"

namespace kaz {

class SecretText {
public:
    SecretText() = default;
    SecretText(std::string text) : text(std::move(text)) {}
    SecretText(const char* text) : text(text ? text : "") {}

    const std::string& Value() const { return text; }
    bool empty() const { return text.empty(); }
    bool operator==(const SecretText&) const = default;

private:
    std::string text;
};

// Found by the inspector through argument lookup.
inline engine::Json InspectValue(const SecretText& secret, int) { return engine::Json(std::string(secret.Value().size(), '*')); }

}  // namespace kaz
