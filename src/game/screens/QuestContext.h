#pragma once
// The quest bar of one world. This build has what the world map reads: the
// world's current quest step (its product, and whether it is the closing
// step of the list). Progress, claiming and the production path come with
// the quest screens.
//
// The unlock manager is read through the game model at every refresh (a
// prestige replaces it); the one given to the constructor is not kept.
#include <optional>
#include <string>

#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace qel {
class UnlockManager;
}

namespace qel::display {

class QuestContext : public pryl::UpdatedContext {
public:
    QuestContext(UnlockManager* unlockManager, std::string worldId);

    // The world's current quest step is the last of its list.
    engine::binding::Property<bool> IsLastStep{this, "IsLastStep", false};

    // The product the current quest step asks for; unset without one.
    const std::optional<std::string>& ProductId() const { return productId; }

    void Update(float elapsed) override;

private:
    void refresh();

    std::string worldId;
    std::optional<std::string> productId;
};

}  // namespace qel::display
