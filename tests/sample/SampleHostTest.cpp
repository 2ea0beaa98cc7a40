// The host program starts the sample game with --sample.
#include <gtest/gtest.h>

#include <string>

#include "support/HostProcess.h"

namespace {

using testsupport::HostRun;

class SampleHostTest : public testsupport::HostProcessTest {};

TEST_F(SampleHostTest, RunsTheSampleAndTapsItsButtons) {
    // The order carries the test: the tap follows the first wait, and the shows come after it, so
    // the printed Factories.0 already reflects one upgrade.
    const std::string script =
        "wait 12\n"
        "tap Factories.0.OnUpgrade\n"
        "wait 1\n"
        "show Factories.0\n"
        "show PremiumItems.4.ItemName\n"
        "quit\n";
    HostRun run = RunScript(script, {"--sample"});
    // The captured stream is attached to each check, so a failed run reports what the program
    // printed.
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("the sample game runs"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("ClickText = \"+1 => 1\""), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("UpgradePrice = 11.0"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("\"RandomLoot\""), std::string::npos) << run.Out;
}

TEST_F(SampleHostTest, IsListedInTheHelpAndDoesNotMixWithTheExample) {
    HostRun help = Run({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("--sample"), std::string::npos);

    // Unlike the help run, which ends with 0 and prints to Out, the clash must end with status 2
    // and explain itself on Err.
    HostRun both = Run({"--sample", "--example", "--profile", Profile().string()});
    EXPECT_EQ(both.Status, 2);
    EXPECT_NE(both.Err.find("--example and --sample cannot be combined"), std::string::npos) << both.Err;
}

}  // namespace
