#include "game/screens/PrestigeContext.h"

#include "game/PrestigeManager.h"
#include "game/QelGame.h"

namespace qel::display {

void PrestigeContext::Update(float) {
    auto* game = QelGame::Instance();
    auto* prestige = game ? game->PrestigeManager() : nullptr;
    CanPrestige = prestige && prestige->CanPrestige();
}

}  // namespace qel::display
