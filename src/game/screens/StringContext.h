#pragma once
// One line of text in a list of the game screens (the steps of a production
// path in the quest bar and the product information popup).
#include <string>
#include <utility>

#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace qel::display {

class StringContext : public pryl::UpdatedContext {
public:
    explicit StringContext(std::string text) { Text = std::move(text); }

    engine::binding::Property<std::string> Text{this, "Text"};

    void Update(float) override {}
};

}  // namespace qel::display
