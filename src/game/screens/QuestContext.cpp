#include "game/screens/QuestContext.h"

#include <utility>

#include "game/QelGame.h"
#include "game/UnlockManager.h"

namespace qel::display {

QuestContext::QuestContext(UnlockManager*, std::string worldId) : worldId(std::move(worldId)) { refresh(); }

void QuestContext::Update(float) { refresh(); }

void QuestContext::refresh() {
    auto* game = QelGame::Instance();
    auto* unlocks = game ? game->UnlockManager() : nullptr;
    if (!unlocks) return;
    const auto step = unlocks->GetCurrentUnlockStepDefinition(worldId);
    IsLastStep = step.IsLastStep;
    if (step.Product.empty()) productId.reset();
    else productId = step.Product;
}

}  // namespace qel::display
