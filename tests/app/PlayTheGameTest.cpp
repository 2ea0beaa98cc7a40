// The game played through the built host on the simulated clock: a fresh
// profile, the map navigated by taps, quitting saves, and a start after an
// hour away finds that hour's income waiting in the offline popup.
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

namespace fs = std::filesystem;

using testsupport::HostRun;
using testsupport::ShownNumber;

// "$1,234", "$12.50 k", "+$3.20/s" -> the number.
std::optional<double> ParseMoney(std::string text) {
    // Searches anywhere in the text and takes the first dollar amount, so a leading "+" and a
    // trailing "/s" are ignored. Group 1 holds the digits, commas and fraction; group 2 holds a
    // scale letter only when exactly one space separates it from the number.
    static const std::regex money(R"(\$(-?[0-9][0-9,]*(?:\.[0-9]+)?)(?: ([kmbt]))?)");
    std::smatch m;
    if (!std::regex_search(text, m, money)) return std::nullopt;
    std::string digits = m[1];
    // std::stod stops at the first comma, so "1,234" would be read as 1 if the separators stayed
    // in.
    std::erase(digits, ',');
    double value = std::stod(digits);
    if (m[2].matched) {
        const std::string suffix = m[2];
        // The pattern admits only k, m, b and t, so the last branch can only be t. "$12.50 k"
        // gives 12.5 * 1e3 = 12500.
        value *= suffix == "k" ? 1e3 : suffix == "m" ? 1e6 : suffix == "b" ? 1e9 : 1e12;
    }
    return value;
}

// The part of the output after the last line that starts with `marker`.
std::string LastLineStarting(const std::string& out, const std::string& marker) {
    // Each match overwrites the one before, so a script with several looks yields the state
    // printed last. The matching line is returned whole, marker included and without its newline;
    // with no match the result is empty.
    std::string found;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(marker, 0) == 0) found = line;
    return found;
}

// Play adds no network or configuration arguments, so a test that needs any passes them in extra.
// Runs within one test continue from the same save, which makes their order matter.
class PlayTheGame : public testsupport::HostProcessTest {
protected:
    HostRun Play(const std::string& script, const std::vector<std::string>& extra = {}) {
        return RunScript(script, extra);
    }

    // The forest's lumberjack at its third level, as bought in an earlier run.
    void BuyLumberjackLevels() {
        // The lookups go through the world, zone and building already held in the save, so a run
        // must have written it first.
        EditSave([](qel::QelGameSave& save) {
            auto& zone = *save.Worlds.At("World0")->Zones.At("World0_Region0_Zone0");
            auto& lumberjack = *zone.Buildings.At("World0_Region0_Lumberjack");
            lumberjack.FactoryLevels.Set("World0_Region0_Lumberjack_2", 3);
            lumberjack.FactoryProgress.Set("World0_Region0_Lumberjack_2", 0);
        });
    }
};

// Three runs build on one another: the first creates the save, the second measures the income rate
// after the edit, and the third compares the offline income against that rate.
TEST_F(PlayTheGame, AnHourAwayIsWaitingInTheOfflinePopup) {
    // A fresh profile: the loading states, the world map, a tap on the first
    // continent (its one region opens directly), back to the world map.
    HostRun first = Play(
        "wait 15\n"
        "look\n"
        "tap ActiveWorld.Continents.0.OnOpenBreadCrumb\n"
        "wait 1\n"
        "look\n"
        "tap BreadCrumb.BreadCrumbs.0.OnOpenBreadCrumb\n"
        "wait 1\n"
        "look\n"
        "tap ActiveWorld.Continents.0.OnOpenBreadCrumb\n"
        "wait 1\n"
        "quit\n");
    ASSERT_EQ(first.Status, 0) << first.Err << first.Out;
    EXPECT_NE(first.Out.find("== Kingdom of Qel (World0) =="), std::string::npos) << first.Out;
    EXPECT_NE(first.Out.find("0  The Heartlands (World0_Continent0)  unlocked"), std::string::npos) << first.Out;
    EXPECT_NE(first.Out.find("1  The Western Shore (World0_Continent1)  locked"), std::string::npos) << first.Out;
    EXPECT_NE(first.Out.find("Region Greenwood Vale (World0_Region0): zones"), std::string::npos) << first.Out;
    EXPECT_NE(first.Out.find("0  Whispering Woods (World0_Region0_Zone0)  unlocked"), std::string::npos) << first.Out;
    // Crumb 0 is the world map, the one the script taps to get back. The text after "[1] " is left
    // open.
    EXPECT_NE(first.Out.find("Breadcrumb: [0] Kingdom of Qel > [1] "), std::string::npos) << first.Out;
    // The edit and both later runs depend on this file, so the test stops here if it is missing.
    ASSERT_TRUE(fs::exists(Profile() / "files" / "save.dat")) << "quitting saves";

    BuyLumberjackLevels();

    // The same save goes on, now earning.
    HostRun second = Play("wait 20\nlook\nshow ActiveWorld.MoneyPerSecond\nquit\n");
    ASSERT_EQ(second.Status, 0) << second.Err << second.Out;
    const std::string moneyLine = LastLineStarting(second.Out, "Money ");
    // Starting at the "+" makes ParseMoney pick the rate instead of the balance printed earlier on
    // the line. Without a "+" the search starts at 0, because substr with npos would throw.
    const auto shownRate = ParseMoney(moneyLine.substr(moneyLine.find('+') == std::string::npos ? 0 : moneyLine.find('+')));
    ASSERT_TRUE(shownRate) << second.Out;
    EXPECT_GT(*shownRate, 0) << moneyLine;
    const auto rate = ShownNumber(second.Out, "ActiveWorld.MoneyPerSecond");
    ASSERT_TRUE(rate) << second.Out;
    // The look output is formatted text while show gives the model's value, so the two are
    // compared within a tolerance.
    EXPECT_NEAR(*shownRate, *rate, 0.05) << moneyLine;
    EXPECT_EQ(second.Out.find("OfflinePopup"), std::string::npos) << "no absence yet";

    // An hour later.
    HostRun third = Play(
        "wait 15\n"
        "look\n"
        "show Offline.Income.0.Amount\n"
        "tap Offline.OnNormalIncome\n"
        "frames 1\n"
        "look\n"
        "quit\n",
        {"--away", "3600"});
    ASSERT_EQ(third.Status, 0) << third.Err << third.Out;
    EXPECT_NE(third.Out.find("(offline income pending)"), std::string::npos) << third.Out;
    // The match spans the line break, so the absence must stand directly below the popup's own
    // line, and that popup must be the top one.
    EXPECT_NE(third.Out.find("  OfflinePopup (top)\n    away 1h"), std::string::npos) << third.Out;
    const std::string earnedLine = LastLineStarting(third.Out, "    away ");
    const auto shownEarned = ParseMoney(earnedLine.substr(earnedLine.find("earned:")));
    ASSERT_TRUE(shownEarned) << earnedLine;
    const auto earned = ShownNumber(third.Out, "Offline.Income.0.Amount");
    ASSERT_TRUE(earned) << third.Out;
    EXPECT_NEAR(*shownEarned, *earned, 1.0) << earnedLine;
    // The hour (and the few seconds of loading) at the rate of the last run,
    // and from the money goal reached meanwhile on at its higher rate.
    EXPECT_GE(*earned / (*rate * 3600), 0.99) << earnedLine << " at " << *rate << "/s";
    EXPECT_LE(*earned / (*rate * 3600), 1.10 / 1.05) << earnedLine << " at " << *rate << "/s";
    EXPECT_NE(third.Out.find("tapped Offline.OnNormalIncome"), std::string::npos);
    EXPECT_NE(LastLineStarting(third.Out, "Popups: "), "Popups:") << "the popup closed after collecting";
}

