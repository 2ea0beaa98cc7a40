/*
 * Checks that SaveLinker::Relink turns the ids stored in a save into pointers between its zones,
 * routes, buildings and characters, and into pointers to the loaded tables. The fixture loads the
 * test tables and fills a save with two worlds and the characters, with no links set. Each test
 * then changes a save, runs Relink and compares addresses. Links do not follow later changes to
 * the save, so Relink has to run again after a world is removed or replaced. Ids unknown to the
 * tables come back as problems in the report, while damage that can be repaired is only logged as
 * a warning.
 */
#include <gtest/gtest.h>

#include "engine/Assets.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "game/Definitions.h"
#include "game/QelGameSave.h"
#include "game/SaveLinker.h"

using engine::Assets;
using qel::Definitions;
using qel::QelGameSave;
using qel::SaveLinker;

namespace {

// A world built from the tables the way a new game builds it: every zone of
// every region of every continent, every building, every route.
std::shared_ptr<qel::World> BuildWorld(const std::string& worldId) {
    // Fills in ids, names and vessel levels only. Definitions, start and end zones and assigned
    // characters are left unset, so any link a test finds was made by Relink.
    auto world = std::make_shared<qel::World>();
    for (const auto& continentId : Definitions::WORLDS.At(worldId).Continents)
        for (const auto& regionId : Definitions::CONTINENTS.At(worldId).At(continentId).Regions)
            for (const auto& zoneId : Definitions::REGIONS.At(worldId).At(regionId).Zones) {
                auto zone = std::make_shared<qel::Zone>();
                zone->ZoneId = zoneId;
                zone->TradePostName = Definitions::ZONES.At(worldId).At(zoneId).Tradepost;
                for (const auto& buildingId : Definitions::ZONES.At(worldId).At(zoneId).Buildings) {
                    auto building = std::make_shared<qel::Building>();
                    building->BuildingId = buildingId;
                    // The map key and the object's own id are the same here, as they are for the
                    // zones and routes.
                    zone->Buildings.Set(buildingId, building);
                }
                world->Zones.Set(zoneId, zone);
            }
    for (const auto& [routeId, def] : Definitions::TRANSPORTROUTES.At(worldId)) {
        auto route = std::make_shared<qel::TransportRoute>();
        route->RouteId = routeId;
        // Each vessel of the route gets an entry, at level 0.
        for (const auto& vessel : def.Vessels) route->VesselLevels.Set(vessel, 0);
        world->TransportRoutes.Set(routeId, route);
    }
    return world;
}

class SaveLinkerTest : public testing::Test {
protected:
    void SetUp() override {
        // The order matters: the root decides which tables Load reads, and BuildWorld looks its
        // ids up in them.
        Assets::SetRoot(std::string(QEL_TEST_DATA) + "/tables");
        // Load returns an error text, or nothing on success. A fatal failure in SetUp keeps the
        // test body from running on empty tables.
        ASSERT_EQ(Definitions::Load(), std::nullopt);
        save.Currencies.Set("Money", 0);
        save.Worlds.Set("World0", BuildWorld("World0"));
        save.Worlds.Set("World1", BuildWorld("World1"));
        for (const auto& [id, def] : Definitions::CHARACTERS) save.Characters.Set(id, std::make_shared<qel::Character>(def));
    }
    // The tables and the asset root are static and would otherwise carry over into the next test.
    void TearDown() override {
        Definitions::Clear();
        Assets::SetRoot({});
    }

    // The helpers return references into objects owned by the save. After a world is replaced they
    // must be called again, since an earlier reference still means the old world's object.
    qel::Zone& zone(const char* world, const char* id) { return *save.Worlds.At(world)->Zones.At(id); }
    qel::TransportRoute& route(const char* world, const char* id) { return *save.Worlds.At(world)->TransportRoutes.At(id); }
    qel::Building& building(const char* world, const char* zoneId, const char* id) {
        return *zone(world, zoneId).Buildings.At(id);
    }
    qel::Character& character(const char* id) { return *save.Characters.At(id); }

