/*
 * Sets up a production game state from the test data for tests of zones and transports. The asset
 * part loads the global definitions, from which the constructor builds a save with one world and
 * all characters, then links the zone and transport managers to each other. A test can adjust the
 * save through the accessors before calling Initialize, which starts the managers. Definitions and
 * asset overrides are global, so they are cleared again when the asset part is destroyed.
 */
#include "support/ProductionWorld.h"

#include <gtest/gtest.h>

#include "engine/Assets.h"
#include "engine/Settings.h"
#include "framework/BonusHandler.h"
#include "game/Definitions.h"

namespace testsupport {

namespace {

using qel::Definitions;

constexpr const char* DefaultConsts = R"({"GlobalSpeedBoost": false, "CycleBoostStrength": 2})";

// Answers a fixed factor per subject, 1 for every other one.
class FixedFactorHandler : public pryl::BonusHandler {
public:
    // Keeps the address of the bonus type, which must therefore outlive the handler; the factors
    // are its own copy.
    FixedFactorHandler(const qel::QelBonusType& bonusType, engine::OrderedMap<std::string, double> factors)
        : factors(std::move(factors)) {
        type = &bonusType;
    }
    double GetRemainingBonusTime(const std::string&) override { return 0; }
    void Init() override {}
    void UpdateBonusEffect(const std::string&) override {}
    // Resources and subtypes share one map, so a factor set for a name answers both lookups.
    double GetMultiplierByResource(const std::string& resource) override { return factors.Get(resource, 1.0); }
    double GetMultiplierBySubtype(const std::string& subtype) override { return factors.Get(subtype, 1.0); }

private:
    engine::OrderedMap<std::string, double> factors;
};

}  // namespace

ProductionWorld::Assets::Assets(const std::string& consts) {
    // The root and the Consts override have to be in place before Load, so that the definitions
    // come from the test data and the wanted constants.
    engine::Assets::SetRoot(std::string(QEL_TEST_DATA) + "/production");
    engine::Assets::Override("Consts", consts.empty() ? DefaultConsts : consts);
    auto error = Definitions::Load();
    // A load error fails the test with its text but does not stop the constructor.
    EXPECT_EQ(error, std::nullopt) << error.value_or("");
}

ProductionWorld::Assets::~Assets() {
    Definitions::Clear();
    engine::Assets::ClearOverrides();
    engine::Assets::SetRoot({});
}

ProductionWorld::ProductionWorld(std::string consts) : assets(consts) {
    Save->Currencies.Set("Money", 0);
    // Only World0 enters the save; a test that uses another world must add the result of
    // BuildWorld itself before the accessors can find it.
    Save->Worlds.Set("World0", BuildWorld("World0"));
    for (const auto& [id, def] : Definitions::CHARACTERS) Save->Characters.Set(id, std::make_shared<qel::Character>(def));
    Zones.SetTransportManager(&Transports);
    Transports.SetZoneManager(&Zones);
}

ProductionWorld::~ProductionWorld() = default;

// Walks continents, regions and zones of the definitions and creates a fresh state object for each
// zone, building and route. Nothing is shared with the save until the caller stores the returned
// world.
std::shared_ptr<qel::World> ProductionWorld::BuildWorld(const std::string& worldId, const std::string& firstBuilding) {
    auto world = std::make_shared<qel::World>();
    for (const auto& continentId : Definitions::WORLDS.At(worldId).Continents)
        for (const auto& regionId : Definitions::CONTINENTS.At(worldId).At(continentId).Regions)
            for (const auto& zoneId : Definitions::REGIONS.At(worldId).At(regionId).Zones) {
                const auto& zoneDef = Definitions::ZONES.At(worldId).At(zoneId);
                auto zone = std::make_shared<qel::Zone>();
                zone->ZoneId = zoneId;
                // Zones defined without a trade post keep the default name and level.
                if (!zoneDef.Tradepost.empty()) {
                    zone->TradePostName = zoneDef.Tradepost;
                    zone->TradepostLevel = 1;
                }
                for (const auto& buildingId : zoneDef.Buildings) {
                    auto building = std::make_shared<qel::Building>();
                    building->BuildingId = buildingId;
                    // The first building opens together with its zone; all others keep their
                    // default lock state.
                    if (buildingId == firstBuilding) building->Unlocked = zone->Unlocked = true;
                    for (const auto& factoryId : Definitions::BUILDINGS.At(buildingId).Factories) {
                        // Every product a factory can put out gets a storage and a priority entry
                        // at 0. Two factories with the same product just set the same zeros again.
                        for (const auto& [product, n] : Definitions::FACTORIES.At(factoryId).Output) {
                            zone->ProductStorage.Set(product, 0);
                            zone->ProductPriority.Set(product, 0);
                        }
                        // Each factory starts at level 0 with progress -1; StartFactory replaces
                        // both values.
                        building->FactoryLevels.Set(factoryId, 0);
                        building->FactoryProgress.Set(factoryId, -1);
                    }
                    zone->Buildings.Set(buildingId, building);
                }
                world->Zones.Set(zoneId, zone);
            }
    for (const auto& [routeId, def] : Definitions::TRANSPORTROUTES.At(worldId)) {
        auto route = std::make_shared<qel::TransportRoute>();
        route->RouteId = routeId;
        for (const auto& vessel : def.Vessels) route->VesselLevels.Set(vessel, 0);
        world->TransportRoutes.Set(routeId, route);
    }
    return world;
}

void ProductionWorld::Initialize() {
    // Routes are initialized before the zones. A failure here marks the test as failed, yet the
    // zones are still initialized.
    EXPECT_TRUE(Transports.InitializeTransportRoutes().Ok());
    Zones.Initialize();
}

qel::World& ProductionWorld::WorldOf(const std::string& worldId) { return *Save->Worlds.At(worldId); }

qel::Zone& ProductionWorld::ZoneOf(const std::string& zoneId, const std::string& worldId) {
    return *WorldOf(worldId).Zones.At(zoneId);
}

qel::Building& ProductionWorld::BuildingOf(const std::string& zoneId, const std::string& buildingId,
                                           const std::string& worldId) {
    return *ZoneOf(zoneId, worldId).Buildings.At(buildingId);
}

qel::TransportRoute& ProductionWorld::Route(const std::string& routeId, const std::string& worldId) {
    return *WorldOf(worldId).TransportRoutes.At(routeId);
}

// The factory id is the building id plus the index, so "Mill" and 1 give "Mill_1", which must
// exist in the definitions. Zone and building are unlocked as well, and progress is set to one
// full cycle time.
void ProductionWorld::StartFactory(const std::string& zoneId, const std::string& buildingId, int index, int level,
                                   const std::string& worldId) {
    auto& zone = ZoneOf(zoneId, worldId);
    auto& building = BuildingOf(zoneId, buildingId, worldId);
    std::string factoryId = buildingId + "_" + std::to_string(index);
    zone.Unlocked = building.Unlocked = true;
    building.FactoryLevels.Set(factoryId, level);
    building.FactoryProgress.Set(factoryId, Definitions::FACTORIES.At(factoryId).CycleTime);
}

void ProductionWorld::SetBoostMode(bool global) {
    // Written to the stored settings as text, not to the constant of the same name in Consts.
    engine::Settings::Main().SetString("GlobalSpeedBoost", global ? "True" : "False");
}

void ProductionWorld::SetFactor(const qel::QelBonusType& type, const std::string& subject, double factor) {
    // Factors gather per bonus type, keyed by its address, and each call installs a new handler
    // with a copy of the whole map. Setting "Wood" to 2 and then "Iron" to 3 leaves both in force;
    // with only the latest pair, "Wood" would fall back to 1.
    auto& map = factors.GetOrInsert(&type);
    map.Set(subject, factor);
    Bonus.ReplaceHandler(type, std::make_unique<FixedFactorHandler>(type, map));
}

}  // namespace testsupport
