#pragma once
// The sample game's model: five factories whose levels earn money once every
// whole second, and the price of their next level.
#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "framework/GameInterface.h"
#include "sample/DemoSave.h"

namespace pryl::demo {

class DemoGame : public pryl::GameInterface<DemoSave> {
public:
    static constexpr std::size_t FACTORY_COUNT = 5;
    static constexpr std::array<double, FACTORY_COUNT> PRICE_BASE = {10, 200, 1200, 8000, 50000};
    static constexpr std::array<double, FACTORY_COUNT> PRICE_FACTOR = {1.06, 1.06, 1.07, 1.07, 1.08};
    static constexpr std::array<double, FACTORY_COUNT> INCOME_BASE = {1, 4, 15, 50, 180};
    static constexpr double CYCLE_TIME = 1.0;
    static constexpr double NEW_GAME_MONEY = 100;

    // Takes the save; a save of another version starts over.
    void InitFromSave(std::shared_ptr<DemoSave> save, const std::string& oldVersion) override;
    // Pays every whole second that has passed, then the money conversion item.
    void Update(float elapsed) override;
    void UpdateInit() override {}
    bool Initialized() const override { return true; }

    // PRICE_BASE[i] x PRICE_FACTOR[i]^level, rounded half to even.
    double CalcUpgradePrice(std::size_t i) const;
    // Pays the price and raises the level; the caller checks the money.
    void Upgrade(std::size_t i);
    // The factory's level; 0 for an index beyond the factories.
    std::int32_t Level(std::size_t i) const;

    const std::shared_ptr<DemoSave>& SaveData() const { return saveData; }
    // The part of the current second that has passed.
    float Progress() const { return progress; }
    // The income of the last whole second.
    double MoneyPerCycle() const { return moneyPerCycle; }

private:
    std::shared_ptr<DemoSave> saveData;
    float progress = 0;
    double moneyPerCycle = 0;
    float timeSinceLastPayout = 0;
};

}  // namespace pryl::demo
