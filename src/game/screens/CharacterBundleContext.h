#pragma once
// The result of an opened character pack: its image and one element per
// rolled character, in roll order.
#include <memory>
#include <string>

#include "engine/binding/Collection.h"
#include "engine/binding/Context.h"
#include "engine/binding/Property.h"
#include "game/screens/CharacterBundleElementContext.h"

namespace qel::display {

class CharacterBundleContext : public engine::binding::Context {
public:
    explicit CharacterBundleContext(std::string icon);

    engine::binding::Property<std::string> Icon{this, "Icon"};
    engine::binding::Collection<std::shared_ptr<CharacterBundleElementContext>> Characters{this, "Characters"};
};

}  // namespace qel::display
