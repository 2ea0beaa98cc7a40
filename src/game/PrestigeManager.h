#pragma once
// The player's voluntary reset of the main world for a lasting income
// multiplier ("World0" PrestigeMultiplier, applied by the prestige bonus).
//
// The multiplier a reset would give grows with the buildings opened in
// "World0" (a building with a factory above level 0 counts 1, an unlocked
// trading post 1 more); a reset is offered from 10 counted. The remote flag
// "UseNewPrestige" picks the rule: +1 per full 8 beyond the first, or
// +(n - 1) / (sqrt(m) x 8).
//
// A reset keeps every currency but "Money", the items (and so the
// characters' experience and levels), the achievement marks, the speed-boost
// timers, the tutorial, the prestige count and a joined event's world; it
// rebuilds "World0" with the lumberjack open, starts with GetPrestigeMoney of
// the new multiplier, sends every character out of work and rebuilds the
// root screen model on the forest zone.
//
// The game root makes one per InitializeGame; Prestige replaces the game's
// managers, this one included, and finishes on this instance (the root keeps
// it until the next tick). Main thread only. The save must outlive it.
namespace qel {

class QelGameSave;

class PrestigeManager {
public:
    // Buildings to count before a reset is offered.
    static constexpr int MinUnlockedBuildings = 10;

    explicit PrestigeManager(QelGameSave& saveData);
    PrestigeManager(const PrestigeManager&) = delete;
    PrestigeManager& operator=(const PrestigeManager&) = delete;

    // The multiplier after a reset made now; counts the opened buildings.
    double GetPrestigeMultiplier();
    // From the count of the last GetPrestigeMultiplier (false before one).
    bool CanPrestige() const { return unlockedBuildingCount >= MinUnlockedBuildings; }
    // The money a reset to that multiplier starts with: 400 x 4^max(1, m - 2).
    static double GetPrestigeMoney(double multiplier);
    // The reset. Refused (false, logged) while fewer than 10 buildings count
    // now, or when this manager's save is not the running game's.
    bool Prestige();

    // The count of the last GetPrestigeMultiplier.
    int UnlockedBuildingCount() const { return unlockedBuildingCount; }

private:
    QelGameSave& saveData;
    int unlockedBuildingCount = 0;
};

}  // namespace qel
