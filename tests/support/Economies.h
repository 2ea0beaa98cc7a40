#pragma once
// Games on the shipped content in the steady state of play, for comparing an
// absence with the same time played:
//   MidGame      Greenwood Vale open (the first region: four zones, three
//                routes into Riverton), raw goods at level 5, processing at 1
//   FullUnlock   every zone, building, factory and route of the kingdom open
// Both are played 30 minutes in frames of 10 s, so that storage and routes
// have settled.
#include "support/GameHarness.h"

namespace testsupport {

enum class Economy { MidGame, FullUnlock };

const char* EconomyName(Economy economy);

// Starts a new game in `h` and opens and plays the economy.
void OpenEconomy(GameHarness& h, Economy economy);

// The money goals start over: the save has never held money, so the
// goals' stages are reached again by what is earned next.
void RestartMoneyGoals(GameHarness& h);

}  // namespace testsupport
