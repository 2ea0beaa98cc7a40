// A copy of the save whose production is measured holds its speeds, records
// and rates (ZoneManager/TransportManager::HoldRates): its steps must move
// exactly the goods the same steps move without holding.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/Character.h"
#include "game/QelBonusManager.h"
#include "game/QelGameSave.h"
#include "game/SaveLinker.h"
#include "game/SpeedBoosts.h"
#include "game/TransportManager.h"
#include "game/TransportRoute.h"
#include "game/World.h"
#include "game/Zone.h"
#include "game/ZoneManager.h"
#include "support/Economies.h"
#include "support/GameHarness.h"

namespace {

using testsupport::Economy;
using testsupport::GameHarness;

// One run on its own copy of a save: both managers are wired to each other and stepped directly,
// without the game's update, so that two runs from one save can be compared.
struct Production {
    // Members are constructed in this order, and Zones and Transports take *Save, so the copy has
    // to come first.
    std::shared_ptr<qel::QelGameSave> Save;
    qel::ZoneManager Zones;
    qel::TransportManager Transports;
    qel::SpeedBoosts Boosts;

    Production(const qel::QelGameSave& from, qel::QelBonusManager& bonus, bool hold)
        : Save(GameHarness::Copy(from)), Zones(*Save, bonus), Transports(*Save, bonus) {
        Zones.SetTransportManager(&Transports);
        Transports.SetZoneManager(&Zones);
        Transports.InitializeTransportRoutes();
        Zones.Initialize();
        Transports.updateUnlockStates();
        Boosts = qel::SpeedBoosts::Current(*Save);
        // Holding comes last, since it fixes speeds and rates as they are at that moment: unlock
        // states and Boosts have to be final by then.
        if (hold) {
            Zones.HoldRates(Boosts);
            Transports.HoldRates(Boosts);
        }
    }
    // Reuses the Boosts read at construction, so both runs keep the same strengths throughout. The
    // zones move before the routes in either run.
    void Step(float seconds) {
        Zones.calculateProgress(seconds, Boosts);
        Transports.updateTransports(seconds, Boosts);
    }
};

struct HeldCase {
    testsupport::Economy Fixture;
    bool Boosts;  // ad boosts on two buildings, one route and a running ability
};

class HeldRates : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldRates, StepsMoveTheGoodsTheyMoveWithoutHolding) {
    const HeldCase& c = GetParam();
    GameHarness h;
    // Ad mode, as the building and route timers set below have no effect in global mode.
    if (c.Boosts) GameHarness::SetBoostMode(false);
    testsupport::OpenEconomy(h, c.Fixture);
    if (c.Boosts) {
        auto& save = *h.Save;
        save.Bonus.BuildingBoostTimer.Set("World0_Region0_Sawmill", 1800);
        save.Bonus.BuildingBoostTimer.Set("World0_Region0_Lumberjack", 900);
        if (!save.Worlds.At("World0")->TransportRoutes.empty())
            save.Bonus.TransportRouteBoostTimer.Set(save.Worlds.At("World0")->TransportRoutes.ElementAt(0).first, 600);
        auto& character = *save.Characters.At("Character001");
        // The assignment is stored as ids on both sides, the character's and the building's;
        // Relink follows to bring the save's links in line with them.
        character.AssignedBuildingId = "World0_Region0_Lumberjack";
        h.World().Zones.At("World0_Region0_Zone0")->Buildings.At("World0_Region0_Lumberjack")->AssignedCharacterId =
            "Character001";
        qel::SaveLinker::Relink(save);
        character.ActiveBoostTimer = 600;
    }
    qel::QelBonusManager& bonus = *h.Game->BonusManager();
    Production live(*h.Save, bonus, false);
    // Both copies start from the same finished save and share one bonus manager, so holding is the
    // only difference.
    Production held(*h.Save, bonus, true);

    // Uneven steps, a step of 0 s among them, as the measuring run makes them.
    const float steps[] = {0.1f, 1.7f, 0.0f, 3.3f, 1.0f / 30, 7.0f, 0.45f, 12.0f};
    for (int round = 0; round < 40; ++round)
        for (float s : steps) {
            live.Step(s);
            held.Step(s);
        }

    // Compared exactly, without tolerance: a held rate that rounds differently from a live one
    // could add up over the 320 steps.
    EXPECT_EQ(live.Save->Currencies.At("Money"), held.Save->Currencies.At("Money"));
    // Without a counted cycle in the live run the comparisons could pass on two idle worlds.
    EXPECT_GT(live.Zones.FactoryCycles.size(), 0u);
    for (const auto& [factoryId, cycles] : live.Zones.FactoryCycles)
        EXPECT_EQ(held.Zones.FactoryCycles.Get(factoryId, 0), cycles) << factoryId;
    const qel::World& a = *live.Save->Worlds.At("World0");
    const qel::World& b = *held.Save->Worlds.At("World0");
    for (const auto& [zoneId, zone] : a.Zones) {
        const qel::Zone& other = *b.Zones.At(zoneId);
        EXPECT_EQ(zone->ProductStorage.Keys(), other.ProductStorage.Keys()) << zoneId;
        // The fallback of -1 can match no stored amount, so a missing product fails instead of
        // passing as 0.
        for (const auto& [product, stored] : zone->ProductStorage)
            EXPECT_EQ(other.ProductStorage.Get(product, -1.0), stored) << zoneId << " " << product;
        EXPECT_EQ(zone->MissingProducts, other.MissingProducts) << zoneId;
    }
    for (const auto& [routeId, route] : a.TransportRoutes) {
        const qel::TransportRoute& other = *b.TransportRoutes.At(routeId);
        EXPECT_EQ(route->Progress, other.Progress) << routeId;
        EXPECT_EQ(route->LastTransportProducts.Keys(), other.LastTransportProducts.Keys()) << routeId;
        for (const auto& [product, amount] : route->LastTransportProducts)
            EXPECT_EQ(other.LastTransportProducts.Get(product, -1.0), amount) << routeId << " " << product;
    }
}

INSTANTIATE_TEST_SUITE_P(Production, HeldRates,
                         ::testing::Values(HeldCase{Economy::MidGame, false}, HeldCase{Economy::FullUnlock, false},
                                           HeldCase{Economy::FullUnlock, true}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, hence FullUnlock and FullUnlockBoosted.
                             std::string name =
                                 info.param.Fixture == Economy::MidGame ? "MidGame" : "FullUnlock";
                             return name + (info.param.Boosts ? "Boosted" : "");
                         });

}  // namespace
