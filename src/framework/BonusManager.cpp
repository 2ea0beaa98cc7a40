/*
 * Walks the registered handlers in registration order and multiplies, compares or collects their
 * answers. Handlers are keyed by the address of their BonusType, so a type object has to outlive
 * its registration. Only the cumulative product is cached; queries for one type, boost ends and
 * the overview ask the handlers afresh.
 */
#include "framework/BonusManager.h"

#include <cmath>

#include "engine/Log.h"
#include "framework/AchievementHandler.h"
#include "framework/KeyNotFoundError.h"

namespace pryl {

void BonusManager::InitBonusHandlers() {
    for (auto& [type, handler] : bonusHandler) handler->Init();
    // Cleared after the loop, because a handler's Init may ask for a product while later handlers
    // are not yet set up, and that early value must not stay cached.
    InvalidateCache();
}

void BonusManager::InvalidateCache() { bonusResourceCache.Clear(); }

// A null handler unregisters the type. Replacing or removing destroys the former handler, so a
// pointer obtained earlier from FindHandler dangles afterwards.
void BonusManager::RegisterHandler(const BonusType& type, std::unique_ptr<BonusHandler> handler) {
    if (!handler) {
        bonusHandler.Remove(&type);
    } else {
        bonusHandler.Set(&type, std::move(handler));
    }
    InvalidateCache();
}

BonusHandler* BonusManager::FindHandler(const BonusType& type) const {
    const auto* slot = bonusHandler.Find(&type);
    return slot ? slot->get() : nullptr;
}

BonusHandler& BonusManager::handlerOf(const BonusType& type) const {
    BonusHandler* handler = FindHandler(type);
    if (!handler) throw KeyNotFoundError(type.Value());
    return *handler;
}

void BonusManager::UpdateBonus(const BonusType& type, const std::string& subType) {
    BonusHandler& handler = handlerOf(type);
    // The version is read before the update because only a difference empties the cache; a handler
    // that changes its factors without calling EffectChanged leaves the old products in place.
    auto before = handler.EffectVersion();
    handler.UpdateBonusEffect(subType);
    if (handler.EffectVersion() != before) InvalidateCache();
}

double BonusManager::GetCumulativeBonusMultiplier(std::string_view resource) {
    if (const double* cached = bonusResourceCache.Find(resource)) return *cached;
    std::string key(resource);
    double product = 1.0;
    for (auto& [type, handler] : bonusHandler) {
        double factor = handler->GetMultiplierByResource(key);
        // Only NaN and infinities are left out: factors 2, NaN and 1.5 give 3, while a finite 0
        // still makes the product 0.
        if (!std::isfinite(factor)) {
            // A damaged table or timer must not carry infinity into the currencies.
            engine::Log::Warning("Bonus " + type->Value() + " gave no finite multiplier for " + key +
                                 "; counted as 1");
            continue;
        }
        product *= factor;
    }
    bonusResourceCache.Set(key, product);
    return product;
}

// A resource listed twice counts twice: a cumulative value of 2 gives 4.
double BonusManager::GetCumulativeBonusMultiplier(const std::vector<std::string>& resources) {
    double product = 1.0;
    for (const auto& resource : resources) product *= GetCumulativeBonusMultiplier(resource);
    return product;
}

// With maxTime 60 and remaining times -1, 0, 45 and 90 the result is 45. The -1 of achievement
// handlers is skipped like a boost that is not running.
double BonusManager::TimeToNextBoostEnd(double absTimeInGame, double maxTime) {
    double next = maxTime;
    for (auto& [type, handler] : bonusHandler) {
        double remaining = handler->GetTimeRemaining(absTimeInGame);
        if (!(remaining > 0)) continue;  // not running (also NaN)
        if (remaining < next) next = remaining;
    }
    return next;
}

double BonusManager::GetBonusMultiplierForTime(const BonusType& type, const std::string& subType, double time) {
    return handlerOf(type).GetMultiplierForTime(subType, time);
}

double BonusManager::GetBonusMultiplier(const BonusType& type, const std::string& subType) {
    return handlerOf(type).GetMultiplierBySubtype(subType);
}

double BonusManager::GetRemainingBonusTime(const BonusType& type, const std::string& subType) {
    return handlerOf(type).GetRemainingBonusTime(subType);
}

engine::OrderedMap<std::string, double> BonusManager::GetMultipliersForOverview(const std::string& resource) {
    static const std::string achievementsKey = "Achievements";
    engine::OrderedMap<std::string, double> factors;
    for (auto& [type, handler] : bonusHandler) {
        if (dynamic_cast<AchievementHandler*>(handler.get())) {
            // The shared entry starts at 1 so that each achievement handler can multiply into it:
            // factors 2 and 3 show as 6.
            double& entry = factors.Contains(achievementsKey) ? factors.At(achievementsKey)
                                                              : factors.Set(achievementsKey, 1.0);
            entry *= handler->GetMultiplierByResource(resource);
        } else if (handler->HandlerSupportsResource(resource)) {
            factors.Set(type->ToString(), handler->GetMultiplierByResource(resource));
        }
    }
    return factors;
}

// The list shares its records with the handlers, so later stage changes show through it.
std::vector<std::shared_ptr<AchievementDefinition>> BonusManager::GetAchievementsForOverview() {
    std::vector<std::shared_ptr<AchievementDefinition>> all;
    for (auto& [type, handler] : bonusHandler)
        if (auto* achievements = dynamic_cast<AchievementHandler*>(handler.get()))
            for (const auto& achievement : achievements->GetAchievements()) all.push_back(achievement);
    return all;
}

}  // namespace pryl
