/*
 * Wires a handler to each bonus kind and runs down the boost timers stored in the save. The
 * constructor registers the handlers first and initialises them last. Handlers and countdown share
 * the save's timer maps by address, so there is no second copy of the remaining time to keep in
 * step. Update, SetDataManager and ReplaceHandler each drop the cached bonus results, since any of
 * them can change what a handler would answer.
 */
#include "game/QelBonusManager.h"

#include <cmath>

#include "framework/Constants.h"
#include "game/BoostHandlerByDictionary.h"
#include "game/BuildingsAchievementHandler.h"
#include "game/Definitions.h"
#include "game/GameConfig.h"
#include "game/GuildMembersAchievementHandler.h"
#include "game/MoneyGoalsAchievementHandler.h"
#include "game/PremiumMultiplierHandler.h"
#include "game/PrestigeBonusHandler.h"
#include "game/ProductsAchievementHandler.h"
#include "game/QelGameSave.h"
#include "game/TradingpostMultiplierAchievementHandler.h"
#include "game/TransactionBoostHandler.h"
#include "game/TransportCapacityAchievementHandler.h"
#include "game/TransportRouteCountAchievementHandler.h"
#include "widgets/SoundManager.h"

namespace qel {

QelBonusManager::QelBonusManager(QelGame* game, QelGameSave* saveData) : game(game), saveData(saveData) {
    // Captures this, and every achievement family keeps a copy, so the manager must stay at its
    // address for as long as its handlers live.
    auto unlocked = [this](const std::shared_ptr<pryl::AchievementDefinition>& achievement) {
        onAchievementUnlockedCallback(achievement);
    };
    auto achievements = [](const QelBonusType& type) { return Definitions::GetAchievementDefinitionsByType(type.Value()); };
    // The handler class appears in no parameter and cannot be deduced, hence the explicit
    // operator() calls below. The same type picks the achievement records and the registration
    // slot, so the two cannot drift apart.
    auto family = [&]<class Handler>(const QelBonusType& type) {
        RegisterHandler(type, std::make_unique<Handler>(game, saveData, achievements(type), unlocked));
    };
    family.operator()<MoneyGoalsAchievementHandler>(QelBonusType::MoneyGoalsAchievement);
    family.operator()<BuildingsAchievementHandler>(QelBonusType::BuildingsAchievement);
    family.operator()<ProductsAchievementHandler>(QelBonusType::ProductsAchievement);
    family.operator()<TradingpostMultiplierAchievementHandler>(QelBonusType::TradingpostMultiplierAchievement);
    family.operator()<TransportCapacityAchievementHandler>(QelBonusType::TransportCapacityAchievement);
    family.operator()<TransportRouteCountAchievementHandler>(QelBonusType::TransportRouteCountAchievement);
    family.operator()<GuildMembersAchievementHandler>(QelBonusType::GuildMembersAchievement);

    // Read once: the strength of every running ad boost of this game model
    // (range-checked, as the rate model reads it).
    const double strength = GameConfig::CycleBoostStrength();
    // Without a save the timer address is null. With one, it points into the save, which is why
    // the save must outlive the manager.
    RegisterHandler(QelBonusType::TransportRouteAdBoost,
                    std::make_unique<BoostHandlerByDictionary>(
                        QelBonusType::TransportRouteAdBoost,
                        saveData ? &saveData->Bonus.TransportRouteBoostTimer : nullptr, strength));
    RegisterHandler(QelBonusType::BuildingAdBoost,
                    std::make_unique<BoostHandlerByDictionary>(
                        QelBonusType::BuildingAdBoost, saveData ? &saveData->Bonus.BuildingBoostTimer : nullptr,
                        strength));
    // Takes a map of factors from the save, where the two ad boosts share one fixed strength.
    RegisterHandler(QelBonusType::GlobalSpeedBoost,
                    std::make_unique<BoostHandlerByDictionary>(
                        QelBonusType::GlobalSpeedBoost, saveData ? &saveData->GlobalSpeedBoostTimer : nullptr,
                        saveData ? &saveData->GlobalSpeedBoostFactor : nullptr));

    RegisterHandler(QelBonusType::TransactionBoost,
                    std::make_unique<TransactionBoostHandler>(QelBonusType::TransactionBoost, "Money"));
    RegisterHandler(QelBonusType::EventTransactionBoost,
                    std::make_unique<TransactionBoostHandler>(QelBonusType::EventTransactionBoost, "EventMoney"));

    RegisterHandler(QelBonusType::PremiumMultiplier, std::make_unique<PremiumMultiplierHandler>());
    RegisterHandler(QelBonusType::Prestige, std::make_unique<PrestigeBonusHandler>(game, saveData));

    // Comes after the last registration, so that every handler above is included.
    InitBonusHandlers();
}

void QelBonusManager::SetDataManager(pryl::TransactionEngine* manager) {
    // Item bonuses and achievement families take the manager through unrelated casts; a handler
    // that is neither is left as it is.
    for (auto& [type, handler] : bonusHandler) {
        if (auto* items = dynamic_cast<ItemBonusHandler*>(handler.get())) items->SetDataManager(manager);
        if (auto* achievements = dynamic_cast<pryl::AchievementHandler*>(handler.get()))
            achievements->SetDataManager(manager);
    }
    InvalidateCache();
}

void QelBonusManager::Update(double elapsed) {
    // UpdateTimers reads no bonus, so nothing refills the cache between this and the countdown.
    InvalidateCache();
    UpdateTimers(elapsed);
}

bool QelBonusManager::GlobalSpeedBoostMode() {
    return pryl::Constants::Instance().GetRemoteBool("GlobalSpeedBoost", false, true);
}

void QelBonusManager::countDown(engine::OrderedMap<std::string, double>& timers, double deltaTime) {
    for (auto& [key, seconds] : timers) {
        // Must precede the subtraction: infinity minus any step stays infinite and the boost would
        // never end, while NaN would fail both tests below and stay in the save.
        if (!std::isfinite(seconds)) seconds = 0;
        if (seconds > 0) seconds -= deltaTime;
        // Clamps an overshoot, such as 5 s left and a step of 8 s giving -3, and also a negative
        // value that was already stored.
        if (seconds < 0) seconds = 0;
    }
}

void QelBonusManager::UpdateTimers(double deltaTime) {
    if (!saveData) return;
    // The negated test catches NaN as well as negative steps. The countdown still runs with 0, so
    // broken timer values are repaired even then.
    if (!(deltaTime > 0)) deltaTime = 0;  // a step back in time gives no boost time back
    // The flag is asked on every call, so a changed mode applies from the next countdown.
    if (GlobalSpeedBoostMode()) {
        countDown(saveData->GlobalSpeedBoostTimer, deltaTime);
    } else {
        countDown(saveData->Bonus.TransportRouteBoostTimer, deltaTime);
        countDown(saveData->Bonus.BuildingBoostTimer, deltaTime);
    }
}

void QelBonusManager::onAchievementUnlockedCallback(const std::shared_ptr<pryl::AchievementDefinition>& achievement) {
    pryl::SoundManager::PlaySound("Unlock");
    AchievementReached.Emit(achievement);
}

void QelBonusManager::ReplaceHandler(const QelBonusType& type, std::unique_ptr<pryl::BonusHandler> handler) {
    // Taken before the move, which leaves the parameter null; the raw pointer is needed to
    // initialise the handler once it is registered.
    pryl::BonusHandler* added = handler.get();
    RegisterHandler(type, std::move(handler));
    if (added) added->Init();
    InvalidateCache();
}

}  // namespace qel
