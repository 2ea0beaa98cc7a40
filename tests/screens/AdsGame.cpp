/*
 * Starts a game on changed "Consts" values and gives ad tests the steps they share. The values
 * must be replaced before the start reads them, so the constructor does that and Start comes after
 * it. StartLumberjack, BeAway and OpenOfflinePopup then lead in that order from a producing
 * factory to the filled popup for time away.
 */
#include "AdsGame.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/Assets.h"
#include "engine/Json.h"
#include "framework/Constants.h"
#include "framework/TembricTime.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/World.h"
#include "platform/PlatformManager.h"
#include "sdk/TaskThreads.h"

namespace adsgame {

AdsGame::AdsGame(testsupport::GameHarness::Values consts) {
    auto json = engine::json::Parse(engine::Assets::LoadText("Consts").value_or("{}"));
    EXPECT_TRUE(json.has_value());
    (*json)["AndroidAdsRewardedId"] = AdUnit;
    // These run after the ad unit is set, so a test can replace that too. A value that parses as
    // JSON keeps its type, so "5" becomes a number; other text is stored as a string.
    for (const auto& [key, value] : consts) {
        auto parsed = engine::json::Parse(value);
        (*json)[key] = parsed ? *parsed : engine::Json(value);
    }
    engine::Assets::Override("Consts", engine::json::Dump(*json));
    // The configuration the start reads, over the replaced local values.
    G.H.Configuration = std::make_unique<pryl::Constants>();
}

bool AdsGame::AdReady(const std::string& placement) const {
    return G.H.Platform.IsAdAvailableForPlacement(placement);
}

bool AdsGame::Start(bool waitForAd) {
    if (!G.Start()) return false;
    // The time source of the harness never answers; the wait for an ad
    // gives up at once while the clock counts as failed.
    pryl::TembricTime::Instance().failed = false;
    if (!waitForAd) return true;
    return SettleUntil([this] { return AdReady("Startup"); });
}

std::vector<testsupport::AdEvent> AdsGame::Watched() {
    using testsupport::AdEvent;
    return {AdEvent::Display(), AdEvent::Rewarded(), AdEvent::Hide()};
}

std::vector<testsupport::AdEvent> AdsGame::Broken() {
    return {testsupport::AdEvent::DisplayFail(-1, "display failed")};
}

bool AdsGame::SettleUntil(const std::function<bool()>& predicate) {
    return G.H.StepUntilAnswered(
        [&] {
            // Lets background tasks finish before the condition is read, since their results may
            // decide it.
            sdk::TaskThreads::WaitIdle(1.0);
            return predicate();
        },
        5.0);
}

void AdsGame::StartLumberjack() {
    auto& zone = *G.World().Zones.At("World0_Region0_Zone0");
    auto& lumberjack = *zone.Buildings.At("World0_Region0_Lumberjack");
    const std::string factory = "World0_Region0_Lumberjack_2";
    lumberjack.FactoryLevels.Set(factory, 3);
    // Progress equal to the full cycle time means a finished cycle is waiting when Simulate runs.
    lumberjack.FactoryProgress.Set(factory, qel::Definitions::FACTORIES.At(factory).CycleTime);
    G.Game().Simulate();
}

void AdsGame::BeAway(float seconds) { G.Game().Update(seconds); }

bool AdsGame::OpenOfflinePopup() {
    auto& popups = G.H.Popups;
    if (!G.H.StepUntil([&] { return popups.IsAnyPopup("OfflinePopup"); }, 10)) return false;
    G.H.Step(1);  // its first tick builds the rows
    return !Root().Offline.Get()->Income.empty();
}

int AdsGame::Tracked(const std::string& event) const {
    int n = 0;
    // Adds 1 for each call that equals the whole text, so an event whose name merely begins the
    // same is not counted.
    for (const auto& call : G.H.Tracking.Provider->Calls()) n += call == "Event " + event;
    return n;
}

}  // namespace adsgame
