#pragma once
// The network's league client. Until the network client lands it reports no
// running league: no campaign, no objective.
#include "network/LeagueManager.h"

namespace kaz {

class KazLeagueManager : public LeagueManager {
public:
    KazLeagueManager() = default;
    // The player's placement in the current league; -1 until known.
    int CurrentPlacement() const { return currentPlacement; }

private:
    int currentPlacement = -1;
};

}  // namespace kaz
