/*
 * Puts a live event's world into the save, takes event worlds out again, and grants the trophies
 * earned in them. The design tables in Definitions decide what is valid, and the save holds the
 * result. Add and Clean also keep the transport manager's routes in step with the save's worlds
 * when a manager is passed. GrantReward works through the loaded transactions and leaves the
 * worlds alone.
 */
#include "game/EventWorlds.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Log.h"
#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"
#include "game/Definitions.h"
#include "game/QelGameSave.h"
#include "game/TransportManager.h"
#include "game/World.h"
#include "game/WorldSetup.h"

namespace qel {

void EventWorlds::Add(QelGameSave& save, TransportManager* transports, const std::string& eventName) {
    const EventDefinition* event = Definitions::EVENT_VALUES.Find(eventName);
    if (!event) {
        engine::Log::Error("Running event without design: " + eventName);
        return;
    }
    const std::string& worldId = event->WorldId;
    const WorldDefinition* worldDefinition = Definitions::WORLDS.Find(worldId);
    if (!worldDefinition) {
        engine::Log::Error("Event " + eventName + " names no world of the design: " + worldId);
        return;
    }
    if (save.Worlds.Contains(worldId)) {
        // The player's progress in it is kept; a fresh world would erase it.
        engine::Log::Warning("Event world " + worldId + " is already in the save; kept as it is");
        return;
    }
    // The world is filled before it enters the save, and every check above returns before anything
    // is changed.
    auto world = std::make_shared<World>();
    world->EventId = eventName;
    WorldSetup::AddZones(save, *world, worldId, event->FirstBuilding);
    WorldSetup::AddTransports(*world, worldId);
    save.Worlds.Set(worldId, world);
    // The event currency starts at zero, whatever balance an earlier run left under the same id.
    save.Currencies.Set(worldDefinition->Currency, 0);
    if (transports) {
        RelinkReport report = transports->AddWorldRoutes(worldId);
        for (const auto& problem : report.Problems) engine::Log::Error("Event world " + worldId + ": " + problem);
    }
    engine::Log::Info("Event world added: " + worldId + " (" + eventName + ")");
}

void EventWorlds::Clean(QelGameSave& save, TransportManager* transports) {
    // A save with a single world is left as it is, so Clean cannot empty it.
    if (save.Worlds.size() < 2) return;
    // Ids are copied first, since removing a world inside the loop would disturb the map being
    // iterated. Worlds unknown to the design are kept.
    std::vector<std::string> eventWorlds;
    for (const auto& [worldId, world] : save.Worlds) {
        const WorldDefinition* def = Definitions::WORLDS.Find(worldId);
        if (def && def->IsEventWorld) eventWorlds.push_back(worldId);
    }
    for (const auto& worldId : eventWorlds) {
        save.Worlds.Remove(worldId);
        if (transports) transports->RemoveWorldRoutes(worldId);
        engine::Log::Info("Event world removed: " + worldId);
    }
}

void EventWorlds::GrantReward(QelGameSave& save, const EventDefinition& def, const std::string& factoryId) {
    const std::string* transactionId = def.Rewards.Find(factoryId);
    auto* data = pryl::LoadedTransactions();
    if (!transactionId || !data || !data->ContainsTransactionDefinition(*transactionId)) return;
    auto definition = data->GetTransactionDefinition(*transactionId);
    std::optional<std::string> item;
    // The trophy's item id comes from the single result if there is one, otherwise from the first
    // entry of the list.
    if (definition->Result) item = definition->Result->Type;
    else if (definition->Results && !definition->Results->empty() && definition->Results->front())
        item = definition->Results->front()->Type;
    if (!item || !data->ContainsTransactionDefinition(*item)) return;
    // An amount other than zero means the trophy is already held, so a repeated call grants
    // nothing.
    if (data->GetItemAmount(*item) != 0) return;
    // If the transaction fails, no tier is recorded.
    if (!data->ExecuteTransaction(*transactionId, true, true, 1)) return;
    // The tier is recorded where it is earned, so it is collected at the
    // event's end even if the player never looked at the event's rewards.
    auto& earned = save.EventRewards;
    if (std::find(earned.begin(), earned.end(), *item) == earned.end()) earned.push_back(*item);
}

}  // namespace qel
