// `qel save show`: the built host prints a profile's save game and ends.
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
#include "support/HostProcess.h"

namespace showsave {
// This save type exists only in the test. Finding its field in the host's output shows that the
// command prints what the file holds, not just fields the game knows.
struct ShowSave : pryl::GameSave {
    int Coins = 0;
};
JSON_FIELDS_DERIVED(ShowSave, pryl::GameSave, Coins)
}  // namespace showsave

namespace {

namespace fs = std::filesystem;

using testsupport::HostRun;

class SaveShow : public testsupport::HostProcessTest {
protected:
    HostRun Show() { return Run({"save", "show", "--profile", Profile().string()}); }
};

TEST_F(SaveShow, PrintsTheSaveOfTheProfile) {
    ASSERT_TRUE(engine::Profile::Use(Profile()));
    {
        // The harness lives in its own block so that the engine and the provider are gone before
        // the profile is closed.
        testsupport::FrameHarness frames;
        auto& provider = frames.Engine().CreateGameObject("App").AddComponent<pryl::LocalDataProvider>();
        pryl::DataModel model;
        auto root = std::make_shared<pryl::CoreData<showsave::ShowSave>>();
        root->Game().Coins = 321;
        model.Savedata = root;
        // An empty result means the save was written; a value would be the error.
        ASSERT_EQ(provider.SyncSaveData("save.dat", model), std::nullopt);
    }
    // Closed before the host process starts on the same folder, so the two do not have the profile
    // open at once.
    engine::Profile::Close();
    HostRun s = Show();
    EXPECT_EQ(s.Status, 0) << s.Err;
    EXPECT_NE(s.Out.find("\"Coins\": 321"), std::string::npos) << s.Out;
    EXPECT_NE(s.Out.find("Inventory:"), std::string::npos);
}

TEST_F(SaveShow, AProfileWithoutASaveIsAnError) {
    // Opening and closing the profile without a sync leaves it with no save.dat.
    ASSERT_TRUE(engine::Profile::Use(Profile()));
    engine::Profile::Close();
    HostRun s = Show();
    EXPECT_EQ(s.Status, 1);
    EXPECT_NE(s.Err.find("does not exist."), std::string::npos) << s.Err;
    // The error goes to the error stream alone, so a reader of the normal output gets nothing
    // rather than a partial save.
    EXPECT_EQ(s.Out, "");
}

}  // namespace
