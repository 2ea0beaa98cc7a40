/*
 * Keeps the row of one stored product in step with the game. Each Update reads the amount, the
 * sale price's factors and the last transported amount afresh, while the priority changes only at
 * construction and in ChangePriority. That method writes the new priority to the zone first and
 * then moves the row to the other category. The parent, the category and the priority context may
 * be null.
 */
#include "game/screens/StorageProductContext.h"

#include <utility>

#include "game/Definitions.h"
#include "game/QelBonusManager.h"
#include "game/QelGame.h"
#include "game/TransportRoute.h"
#include "game/TutorialEnum.h"
#include "game/Zone.h"
#include "game/ZoneManager.h"
#include "game/screens/TransportPriorityCategoryContext.h"
#include "game/screens/TransportPriorityContext.h"
#include "game/screens/TutorialContext.h"
#include "game/screens/WorldContext.h"
#include "game/screens/WorldMapRoot.h"
#include "game/screens/ZoneContext.h"

namespace qel::display {

namespace {

// The tutorial is reached from the zone through its world and root; a missing zone or world gives
// null, which callers take as "no tutorial".
TutorialContext* tutorialOf(const ZoneContext* zone) {
    auto* world = zone ? zone->GetWorld() : nullptr;
    return world ? world->Root().TutorialScreen() : nullptr;
}

}  // namespace

StorageProductContext::StorageProductContext(std::string productId, double amount, ZoneContext* parentContext,
                                             TransportPriorityCategoryContext* category,
                                             TransportPriorityContext* priorityContext)
    : ProductContext(std::move(productId), amount),
      parentContext(parentContext),
      category(category),
      priorityContext(priorityContext) {
    qel::Zone* zone = parentContext ? parentContext->Zone() : nullptr;
    // A product the zone already has an entry for takes its priority from the category it is shown
    // in; the stored value is not read here.
    if (zone && zone->ProductPriority.Contains(ProductId)) {
        Priority = category ? category->Priority : 0;
        return;
    }
    // A product new to the zone starts at 0 and is entered there at once, so a row built for it
    // later takes the branch above.
    Priority = 0;
    auto* game = GameOf(parentContext);
    if (auto* zones = game ? game->ZoneManager() : nullptr; zones && zone) zones->SetProductPriority(*zone, ProductId, 0);
}

void StorageProductContext::Update(float elapsed) {
    if (parentContext) Amount = parentContext->LocalStorage().Get(ProductId, 0.0);
    const double total = parentContext ? parentContext->TradepostTotalMultiplier.Get() : 0.0;
    // A total of 0 or less counts as 1, so a missing multiplier does not wipe out the price. With
    // a price of 20 and a bonus of 1.5, a total of 0 gives 30 and a total of 2 gives 60.
    const double t = total > 0 ? total : 1.0;
    double bonus = 1.0;
    auto* game = GameOf(parentContext);
    if (auto* bonuses = game ? game->BonusManager() : nullptr) {
        if (const auto* world = Definitions::WORLDS.Find(parentContext->WorldId()))
            bonus = bonuses->GetCumulativeBonusMultiplier(world->Currency);
    }
    MultipliedPrice = bonus * (t * Price.Get());
    // Visibility is taken from the timer before the time is deducted, so the buttons stay for the
    // frame in which it runs out. With 0.1 left and 0.5 elapsed they still show and the timer
    // drops to -0.4; the next Update hides them and sets it to 0.
    ButtonsDisplayed = buttonDisplayTimer > 0;
    buttonDisplayTimer = ButtonsDisplayed.Get() ? buttonDisplayTimer - elapsed : 0.0f;
    const auto* route = category ? category->Route.get() : nullptr;
    TransportedAmount = route ? route->LastTransportProducts.Get(ProductId, 0.0) : 0.0;
}

void StorageProductContext::ResetButtons() {
    buttonDisplayTimer = 0;
    ButtonsDisplayed = false;
}

void StorageProductContext::ChangePriority() {
    ResetButtons();
    auto* game = GameOf(parentContext);
    qel::Zone* zone = parentContext ? parentContext->Zone() : nullptr;
    // Priority still holds the old value here, so 0 turns into 1 and anything else into 0.
    if (auto* zones = game ? game->ZoneManager() : nullptr; zones && zone)
        zones->SetProductPriority(*zone, ProductId, Priority.Get() == 0 ? 1 : 0);
    if (priorityContext) {
        // The switch is given the old priority, so Priority may only be overwritten after it. A
        // null result leaves the category and the priority of the row as they were.
        if (auto* moved = priorityContext->SwitchPriorityCategory(this, Priority.Get())) {
            category = moved;
            Priority = moved->Priority;
        }
    }
    // Runs after the switch and does not depend on its result: at this step, changing the priority
    // of "Meat" is what moves the tutorial on.
    if (auto* tutorial = tutorialOf(parentContext);
        tutorial && tutorial->TutorialStep == TutorialEnum::FTUE_STORAGE_EXPLAINATION && ProductId == "Meat")
        tutorial->NextTutorialStep();
}

}  // namespace qel::display
