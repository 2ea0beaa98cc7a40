#pragma once
// The payload of a flying-item feedback: an icon with a text that the scene
// flies to the display of Target. A screen sets its bound feedback to a new
// one for every item, so the view animates each once.
#include <string>

#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "widgets/FeedbackTarget.h"

namespace qel::display {

class ItemFeedbackContext : public pryl::UpdatedContext {
public:
    ItemFeedbackContext(std::string icon, pryl::FeedbackTarget target, std::string text) : Target(target) {
        Icon = std::move(icon);
        Text = std::move(text);
    }

    engine::binding::Property<std::string> Icon{this, "Icon"};
    engine::binding::Property<std::string> Text{this, "Text"};
    pryl::FeedbackTarget Target;

    void Update(float) override {}
};

}  // namespace qel::display
