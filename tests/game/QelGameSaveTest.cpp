/*
 * Checks that a game save survives the way to JSON text and back, and that texts of other shapes
 * are read as intended. Write and Read wrap the conversion, and SampleSave supplies a filled save
 * whose objects also point at each other. Two saves are compared by their written text, which
 * covers values and map order at once. The pointers between objects are not written: only ids
 * reach the text, so a loaded save has to be relinked before its links can be used. The remaining
 * tests cover enumerations, members absent from the text, simulation rates and the save inside the
 * framework's root object.
 */
#include <gtest/gtest.h>

#include "engine/Json.h"
#include "framework/CoreData.h"
#include "game/QelGameSave.h"

using engine::Json;
using qel::QelGameSave;

namespace {

std::string Write(const QelGameSave& save) { return engine::json::Dump(engine::json::ToJson(save)); }

// EXPECT and not ASSERT, since the function returns a value. After a parse error the test is
// marked as failed and goes on with whatever was read.
QelGameSave Read(const std::string& text) {
    QelGameSave save;
    std::string error;
    EXPECT_TRUE(engine::json::TryParse(text, save, &error)) << error;
    return save;
}

// A save with two worlds, maps in an order no sort would give, and every runtime link set.
struct SampleSave {
    QelGameSave save;
    // Held here as well as in the save, so the raw links set at the end of the constructor point
    // to objects that live as long as the sample.
    std::shared_ptr<qel::Zone> forest = std::make_shared<qel::Zone>();
    std::shared_ptr<qel::Zone> town = std::make_shared<qel::Zone>();
    std::shared_ptr<qel::TransportRoute> road = std::make_shared<qel::TransportRoute>();
    std::shared_ptr<qel::Character> hunter = std::make_shared<qel::Character>();

