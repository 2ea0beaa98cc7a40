#pragma once
// The game's bonus manager: one handler per QelBonusType, registered in a
// fixed order (the seven achievement families, the route and building ad
// boosts, the global speed boost, the money and event-money boosts, the
// premium and prestige multipliers), and the countdown of the saved boost
// timers.
//
// In this build every handler is neutral: all factors are 1, no boost has
// time left and no achievement is measured, so nothing is unlocked or
// granted. The timers in the save still count down in the mode the remote
// flag "GlobalSpeedBoost" selects. The handlers of the real rules take the
// neutral ones' places in the constructor, one line each; ReplaceHandler
// does the same at run time (tests).
//
// Main thread only.
#include <memory>
#include <string>

#include "engine/Signal.h"
#include "framework/AchievementDefinition.h"
#include "framework/BonusManager.h"
#include "game/QelBonusType.h"

namespace qel {

class QelGame;
class QelGameSave;

class QelBonusManager : public pryl::BonusManager {
public:
    // Registers the handlers and initialises them. The save holds the boost
    // timers; both it and the game must outlive the manager. Either may be
    // null (then no timer runs).
    QelBonusManager(QelGame* game, QelGameSave* saveData);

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
