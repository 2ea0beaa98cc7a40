// The host's --trace-states option. The trace lines themselves are tested with
// the start-up harness (tests/framework/StartupStatesTest.cpp); here the host
// takes the option, lists it in its help, and rejects a value for it.
#include <string>

#include <gtest/gtest.h>

#include "support/HostProcess.h"

namespace {

using testsupport::HostRun;

class TraceStates : public testsupport::HostProcessTest {};

TEST_F(TraceStates, IsListedInTheHelp) {
    const HostRun run = Run({"--help"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_NE(run.Out.find("--trace-states"), std::string::npos) << run.Out;
}

TEST_F(TraceStates, IsTakenAsAFlagOnly) {
    const std::string script = "frames 5\nquit\n";
    EXPECT_EQ(RunScript(script, {"--trace-states"}).Status, 0);
    const HostRun refused = RunScript(script, {"--trace-states=yes"});
    EXPECT_EQ(refused.Status, 2);
    EXPECT_NE(refused.Err.find("--trace-states takes no value"), std::string::npos) << refused.Err;
}

}  // namespace