    QelGameSave save;
};

TEST_F(SaveLinkerTest, LinksZonesRoutesAndCharactersFromIdsAndTables) {
    // Only the character's side is set, and only as an id. Relink has to fill the pointers in both
    // directions, at the character and at its workplace.
    character("Character001").AssignedBuildingId = "World0_Region0_Hunter";
    character("Character003").AssignedTransportRouteId = "World1_Route0";  // a route of the second world
    ASSERT_TRUE(SaveLinker::Relink(save).Ok());

    // The routes form a chain: Route0 runs from the forest to Town10, Route1 from there to Town2.
    // So the forest has nothing coming in, Town10 has one route each way, and Town2 has nothing
    // going out.
    auto& forest = zone("World0", "World0_Region0_Zone0");
    auto& town10 = zone("World0", "World0_Region0_Town10");
    auto& town2 = zone("World0", "World0_Region1_Town2");
    auto& road = route("World0", "World0_Route0");
    auto& river = route("World0", "World0_Route1");
    // Addresses are compared: the definition must be the table's own entry, not an equal copy.
    EXPECT_EQ(forest.Definition(), &Definitions::ZONES.At("World0").At("World0_Region0_Zone0"));
    EXPECT_EQ(forest.TransportRouteOutgoing, &road);
    EXPECT_TRUE(forest.TransportRoutesIngoing.empty());
    EXPECT_EQ(town10.TransportRouteOutgoing, &river);
    EXPECT_EQ(town10.TransportRoutesIngoing, std::vector<qel::TransportRoute*>{&road});
    EXPECT_EQ(town2.TransportRouteOutgoing, nullptr);
    EXPECT_EQ(town2.TransportRoutesIngoing, std::vector<qel::TransportRoute*>{&river});
    EXPECT_EQ(road.StartZone, &forest);
    EXPECT_EQ(road.EndZone, &town10);
    EXPECT_EQ(road.Definition(), &Definitions::TRANSPORTROUTES.At("World0").At("World0_Route0"));
    EXPECT_TRUE(zone("World1", "World1_Region0_Zone0").IsEventZone);
    EXPECT_FALSE(forest.IsEventZone);

    auto& hunter = building("World0", "World0_Region0_Zone0", "World0_Region0_Hunter");
    EXPECT_EQ(character("Character001").AssignedBuilding, &hunter);
    EXPECT_EQ(hunter.AssignedCharacter, &character("Character001"));
    EXPECT_EQ(character("Character003").AssignedTransportRoute, &route("World1", "World1_Route0"));
    EXPECT_EQ(route("World1", "World1_Route0").AssignedCharacter, &character("Character003"));
    // A character without a workplace stays unlinked but still gets its definition.
    EXPECT_EQ(character("Character002").AssignedBuilding, nullptr);
    EXPECT_EQ(character("Character002").Definition(), &Definitions::CHARACTERS.At("Character002"));
}

TEST_F(SaveLinkerTest, LoadedSaveRelinksAndRemovedWorldLeavesNoDanglingLinks) {
    character("Character003").AssignedTransportRouteId = "World1_Route0";
    // This save was never relinked, so the loaded copy can only get its links from the ids in the
    // text.
    std::string text = engine::json::Dump(engine::json::ToJson(save));
    QelGameSave loaded;
    ASSERT_TRUE(engine::json::TryParse(text, loaded));
    ASSERT_TRUE(SaveLinker::Relink(loaded).Ok());
    // This reference points into World1 and must not be used once that world is removed below.
    auto& eventRoute = *loaded.Worlds.At("World1")->TransportRoutes.At("World1_Route0");
    EXPECT_EQ(loaded.Characters.At("Character003")->AssignedTransportRoute, &eventRoute);
    EXPECT_EQ(eventRoute.StartZone, loaded.Worlds.At("World1")->Zones.At("World1_Region0_Zone0").get());

    // The event ends: its world goes, and so must every link into it.
    loaded.Worlds.Remove("World1");
    // The sink has to exist before Relink runs, or the warning would be missed.
    engine::CapturingLogSink log;
    // Still Ok: an assignment whose world is gone is cleared with a warning and does not count as
    // a problem.
    ASSERT_TRUE(SaveLinker::Relink(loaded).Ok());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Character003"));
    EXPECT_EQ(loaded.Characters.At("Character003")->AssignedTransportRoute, nullptr);
    EXPECT_EQ(loaded.Characters.At("Character003")->AssignedTransportRouteId, "World1_Route0");  // id stays saved
}

TEST_F(SaveLinkerTest, RebuiltWorldGetsFreshLinks) {
    character("Character001").AssignedBuildingId = "World0_Region0_Hunter";
    ASSERT_TRUE(SaveLinker::Relink(save).Ok());
    // Keeps the old world alive until the end of the test. Otherwise the new hunter could be
    // allocated at the old one's address, and the last comparison would mean nothing.
    auto old = save.Worlds.At("World0");
    save.Worlds.Set("World0", BuildWorld("World0"));  // prestige rebuilds the main world
    ASSERT_TRUE(SaveLinker::Relink(save).Ok());
    // Fetched after the rebuild, so this is the new world's building.
    auto& hunter = building("World0", "World0_Region0_Zone0", "World0_Region0_Hunter");
    EXPECT_EQ(character("Character001").AssignedBuilding, &hunter);
    EXPECT_EQ(hunter.AssignedCharacter, &character("Character001"));
    EXPECT_NE(character("Character001").AssignedBuilding,
              old->Zones.At("World0_Region0_Zone0")->Buildings.At("World0_Region0_Hunter").get());
}

TEST_F(SaveLinkerTest, ReportsSaveIdsTheTablesLack) {
    auto stray = std::make_shared<qel::Zone>();
    stray->ZoneId = "World0_Region0_Zone9";
    save.Worlds.At("World0")->Zones.Set(stray->ZoneId, stray);
    auto strayRoute = std::make_shared<qel::TransportRoute>();
    // RouteId is left empty on purpose of the check below: the report must name the route by its
    // key in the map.
    save.Worlds.At("World0")->TransportRoutes.Set("World0_Route7", strayRoute);
    auto ghost = std::make_shared<qel::Character>();
    ghost->CharacterId = "Character099";
    save.Characters.Set("Character099", ghost);

    engine::CapturingLogSink log;
    auto report = SaveLinker::Relink(save);
    // Fatal, because the three entries are indexed next. Their order is fixed too: the route, then
    // the zone, then the character, though the zone was added first.
    ASSERT_EQ(report.Problems.size(), 3u);
    EXPECT_NE(report.Problems[0].find("route \"World0_Route7\""), std::string::npos);
    EXPECT_NE(report.Problems[1].find("zone \"World0_Region0_Zone9\""), std::string::npos);
    EXPECT_NE(report.Problems[2].find("character \"Character099\""), std::string::npos);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "World0_Region0_Zone9"));
    // The unknown zone stays in the save, without a definition.
    EXPECT_EQ(stray->Definition(), nullptr);
    // Everything the tables know is still linked.
    EXPECT_NE(zone("World0", "World0_Region0_Zone0").Definition(), nullptr);
}

