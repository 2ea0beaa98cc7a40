// The game's tick on the shipped content with the whole kingdom open: what a
// player feels every frame, and at the first frame after an absence.
//
//   RunningFrame     one frame of 1/60 s of the running game
//   Absence8Hours    a frame of 8 hours (cut at the ends of a few boosts)
//   Absence30Days    a frame of 30 days
//   Simulate         the rate simulation alone
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/Assets.h"
#include "engine/Profile.h"
#include "ScratchProfile.h"
#include "framework/Constants.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/SaveLinker.h"
#include "game/TransportRoute.h"

namespace {

namespace fs = std::filesystem;
using qel::Definitions;

// A game of the shipped content with every zone, building, factory, route
// and trading post of the kingdom open, run for ten minutes so that storage
// and routes are in their steady state.
class OpenKingdom {
public:
    OpenKingdom() {
        engine::Assets::SetRoot(QEL_BENCH_ASSETS);
        constants = std::make_unique<pryl::Constants>();
        save = std::make_shared<qel::QelGameSave>();
        game = std::make_unique<qel::QelGame>(nullptr);
        game->InitFromSave(save, constants->GetFullVersion());
        auto& world = *save->Worlds.At("World0");
        for (const auto& [zoneId, zone] : world.Zones) {
            zone->Unlocked = true;
            if (!zone->TradePostName.empty()) {
                zone->TradePostUnlocked = true;
                zone->TradepostLevel = 5;
            }
            for (const auto& [buildingId, building] : zone->Buildings) {
                building->Unlocked = true;
                for (auto& [factoryId, level] : building->FactoryLevels) {
                    const auto& def = Definitions::FACTORIES.At(factoryId);
                    if (def.IsManual) continue;
                    level = 10;
                    building->FactoryProgress.Set(factoryId, def.CycleTime);
                }
            }
        }
        for (const auto& [routeId, route] : world.TransportRoutes)
            for (const auto& [vesselId, level] : route->VesselLevels)
                for (int i = 0; i < 5; ++i) route->UpgradeTransport(vesselId, true);
        // Two guild members at work.
        auto& character = *save->Characters.At("Character001");
        character.AssignedBuildingId = "World0_Region0_Lumberjack";
        world.Zones.At("World0_Region0_Zone0")->Buildings.At("World0_Region0_Lumberjack")->AssignedCharacterId =
            "Character001";
        qel::SaveLinker::Relink(*save);
        game->Simulate();
        for (int i = 0; i < 600 * 60; ++i) game->Update(1.0f / 60);
    }

    // Boosts as a player leaves them: three building boosts and an ability.
    void StartBoosts() {
        save->Bonus.BuildingBoostTimer.Set("World0_Region0_Sawmill", 1800);
        save->Bonus.BuildingBoostTimer.Set("World0_Region1_Fisher", 900);
        save->Bonus.BuildingBoostTimer.Set("World0_Region2_Mine", 1200);
        save->Characters.At("Character001")->ActiveBoostTimer = 600;
    }

    bench::ScratchProfile profile;
    std::unique_ptr<pryl::Constants> constants;
    std::shared_ptr<qel::QelGameSave> save;
    std::unique_ptr<qel::QelGame> game;
};

OpenKingdom& Kingdom() {
    static OpenKingdom kingdom;
    return kingdom;
}

void RunningFrame(benchmark::State& state) {
    auto& k = Kingdom();
    for (auto _ : state) k.game->Update(1.0f / 60);
    benchmark::DoNotOptimize(k.save->Currencies.At("Money"));
}
BENCHMARK(RunningFrame)->Unit(benchmark::kMicrosecond);

void Absence(benchmark::State& state, float seconds) {
    auto& k = Kingdom();
    std::size_t chunks = 0;
    for (auto _ : state) {
        k.StartBoosts();
        k.game->Update(seconds);
        chunks = k.game->LastFrameChunks().size();
        k.game->ApplyOfflineProgress(1);
    }
    state.counters["chunks"] = static_cast<double>(chunks);
}
void Absence8Hours(benchmark::State& state) { Absence(state, 8 * 3600.0f); }
void Absence30Days(benchmark::State& state) { Absence(state, 30 * 86400.0f); }
BENCHMARK(Absence8Hours)->Unit(benchmark::kMicrosecond);
BENCHMARK(Absence30Days)->Unit(benchmark::kMicrosecond);

void Simulate(benchmark::State& state) {
    auto& k = Kingdom();
    for (auto _ : state) k.game->Simulate();
    benchmark::DoNotOptimize(k.save->SimulationResult);
}
BENCHMARK(Simulate)->Unit(benchmark::kMicrosecond);

}  // namespace
