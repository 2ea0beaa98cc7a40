// The first zone played through the built host on the simulated clock: open
// the forest, start and tap the lumberjack's manual factory, buy a factory,
// and in a later run upgrade the first town's trading post.
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Profile.h"
#include "framework/CoreData.h"
#include "framework/DataModel.h"
#include "framework/LocalDataProvider.h"
#include "game/Building.h"
#include "game/QelGameSave.h"
#include "game/World.h"
#include "game/Zone.h"
#include "support/FrameHarness.h"
#include "support/HostProcess.h"

namespace {

using testsupport::HostRun;
using testsupport::ShownNumber;

constexpr const char* Zone = "ActiveWorld.ActiveZone";

// The last line of the output that contains `text`.
std::string LastLineWith(const std::string& out, const std::string& text) {
    // The last match wins, because later lines overwrite found. Output that holds several screens
    // from look therefore gives the row as it stood on the latest one, and text that appears
    // nowhere gives an empty string, on which the caller's find for a level fails.
    std::string found;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.find(text) != std::string::npos) found = line;
    return found;
}

class PlayTheZone : public testsupport::HostProcessTest {};

// Two host runs on one profile: the first plays the forest from its start, then the save is
// edited, and the second run opens the town with that edit in place. The second half depends on
// the first having quit normally.
TEST_F(PlayTheZone, TheForestsFactoriesAndTheTownsTradingPost) {
    const std::string lumberjack = std::string(Zone) + ".Buildings.0";
    std::string chopping;
    // Six rounds of a tap and two seconds of waiting, 12 simulated seconds in all. Each tap is a
    // command of its own, so the factory is started again by hand every round.
    for (int i = 0; i < 6; ++i) chopping += "tap " + lumberjack + ".ManualFactory.StartManual\nwait 2\n";
    // The order of commands matters to the checks below: the first look comes before any chopping,
    // Money is shown before the Upgrade tap, and Level is shown after it. The two frames after the
    // tap let the purchase reach the screen that the second look prints.
    HostRun first = RunScript(
        "wait 15\n"
        "tap ActiveWorld.Continents.0.OnOpenBreadCrumb\n"
        "wait 1\n"
        "tap ActiveWorld.ActiveRegion.Zones.0.OnOpenBreadCrumb\n"
        "wait 1\n"
        "look\n" +
        chopping +
        "show ActiveWorld.Money\n"
        "tap " + lumberjack + ".Factories.0.Upgrade\n"
        "frames 2\n"
        "look\n"
        "show " + lumberjack + ".Factories.0.Level\n"
        "quit\n");
    ASSERT_EQ(first.Status, 0) << first.Err << first.Out;
    const std::string& out = first.Out;
    EXPECT_NE(out.find("Zone Whispering Woods (World0_Region0_Zone0)  unlocked"), std::string::npos) << out;
    EXPECT_NE(out.find("Buildings (open one: tap ActiveWorld.ActiveZone.Buildings.N.OnOpenBuilding):"), std::string::npos)
        << out;
    EXPECT_NE(out.find("start: tap " + lumberjack + ".ManualFactory.StartManual"), std::string::npos) << out;
    EXPECT_NE(out.find("tap " + lumberjack + ".Factories.0.Upgrade"), std::string::npos) << out;
    EXPECT_NE(out.find("Storage:"), std::string::npos) << out;
    EXPECT_NE(out.find("Route World0_Route0"), std::string::npos) << out;
    EXPECT_NE(out.find("tapped " + lumberjack + ".Factories.0.Upgrade"), std::string::npos) << out;
    // This is the balance just before the purchase, not what is left after it, so it can be
    // compared with the price.
    const auto money = ShownNumber(out, "ActiveWorld.Money");
    const auto level = ShownNumber(out, lumberjack + ".Factories.0.Level");
    // Both numbers are optional and are dereferenced below, so a missing one has to end the test
    // here.
    ASSERT_TRUE(money && level) << out;
    // Chopping by hand earned money (the forest sells its wood).
    EXPECT_GT(*money, 0) << out;
    // The second lumberjack costs 10: bought when the money was there.
    EXPECT_EQ(*level, *money >= 10 ? 1.0 : 0.0) << out;
    if (*level == 1) {
        // Both screens are in the same output, so the last matching row is taken to read the level
        // after the purchase.
        EXPECT_NE(LastLineWith(out, "     0  ").find("level 1"), std::string::npos) << out;
    }

    // The first town, opened for the player with money for a trading-post level.
    EditSave([](qel::QelGameSave& save) {
        // The edit changes an entry that must already be in the save; it does not create the zone.
        auto& town = *save.Worlds.At("World0")->Zones.At("World0_Region0_Zone3");
        town.Unlocked = true;
        town.TradePostUnlocked = true;
        town.TradepostLevel = 1;
        // Far more than the next level costs, so the upgrade below cannot fail for lack of money.
        save.Currencies.Set("Money", 1e6);
        save.TutorialEnumStep = qel::TutorialEnum::FTUE_FINISHED;
        save.TutorialStep = 30;
    });
    // Three screens are printed in this run: the town at level 1, the town after the upgrade, and
    // the popup opened on top of it.
    HostRun second = RunScript(
        "wait 15\n"
        "tap ActiveWorld.Continents.0.OnOpenBreadCrumb\n"
        "wait 1\n"
        "tap ActiveWorld.ActiveRegion.Zones.3.OnOpenBreadCrumb\n"
        "wait 1\n"
        "look\n"
        "tap ActiveWorld.ActiveZone.UpgradeTradepost\n"
        "frames 1\n"
        "look\n"
        "show ActiveWorld.ActiveZone.TradepostLevel\n"
        "tap ActiveWorld.ActiveZone.OpenTadepostPopup\n"
        "frames 1\n"
        "look\n"
        "quit\n");
    ASSERT_EQ(second.Status, 0) << second.Err << second.Out;
    const std::string& town = second.Out;
    EXPECT_NE(town.find("(World0_Region0_Zone3)  unlocked"), std::string::npos) << town;
    // Level 1 can only come from the look before the upgrade and level 2 from a later one. The
    // edited level is thus seen to load, and the selling factor to rise from 1.2 to 1.4 with one
    // level.
    EXPECT_NE(town.find(": level 1  sells x1.2  next level"), std::string::npos) << town;
    EXPECT_NE(town.find(": level 2  sells x1.4  next level"), std::string::npos) << town;
    EXPECT_NE(town.find("(upgrade: tap ActiveWorld.ActiveZone.UpgradeTradepost; open: tap "
                        "ActiveWorld.ActiveZone.OpenTadepostPopup)"),
              std::string::npos)
        << town;
    // The comparison also fails when no number was printed, so no separate check for a value is
    // needed.
    EXPECT_EQ(ShownNumber(town, "ActiveWorld.ActiveZone.TradepostLevel"), 2.0) << town;
    EXPECT_NE(town.find("  TradepostPopup (top)"), std::string::npos) << town;
}

}  // namespace
