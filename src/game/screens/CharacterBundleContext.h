#pragma once
// The result popup of an opened character pack: "CharacterBundle" for a pack
// from the inventory, "CharacterBoxSingle" for the shop's free video pack.
// The pack opening fills Characters, one entry per rolled character in roll
// order.
//
// Close shuts both result popups, rebuilds the shop's character overview,
// counts the guild-members achievement again, and during the tutorial
// (before FTUE_ASSIGN_CHARACTER) moves it to that step and closes every
// popup. It runs however the popup leaves the stack (its close button, the
// back key, a popup that closes all others), once per result, so the
// tutorial never waits at FTUE_WAIT_FOR_GUILD_MEMBERS for a popup that has
// gone. Main thread only.
#include <memory>
#include <string>

#include "engine/Signal.h"
#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/screens/CharacterBundleElementContext.h"

namespace qel::display {

class QelGameContext;

class CharacterBundleContext : public pryl::UpdatedContext {
public:
    // root: the root screen model whose popups show the result, held weakly
    // (the popup may outlive it); empty: nothing to close or refresh.
    explicit CharacterBundleContext(std::string productPackImage, std::weak_ptr<QelGameContext> root = {});

    engine::binding::Collection<std::shared_ptr<CharacterBundleElementContext>> Characters{this, "Characters"};
    engine::binding::Property<std::string> ProductPackImage{this, "ProductPackImage"};

    engine::binding::Command CloseCommand{this, "Close", [this] { Close(); }};

    void Update(float) override {}
    void Close();

private:
    void onPopupClosed(const std::string& popup);

    std::weak_ptr<QelGameContext> root;
    bool closed = false;
    engine::Connection popupClosed;
};

}  // namespace qel::display
