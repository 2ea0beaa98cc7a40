#include "sample/DemoGame.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Numerics.h"
#include "framework/AppManagers.h"
#include "framework/Constants.h"
#include "framework/TransactionEngine.h"
#include "framework/KeyNotFoundError.h"
#include "framework/PrylMain.h"

namespace pryl::demo {

namespace {

constexpr const char* MoneyConversionItem = "MoneyConversionEffect";

}  // namespace

void DemoGame::InitFromSave(std::shared_ptr<DemoSave> save, const std::string& oldVersion) {
    saveData = save ? std::move(save) : std::make_shared<DemoSave>();
    auto& config = Constants::Instance();
    if (config.GetFullVersion() != oldVersion) {
        engine::Log::Warning("New Version! New Game!");
        saveData->UpgradeLevel.clear();
        saveData->Money = NEW_GAME_MONEY;
    }
    if (saveData->UpgradeLevel.size() != FACTORY_COUNT) saveData->UpgradeLevel.assign(FACTORY_COUNT, 0);
    engine::Log::Info("RemoteConfig TestParam: " + std::to_string(config.GetRemoteLong("TestParam", true, false)));
}

void DemoGame::Update(float elapsed) {
    if (!saveData) return;
    // A broken reading pays nothing rather than poisoning the money.
    if (std::isfinite(elapsed) && elapsed > 0) timeSinceLastPayout += elapsed;
    // Every second strictly beyond one is paid; the count is taken at once so
    // that a long absence neither loops for ages nor stalls in float steps.
    double waited = timeSinceLastPayout;
    if (waited > CYCLE_TIME) {
        const double cycles = std::ceil(waited / CYCLE_TIME) - 1;
        double perCycle = 0;
        for (std::size_t i = 0; i < FACTORY_COUNT; ++i) perCycle += INCOME_BASE[i] * Level(i);
        moneyPerCycle = perCycle;
        saveData->Money += perCycle * cycles;
        waited -= cycles * CYCLE_TIME;
        timeSinceLastPayout = static_cast<float>(waited);
    }
    progress = timeSinceLastPayout;

    auto* data = AppTransactions();
    if (!data || !data->CurrentData) return;
    try {
        // One conversion pays the held seconds of income and uses them all,
        // once; without an income yet they wait rather than pay nothing.
        const std::int32_t held = data->GetItemAmount(MoneyConversionItem);
        if (held > 0 && moneyPerCycle > 0 && data->ExecuteTransaction(MoneyConversionItem, false, true, held))
            saveData->Money += moneyPerCycle * held;
    } catch (const KeyNotFoundError& e) {
        engine::Log::Error(std::string("DemoGame::Update ") + e.what());
    }
}

std::int32_t DemoGame::Level(std::size_t i) const {
    if (!saveData || i >= saveData->UpgradeLevel.size()) return 0;
    return saveData->UpgradeLevel[i];
}

double DemoGame::CalcUpgradePrice(std::size_t i) const {
    if (i >= FACTORY_COUNT) return 0;
    return engine::num::RoundHalfEven(PRICE_BASE[i] * std::pow(PRICE_FACTOR[i], Level(i)));
}

void DemoGame::Upgrade(std::size_t i) {
    if (!saveData || i >= saveData->UpgradeLevel.size()) return;
    saveData->Money -= CalcUpgradePrice(i);
    saveData->UpgradeLevel[i] += 1;
}

}  // namespace pryl::demo