TEST_F(SaveLinkerTest, RepairsDamagedSaves) {
    QelGameSave damaged;
    std::string error;
    // The text must parse in spite of its damage: null in place of a building, a zone, a world and
    // a character, and numbers for the tutorial step and level that are replaced below. Repair is
    // the linker's work, not the parser's.
    ASSERT_TRUE(engine::json::TryParse(R"({
        "Currencies": {"Money": 1},
        "TutorialEnumStep": 57,
        "Worlds": {"World0": {"Zones": {"World0_Region0_Zone0": {"ZoneId": "World0_Region0_Zone0",
            "Buildings": {"World0_Region0_Hunter": {"BuildingId": "World0_Region0_Hunter"}, "World0_Region0_Lumberjack": null}},
            "World0_Region0_Town10": null}}, "World1": null},
        "Characters": {
            "Character001": {"CharacterId": "Character001", "Level": 9, "EffectType": 4, "AssignedBuildingId": "World0_Region0_Hunter"},
            "Character002": {"CharacterId": "Character002", "AssignedBuildingId": "World0_Region0_Hunter"},
            "Character003": null}
    })", damaged, &error)) << error;

    engine::CapturingLogSink log;
    // Repairs do not count as problems. Nor do entries that only the tables have: World0 has no
    // routes here and keeps a single zone, and the report is still Ok.
    ASSERT_TRUE(SaveLinker::Relink(damaged).Ok());
    // Null entries are removed at each level, so code that walks the maps afterwards finds an
    // object behind every key checked here.
    EXPECT_EQ(damaged.Worlds.Keys(), std::vector<std::string>{"World0"});
    const auto& world = *damaged.Worlds.At("World0");
    EXPECT_EQ(world.Zones.Keys(), std::vector<std::string>{"World0_Region0_Zone0"});
    EXPECT_EQ(world.Zones.At("World0_Region0_Zone0")->Buildings.Keys(), std::vector<std::string>{"World0_Region0_Hunter"});
    EXPECT_EQ(damaged.Characters.Keys(), (std::vector<std::string>{"Character001", "Character002"}));
    EXPECT_EQ(damaged.TutorialEnumStep, qel::TutorialEnum::FTUE_FINISHED);
    const auto& first = *damaged.Characters.At("Character001");
    // The level 9 falls back to LOCKED, while the tutorial step 57 above becomes FTUE_FINISHED.
    EXPECT_EQ(first.Level, qel::CharacterLevel::LOCKED);
    EXPECT_EQ(first.EffectType, qel::BoostType::CYCLE_SPEED);  // from its design
    // One workplace, one character: the second claim stays unlinked.
    auto* hunter = world.Zones.At("World0_Region0_Zone0")->Buildings.At("World0_Region0_Hunter").get();
    // Both characters name the hunter; Character001 comes first in the save and keeps it.
    EXPECT_EQ(first.AssignedBuilding, hunter);
    EXPECT_EQ(hunter->AssignedCharacter, &first);
    EXPECT_EQ(damaged.Characters.At("Character002")->AssignedBuilding, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Character002"));
    // A lower bound, so further warnings do not break the test.
    EXPECT_GE(log.Texts(engine::LogLevel::Warning).size(), 6u);
}

}  // namespace
