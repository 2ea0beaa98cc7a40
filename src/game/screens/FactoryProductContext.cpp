/*
 * Keeps one product row of a factory up to date and opens its information popup on a tap. Each
 * Update works out the amount from the parent's definition and level, then the boosted price; the
 * popup is handed both as the last Update left them.
 */
#include "game/screens/FactoryProductContext.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "game/Definitions.h"
#include "game/QelBonusManager.h"
#include "game/QelGame.h"
#include "game/screens/BuildingContext.h"
#include "game/screens/FactoryContext.h"
#include "game/screens/ProductInformationContext.h"

namespace qel::display {

FactoryProductContext::FactoryProductContext(std::string productId, double amount, bool isInput,
                                             FactoryContext* parentContext)
    : ProductContext(std::move(productId), amount), parentContext(parentContext), isInput(isInput) {
    // Kept apart from Amount, which Update overwrites with the figure for the current level.
    BaseValue = amount;
}

void FactoryProductContext::Update(float elapsed) {
    if (parentContext) {
        const auto& definition = parentContext->Definition();
        const auto& amounts = isInput ? definition.Input : definition.Output;
        const std::int64_t perCycle = amounts.Get(ProductId, 0);
        // With 5 per cycle, level 3 shows 15 and level 0 shows 0; a product absent from the table
        // counts as 0.
        Amount = static_cast<double>(static_cast<std::int64_t>(parentContext->Level.Get()) * perCycle);

        // Stays 1, so the plain price shows, unless the bonus manager and the world's definition
        // are both found.
        double multiplier = 1;
        auto* building = parentContext->GetBuilding();
        auto* game = building ? building->Game() : nullptr;
        auto* bonus = game ? game->BonusManager() : nullptr;
        const auto* world = Definitions::WORLDS.Find(parentContext->OwnWorldId);
        if (bonus && world) multiplier = bonus->GetCumulativeBonusMultiplier(world->Currency);
        BoostedSellValue = multiplier * Price.Get();
    }
    ToolTipDisplayed = toolTipTimer < toolTipTimerStart;
    if (ToolTipDisplayed.Get()) toolTipTimer += elapsed;
}

void FactoryProductContext::OnToolTip() {
    auto* building = parentContext ? parentContext->GetBuilding() : nullptr;
    const auto popup = std::make_shared<ProductInformationContext>(building ? building->Root() : nullptr);
    popup->OpenProductPopup(ProductId, isInput, Amount.Get(), BoostedSellValue.Get(), ShortageDisplayed.Get());
}

}  // namespace qel::display
