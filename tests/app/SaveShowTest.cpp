// `qel save show`: the built host prints a profile's save game and ends.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/Profile.h"
#include "framework/CoreData.h"
#include "framework/GameSave.h"
#include "framework/LocalDataProvider.h"
#include "support/FrameHarness.h"
#include "support/TempProfile.h"

namespace showsave {
struct ShowSave : pryl::GameSave {
    int Coins = 0;
};
JSON_FIELDS_DERIVED(ShowSave, pryl::GameSave, Coins)
}  // namespace showsave

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Shown {
    int Status = -1;
    std::string Out;
    std::string Err;
};

Shown RunSaveShow(const fs::path& profile, const fs::path& scratch) {
    std::string command = std::string("'") + QEL_HOST_BINARY + "' save show --profile '" + profile.string() +
                          "' >'" + (scratch / "out.txt").string() + "' 2>'" + (scratch / "err.txt").string() +
                          "' </dev/null";
    Shown s;
    int raw = std::system(command.c_str());
    s.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    s.Out = ReadFile(scratch / "out.txt");
    s.Err = ReadFile(scratch / "err.txt");
    return s;
}

TEST(SaveShow, PrintsTheSaveOfTheProfile) {
    testsupport::TempProfile profile;
    {
        testsupport::FrameHarness frames;
        auto& provider = frames.Engine().CreateGameObject("App").AddComponent<pryl::LocalDataProvider>();
        pryl::DataModel model;
        auto root = std::make_shared<pryl::CoreData<showsave::ShowSave>>();
        root->Game().Coins = 321;
        model.Savedata = root;
        ASSERT_EQ(provider.SyncSaveData("save.dat", model), std::nullopt);
    }
    Shown s = RunSaveShow(profile.Root(), profile.Root());
    EXPECT_EQ(s.Status, 0) << s.Err;
    EXPECT_NE(s.Out.find("\"Coins\": 321"), std::string::npos) << s.Out;
    EXPECT_NE(s.Out.find("Inventory:"), std::string::npos);
}

TEST(SaveShow, AProfileWithoutASaveIsAnError) {
    testsupport::TempProfile profile;
    Shown s = RunSaveShow(profile.Root(), profile.Root());
    EXPECT_EQ(s.Status, 1);
    EXPECT_NE(s.Err.find("does not exist."), std::string::npos) << s.Err;
    EXPECT_EQ(s.Out, "");
}

}  // namespace
