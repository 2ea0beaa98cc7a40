#pragma once
// Runs the built host program (`qel`) as a child process in a scratch folder of
// its own, with standard input closed, and hands back its exit status and what
// it printed. The folder and the profile inside it are removed afterwards.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TempProfile.h"

namespace qel {
class QelGameSave;
}

namespace testsupport {

struct HostRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// The value text printed by the n-th `show PATH` of a run's output (0: the
// first); empty when there is none.
std::string Shown(const std::string& out, const std::string& path, int n = 0);
// What the host printed last for `path` on a line of its own ("path = 12.5"),
// as a number; nullopt when it printed none.
std::optional<double> ShownNumber(const std::string& out, const std::string& path);

class HostProcessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path Profile() const { return dir / "profile"; }
    // The host with these arguments; with a script, the script is written to a
    // file and passed with --script.
    // `tag` names its output files, so that several hosts can run at once.
    HostRun Run(const std::vector<std::string>& args, const std::string* script = nullptr,
                const std::string& tag = "");
    // A script on the simulated clock in this test's profile.
    HostRun RunScript(const std::string& script, const std::vector<std::string>& extra = {},
                      const std::string& tag = "");
    // Changes the game save in the profile between two runs.
    void EditSave(const std::function<void(qel::QelGameSave&)>& change);

    std::filesystem::path dir;
};

}  // namespace testsupport
