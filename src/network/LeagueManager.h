#pragma once
// The league client as the transaction engine asks it: which league campaign
// runs, and which objective scores in it. This base knows no league.
#include <memory>

#include "network/KazCampaign.h"
#include "network/LeagueObjectiveDefinition.h"

namespace kaz {

class LeagueManager {
public:
    virtual ~LeagueManager() = default;
    // The last league campaign of the network that has not ended, or null.
    virtual std::shared_ptr<KazCampaign> CurrentCampaign() const { return nullptr; }
    // The objective of the current league campaign, or null.
    virtual std::shared_ptr<LeagueObjectiveDefinition> GetLeagueObjectiveDefinition() const { return nullptr; }
};

}  // namespace kaz
