/*
 * Registers two reset callbacks during static initialisation, one for the Game scope and one with
 * the default scope, then checks which of them run and in what order. Both append to a shared
 * list, so the order can be compared as well as the effect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/ResetRegistry.h"

namespace {

std::vector<std::string> resets;
int playerCache = 0;
int processHook = 0;

// The variable exists so that its initialiser runs the registrations once per process. The tests
// therefore clear the list instead of registering again.
const bool registered = [] {
    engine::ResetRegistry::Add("Test.PlayerCache", [] {
        resets.push_back("PlayerCache");
        playerCache = 0;
    }, engine::ResetScope::Game);
    engine::ResetRegistry::Add("Test.ProcessHook", [] {
        resets.push_back("ProcessHook");
        processHook = 0;
    });
    return true;
}();

}  // namespace

TEST(ResetRegistry, ANewGameResetsGameStateAndTestsResetEverythingInReverseOrder) {
    ASSERT_TRUE(registered);
    playerCache = 5;
    processHook = 7;
    resets.clear();
    engine::ResetRegistry::ResetGame();
    EXPECT_EQ(playerCache, 0);
    // The default scope is left out of a game reset, so 7 survives here and only ResetAll brings
    // it to 0.
    EXPECT_EQ(processHook, 7);
    EXPECT_EQ(resets, (std::vector<std::string>{"PlayerCache"}));

    playerCache = 5;
    resets.clear();
    engine::ResetRegistry::ResetAll();
    EXPECT_EQ(playerCache, 0);
    EXPECT_EQ(processHook, 0);
    EXPECT_EQ(resets, (std::vector<std::string>{"ProcessHook", "PlayerCache"}));
}

TEST(ResetRegistry, StateOfTheLinkedObjectsIsRegisteredWhereItIsDefined) {
    // The asset overrides live in the engine: their reset is there without
    // any list in the tests naming it.
    engine::Assets::Override("Definitions/Nothing", "{}");
    engine::ResetRegistry::ResetAll();
    const auto names = engine::ResetRegistry::Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "Assets.Overrides"), names.end());
    EXPECT_FALSE(engine::Assets::LoadText("Definitions/Nothing").has_value());
}
