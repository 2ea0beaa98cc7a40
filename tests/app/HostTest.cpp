// The host program end to end: the built `qel` binary on a simulated clock,
// a fresh profile folder and a script, checked by its output and exit status.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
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
        "look\n"
        "tap OpenWebsite\n"
        "show\n"
        "quit\n"
        "show\n";
    HostRun run = RunScript(script, {"--example"});

    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    // The clock runs at 30 frames a second: wait 1 ends at frame 30, and three more frames make 33
    // at 33 / 30 = 1.10 s.
    EXPECT_NE(run.Out.find("at frame 30, 1.00 s\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("at frame 33, 1.10 s\n"), std::string::npos) << run.Out;
    // Each tap tells what it changed on screen, or that nothing did.
    EXPECT_NE(run.Out.find("tapped Items.1.Add\n  changed: Items.1.Count -> 1\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("tapped OpenWebsite\n  nothing changed on screen\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("Items.1: Item\n  Name = \"Iron\"\n  Count = 1\n  Add()\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("Taps = 1\n"), std::string::npos);
    // `look` writes the example's model in short: values, then the commands with their paths.
    EXPECT_NE(run.Out.find("== Example screen ==\n  Title: Example  Taps: 1"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("  Items.1: Name: "), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("Count: 1  (tap Items.1.Add, Items.1.Sell)\n"), std::string::npos) << run.Out;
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
    // "[app] quit" and its newline are 11 characters. The size is checked first because a shorter
    // output would wrap the unsigned subtraction and make substr throw.
    EXPECT_EQ(run.Out.substr(run.Out.size() - 11), "[app] quit\n") << run.Out;
    EXPECT_TRUE(fs::is_directory(Profile() / "files"));
}

// This script has no quit line: running out of lines must end the host with status 0 as well. Half
// a second is 15 frames, and the two single frames bring it to 17.
TEST_F(HostTest, TheGameRunsAndEndsAtTheEndOfTheScript) {
    HostRun run = RunScript("wait 0.5\nframes 2\nshow\nback\n");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("qel: the game runs"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("at frame 15, 0.50 s\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("at frame 17"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("back: pressed"), std::string::npos) << run.Out;
}

TEST_F(HostTest, FailedLinesAreReportedAndTheScriptGoesOn) {
    std::string script =
        "wait -1\n"
        "wait soon\n"
        "frames x\n"
        "tap\n"
        "tap Title\n"
        "tap Nowhere.Open\n"
        "show Nowhere\n"
        "dance\n"
        "wait 86401\n";
    // A number of 5,000 digits.
    script.append("wait ").append(5000, '9').push_back('\n');
    // A day is 86400 s, which at 30 frames a second is 86400 * 30 = 2592000 frames. The script
    // asks for one more than that, then for a number too large for 64 bits.
    script.append(
        "frames 2592001\n"
        "frames 99999999999999999999999\n"
        "frames 1\n");
    HostRun run = RunScript(script, {"--example"});

    // Status 1 reports that some line failed, although the last one succeeded.
    EXPECT_EQ(run.Status, 1);
    for (const char* expected : {"wait: give the seconds", "frames: give the number", "tap: which command?",
                                 "tap: Title is not a command", "tap: nothing at Nowhere.Open",
                                 "show: nothing at Nowhere", "unknown command: dance",
                                 "wait: 86401 s is more than a day", "wait: 999999999999... (5000 characters) s is more",
                                 "frames: 2592001 is more than a day of frames; run at most 2592000",
                                 "frames: 99999999999999999999999 is more"})
        EXPECT_NE(run.Err.find(expected), std::string::npos) << expected << "\n" << run.Err;
    // Frame 1 after all those refusals shows that none of them moved the clock, not even part of
    // the way.
    EXPECT_NE(run.Out.find("at frame 1, "), std::string::npos) << run.Out;
}

// No frame runs before the tap, so the game has no model to tap yet. The example's model is there
// at once, which lets other tests tap it in their first line.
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
    // Two frames before the pause and 30 in the second after resuming make 32. The paused hour
    // would have added 3600 * 30 = 108000.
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

    // An error thrown inside a command is logged with the command's name, yet it does not count as
    // a failed script line, so the status stays 0.
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Err.find("Command Sell failed: OrderedMap: missing key"), std::string::npos) << run.Err;
    // Everything after the failed tap still ran: Wood sold, Iron kept.
    EXPECT_NE(run.Out.find("tapped Items.0.Sell\n"), std::string::npos) << run.Out;
    // One Wood was added and sold, which earns 3; Iron's Count stays at 1 because the failed sale
    // took nothing.
    EXPECT_NE(run.Out.find("Earned = 3\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("Count = 1\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("at frame 2, "), std::string::npos) << run.Out;
}

// The quit comes from the model's own command rather than from a quit line, and must stop the
// script just the same: neither the frames nor the show after it may leave output.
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

// One row of the table tests below: the arguments to pass and a fragment the error output must
// contain. Name only labels a failed check.
struct BadStart {
    const char* Name;
    std::vector<std::string> Args;
    const char* Message;
};

// Status 2 marks a start that was refused, apart from the 1 of a script with failed lines.
TEST_F(HostTest, BadOptionsAndFoldersStopBeforeTheGame) {
    const std::vector<BadStart> cases{
        {"unknown option", {"--fly"}, "unknown option --fly"},
        {"missing value", {"--profile"}, "--profile needs a value"},
        {"bad frame rate", {"--frames-per-second", "fast"}, "needs a whole number"},
        {"frame rate out of range", {"--frames-per-second", "0"}, "between 1 and 1000"},
        {"no assets", {"--assets", (dir / "nothing").string()}, "assets folder not found"},
        {"empty assets folder", {"--assets", dir.string()}, "has no Consts.json, Definitions/Worlds.json"},
        {"no script", {"--script", (dir / "nothing.txt").string()}, "cannot read the script"},
    };
    for (const auto& c : cases) {
        // The case's arguments go last so that a bare --profile ends the command line and finds no
        // value to take.
        std::vector<std::string> args{"--fast", "--profile", Profile().string()};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        HostRun run = Run(args);
        EXPECT_EQ(run.Status, 2) << c.Name;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << c.Name << ": " << run.Err;
    }
}

TEST_F(HostTest, SaveWithoutAKnownActionSaysHowToUseIt) {
    const std::vector<BadStart> cases{
        {"no action", {"save"}, "qel save: which action?"},
        {"unknown action", {"save", "foo"}, "qel save: unknown action foo"},
    };
    for (const auto& c : cases) {
        HostRun run = Run(c.Args);
        EXPECT_EQ(run.Status, 2) << c.Name;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << c.Name << ": " << run.Err;
        EXPECT_NE(run.Err.find("Usage: qel save show"), std::string::npos) << c.Name << ": " << run.Err;
    }
}

// A second host on a profile in use is refused; the first, with no network at
// all (no time server, the shipped addresses), quits within a second.
TEST_F(HostTest, ASecondHostOnTheProfileIsRefusedAndQuitWithoutNetworkIsQuick) {
    // A named pipe serves as the script because the test must hold the first host between two
    // commands for as long as it needs; a plain file would run out at once.
    const fs::path fifo = dir / "commands";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Run gives its result only when the host has ended, so it needs a thread of its own. The
    // "-first" suffix keeps the output in out-first.txt, which the test reads while the host still
    // runs.
    std::future<HostRun> first = std::async(std::launch::async, [&] {
        return Run({"--fast", "--offline", "--profile", Profile().string(), "--script", fifo.string()}, nullptr,
                   "-first");
    });
    // Opening the pipe waits until the first host reads it, after it has taken the profile.
    std::ofstream commands(fifo);
    // The stream is declared after the future, so when a check returns early it closes first. The
    // host then meets the end of its script, and the future's destructor, which waits for the
    // thread, can finish.
    ASSERT_TRUE(commands);
    commands << "wait 15\nlook\n" << std::flush;

    HostRun second = RunScript("wait 1\nquit\n", {}, "-second");
    EXPECT_NE(second.Status, 0);
    EXPECT_NE(second.Err.find("is in use by another qel"), std::string::npos) << second.Err;
    EXPECT_EQ(second.Out.find("the game runs"), std::string::npos) << second.Out;

    // The game has loaded (the login has given up on the network) before quitting.
    for (int i = 0; i < 400 && testsupport::ReadWholeFile(dir / "out-first.txt").find("Popups:") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The loop above sleeps for at most 400 * 50 ms = 20 s. A timeout from a zero wait means the
    // host is still running, so it is the quit below that ends it.
    ASSERT_EQ(first.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    const auto quitAt = std::chrono::steady_clock::now();
    commands << "quit\n" << std::flush;
    commands.close();
    // Thirty seconds is only a bound for a hung host; a quit of, say, three seconds passes here
    // and fails the one-second check below.
    ASSERT_EQ(first.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const auto took = std::chrono::steady_clock::now() - quitAt;
    HostRun run = first.get();
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("== Kingdom of Qel (World0) =="), std::string::npos) << run.Out;
    EXPECT_LT(took, std::chrono::seconds(1));
    EXPECT_TRUE(fs::exists(Profile() / "files" / "save.dat"));

    // Once the first has ended the profile is free again.
    HostRun third = RunScript("quit\n", {"--offline"}, "-third");
    EXPECT_EQ(third.Status, 0) << third.Err;
}

TEST_F(HostTest, HelpTellsTheOptionsAndCommands) {
    HostRun run = Run({"--help"});
    EXPECT_EQ(run.Status, 0);
    // Only fragments are looked for, so the help text may change its order and the wording around
    // them.
    for (const char* expected : {"Usage: qel", "--profile DIR", "--assets DIR", "--fast", "--script FILE",
                                 "--frames-per-second N", "tap PATH", "wait SECONDS", "quit"})
        EXPECT_NE(run.Out.find(expected), std::string::npos) << expected;
}

}  // namespace
