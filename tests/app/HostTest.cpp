// The host program end to end: the built `qel` binary on a simulated clock,
// a fresh profile folder and a script, checked by its output and exit status.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/HostProcess.h"

namespace {

namespace fs = std::filesystem;

using testsupport::HostRun;

class HostTest : public testsupport::HostProcessTest {};

TEST_F(HostTest, ScriptDrivesFramesTapsAndTheTextView) {
    const std::string script =
        "# frames first\n"
        "wait 1\n"
        "frames 3\n"
        "\n"
        "tap Tap\n"
        "tap Items.1.Add\n"
        "show Items.1\n"
        "show Taps\n"
        "tap OpenWebsite\n"
        "show\n"
        "quit\n"
        "show\n";
    HostRun run = RunScript(script, {"--example"});

    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_NE(run.Out.find("at frame 30, 1.00 s\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("at frame 33, 1.10 s\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("tapped Items.1.Add\n"), std::string::npos);
    EXPECT_NE(run.Out.find("Items.1: Item\n  Name = \"Iron\"\n  Count = 1\n  Add()\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("Taps = 1\n"), std::string::npos);
    EXPECT_NE(run.Out.find("[app] open url: https://example.org/\n"), std::string::npos);
    // The whole tree: members in declaration order, nested contexts indented.
    EXPECT_NE(run.Out.find("ExampleContext\n"
                           "  Title = \"Example\"\n"
                           "  Taps = 1\n"
                           "  Frames = 33\n"
                           "  Items [2]\n"
                           "    0: Item\n"
                           "      Name = \"Wood\"\n"),
              std::string::npos)
        << run.Out;
    // Nothing after quit runs.
    ASSERT_GE(run.Out.size(), 11u);
    EXPECT_EQ(run.Out.substr(run.Out.size() - 11), "[app] quit\n") << run.Out;
    EXPECT_TRUE(fs::is_directory(Profile() / "files"));
}

TEST_F(HostTest, TheGameRunsAndEndsAtTheEndOfTheScript) {
    HostRun run = RunScript("wait 0.5\nframes 2\nshow\nback\n");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("qel: the game runs"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("at frame 15, 0.50 s\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("at frame 17"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("back: pressed"), std::string::npos) << run.Out;
}

TEST_F(HostTest, FailedLinesAreReportedAndTheScriptGoesOn) {
    const std::string script =
        "wait -1\n"
        "wait soon\n"
        "frames x\n"
        "tap\n"
        "tap Title\n"
        "tap Nowhere.Open\n"
        "show Nowhere\n"
        "dance\n"
        "frames 1\n";
    HostRun run = RunScript(script, {"--example"});

    EXPECT_EQ(run.Status, 1);
    for (const char* expected : {"wait: give the seconds", "frames: give the number", "tap: which command?",
                                 "tap: Title is not a command", "tap: nothing at Nowhere.Open",
                                 "show: nothing at Nowhere", "unknown command: dance"})
        EXPECT_NE(run.Err.find(expected), std::string::npos) << expected << "\n" << run.Err;
    EXPECT_NE(run.Out.find("at frame 1, "), std::string::npos) << run.Out;
}

TEST_F(HostTest, TapBeforeTheGameHasItsScreenModelFails) {
    HostRun run = RunScript("tap World.Open\n");
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("tap: there is no screen model yet"), std::string::npos) << run.Err;
}

TEST_F(HostTest, PausedApplicationGetsNoFramesWhileTimePasses) {
    const std::string script =
        "frames 2\n"
        "pause\n"
        "wait 3600\n"
        "frames 1\n"
        "resume\n"
        "wait 1\n"
        "show Frames\n";
    HostRun run = RunScript(script, {"--example"});

    EXPECT_EQ(run.Status, 1);  // the frames line while paused
    EXPECT_NE(run.Err.find("the application is paused"), std::string::npos) << run.Err;
    EXPECT_NE(run.Out.find("application paused\nat frame 2, "), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("Frames = 32\n"), std::string::npos) << run.Out;
}

TEST_F(HostTest, ATapThatFailsIsReportedAndTheHostGoesOn) {
    // Iron has no price: selling it fails with a lookup error inside the tap.
    const std::string script =
        "tap Items.0.Add\n"
        "tap Items.1.Add\n"
        "tap Items.1.Sell\n"
        "tap Items.0.Sell\n"
        "frames 2\n"
        "show Items.0.Earned\n"
        "show Items.1.Count\n";
    HostRun run = RunScript(script, {"--example"});

    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Err.find("Command Sell failed: OrderedMap: missing key"), std::string::npos) << run.Err;
    // Everything after the failed tap still ran: Wood sold, Iron kept.
    EXPECT_NE(run.Out.find("tapped Items.0.Sell\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("Earned = 3\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("Count = 1\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("at frame 2, "), std::string::npos) << run.Out;
}

TEST_F(HostTest, QuitFromTheGameEndsTheHost) {
    HostRun run = RunScript("tap Quit\nframes 5\nshow\n", {"--example"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("[app] quit\n"), std::string::npos);
    EXPECT_EQ(run.Out.find("at frame"), std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.find("ExampleContext"), std::string::npos) << run.Out;
}

TEST_F(HostTest, RealClockEndsAtTheEndOfInput) {
    HostRun run = Run({"--profile", Profile().string()});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("qel: the game runs"), std::string::npos) << run.Out;
}

struct BadStart {
    const char* Name;
    std::vector<std::string> Args;
    const char* Message;
};

TEST_F(HostTest, BadOptionsAndFoldersStopBeforeTheGame) {
    const std::vector<BadStart> cases{
        {"unknown option", {"--fly"}, "unknown option --fly"},
        {"missing value", {"--profile"}, "--profile needs a value"},
        {"bad frame rate", {"--frames-per-second", "fast"}, "needs a whole number"},
        {"frame rate out of range", {"--frames-per-second", "0"}, "between 1 and 1000"},
        {"no assets", {"--assets", (dir / "nothing").string()}, "assets folder not found"},
        {"no script", {"--script", (dir / "nothing.txt").string()}, "cannot read the script"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--fast", "--profile", Profile().string()};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        HostRun run = Run(args);
        EXPECT_EQ(run.Status, 2) << c.Name;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << c.Name << ": " << run.Err;
    }
}

TEST_F(HostTest, HelpTellsTheOptionsAndCommands) {
    HostRun run = Run({"--help"});
    EXPECT_EQ(run.Status, 0);
    for (const char* expected : {"Usage: qel", "--profile DIR", "--assets DIR", "--fast", "--script FILE",
                                 "--frames-per-second N", "tap PATH", "wait SECONDS", "quit"})
        EXPECT_NE(run.Out.find(expected), std::string::npos) << expected;
}

}  // namespace
