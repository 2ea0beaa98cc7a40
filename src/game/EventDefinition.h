#pragma once
#include <string>

#include "engine/JsonFwd.h"
#include "engine/OrderedMap.h"

namespace qel {

// A live event and the world it plays in.
struct EventDefinition {
    std::string Title;
    std::string Description;
    std::string PromoImage;
    // Id of the event's world in the world table.
    std::string WorldId;
    // Transaction id of the event's loot box.
    std::string LootboxName;
    // Factory id -> transaction id of the trophy granted when that factory is
    // first unlocked. Its order pairs the factories with the reward tiers.
    engine::OrderedMap<std::string, std::string> Rewards;
    // Trophy image by id; the event screens key it by the reward's factory id.
    engine::OrderedMap<std::string, std::string> TrophyImages;
    // Building unlocked when the event world is built.
    std::string FirstBuilding;
};

JSON_FIELDS(EventDefinition, Title, Description, PromoImage, WorldId, LootboxName, Rewards, TrophyImages,
            FirstBuilding)

}  // namespace qel
