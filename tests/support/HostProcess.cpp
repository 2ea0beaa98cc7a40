/*
 * Runs the host to completion through the shell and reads its output back from files in the test's
 * scratch folder. RunScript adds the fixed options and hands over to Run, which builds the quoted
 * command line, waits for the exit and collects status and text. Shown and ShownNumber then pick
 * values out of that text. EditSave opens the same profile inside the test process, so it belongs
 * between runs, not during one.
 */
#include "support/HostProcess.h"

#include "engine/Profile.h"
#include "framework/CoreData.h"
#include "framework/DataModel.h"
#include "framework/LocalDataProvider.h"
#include "game/QelGameSave.h"
#include "support/FrameHarness.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace testsupport {

namespace fs = std::filesystem;

namespace {
// Inside single quotes the shell takes everything literally except the quote itself, so that one
// closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q.append("'\\''");
        else q.push_back(c);
    }
    q.push_back('\'');
    return q;
}
}  // namespace

// Searches backwards and accepts a match only at the start of a line, so asking for "Money" skips
// "TotalMoney = 5".
std::optional<double> ShownNumber(const std::string& out, const std::string& path) {
    const std::string marker = path + " = ";
    auto at = out.rfind(marker);
    while (at != std::string::npos && at > 0 && out[at - 1] != '\n') at = out.rfind(marker, at - 1);
    if (at == std::string::npos) return std::nullopt;
    try {
        // stod reads the leading number and ignores what follows; text that is no number, or one
        // out of range, throws and ends as nullopt.
        return std::stod(out.substr(at + marker.size()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string Shown(const std::string& out, const std::string& path, int n) {
    const std::string marker = path + " = ";
    std::size_t at = out.find(marker);
    for (int i = 0; i < n && at != std::string::npos; ++i) at = out.find(marker, at + 1);
    if (at == std::string::npos) return {};
    const auto from = at + marker.size();
    // The value runs to the end of its line, or to the end of the output if no newline follows.
    return out.substr(from, out.find('\n', from) - from);
}

void HostProcessTest::SetUp() {
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards.
    std::string pattern = (fs::temp_directory_path() / "qel-host-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
}

void HostProcessTest::TearDown() {
    std::error_code ec;
    fs::remove_all(dir, ec);
}

HostRun HostProcessTest::Run(const std::vector<std::string>& args, const std::string* script, const std::string& tag) {
    std::string command = ShellQuote(QEL_HOST_BINARY);
    for (const auto& a : args) command.append(" ").append(ShellQuote(a));
    if (script) {
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the host starts.
        std::ofstream(dir / "script.txt") << *script;
        command += " --script " + ShellQuote((dir / "script.txt").string());
    }
    const fs::path out = dir / ("out" + tag + ".txt");
    const fs::path err = dir / ("err" + tag + ".txt");
    command += " </dev/null >" + ShellQuote(out.string()) + " 2>" + ShellQuote(err.string());
    HostRun run;
    const int raw = std::system(command.c_str());
    run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.Out = ReadWholeFile(out);
    run.Err = ReadWholeFile(err);
    return run;
}

HostRun HostProcessTest::RunScript(const std::string& script, const std::vector<std::string>& extra,
                                   const std::string& tag) {
    std::vector<std::string> args{"--fast", "--profile", Profile().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args, &script, tag);
}

void HostProcessTest::EditSave(const std::function<void(qel::QelGameSave&)>& change) {
    FrameHarness frames;
    ASSERT_TRUE(engine::Profile::Use(Profile()));
    auto& files = frames.Engine().CreateGameObject("Files").AddComponent<pryl::LocalDataProvider>();
    std::shared_ptr<pryl::DataModel> model;
    bool done = false;
    files.LoadData<pryl::CoreData<qel::QelGameSave>>(
        "save.dat", [&](const std::optional<std::string>& error, std::shared_ptr<pryl::DataModel> loaded,
                        std::optional<pryl::Inventory> inventory) {
            EXPECT_FALSE(error) << *error;
            model = std::move(loaded);
            // The inventory arrives apart from the model, so it is put back before the model is
            // saved again.
            if (model) model->SetItems(inventory ? std::move(*inventory) : pryl::Inventory{});
            done = true;
        });
    // The load may take several frames to report; 200 frames of 1/30 s allow it about 6.7
    // simulated seconds.
    for (int i = 0; i < 200 && !done; ++i) frames.Step();
    ASSERT_TRUE(model);
    auto root = std::dynamic_pointer_cast<pryl::CoreData<qel::QelGameSave>>(model->Savedata);
    ASSERT_TRUE(root);
    change(*root->Wrapper->Game);
    // Written synchronously, so the changed save is stored before the profile is closed.
    ASSERT_EQ(files.SyncSaveData("save.dat", *model), std::nullopt);
    engine::Profile::Close();
}

}  // namespace testsupport
