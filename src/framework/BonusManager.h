#pragma once
// The bonus registry: one handler per bonus type, and the cumulative
// multiplier of a resource, the product of what every handler applies to it.
// The game derives its bonus manager, registers its handlers in its
// constructor (that order is the order of every walk below) and then calls
// InitBonusHandlers.
//
// The cumulative multiplier is asked for every product and sale many times a
// step, so it is cached per resource. The cache is emptied by
// InvalidateCache (the game does so once per time chunk), by registering a
// handler, by InitBonusHandlers, and by an UpdateBonus whose handler reports
// changed effects (an achievement stage reached): a multiplier that changed
// through these paths is never answered stale. A handler whose answer
// changes by itself (a timer running out) is seen after the next
// InvalidateCache.
//
// Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/OrderedMap.h"
#include "framework/AchievementDefinition.h"
#include "framework/BonusHandler.h"
#include "framework/BonusType.h"

namespace pryl {

class BonusManager {
public:
    BonusManager() = default;
    virtual ~BonusManager() = default;
    // Handlers may refer back to their manager.
    BonusManager(const BonusManager&) = delete;
    BonusManager& operator=(const BonusManager&) = delete;

    // Init() of every handler, in order.
    void InitBonusHandlers();
    // Empties the per-resource cache.
    void InvalidateCache();
    // The handler of the type recomputes that sub-type. KeyNotFoundError for
    // a type without handler.
    void UpdateBonus(const BonusType& type, const std::string& subType);

    // The product of every handler's factor for the resource, cached.
    double GetCumulativeBonusMultiplier(std::string_view resource);
    // The product of the cumulative values of the resources; 1 for none.
    double GetCumulativeBonusMultiplier(const std::vector<std::string>& resources);
    // The smallest positive remaining time among the handlers, at most maxTime.
    double TimeToNextBoostEnd(double absTimeInGame, double maxTime);

    // Forwarded to the handler of the type; KeyNotFoundError when it has none.
    double GetBonusMultiplierForTime(const BonusType& type, const std::string& subType, double time);
    double GetBonusMultiplier(const BonusType& type, const std::string& subType);
    double GetRemainingBonusTime(const BonusType& type, const std::string& subType);

    // Factor per source for an overview screen: "Achievements" (every
    // achievement handler folded into one entry) and each other type's name
    // when its handler supports the resource.
    engine::OrderedMap<std::string, double> GetMultipliersForOverview(const std::string& resource);
    // Every achievement of every achievement handler, in handler and list order.
    std::vector<std::shared_ptr<AchievementDefinition>> GetAchievementsForOverview();

    // The handler registered for the type, or null.
    BonusHandler* FindHandler(const BonusType& type) const;

protected:
    // Registers (or replaces, in its place) the handler of a type.
    void RegisterHandler(const BonusType& type, std::unique_ptr<BonusHandler> handler);
    // The handler of the type; KeyNotFoundError when it has none.
    BonusHandler& handlerOf(const BonusType& type) const;

    engine::OrderedMap<const BonusType*, std::unique_ptr<BonusHandler>> bonusHandler;

private:
    engine::OrderedMap<std::string, double> bonusResourceCache;
};

}  // namespace pryl