TEST_F(PlayTheGame, TheBackKeyLeavesTheRegionThenAskedTwiceSavesAndQuits) {
    HostRun run = Play(
        "wait 15\n"
        "tap ActiveWorld.Continents.0.OnOpenBreadCrumb\n"
        "wait 1\n"
        "back\n"
        "wait 1\n"
        "look\n"
        "back\n"
        "back\n"
        "look\n");
    // The script has no quit command, so the clean exit has to come from the back key. The final
    // look is there to show that commands after it are not run.
    ASSERT_EQ(run.Status, 0) << run.Err << run.Out;
    EXPECT_NE(run.Out.find("World map: continents"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("[app] quit"), std::string::npos) << run.Out;
    // Nothing runs after the quit.
    EXPECT_EQ(run.Out.find("look", run.Out.find("[app] quit")), std::string::npos);
    // Leaving by the back key has to write the save just as the quit command does.
    EXPECT_TRUE(fs::exists(Profile() / "files" / "save.dat"));
}

TEST_F(PlayTheGame, TheSpeedBoostPopupOpensAndCloses) {
    const auto config = dir / "remote-config.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the host is started to read it.
    std::ofstream(config) << R"({"GlobalSpeedBoost": "true"})";
    HostRun run = Play(
        "wait 15\n"
        "tap ActiveWorld.GlobalSpeedBoost.OpenGlobalSpeedBoostPopup\n"
        "look\n"
        "tap GlobalSpeedBoost.CloseGlobalSpeedBoostPopup\n"
        "quit\n",
        {"--remote-config", config.string()});
    ASSERT_EQ(run.Status, 0) << run.Err << run.Out;
    // The effect is expected on the line right after the tap, which ties the opening to this tap
    // and not to something later in the run.
    EXPECT_NE(run.Out.find("tapped ActiveWorld.GlobalSpeedBoost.OpenGlobalSpeedBoostPopup\n  opened GlobalSpeedBoost"),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("  GlobalSpeedBoost (top)\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("tapped GlobalSpeedBoost.CloseGlobalSpeedBoostPopup\n  closed GlobalSpeedBoost"),
              std::string::npos)
        << run.Out;
    EXPECT_EQ(run.Err.find("is unknown"), std::string::npos) << run.Err;
}

TEST_F(PlayTheGame, AbsenceOptionsAreChecked) {
    // Run is called directly instead of through Play, so the command line is just these arguments
    // and lacks --fast.
    HostRun notFast = Run({"--away", "3600", "--profile", Profile().string()});

    EXPECT_EQ(notFast.Status, 2);
    EXPECT_NE(notFast.Err.find("--away needs --fast"), std::string::npos) << notFast.Err;
    HostRun bad = Play("quit\n", {"--away", "soon"});
    // Both refusals exit with status 2, so the message on the error stream is what tells which
    // check rejected the arguments.
    EXPECT_EQ(bad.Status, 2);
    EXPECT_NE(bad.Err.find("--away needs the seconds"), std::string::npos) << bad.Err;
}

}  // namespace