    SampleSave() {
        save.LegacyQuest = false;
        save.TutorialEnumStep = qel::TutorialEnum::FTUE_FINISHED;
        save.Currencies.Set("Money", 12.5);
        // Entered after Money, against the alphabet. The same is done with products, factories,
        // vessels and characters below, so a container that sorted its keys would change the text.
        save.Currencies.Set("EventMoney", 0);

        auto main = std::make_shared<qel::World>();
        forest->ZoneId = "World0_Region0_Zone0";
        forest->ProductStorage.Set("Wood", 3);
        forest->ProductStorage.Set("Apple", 1);
        auto building = std::make_shared<qel::Building>();
        building->BuildingId = "World0_Region0_Hunter";
        // The second factory goes in before the first, so its position in the map says nothing
        // about its number.
        building->FactoryLevels.Set("World0_Region0_Hunter_2", 0);
        building->FactoryLevels.Set("World0_Region0_Hunter_1", 1);
        building->FactoryProgress.Set("World0_Region0_Hunter_2", -1);
        building->FactoryProgress.Set("World0_Region0_Hunter_1", 2.5);
        building->AssignedCharacterId = "Character001";
        forest->Buildings.Set(building->BuildingId, building);
        town->ZoneId = "World0_Region0_Town10";
        main->Zones.Set(forest->ZoneId, forest);
        main->Zones.Set(town->ZoneId, town);
        road->RouteId = "World0_Route0";
        road->VesselLevels.Set("Wagon", 0);
        road->VesselLevels.Set("Cart", 2);
        main->TransportRoutes.Set(road->RouteId, road);
        save.Worlds.Set("World0", main);
        auto event = std::make_shared<qel::World>();
        event->EventId = "MinersFair";
        save.Worlds.Set("World1", event);

        hunter->CharacterId = "Character001";
        hunter->EffectType = qel::BoostType::CYCLE_SPEED;
        hunter->AssignedBuildingId = "World0_Region0_Hunter";
        save.Characters.Set("Character001", hunter);
        auto idle = std::make_shared<qel::Character>();
        idle->CharacterId = "Character000";
        idle->Level = qel::CharacterLevel::LEVEL_2;
        save.Characters.Set("Character000", idle);

        // Runtime links: cycles of references that must never reach the text.
        forest->TransportRouteOutgoing = road.get();
        town->TransportRoutesIngoing.push_back(road.get());
        road->StartZone = forest.get();
        road->EndZone = town.get();
        road->PrioritizedProducts.Set(1, {"Wood"});
        // The building is a local pointer, but the forest's map shares it, so this link and the
        // one back from the hunter stay valid after the constructor.
        building->AssignedCharacter = hunter.get();
        hunter->AssignedBuilding = building.get();
    }
};

TEST(QelGameSave, RoundTripKeepsOrderWritesEnumNamesAndNoRuntimeLinks) {
    SampleSave sample;
    std::string text = Write(sample.save);

    auto json = engine::json::Parse(text);
    ASSERT_TRUE(json);
    // The framework's members come first, then the game's in declaration order.
    auto it = json->begin();
    EXPECT_EQ(it.key(), "Language");
    std::vector<std::string> keys;
    for (auto& [key, value] : json->items()) keys.push_back(key);
    // Gives the position of a key in the written order, so that two members can be compared by
    // which comes first.
    auto at = [&](const std::string& k) { return std::find(keys.begin(), keys.end(), k) - keys.begin(); };
    EXPECT_LT(at("NewItems"), at("LegacyQuest"));
    EXPECT_EQ(keys.back(), "SimulationResult");
    // A missing result is written as null and not left out, so the key is there in every case.
    EXPECT_TRUE((*json)["SimulationResult"].is_null());

    const Json& character = (*json)["Characters"]["Character001"];
    // Levels are written under the names of their constants, while effects have spellings of their
    // own: CYCLE_SPEED becomes CycleSpeed. Changing either spelling would change the saved text.
    EXPECT_EQ(character["Level"], "LOCKED");
    EXPECT_EQ(character["NextLevel"], "LEVEL_0");
    EXPECT_EQ(character["EffectType"], "CycleSpeed");
    // The idle character was given no effect, so this is the default of the type, and it is
    // written out like a chosen value.
    EXPECT_EQ((*json)["Characters"]["Character000"]["EffectType"], "UpgradeCost");
    EXPECT_EQ((*json)["TutorialEnumStep"], "FTUE_FINISHED");
    EXPECT_TRUE((*json)["Characters"]["Character000"]["AssignedBuildingId"].is_null());

    // The names are searched with their quotes, since AssignedBuilding and AssignedCharacter are
    // also the beginnings of the id members that do belong in the text.
    for (const char* link : {"\"TransportRouteOutgoing\"", "\"TransportRoutesIngoing\"", "\"StartZone\"",
                             "\"EndZone\"", "\"PrioritizedProducts\"", "\"AssignedCharacter\"", "\"AssignedBuilding\"",
                             "\"AssignedTransportRoute\"", "\"definition\"", "\"lastExperience\""})
        EXPECT_EQ(text.find(link), std::string::npos) << link;

    QelGameSave back = Read(text);
    // Equal text after a second writing means that no value, default or position in a map changed
    // on the way. The checks below name the single parts, so a failure is easier to place.
    EXPECT_EQ(Write(back), text);
    EXPECT_EQ(back.Worlds.Keys(), (std::vector<std::string>{"World0", "World1"}));
    EXPECT_EQ(back.Currencies.Keys(), (std::vector<std::string>{"Money", "EventMoney"}));
    EXPECT_EQ(back.Characters.Keys(), (std::vector<std::string>{"Character001", "Character000"}));
    const auto& world = *back.Worlds.At("World0");
    EXPECT_EQ(world.Zones.Keys(), (std::vector<std::string>{"World0_Region0_Zone0", "World0_Region0_Town10"}));
    const auto& zone = *world.Zones.At("World0_Region0_Zone0");
    EXPECT_EQ(zone.ProductStorage.Keys(), (std::vector<std::string>{"Wood", "Apple"}));
    const auto& building = *zone.Buildings.At("World0_Region0_Hunter");
    EXPECT_EQ(building.FactoryLevels.Keys(),
              (std::vector<std::string>{"World0_Region0_Hunter_2", "World0_Region0_Hunter_1"}));
    EXPECT_EQ(building.AssignedCharacterId, "Character001");
    EXPECT_EQ(world.TransportRoutes.At("World0_Route0")->VesselLevels.Keys(),
              (std::vector<std::string>{"Wagon", "Cart"}));
    EXPECT_EQ(back.Characters.At("Character000")->Level, qel::CharacterLevel::LEVEL_2);
    EXPECT_EQ(back.Worlds.At("World1")->EventId, "MinersFair");
    // Links are null after a load until the save is relinked.
    EXPECT_EQ(zone.TransportRouteOutgoing, nullptr);
    // The id AssignedCharacterId came back above, the pointer did not. Code that follows links
    // right after a load would meet null.
    EXPECT_EQ(building.AssignedCharacter, nullptr);
    EXPECT_EQ(back.Characters.At("Character001")->AssignedBuilding, nullptr);
}

// The three rows are the same save in three spellings: 2, 1 and 30 stand for LEVEL_2, CYCLE_SPEED
// and FTUE_FINISHED, and names are accepted in any case. The numbers are therefore part of the
// format, and renumbering a constant would change the meaning of saves that hold them.
TEST(QelGameSave, ReadsEnumerationsFromNumbersAndNames) {
    struct Case {
        const char* level;
        const char* effect;
        const char* tutorial;
    } cases[] = {
        {"2", "1", "30"},
        {R"("LEVEL_2")", R"("CycleSpeed")", R"("FTUE_FINISHED")"},
        {R"("level_2")", R"("cyclespeed")", R"("ftue_finished")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The names in the table bring their own quotes, so both forms fit in unchanged. The first
        // row gives "Level":2 and the second "Level":"LEVEL_2".
        std::string text = std::string(R"({"TutorialEnumStep":)") + c.tutorial +
                           R"(,"Characters":{"C":{"CharacterId":"C","Level":)" + c.level + R"(,"EffectType":)" +
                           c.effect + "}}}";
        QelGameSave save = Read(text);
        EXPECT_EQ(save.TutorialEnumStep, qel::TutorialEnum::FTUE_FINISHED);
        EXPECT_EQ(save.Characters.At("C")->Level, qel::CharacterLevel::LEVEL_2);
        EXPECT_EQ(save.Characters.At("C")->EffectType, qel::BoostType::CYCLE_SPEED);
    }
    QelGameSave bad;
    // An unknown name makes the whole read fail; it is not replaced by a default.
    EXPECT_FALSE(engine::json::TryParse(R"({"TutorialEnumStep":"FTUE_EXPLANATION"})", bad));
}

TEST(QelGameSave, OlderTextWithoutNewerMembersKeepsTheDefaults) {
    // A save from before the quest-table choice, the prestige and the speed boosts.
    QelGameSave save = Read(R"({
        "Language": "German",
        "Worlds": {"World0": {"Zones": {"World0_Region0_Zone0": {"ZoneId": "World0_Region0_Zone0",
            "Buildings": {"World0_Region0_Lumberjack": {"BuildingId": "World0_Region0_Lumberjack"}}}},
            "TransportRoutes": {"World0_Route0": {"RouteId": "World0_Route0"}}}},
        "Currencies": {"Money": 40},
        "Characters": {"Character001": {"CharacterId": "Character001"}}
    })");
    EXPECT_EQ(save.Language, "German");
    EXPECT_TRUE(save.MusicEnabled);
    // The default is true because a text without this member comes from the time of the legacy
    // quest list. A new game sets it to false itself, so the default must not be changed to suit
    // new games.
    EXPECT_TRUE(save.LegacyQuest);
    EXPECT_EQ(save.TutorialEnumStep, qel::TutorialEnum::FTUE_INTRODUCTION);
    EXPECT_EQ(save.PrestigeCount, 0);
    EXPECT_EQ(save.SimulationResult, nullptr);
    EXPECT_TRUE(save.GlobalSpeedBoostTimer.empty());
    const auto& world = *save.Worlds.At("World0");
    // The default has to be 1, the neutral value of a factor; 0 would mean something else to
    // whatever multiplies by it.
    EXPECT_EQ(world.PrestigeMultiplier, 1);
    EXPECT_EQ(world.EventId, "");
    const auto& zone = *world.Zones.At("World0_Region0_Zone0");
    EXPECT_TRUE(zone.SellAutomatically);
    EXPECT_EQ(zone.TradepostLevel, 0);
    // An id that is absent from the text reads as no value, which is different from an empty id.
    EXPECT_FALSE(zone.Buildings.At("World0_Region0_Lumberjack")->AssignedCharacterId.has_value());
    EXPECT_EQ(world.TransportRoutes.At("World0_Route0")->Capacity, 0);
    const auto& character = *save.Characters.At("Character001");
    EXPECT_EQ(character.Experience, -100);
    EXPECT_EQ(character.Level, qel::CharacterLevel::LOCKED);
    EXPECT_EQ(character.NextLevel, qel::CharacterLevel::LEVEL_0);
}

TEST(QelGameSave, RatesOfASimulationRoundTrip) {
    QelGameSave save;
    save.SimulationResult = std::make_shared<qel::SimulationResult>();
    auto& world = save.SimulationResult->Worlds.GetOrInsert("World0");
    // The rates are sums of powers of two, so they are exact in binary and can be compared with
    // plain equality after the text.
    world.CurrenciesPerSecond.Set("Money", 2.25);
    world.ProductsPerSecond.Set("Wood", 0.5);
    world.ProductsPerSecond.Set("Meat", 0.125);
    QelGameSave back = Read(Write(save));
    ASSERT_NE(back.SimulationResult, nullptr);
    const auto& rates = back.SimulationResult->Worlds.At("World0");
    EXPECT_EQ(rates.CurrenciesPerSecond.At("Money"), 2.25);
    // Wood before Meat is the order of entry, so the maps inside the result keep their order as
    // well.
    EXPECT_EQ(rates.ProductsPerSecond.Keys(), (std::vector<std::string>{"Wood", "Meat"}));
}

TEST(QelGameSave, SitsInsideTheFrameworkSaveRoot) {
    SampleSave sample;
    pryl::CoreData<QelGameSave> root;
    *root.Wrapper->Game = sample.save;
    // A number that is not the default, so it can have come back only through the text.
    root.SetSaveCount(7);
    std::string text = engine::json::Dump(root.WriteJson());

    pryl::CoreData<QelGameSave> back;
    auto json = engine::json::Parse(text);
    ASSERT_TRUE(json);
    back.ReadJson(*json);
    EXPECT_EQ(back.SaveCount(), 7);
    EXPECT_EQ(back.Game().Worlds.Keys(), (std::vector<std::string>{"World0", "World1"}));
    EXPECT_EQ(back.Game().TutorialEnumStep, qel::TutorialEnum::FTUE_FINISHED);
    // Compared as text, because the two saves hold different objects and their pointers could not
    // be equal.
    EXPECT_EQ(Write(back.Game()), Write(sample.save));
}

}  // namespace
