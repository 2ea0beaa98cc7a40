/*
 * Checks that a number from remote configuration is used only inside its allowed range, and what
 * replaces it otherwise. RemoteNumber tries the value pinned in the settings, then the one in
 * "Consts", then the fallback of the call, and logs a replacement once. The tests put both sources
 * in place, construct pryl::Constants and read the number back. The last one follows an unusable
 * boost strength through SpeedBoosts into a route's cycle time and transported amounts.
 */
#include "game/GameConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/Constants.h"
#include "game/SpeedBoosts.h"
#include "game/TransportRoute.h"
#include "support/ProductionWorld.h"
#include "support/TempProfile.h"

namespace {

using qel::GameConfig;
using Range = GameConfig::Range;

struct NumberCase {
    const char* name;
    std::optional<std::string> pinned;  // the installation's pinned value
    std::optional<std::string> local;   // the value in "Consts"
    Range range;
    double fallback;
    double expected;
};

// A missing number reads as 0, which NonNegative accepts and Positive does not: the same absence
// gives 0 in the last case and the fallback 7 in the fifth.
TEST(GameConfigTest, RemoteNumbersOutsideTheirRangeFallBackToTheLocalDefault) {
    const NumberCase cases[] = {
        {"a valid value is kept", "3", "2", Range::Positive(), 9, 3},
        {"0 where 0 would zero a price", "0", "2", Range::Positive(), 9, 2},
        {"below 0", "-1", "2", Range::NonNegative(), 9, 2},
        {"above the maximum", "50", "4", Range{0, 10, false}, 9, 4},
        {"missing everywhere reads 0: the fallback", std::nullopt, std::nullopt, Range::Positive(), 7, 7},
        {"the local default is no better: the fallback", "0", "0", Range::Positive(), 5, 5},
        {"0 allowed", std::nullopt, std::nullopt, Range::NonNegative(), 9, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempProfile profile;
        engine::Assets::Override("Consts", c.local ? "{\"Strength\": " + *c.local + "}" : "{}");
        pryl::Constants constants;
        if (c.pinned) engine::Settings::Main().SetString("Strength", *c.pinned);
        EXPECT_EQ(GameConfig::RemoteNumber("Strength", c.range, c.fallback), c.expected);
        // Overrides are global, so the next case must not find this one's "Consts".
        engine::Assets::ClearOverrides();
    }
}

TEST(GameConfigTest, AReplacedValueIsReportedOnceNotEveryRead) {
    testsupport::TempProfile profile;
    engine::Assets::Override("Consts", R"({"PriceFactor": 1})");
    pryl::Constants constants;
    engine::CapturingLogSink log;
    engine::Settings::Main().SetString("PriceFactor", "-17.5");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(GameConfig::RemoteNumber("PriceFactor", Range::Positive(), 1), 1);
    EXPECT_EQ(log.Count("PriceFactor = -17.5"), 1u);
    engine::Assets::ClearOverrides();
}

TEST(GameConfigTest, ABoostStrengthOf0NeverMakesACycleTimeInfinite) {
    // Neither the served value nor the local default is usable: 2.
    testsupport::ProductionWorld game(R"({"GlobalSpeedBoost": false, "CycleBoostStrength": 0})");
    auto& route = game.Route();
    route.Capacity = 10;
    game.Save->Bonus.TransportRouteBoostTimer.Set(testsupport::ProductionWorld::Road, 30);
    game.Initialize();
    auto boosts = qel::SpeedBoosts::Current(*game.Save);
    EXPECT_EQ(boosts.CycleBoostStrength, GameConfig::DefaultCycleBoostStrength);
    // Strength 2 gives 5 s a cycle; a division by the served 0 would be infinite and reach the
    // amounts checked below.
    EXPECT_EQ(route.GetCycleTime(boosts), 5);
    game.ZoneOf(testsupport::ProductionWorld::Forest).ProductStorage.Set("Wood", 30);
    game.Transports.UpdateZoneTransportedProducts(&game.ZoneOf(testsupport::ProductionWorld::Forest), &route);
    for (const auto& [product, amount] : route.TheoreticalTransportProducts) EXPECT_TRUE(std::isfinite(amount));
}

}  // namespace
