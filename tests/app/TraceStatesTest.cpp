// The host's --trace-states option. The trace lines themselves are tested with
// the start-up harness (tests/framework/StartupStatesTest.cpp); here the host
// takes the option, lists it in its help, and rejects a value for it.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct HostRun {
    int Status = -1;
    std::string Out;
};

HostRun Host(const std::string& arguments, const fs::path& dir) {
    const fs::path out = dir / "out.txt";
    const std::string command = std::string("'") + QEL_HOST_BINARY + "' " + arguments + " </dev/null >'" +
                                out.string() + "' 2>&1";
    HostRun run;
    const int raw = std::system(command.c_str());
    run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(out);
    std::ostringstream s;
    s << in.rdbuf();
    run.Out = s.str();
    return run;
}

class TraceStates : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qel-trace-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::ofstream(dir / "script.txt") << "frames 5\nquit\n";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(TraceStates, IsListedInTheHelp) {
    const HostRun run = Host("--help", dir);
    EXPECT_EQ(run.Status, 0);
    EXPECT_NE(run.Out.find("--trace-states"), std::string::npos) << run.Out;
}

TEST_F(TraceStates, IsTakenAsAFlagOnly) {
    const std::string common = "--fast --profile '" + (dir / "profile").string() + "' --script '" +
                               (dir / "script.txt").string() + "'";
    EXPECT_EQ(Host("--trace-states " + common, dir).Status, 0);
    const HostRun refused = Host("--trace-states=yes " + common, dir);
    EXPECT_EQ(refused.Status, 2);
    EXPECT_NE(refused.Out.find("--trace-states takes no value"), std::string::npos) << refused.Out;
}

}  // namespace
