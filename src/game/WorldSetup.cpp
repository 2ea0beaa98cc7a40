/*
 * Fills a world of the save from the design tables. AddZones walks from the world's continents
 * through their regions to the zones, creates those the world lacks together with their buildings
 * and factory entries, and has AddCharacters complete the save's characters. AddTransports does
 * the same for routes from a table of its own. An id already held is skipped, so a second run over
 * the same design adds nothing.
 */
#include "game/WorldSetup.h"

#include <memory>

#include "engine/Log.h"
#include "framework/Constants.h"
#include "game/Building.h"
#include "game/Character.h"
#include "game/Definitions.h"
#include "game/QelGameSave.h"
#include "game/TransportRoute.h"
#include "game/World.h"
#include "game/Zone.h"

namespace qel {

void WorldSetup::AddZones(QelGameSave& save, World& world, const std::string& worldId,
                          const std::string& firstBuilding) {
    // All four tables must know the world before anything is added; below them, continent, region
    // and zone ids without a record are passed over silently.
    const WorldDefinition* worldDefinition = Definitions::WORLDS.Find(worldId);
    const auto* continents = Definitions::CONTINENTS.Find(worldId);
    const auto* regions = Definitions::REGIONS.Find(worldId);
    const auto* zones = Definitions::ZONES.Find(worldId);
    if (!worldDefinition || !continents || !regions || !zones) {
        engine::Log::Error("No design for world " + worldId);
        return;
    }
    for (const auto& continentId : worldDefinition->Continents) {
        const ContinentDefinition* continent = continents->Find(continentId);
        if (!continent) continue;
        for (const auto& regionId : continent->Regions) {
            const RegionDefinition* region = regions->Find(regionId);
            if (!region) continue;
            for (const auto& zoneId : region->Zones) {
                // A zone the world holds is skipped whole: its levels, storage and unlocks stay,
                // and a building new to its design is not added to it.
                if (world.Zones.Contains(zoneId)) continue;
                const ZoneDefinition* zoneDefinition = zones->Find(zoneId);
                if (!zoneDefinition) continue;
                auto zone = std::make_shared<Zone>();
                zone->ZoneId = zoneId;
                world.Zones.Set(zoneId, zone);
                if (!zoneDefinition->Tradepost.empty()) {
                    zone->TradePostName = zoneDefinition->Tradepost;
                    // At a level above 0 ZoneManager sells from the zone without waiting for a
                    // finished cycle.
                    zone->TradepostLevel = 1;
                }
                for (const auto& buildingId : zoneDefinition->Buildings) {
                    auto building = std::make_shared<Building>();
                    building->BuildingId = buildingId;
                    if (buildingId == firstBuilding) {
                        zone->Unlocked = true;
                        building->Unlocked = true;
                    }
                    // A building without a record is still added, only with no factories.
                    if (const BuildingDefinition* buildingDefinition = Definitions::BUILDINGS.Find(buildingId)) {
                        for (const auto& factoryId : buildingDefinition->Factories) {
                            if (const FactoryDefinition* factory = Definitions::FACTORIES.Find(factoryId)) {
                                for (const auto& [product, amount] : factory->Output) {
                                    zone->ProductStorage.Set(product, 0);
                                    zone->ProductPriority.Set(product, Definitions::DEFAULT_PRIORITY);
                                }
                            }
                            building->FactoryLevels.Set(factoryId, 0);
                            // Level 0 keeps the factory stopped, so -1 waits unused. If it is
                            // still there when the level rises, the next production step finds it
                            // below 0 and ends a cycle at once, without taking inputs.
                            building->FactoryProgress.Set(factoryId, -1);
                        }
                    }
                    zone->Buildings.Set(buildingId, building);
                }
            }
        }
        // Reached once per continent found; after the first pass the characters are present and
        // nothing more is added.
        AddCharacters(save);
        // Always the service's current value: a tester's switch, never pinned.
        if (pryl::Constants::Instance().GetRemoteBool("SkipTutorial", true, false))
            save.TutorialEnumStep = TutorialEnum::FTUE_FINISHED;
    }
}

// A world without a route table is no error here and stays as it is.
void WorldSetup::AddTransports(World& world, const std::string& worldId) {
    const auto* routes = Definitions::TRANSPORTROUTES.Find(worldId);
    if (!routes) return;
    for (const auto& [routeId, def] : *routes) {
        if (world.TransportRoutes.Contains(routeId)) continue;
        auto route = std::make_shared<TransportRoute>();
        route->RouteId = routeId;
        route->Progress = 0;
        route->Capacity = 0;
        for (const auto& vessel : def.Vessels) route->VesselLevels.Set(vessel, 0);
        world.TransportRoutes.Set(routeId, route);
    }
}

void WorldSetup::AddCharacters(QelGameSave& save) {
    for (const auto& [id, def] : Definitions::CHARACTERS)
        if (!save.Characters.Contains(id)) save.Characters.Set(id, std::make_shared<Character>(def));
}

}  // namespace qel
