/*
 * Fills its row once in the constructor, then counts time until the stack's Update removes it; a
 * tap is handed to the stack through a weak token.
 */
#include "game/screens/AchievementStackElementContext.h"

#include "game/screens/AchievementStackContext.h"

namespace qel::display {

AchievementStackElementContext::AchievementStackElementContext(
    std::shared_ptr<pryl::AchievementDefinition> achievement, AchievementStackContext* stack)
    : AchievementOverviewEntryContext(std::move(achievement)) {
    if (stack) this->stack = stack->LifeToken();
    updateData();
}

void AchievementStackElementContext::Update(float elapsed) {
    time += elapsed;
    if (time >= HIDE_TIMER) MarkedForDeletion = true;
}

void AchievementStackElementContext::OnClick() {
    // The stack may hold the last reference to this toast.
    const auto self = weak_from_this().lock();
    if (const auto owner = stack.lock()) (*owner)->OpenOverview();
}

}  // namespace qel::display
