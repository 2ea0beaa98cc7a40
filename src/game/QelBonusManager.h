#pragma once
// The game's bonus manager: one handler per QelBonusType, registered in a
// fixed order, and the countdown of the saved boost timers.
//
//   the seven achievement families   money goals, buildings, products,
//                                    trading posts, transport capacity,
//                                    trade routes, guild members
//   TransportRouteAdBoost,           the save's ad-boost timers per route and
//   BuildingAdBoost                  building, "CycleBoostStrength" while on
//   GlobalSpeedBoost                 the save's timer and factor per world
//   TransactionBoost,                the timed items "MoneyBoostEffect" and
//   EventTransactionBoost            "EventMoneyBoostEffect"
//   PremiumMultiplier, Prestige      the item "PremiumMultiplier", the main
//                                    world's PrestigeMultiplier
//
// The "Money" income is thus multiplied by the reached achievement stages,
// the money boost, the premium and the prestige multipliers; "EventMoney" by
// the event achievements and the event money boost. Speed boosts multiply no
// currency: they are asked per building, route or world.
//
// The timers count down only in the mode the remote flag "GlobalSpeedBoost"
// selects. ReplaceHandler puts another handler in a kind's place at run time
// (tests).
//
// Main thread only.
#include <memory>
#include <string>

#include "engine/Signal.h"
#include "framework/AchievementDefinition.h"
#include "framework/BonusManager.h"
#include "game/QelBonusType.h"

namespace pryl {
class TransactionEngine;
}

namespace qel {

class QelGame;
class QelGameSave;

class QelBonusManager : public pryl::BonusManager {
public:
    // Registers the handlers and initialises them (every achievement is
    // measured once, without unlock callbacks). The save holds the boost
    // timers and the measured values; both it and the game must outlive the
    // manager. Either may be null (without a save no timer runs and the
    // achievements read the game's save, if any).
    QelBonusManager(QelGame* game, QelGameSave* saveData);

    // The data manager the item bonuses are read from and the achievement
    // rewards go through; unset, the application object's. Tests set their own.
    void SetDataManager(pryl::TransactionEngine* manager);

    // InvalidateCache, then UpdateTimers.
    void Update(double elapsed);
    // Counts down the boost timers of the selected mode by deltaTime, none
    // below 0: the global speed boosts in global mode, otherwise the route and
    // then the building ad boosts. The other mode's timers keep their values.
    void UpdateTimers(double deltaTime);

    // The unlock callback of every achievement family: plays "Unlock" and
    // raises AchievementReached.
    void onAchievementUnlockedCallback(const std::shared_ptr<pryl::AchievementDefinition>& achievement);
    // An achievement stage was reached. The game model raises its
    // OnNewAchievement from here.
    engine::Signal<const std::shared_ptr<pryl::AchievementDefinition>&> AchievementReached;

    // Whether the world-wide speed boosts (true) or the per-building and
    // per-route ad boosts (false) are the game's boost model: the remote flag
    // "GlobalSpeedBoost". Every place that depends on the model asks here.
    static bool GlobalSpeedBoostMode();

    // Puts a handler in the place of the type's (it keeps its position in the
    // order) and initialises it.
    void ReplaceHandler(const QelBonusType& type, std::unique_ptr<pryl::BonusHandler> handler);

    QelGame* Game() const { return game; }

private:
    static void countDown(engine::OrderedMap<std::string, double>& timers, double deltaTime);

    QelGame* game;
    QelGameSave* saveData;
};

}  // namespace qel
