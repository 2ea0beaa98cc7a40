/*
 * Mirrors one factory of the shared model into bound properties and passes taps back to it. Update
 * recomputes values when the money or the level has changed since the last tick, so a tap's new
 * price and revenue show at the next Update.
 */
#include "sample/FactoryContext.h"

#include "sample/DemoGame.h"

namespace pryl::demo {

FactoryContext::FactoryContext(std::shared_ptr<DemoGame> model, std::size_t index)
    : model(std::move(model)), index(index) {
    BaseRevenue = index < DemoGame::FACTORY_COUNT ? DemoGame::INCOME_BASE[index] : 0.0;
}

void FactoryContext::Update(float /*elapsed*/) {
    if (!model || !model->SaveData()) return;
    const double money = model->SaveData()->Money;
    if (money != lastMoney) {
        lastMoney = money;
        // This may still use the old price; the level block below must follow to correct it.
        CanUpgrade = money >= UpgradePrice.Get();
    }
    const std::int32_t level = model->Level(index);
    // The property starts at -1, so a factory at level 0 also gets its price on the first tick.
    // Factory 0 going from level 0 to 1 moves from price 10 to 11 (10.6 rounded).
    if (level != UpgradeLevel.Get()) {
        UpgradeLevel = level;
        UpgradePrice = model->CalcUpgradePrice(index);
        CanUpgrade = UpgradePrice.Get() <= lastMoney;
        FactoryRevenue = BaseRevenue.Get() * level;
    }
}

void FactoryContext::upgrade() {
    if (!model || !model->SaveData()) return;
    // Upgrade itself does not look at the money; a tap must not run it into debt.
    if (model->SaveData()->Money < model->CalcUpgradePrice(index)) return;
    model->Upgrade(index);
    ClickText = "+1 => " + std::to_string(model->Level(index));
}

}  // namespace pryl::demo
