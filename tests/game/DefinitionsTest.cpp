/*
 * Checks how the design tables are read from JSON assets, cross-checked against each other and
 * published as static maps. The tests work on small fixture tables and put edited, broken or
 * missing assets over them before calling Load. Load answers with no value on success and with a
 * text naming the problems otherwise, and only a successful load replaces the published tables.
 * Later changes, such as prices, quests and achievement stages, act on those same shared tables.
 * Tables and asset overrides are both static and outlive a test, so they have to be reset around
 * each one. The last test reads the shipped content instead and is skipped where that is absent.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/Assets.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "game/Definitions.h"

using engine::Assets;
using engine::Json;
using qel::CharacterLevel;
using qel::Definitions;

namespace {

const std::string TablesRoot = std::string(QEL_TEST_DATA) + "/tables";

// Points the assets at the fixture tables but does not load them, because many tests have to
// override an asset before the first Load.
class DefinitionsTest : public testing::Test {
protected:
    void SetUp() override {
        Assets::SetRoot(TablesRoot);
        Definitions::Clear();
    }
    // An override or a table left behind would reach the next test in the same process, so
    // everything static is put back even after a failed assertion.
    void TearDown() override {
        Assets::ClearOverrides();
        Assets::SetRoot({});
        Definitions::Clear();
    }

    // Puts an edited copy of a fixture table in place of the asset.
    static void EditTable(const std::string& table, const std::function<void(Json&)>& edit) {
        std::string name = "Definitions/" + table;
        auto text = Assets::LoadText(name);
        // A failed ASSERT returns from this helper only, not from the calling test, which would
        // then go on with the unedited table.
        ASSERT_TRUE(text) << name;
        auto json = engine::json::Parse(*text);
        ASSERT_TRUE(json) << name;
        edit(*json);
        // The edit works on parsed JSON and is written back as text, so Load goes through its
        // normal parsing. It takes effect with the next Load or RefreshQuests and stays until the
        // overrides are cleared.
        Assets::Override(name, engine::json::Dump(*json));
    }

    // Returns the keys in the map's own order, so comparing with a vector checks the order as well
    // as the content.
    static std::vector<std::string> Ids(const auto& map) { return map.Keys(); }
};

TEST_F(DefinitionsTest, FixtureLoadsIntoTablesInTextOrderWithDerivedMaps) {
    ASSERT_EQ(Definitions::Load(), std::nullopt);
    EXPECT_TRUE(Definitions::IsLoaded());

    // Zone0 comes before Town10 as in the text. Sorted by name it would be the other way round, so
    // this list tells the two orders apart.
    EXPECT_EQ(Ids(Definitions::ZONES.At("World0")),
              (std::vector<std::string>{"World0_Region0_Zone0", "World0_Region0_Town10", "World0_Region1_Town2"}));
    // Routes and zones are grouped by world in their tables. These derived maps lead from an id
    // straight back to its world, which works only while an id occurs in a single world.
    EXPECT_EQ(Definitions::TRANSPORT_WORLD_MAP.Get("World1_Route0"), "World1");
    EXPECT_EQ(Definitions::TRANSPORT_WORLD_MAP.Get("World0_Route1"), "World0");
    EXPECT_EQ(Ids(Definitions::ZONE_WORLD_MAP),
              (std::vector<std::string>{"World0_Region0_Zone0", "World0_Region0_Town10", "World0_Region1_Town2",
                                        "World1_Region0_Zone0", "World1_Region0_Town1"}));
    EXPECT_EQ(Definitions::ZONE_WORLD_MAP.Get("World1_Region0_Town1"), "World1");

    // Inputs and outputs of every factory in list order; a product of two factories is listed twice.
    EXPECT_EQ(Definitions::BUILDING_INPUT_MAP.Get("World0_Region0_Sawmill"),
              (std::vector<std::string>{"Wood", "Meat", "Wood"}));
    EXPECT_EQ(Definitions::BUILDING_OUTPUT_MAP.Get("World0_Region0_Sawmill"),
              (std::vector<std::string>{"Planks", "Planks"}));
    EXPECT_EQ(Definitions::BUILDING_OUTPUT_MAP.Get("World0_Region0_Hunter"),
              (std::vector<std::string>{"Meat", "Leather"}));
    // A building without inputs has an entry with an empty list, whereas a trading post has no
    // entry at all. Contains is therefore checked separately from the content.
    EXPECT_TRUE(Definitions::BUILDING_INPUT_MAP.Contains("World0_Region0_Lumberjack"));
    EXPECT_TRUE(Definitions::BUILDING_INPUT_MAP.Get("World0_Region0_Lumberjack").empty());
    for (const char* tradepost : {"Town10", "Town2", "World1_Market"}) {
        EXPECT_FALSE(Definitions::BUILDING_INPUT_MAP.Contains(tradepost)) << tradepost;
        EXPECT_FALSE(Definitions::BUILDING_OUTPUT_MAP.Contains(tradepost)) << tradepost;
    }

    // Defaults and text forms of the records.
    const auto& steps = Definitions::UNLOCKSTEPS.At("World0");
    EXPECT_EQ(steps[0].MoneyReward, -1);  // absent: a building unlock
    EXPECT_EQ(steps[1].MoneyReward, 100);
    EXPECT_TRUE(steps.back().IsLastStep);
    EXPECT_EQ(Definitions::CHARACTERS.At("Character001").EffectType, qel::BoostType::CYCLE_SPEED);
    EXPECT_EQ(Definitions::CHARACTERS.At("Character002").EffectType, qel::BoostType::REDUCE_UPGRADE_COST);
    EXPECT_EQ(Definitions::PANELOFFSETS.At("World0_Region0_Lumberjack").ManualButtonOffset, (qel::Vector2{1.5f, -2}));
    // Loading leaves the stage at -1, which is no valid index. The real stage is written into the
    // record later by a handler.
    EXPECT_EQ(Definitions::ACHIEVEMENTS[2]->CurrentStage, -1);
    EXPECT_EQ(Definitions::ACHIEVEMENTS[2]->SubType, "Rewards");
    // An absent list stays distinguishable from an empty one. This achievement gives its rewards
    // through Transactions and needs no EffectValues.
    EXPECT_FALSE(Definitions::ACHIEVEMENTS[2]->EffectValues.has_value());
}

TEST_F(DefinitionsTest, SortedTownsOrderTownTwoBeforeTownTenWhateverTheTextOrder) {
    ASSERT_EQ(Definitions::Load(), std::nullopt);
    // The fixture lists Town10 before Town2.
    EXPECT_EQ(Definitions::SORTEDTOWNS, (std::vector<std::string>{"World0_Region1_Town2", "World0_Region0_Town10"}));

    // Digits only count; equal numbers keep the text order; zones without a trading post are left out.
    EditTable("Zones", [](Json& j) {
        Json& zones = j["World0"];
        // An empty trading post takes the zone off the list, although its name still says Town.
        zones["World0_Region1_Town2"]["Tradepost"] = "";
        // Having a trading post is what makes a zone count, not its name, so Zone0 now appears and
        // comes first.
        zones["World0_Region0_Zone0"]["Tradepost"] = "Town2";  // "Zone0" -> town 0
        zones["World0_Region0_Town10"]["Tradepost"] = "Town10";
    });
    ASSERT_EQ(Definitions::Load(), std::nullopt);
    EXPECT_EQ(Definitions::SORTEDTOWNS, (std::vector<std::string>{"World0_Region0_Zone0", "World0_Region0_Town10"}));
}

TEST_F(DefinitionsTest, BrokenContentStopsTheLoadNamingAssetRecordAndId) {
    // One defect per row, applied to otherwise valid fixture tables, so the reported error can
    // come only from that defect.
    struct Case {
        const char* name;
        // The asset that is changed, which need not be the one blamed. Making the Hunter's factory
        // manual edits Factories, but the error names UnlockSteps, since a step there unlocks a
        // building that is left without an automatic factory.
        std::string table;
        std::function<void(Json&)> edit;  // empty: the asset is missing, or raw replaces it
        // Parts that must all occur somewhere in the error text, in any order. The first also has
        // to appear in the error log, so it should be the asset name or begin with it.
        std::vector<std::string> expected;
        // Text that replaces the asset as it stands, for content EditTable could not handle
        // because it parses the table first. One row breaks off inside an object, another opens
        // 100000 brackets against a limit of 128 levels.
        std::optional<std::string> raw = std::nullopt;
    } cases[] = {
        {"missing asset", "Products", {}, {"Definitions/Products: the table is missing"}},
        {"malformed JSON", "Zones", {}, {"Definitions/Zones: malformed JSON"},
         R"({"World0": {"World0_Region0_Zone0": {)"},
        {"nested too deep", "Zones", {}, {"Definitions/Zones", "nested deeper than 128 levels"},
         std::string(100000, '[') + std::string(100000, ']')},
        {"wrong type", "Factories",
         [](Json& j) { j["World0_Region0_Hunter_1"]["CycleTime"] = Json::array(); },
         {"Definitions/Factories", "World0_Region0_Hunter_1", "CycleTime"}},
        {"factory of a building missing", "Buildings",
         [](Json& j) { j["World0_Region0_Hunter"]["Factories"].push_back("World0_Region0_Hunter_9"); },
         {"Definitions/Buildings", "building \"World0_Region0_Hunter\"", "factory \"World0_Region0_Hunter_9\"",
          "Definitions/Factories"}},
        {"zone of a region missing", "Regions",
         [](Json& j) { j["World0"]["World0_Region1"]["Zones"].push_back("World0_Region1_Town3"); },
         {"Definitions/Regions", "region \"World0_Region1\"", "zone \"World0_Region1_Town3\"", "Definitions/Zones"}},
        {"product of a factory missing", "Factories",
         [](Json& j) { j["World0_Region0_Hunter_1"]["Output"]["Fur"] = 1; },
         {"Definitions/Factories", "factory \"World0_Region0_Hunter_1\"", "product \"Fur\"", "Definitions/Products"}},
        {"route id in two worlds", "TransportRoutes",
         [](Json& j) { j["World1"]["World0_Route0"] = j["World1"]["World1_Route0"]; },
         {"Definitions/TransportRoutes", "route \"World0_Route0\"", "world \"World0\"", "world \"World1\""}},
        {"continent of a world missing", "Worlds",
         [](Json& j) { j["World0"]["Continents"].push_back("World0_Continent7"); },
         {"Definitions/Worlds", "world \"World0\"", "continent \"World0_Continent7\"", "Definitions/Continents"}},
        {"region of a continent missing", "Continents",
         [](Json& j) { j["World0"]["World0_Continent0"]["Regions"].push_back("World0_Region5"); },
         {"Definitions/Continents", "continent \"World0_Continent0\"", "region \"World0_Region5\""}},
        {"building of a zone missing", "Zones",
         [](Json& j) { j["World0"]["World0_Region0_Zone0"]["Buildings"].push_back("World0_Region0_Mill"); },
         {"Definitions/Zones", "zone \"World0_Region0_Zone0\"", "building \"World0_Region0_Mill\""}},
        {"zone's trading post missing", "Zones",
         [](Json& j) { j["World0"]["World0_Region1_Town2"]["Tradepost"] = "Town22"; },
         {"Definitions/Zones", "zone \"World0_Region1_Town2\"", "trading post \"Town22\""}},
        {"zone's route missing", "Zones",
         [](Json& j) { j["World0"]["World0_Region1_Town2"]["TransportRoutes"].push_back("World0_Route9"); },
         {"Definitions/Zones", "zone \"World0_Region1_Town2\"", "transport route \"World0_Route9\""}},
        {"route end zone in another world", "TransportRoutes",
         [](Json& j) { j["World0"]["World0_Route1"]["EndZone"] = "World1_Region0_Town1"; },
         {"Definitions/TransportRoutes", "route \"World0_Route1\"", "end zone \"World1_Region0_Town1\"",
          "Definitions/Zones (world \"World0\")"}},
        {"vessel of a route missing", "TransportRoutes",
         [](Json& j) { j["World0"]["World0_Route0"]["Vessels"].push_back("Zeppelin"); },
         {"Definitions/TransportRoutes", "route \"World0_Route0\"", "vessel \"Zeppelin\""}},
        {"route that never arrives", "TransportRoutes",
         [](Json& j) { j["World0"]["World0_Route0"]["CycleTime"] = 0; },
         {"Definitions/TransportRoutes", "route \"World0_Route0\"", "CycleTime"}},
        {"unlock target missing", "UnlockSteps",
         [](Json& j) { j["World0"][0]["BuildingUnlocked"] = "World0_Region0_Smith"; },
         {"Definitions/UnlockSteps", "step 0 of world \"World0\"", "building \"World0_Region0_Smith\""}},
        {"unlock target of another world", "UnlockSteps",
         [](Json& j) { j["World0"][0]["BuildingUnlocked"] = "World1_Region0_Mine"; },
         {"Definitions/UnlockSteps", "step 0 of world \"World0\"", "\"World1_Region0_Mine\""}},
        {"unlocked building without automatic factory", "Factories",
         [](Json& j) { j["World0_Region0_Hunter_1"]["IsManual"] = true; },
         {"Definitions/UnlockSteps", "World0_Region0_Hunter", "automatic factory"}},
        {"quests without a last step", "UnlockSteps", [](Json& j) { j["World1"].erase(2); },
         {"Definitions/UnlockSteps", "world \"World1\"", "IsLastStep"}},
        {"quest product missing", "UnlockSteps", [](Json& j) { j["World1"][0]["Product"] = "Gold"; },
         {"Definitions/UnlockSteps", "step 0 of world \"World1\"", "product \"Gold\""}},
        {"event world missing", "Events", [](Json& j) { j["MinersFair"]["WorldId"] = "World7"; },
         {"Definitions/Events", "event \"MinersFair\"", "world \"World7\""}},
        {"event world that is no event world", "Events", [](Json& j) { j["MinersFair"]["WorldId"] = "World0"; },
         {"Definitions/Events", "event \"MinersFair\"", "no event world"}},
        {"event first building outside its world", "Events",
         [](Json& j) { j["MinersFair"]["FirstBuilding"] = "World0_Region0_Lumberjack"; },
         {"Definitions/Events", "event \"MinersFair\"", "first building \"World0_Region0_Lumberjack\""}},
        {"event reward factory missing", "Events",
         [](Json& j) { j["MinersFair"]["Rewards"]["World1_Region0_Mine_4"] = "T"; },
         {"Definitions/Events", "event \"MinersFair\"", "reward factory \"World1_Region0_Mine_4\""}},
        {"character under another id", "Characters",
         [](Json& j) { j["Character002"]["CharacterId"] = "Character02"; },
         {"Definitions/Characters", "character \"Character002\"", "Character02"}},
        {"achievement stage without effect", "Achievements",
         [](Json& j) { j[1]["EffectValues"].erase(1); },
         {"Definitions/Achievements", "achievement 1", "2 stages but 1 EffectValues"}},
        {"reward achievement stage without item", "Achievements",
         [](Json& j) { j[2]["Transactions"] = nullptr; },
         {"Definitions/Achievements", "achievement 2", "2 stages but 0 Transactions"}},
        {"panel offset of a missing building", "BuildingPanelOffset",
         [](Json& j) { j["World0_Region0_Bakery"] = Json::object(); },
         {"Definitions/BuildingPanelOffset", "building \"World0_Region0_Bakery\""}},
    };
    // A row uses its raw text if it has one, otherwise its edit, and with neither the asset is
    // reported as missing.
    for (const auto& c : cases) {
        // Adds the row's name to each failure message in this pass, since the checks below are the
        // same lines for every row.
        SCOPED_TRACE(c.name);
        // The previous row's override would otherwise still be in place and add its own error.
        // Clearing the tables as well lets the checks below start from an unloaded state.
        Assets::ClearOverrides();
        Definitions::Clear();
        if (c.raw)
            Assets::Override("Definitions/" + c.table, *c.raw);
        else if (c.edit)
            EditTable(c.table, c.edit);
        else
            Assets::OverrideMissing("Definitions/" + c.table);

        // The sink has to exist before Load, because it captures what is logged during its
        // lifetime.
        engine::CapturingLogSink log;
        auto error = Definitions::Load();
        // Has to stop the test here, because the next check dereferences the error.
        ASSERT_TRUE(error.has_value());
        // Prints the whole error on a mismatch, as the missing part alone would not show what was
        // reported instead.
        for (const auto& text : c.expected) EXPECT_NE(error->find(text), std::string::npos) << *error;
        EXPECT_FALSE(Definitions::IsLoaded());
        EXPECT_TRUE(Definitions::WORLDS.empty());  // nothing of a failed load is kept
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.expected.front()));
    }
}

// Two defects in different tables must both appear in a single error text. Load therefore has to
// go on checking after the first problem, so that a designer can correct everything in one pass.
TEST_F(DefinitionsTest, EveryProblemOfOneLoadIsReported) {
    EditTable("Buildings", [](Json& j) { j["World0_Region0_Hunter"]["Factories"].push_back("Missing_A"); });
    EditTable("Factories", [](Json& j) { j["World0_Region0_Hunter_1"]["Input"]["Missing_B"] = 1; });
    auto error = Definitions::Load();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("Missing_A"), std::string::npos);
    EXPECT_NE(error->find("Missing_B"), std::string::npos);
}

// Unlike the broken-content rows, which start from cleared tables, this one starts from a good
// load. The new tables have to be built and checked aside and take over only when all is well, or
// the game would be left with a mix of old and new.
TEST_F(DefinitionsTest, FailedReloadKeepsThePreviousTables) {
    ASSERT_EQ(Definitions::Load(), std::nullopt);
    Assets::OverrideMissing("Definitions/Events");
    EXPECT_TRUE(Definitions::Load().has_value());
    EXPECT_TRUE(Definitions::IsLoaded());
    EXPECT_TRUE(Definitions::EVENT_VALUES.Contains("MinersFair"));
    // The derived lists have to survive as well, not just the tables read directly.
    EXPECT_EQ(Definitions::SORTEDTOWNS.size(), 2u);
}

TEST_F(DefinitionsTest, ConstructorLoadsAndBecomesInstance) {
    {
        engine::CapturingLogSink log;
        Assets::OverrideMissing("Definitions/Worlds");
        // A failed load does not throw. The object exists, becomes the instance and carries the
        // error, so callers have to ask Loaded() before using the tables.
        Definitions broken;
        EXPECT_FALSE(broken.Loaded());
        ASSERT_TRUE(broken.Error());
        EXPECT_EQ(Definitions::Instance(), &broken);
    }
    // Leaving the block destroys the object, and its destructor must withdraw the pointer, which
    // would otherwise dangle.
    EXPECT_EQ(Definitions::Instance(), nullptr);
    Assets::ClearOverrides();
    Definitions defs;
    EXPECT_TRUE(defs.Loaded());
    EXPECT_TRUE(Definitions::WORLDS.Contains("World0"));
}

TEST_F(DefinitionsTest, ReloadStartsFromTheTablePrices) {
    ASSERT_EQ(Definitions::Load(), std::nullopt);
    // Wood costs 1.5 in the table, so a factor of 2 makes it 3.
    Definitions::RefreshProductPrices(2);
    EXPECT_EQ(Definitions::PRODUCTS.At("Wood").SellPrice, 3);
    {
        engine::CapturingLogSink log;
        // Neither NaN nor a negative number is a usable factor. Each call is refused with one
        // warning, and the price of 3 stays as it was.
        Definitions::RefreshProductPrices(std::nan(""));
        Definitions::RefreshProductPrices(-1);
        EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 2u);
    }
    EXPECT_EQ(Definitions::PRODUCTS.At("Wood").SellPrice, 3);
    // Load reads the prices afresh, so an earlier factor does not carry over: Wood is back at 1.5
    // and not at 3.
    ASSERT_EQ(Definitions::Load(), std::nullopt);
    EXPECT_EQ(Definitions::PRODUCTS.At("Wood").SellPrice, 1.5);
}

TEST_F(DefinitionsTest, RefreshQuestsReplacesTheStepsOrKeepsThemOnError) {
    ASSERT_EQ(Definitions::Load(), std::nullopt);
    // The argument is the table's name without the "Definitions/" prefix, which the error texts
    // below show in full. Step 0 now asks for 15.
    ASSERT_EQ(Definitions::RefreshQuests("UnlockStepsGold"), std::nullopt);
    EXPECT_EQ(Definitions::UNLOCKSTEPS.At("World0").size(), 3u);
    EXPECT_EQ(Definitions::UNLOCKSTEPS.At("World0")[0].Amount, 15);

    engine::CapturingLogSink log;
    // The two ways to fail are a table that does not exist and one that is read but names an
    // unknown building. Both must leave the quests of the last success in place.
    auto missing = Definitions::RefreshQuests("UnlockStepsSilver");
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("Definitions/UnlockStepsSilver: the table is missing"), std::string::npos);
    // Edits the standard table, not the gold one in use, so the failure comes from the table about
    // to be switched to.
    EditTable("UnlockSteps", [](Json& j) { j["World0"][0]["BuildingUnlocked"] = "Nowhere"; });
    auto broken = Definitions::RefreshQuests("UnlockSteps");
    ASSERT_TRUE(broken);
    EXPECT_NE(broken->find("Definitions/UnlockSteps: step 0 of world \"World0\""), std::string::npos);
    EXPECT_EQ(Definitions::UNLOCKSTEPS.At("World0")[0].Amount, 15);  // still the gold quests
}

TEST_F(DefinitionsTest, UpdateQuestDefinitionChangesOnlyTheFirstMainWorldMatch) {
    ASSERT_EQ(Definitions::Load(), std::nullopt);
    // Wood is asked for by steps 0 and 2 of World0. The change stops at the first, so step 0
    // becomes 33 and step 2 stays at 50, and the event world is not touched.
    Definitions::UpdateQuestDefinition("Wood", 33);
    Definitions::UpdateQuestDefinition("Planks", 99);  // no quest asks for planks
    const auto& main = Definitions::UNLOCKSTEPS.At("World0");
    EXPECT_EQ(main[0].Amount, 33);
    EXPECT_EQ(main[2].Amount, 50);  // a later wood quest keeps its amount
    EXPECT_EQ(Definitions::UNLOCKSTEPS.At("World1")[1].Amount, 7);
    // Comparing the whole list would also reveal a change to a step not checked by itself, such as
    // one caused by the call for planks.
    std::vector<double> amounts;
    for (const auto& step : main) amounts.push_back(step.Amount);
    EXPECT_EQ(amounts, (std::vector<double>{33, 5, 50, 20, 0}));
}

// The result holds the same records as the table, not copies, so the comparisons below are between
// pointers. Records 0 and 2 match and keep that order, and an unknown type gives an empty list.
TEST_F(DefinitionsTest, AchievementsByTypeShareTheTableRecordsInTableOrder) {
    ASSERT_EQ(Definitions::Load(), std::nullopt);
    auto money = Definitions::GetAchievementDefinitionsByType("MoneyGoalsAchievement");
    ASSERT_EQ(money.size(), 2u);
    EXPECT_EQ(money[0], Definitions::ACHIEVEMENTS[0]);
    EXPECT_EQ(money[1], Definitions::ACHIEVEMENTS[2]);
    money[0]->CurrentStage = 1;  // a handler's stage is what the overview sees
    EXPECT_EQ(Definitions::ACHIEVEMENTS[0]->CurrentStage, 1);
    EXPECT_TRUE(Definitions::GetAchievementDefinitionsByType("GuildMembersAchievement").empty());
}

// Each threshold belongs to the level it opens: 299 is still LEVEL_0 and 300 is LEVEL_1.
// Everything below 0 is LOCKED, even values under its own threshold of -100, and nothing lies
// above LEVEL_3, so the extremes of int are valid input.
TEST(CharacterLevelLadder, LevelForExperienceAtTheEdges) {
    struct Case {
        int experience;
        CharacterLevel level;
    } cases[] = {
        {INT_MIN, CharacterLevel::LOCKED}, {-101, CharacterLevel::LOCKED},   {-100, CharacterLevel::LOCKED},
        {-1, CharacterLevel::LOCKED},      {0, CharacterLevel::LEVEL_0},     {299, CharacterLevel::LEVEL_0},
        {300, CharacterLevel::LEVEL_1},    {1499, CharacterLevel::LEVEL_1},  {1500, CharacterLevel::LEVEL_2},
        {6299, CharacterLevel::LEVEL_2},   {6300, CharacterLevel::LEVEL_3},  {INT_MAX, CharacterLevel::LEVEL_3},
    };
    Definitions::Clear();  // the ladder needs no tables
    for (const auto& c : cases)
        EXPECT_EQ(Definitions::GetCharacterLevelForExperience(c.experience), c.level) << c.experience;
    // The ladder is stored in both directions, and a threshold changed in one map alone would make
    // levels and missing experience disagree.
    for (const auto& [threshold, level] : Definitions::ExperienceToCharacterRarityMapping)
        EXPECT_EQ(Definitions::CharacterLevelToExperienceMapping.At(level), threshold);
}

// The content the game ships with, once it is there.
TEST(ShippedContent, LoadsWithoutErrorWithTheIdsTheGameNames) {
    // This test has no fixture to clean up after it, so it sets and resets the asset root and the
    // tables itself.
    const std::string assets = QEL_TEST_ASSETS;
    Assets::SetRoot(assets);
    if (!Assets::Exists("Definitions/Worlds")) {
        // The skip leaves the test at once, so the root has to be put back before it.
        Assets::SetRoot({});
        GTEST_SKIP() << "no design tables under " << assets;
    }
    Definitions::Clear();
    ASSERT_EQ(Definitions::Load(), std::nullopt);
    // Both quest tables have to fit the shipped buildings and products. The standard one comes
    // second, so it is the one in force for the checks that follow.
    EXPECT_EQ(Definitions::RefreshQuests("UnlockStepsGold"), std::nullopt);
    EXPECT_EQ(Definitions::RefreshQuests("UnlockSteps"), std::nullopt);

    EXPECT_EQ(Definitions::WORLDS.At("World0").Currency, "Money");
    const auto& zones = Definitions::ZONES.At("World0");
    EXPECT_TRUE(zones.Contains("World0_Region0_Zone0"));
    EXPECT_TRUE(zones.Contains("World0_Region0_Zone3"));
    EXPECT_TRUE(Definitions::REGIONS.At("World0").Contains("World0_Region0"));
    const auto& lumberjack = Definitions::BUILDINGS.At("World0_Region0_Lumberjack");
    // Calling front() on an empty vector is undefined, so an empty list has to end the test here.
    ASSERT_FALSE(lumberjack.Factories.empty());
    EXPECT_EQ(lumberjack.Factories.front(), "World0_Region0_Lumberjack_1");
    EXPECT_TRUE(Definitions::BUILDINGS.Contains("World0_Region0_Hunter"));
    EXPECT_TRUE(Definitions::BUILDINGS.Contains("Town1"));
    EXPECT_TRUE(Definitions::CHARACTERS.Contains("Character001"));
    // These ids are written out in game code or tests, so renaming one in the tables alone would
    // break the lookup without any error from Load.
    for (const char* product : {"Wood", "Meat", "Leather"}) EXPECT_TRUE(Definitions::PRODUCTS.Contains(product));
    EXPECT_FALSE(Definitions::SORTEDTOWNS.empty());
    Definitions::Clear();
    Assets::SetRoot({});
}

}  // namespace
