/*
 * Sets up the game model for a test and tears it down in an order its parts can bear. The nested
 * Assets object installs the test content and the replaced "Consts" before any game exists; Start
 * then builds a QelGame on a save, which the harness shares through Save. The other methods change
 * that save or the game's bonus handlers directly, and those that touch zones finish with
 * Simulate, so the rates read by MoneyRate follow the new levels. Most of them need a started game
 * first, since Game and Save are null until then.
 */
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include "engine/Assets.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Settings.h"
#include "framework/BonusHandler.h"
#include "game/Definitions.h"
#include "game/QelBonusManager.h"
#include "game/TransportRoute.h"

namespace testsupport {

namespace {

using qel::Definitions;

// A global speed boost as the design has it: the save's timer per world,
// the factor while the timer runs.
class GlobalTimerHandler : public pryl::BonusHandler {
public:
    explicit GlobalTimerHandler(qel::QelGameSave& save) : save(save) { type = &qel::QelBonusType::GlobalSpeedBoost; }
    // A world without a timer entry counts as 0 seconds left, which GetMultiplierByResource turns
    // into a factor of 1.
    double GetRemainingBonusTime(const std::string& world) override { return save.GlobalSpeedBoostTimer.Get(world, 0.0); }
    void Init() override {}
    void UpdateBonusEffect(const std::string&) override {}
    double GetMultiplierByResource(const std::string& world) override {
        // The timer decides first: with 30 s left and no factor entry the result is 2.0, with 0 s
        // left it is 1.0 even if a factor of 3 is stored.
        return GetRemainingBonusTime(world) > 0 ? save.GlobalSpeedBoostFactor.Get(world, 2.0) : 1.0;
    }
    double GetMultiplierBySubtype(const std::string& world) override { return GetMultiplierByResource(world); }
    // An entry is enough here, even one that has run down to 0.
    bool HandlerSupportsResource(const std::string& world) override { return save.GlobalSpeedBoostTimer.Contains(world); }

private:
    qel::QelGameSave& save;
};

// A money boost that ends at a moment of game time, measured at the game
// model's time as the data manager measures its timed items.
class MoneyBoostHandler : public pryl::BonusHandler {
public:
    MoneyBoostHandler(qel::QelGame& game, double end, double factor) : game(game), end(end), factor(factor) {
        type = &qel::QelBonusType::TransactionBoost;
    }
    double GetRemainingBonusTime(const std::string& currency) override {
        // The end is an absolute game time: with end 160 at game time 100 there are 60 s left, and
        // from 160 on there are 0. Currencies other than "Money" get 0 and so factor 1.
        return currency == "Money" && end > game.GameTime() ? end - game.GameTime() : 0.0;
    }
    void Init() override {}
    void UpdateBonusEffect(const std::string&) override {}
    double GetMultiplierByResource(const std::string& currency) override {
        return GetRemainingBonusTime(currency) > 0 ? factor : 1.0;
    }
    double GetMultiplierBySubtype(const std::string& currency) override { return GetMultiplierByResource(currency); }

private:
    qel::QelGame& game;
    double end;
    double factor;
};

}  // namespace

// Runs after Profile and before Config are constructed, because members initialise in declaration
// order.
GameHarness::Assets::Assets(Values consts) {
    engine::Assets::SetRoot(QEL_TEST_ASSETS);
    auto text = engine::Assets::LoadText("Consts");
    auto json = engine::json::Parse(text.value_or("{}"));
    EXPECT_TRUE(json.has_value());
    for (const auto& [key, value] : consts) {
        // Each value is read as JSON, so "500" becomes a number; a text that does not parse, such
        // as abc, is stored as a plain string.
        auto parsed = engine::json::Parse(value);
        (*json)[key] = parsed ? *parsed : engine::Json(value);
    }
    engine::Assets::Override("Consts", engine::json::Dump(*json));
    engine::Localization::Instance().Reset();
}

// Runs after Game, Save and Config are gone and puts back the process-wide state, so that the next
// harness does not inherit these definitions and overrides.
GameHarness::Assets::~Assets() {
    Definitions::Clear();
    engine::Assets::ClearOverrides();
    engine::Assets::SetRoot({});
    engine::Localization::Instance().Reset();
}

GameHarness::GameHarness(Values consts) : assets(consts) {}

// Default destruction would release Save first, as it is declared last, but a GlobalTimerHandler
// in the game holds a bare reference to it.
GameHarness::~GameHarness() {
    Game.reset();
    Save.reset();
}

qel::QelGame& GameHarness::StartNewGame() { return Start(std::make_shared<qel::QelGameSave>()); }

qel::QelGame& GameHarness::Start(std::shared_ptr<qel::QelGameSave> save, const std::string& version) {
    // The old game goes before its save is replaced, for the same reason as in the destructor.
    // Handlers swapped in earlier go with it and must be set again.
    Game.reset();
    Save = std::move(save);
    Game = std::make_unique<qel::QelGame>(nullptr);
    Game->InitFromSave(Save, version);
    EXPECT_TRUE(Game->Initialized()) << Game->StartError().value_or("");
    return *Game;
}

std::shared_ptr<qel::QelGameSave> GameHarness::Copy(const qel::QelGameSave& save) {
    auto copy = std::make_shared<qel::QelGameSave>();
    // Goes through JSON, so the copy holds what serialisation carries and shares no objects with
    // the original.
    engine::json::FromJson(engine::json::ToJson(save), *copy);
    return copy;
}

void GameHarness::UnlockEverything(int level, int vessel, int tradepost, const std::string& worldId, int processing) {
    auto& world = World(worldId);
    for (const auto& [zoneId, zone] : world.Zones) {
        zone->Unlocked = true;
        if (!zone->TradePostName.empty()) {
            zone->TradePostUnlocked = true;
            zone->TradepostLevel = tradepost;
        }
        for (const auto& [buildingId, building] : zone->Buildings) {
            building->Unlocked = true;
            for (auto& [factoryId, factoryLevel] : building->FactoryLevels) {
                const auto& def = Definitions::FACTORIES.At(factoryId);
                if (def.IsManual) continue;
                // With level 5 and processing 2, a factory that has inputs gets 2 and one without
                // gets 5. A processing of 0 counts as given; a negative one means level for both.
                factoryLevel = processing >= 0 && !def.Input.empty() ? processing : level;
                building->FactoryProgress.Set(factoryId, def.CycleTime);
            }
        }
    }
    // Vessels are upgraded step by step, not set to a level, so a second call repeats the upgrades
    // on top of the first.
    for (const auto& [routeId, route] : world.TransportRoutes)
        for (const auto& [vesselId, vesselLevel] : route->VesselLevels)
            for (int i = 0; i < vessel; ++i) route->UpgradeTransport(vesselId, true);
    Game->Simulate();
}

void GameHarness::CloseAllBut(const std::string& regionId, const std::string& worldId) {
    for (const auto& [zoneId, zone] : World(worldId).Zones)
        if (Definitions::ZONES.At(worldId).At(zoneId).Region != regionId) CloseZone(zoneId, worldId);
}

void GameHarness::CloseZone(const std::string& zoneId, const std::string& worldId) {
    auto& zone = *World(worldId).Zones.At(zoneId);
    zone.Unlocked = false;
    zone.TradePostUnlocked = false;
    // The closed state of a trading post is level 1, not 0; zones without one are left alone.
    if (!zone.TradePostName.empty()) zone.TradepostLevel = 1;
    for (const auto& [buildingId, building] : zone.Buildings) {
        building->Unlocked = false;
        for (auto& [factoryId, level] : building->FactoryLevels) level = 0;
    }
    for (const auto& [routeId, route] : World(worldId).TransportRoutes) {
        // Routes hold pointers to their zones, so identity is compared by address. A route with
        // either end in the closed zone loses its capacity and vessel levels.
        if (route->StartZone != &zone && route->EndZone != &zone) continue;
        route->Capacity = 0;
        for (auto& [vesselId, level] : route->VesselLevels) level = 0;
    }
    Game->Simulate();
}

void GameHarness::SetBoostMode(bool global) { Pin("GlobalSpeedBoost", global ? "True" : "False"); }

void GameHarness::Pin(const std::string& key, const std::string& value) { engine::Settings::Main().SetString(key, value); }

// Needs a started game; the handler reads the save live, so later timer changes take effect
// without another call.
void GameHarness::UseTimerHandlers() {
    Game->BonusManager()->ReplaceHandler(qel::QelBonusType::GlobalSpeedBoost,
                                         std::make_unique<GlobalTimerHandler>(*Save));
}

void GameHarness::SetMoneyBoost(double end, double factor) {
    Game->BonusManager()->ReplaceHandler(qel::QelBonusType::TransactionBoost,
                                         std::make_unique<MoneyBoostHandler>(*Game, end, factor));
}

qel::World& GameHarness::World(const std::string& worldId) { return *Save->Worlds.At(worldId); }

double GameHarness::Money() const { return Save->Currencies.Get("Money", 0.0); }

// Gives 0 when nothing has been simulated yet, or when the result lacks the world or its currency.
double GameHarness::MoneyRate(const std::string& worldId) const {
    if (!Save->SimulationResult) return 0;
    const auto* world = Save->SimulationResult->Worlds.Find(worldId);
    return world ? world->CurrenciesPerSecond.Get(Definitions::WORLDS.At(worldId).Currency, 0.0) : 0.0;
}

}  // namespace testsupport
