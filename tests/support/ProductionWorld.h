#pragma once
// A small game for the production and transport tests, from the tables in
// tests/data/production: "World0" with a forest (Lumberjack: a manual and an
// automatic Wood factory; Hunter: Meat and Leather; Campfire: burns Wood) and
// the town Town1 (trading post; Sawmill: Wood + Meat -> Planks, Wood ->
// Planks), joined by the route World0_Route0 (Cart 5 and Wagon 10 per level,
// 10 s a trip); and the event world "Event0" (Orchard -> Apples, Cidery:
// Apples -> Cider, route Event0_Route0).
//
// The save is built as a new game builds it: every zone, building and route
// of the world, factories at level 0 with progress -1, output products stored
// at 0. Nothing is unlocked or linked until a test says so; Initialize() links
// and fills the managers' tables as the game root does.
//
// The configuration comes from a small "Consts" (ad-boost mode, boost
// strength 2); SetBoostMode pins the remote flag. Bonus factors are those
// of the game's handlers over an empty save (1 unless a boost runs); SetFactor
// gives a kind a fixed factor for one subject.
#include <memory>
#include <string>

#include "engine/OrderedMap.h"
#include "framework/Constants.h"
#include "game/QelBonusManager.h"
#include "game/QelGameSave.h"
#include "game/TransportManager.h"
#include "game/ZoneManager.h"
#include "support/TempProfile.h"
#include "support/WorldIds.h"

namespace testsupport {

class ProductionWorld {
public:
    static constexpr const char* Forest = worldids::Forest;
    static constexpr const char* Town = worldids::Town;
    static constexpr const char* Road = worldids::Road;
    static constexpr const char* Lumberjack = worldids::Lumberjack;
    static constexpr const char* Hunter = worldids::Hunter;
    static constexpr const char* Campfire = worldids::Campfire;
    static constexpr const char* Sawmill = worldids::Sawmill;
    static constexpr const char* EventWorld = worldids::EventWorld;
    static constexpr const char* EventRoute = worldids::EventRoute;

    // consts: the text of "Consts" (JSON); empty for the default one.
    explicit ProductionWorld(std::string consts = {});
    ~ProductionWorld();
    ProductionWorld(const ProductionWorld&) = delete;
    ProductionWorld& operator=(const ProductionWorld&) = delete;

    // A world built from the tables: zones, trading posts at level 1,
    // buildings, factories (level 0, progress -1), output storage and
    // priorities, routes with every vessel at 0. `firstBuilding` and its
    // zone are unlocked.
    static std::shared_ptr<qel::World> BuildWorld(const std::string& worldId, const std::string& firstBuilding = {});

    // Links the save and fills the rate tables (as the game root's start).
    void Initialize();

    qel::World& WorldOf(const std::string& worldId = "World0");
    qel::Zone& ZoneOf(const std::string& zoneId, const std::string& worldId = "World0");
    qel::Building& BuildingOf(const std::string& zoneId, const std::string& buildingId,
                              const std::string& worldId = "World0");
    qel::TransportRoute& Route(const std::string& routeId = Road, const std::string& worldId = "World0");
    // The zone and building unlocked, the factory at `level` and at cycle start.
    void StartFactory(const std::string& zoneId, const std::string& buildingId, int index, int level = 1,
                      const std::string& worldId = "World0");
    // Pins the remote flag "GlobalSpeedBoost".
    static void SetBoostMode(bool global);
    // From now on the bonus kind answers `factor` for `subject` (1 for others).
    void SetFactor(const qel::QelBonusType& type, const std::string& subject, double factor);

    TempProfile Profile;

private:
    struct Assets {
        explicit Assets(const std::string& consts);
        ~Assets();
    } assets;

public:
    pryl::Constants Config;
    std::shared_ptr<qel::QelGameSave> Save = std::make_shared<qel::QelGameSave>();
    qel::QelBonusManager Bonus{nullptr, Save.get()};
    qel::ZoneManager Zones{*Save, Bonus};
    qel::TransportManager Transports{*Save, Bonus};

private:
    engine::OrderedMap<const qel::QelBonusType*, engine::OrderedMap<std::string, double>> factors;
};

}  // namespace testsupport
