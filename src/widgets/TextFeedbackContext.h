#pragma once
// The screen model of one floating text. Its owner sets a new one as its
// feedback payload each time; the view animates every new value once.
#include <string>

#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace pryl {

class TextFeedbackContext : public UpdatedContext {
public:
    explicit TextFeedbackContext(std::string text) { Text = std::move(text); }

    engine::binding::Property<std::string> Text{this, "Text"};

    void Update(float /*elapsed*/) override {}
};

}  // namespace pryl
