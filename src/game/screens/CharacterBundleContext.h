#pragma once
// The result popup of an opened character pack: "CharacterBundle" for a pack
// from the inventory, "CharacterBoxSingle" for the shop's free video pack.
// The pack opening fills Characters, one entry per rolled character in roll
// order.
//
// Close shuts both result popups, rebuilds the shop's character overview,
// counts the guild-members achievement again, and during the tutorial
// (before FTUE_ASSIGN_CHARACTER) moves it to that step and closes every
// popup. Main thread only.
#include <memory>
#include <string>

#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/screens/CharacterBundleElementContext.h"

namespace qel::display {

class CharacterBundleContext : public pryl::UpdatedContext {
public:
    explicit CharacterBundleContext(std::string productPackImage);

    engine::binding::Collection<std::shared_ptr<CharacterBundleElementContext>> Characters{this, "Characters"};
    engine::binding::Property<std::string> ProductPackImage{this, "ProductPackImage"};

    engine::binding::Command CloseCommand{this, "Close", [this] { Close(); }};

    void Update(float) override {}
    void Close();
};

}  // namespace qel::display
