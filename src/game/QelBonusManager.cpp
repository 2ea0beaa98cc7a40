#include "game/QelBonusManager.h"

#include <cmath>

#include "framework/Constants.h"
#include "game/Definitions.h"
#include "game/NeutralAchievementHandler.h"
#include "game/NeutralBonusHandler.h"
#include "game/QelGameSave.h"
#include "widgets/SoundManager.h"

namespace qel {

QelBonusManager::QelBonusManager(QelGame* game, QelGameSave* saveData) : game(game), saveData(saveData) {
    auto unlocked = [this](const std::shared_ptr<pryl::AchievementDefinition>& achievement) {
        onAchievementUnlockedCallback(achievement);
    };
    auto achievementFamily = [&](const QelBonusType& type) {
        RegisterHandler(type, std::make_unique<NeutralAchievementHandler>(
                                  type, Definitions::GetAchievementDefinitionsByType(type.Value()), unlocked));
    };
    achievementFamily(QelBonusType::MoneyGoalsAchievement);
    achievementFamily(QelBonusType::BuildingsAchievement);
    achievementFamily(QelBonusType::ProductsAchievement);
    achievementFamily(QelBonusType::TradingpostMultiplierAchievement);
    achievementFamily(QelBonusType::TransportCapacityAchievement);
    achievementFamily(QelBonusType::TransportRouteCountAchievement);
    achievementFamily(QelBonusType::GuildMembersAchievement);

    auto timedBoost = [&](const QelBonusType& type) {
        RegisterHandler(type, std::make_unique<NeutralBonusHandler>(type, 0.0));
    };
    timedBoost(QelBonusType::TransportRouteAdBoost);
    timedBoost(QelBonusType::BuildingAdBoost);
    timedBoost(QelBonusType::GlobalSpeedBoost);
    timedBoost(QelBonusType::TransactionBoost);
    timedBoost(QelBonusType::EventTransactionBoost);

    RegisterHandler(QelBonusType::PremiumMultiplier,
                    std::make_unique<NeutralBonusHandler>(QelBonusType::PremiumMultiplier, -1.0));
    RegisterHandler(QelBonusType::Prestige, std::make_unique<NeutralBonusHandler>(QelBonusType::Prestige, -1.0));

    InitBonusHandlers();
}

void QelBonusManager::Update(double elapsed) {
    InvalidateCache();
    UpdateTimers(elapsed);
}

bool QelBonusManager::GlobalSpeedBoostMode() {
    return pryl::Constants::Instance().GetRemoteBool("GlobalSpeedBoost", false, true);
}

void QelBonusManager::countDown(engine::OrderedMap<std::string, double>& timers, double deltaTime) {
    for (auto& [key, seconds] : timers) {
        if (!std::isfinite(seconds)) seconds = 0;
        if (seconds > 0) seconds -= deltaTime;
        if (seconds < 0) seconds = 0;
    }
}

void QelBonusManager::UpdateTimers(double deltaTime) {
    if (!saveData) return;
    if (!(deltaTime > 0)) deltaTime = 0;  // a step back in time gives no boost time back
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
    pryl::BonusHandler* added = handler.get();
    RegisterHandler(type, std::move(handler));
    if (added) added->Init();
    InvalidateCache();
}

}  // namespace qel
