/*
 * Checks how the current profile folder and the settings stores move together: choosing a folder
 * creates its data directory, switching writes out the old stores before the new ones load, and a
 * refused folder changes nothing. The in-memory main store is compared with a separate Settings
 * object that reads the same JSON file. Constructing the fixture object makes its folder current,
 * so the order of declarations decides which profile is in use.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/TempProfile.h"
#include "engine/Log.h"
#include "engine/Profile.h"
#include "engine/Settings.h"

using engine::Profile;
using engine::Settings;
namespace fs = std::filesystem;

TEST(Profile, UseMakesTheDataFolder) {
    testsupport::TempProfile profile;
    EXPECT_TRUE(Profile::IsSet());
    EXPECT_EQ(Profile::Root(), profile.Root());
    EXPECT_EQ(Profile::DataPath(), profile.Root() / "files");
    EXPECT_TRUE(fs::is_directory(Profile::DataPath()));

    fs::path nested = profile.Root() / "a" / "b";
    ASSERT_TRUE(Profile::Use(nested));
    EXPECT_TRUE(fs::is_directory(nested / "files"));
}

TEST(Profile, SwitchingSavesThePreviousStoresAndLoadsTheNewOnes) {
    testsupport::TempProfile first;
    testsupport::TempProfile second;  // now current, empty
    Settings::Main().SetString("Who", "second");

    ASSERT_TRUE(Profile::Use(first.Root()));
    EXPECT_FALSE(Settings::Main().HasKey("Who"));
    Settings::Main().SetString("Who", "first");

    // No Save was called for either store, so finding both values afterwards shows that the switch
    // itself writes them.
    ASSERT_TRUE(Profile::Use(second.Root()));
    EXPECT_EQ(Settings::Main().GetString("Who"), "second");
    EXPECT_EQ(Settings(first.Root() / "settings.json").GetString("Who"), "first");
}

TEST(Profile, UnusableFolderKeepsThePreviousProfile) {
    testsupport::TempProfile profile;
    // A regular file at this path stops a directory from being created there, which forces Use to
    // fail.
    fs::path blocker = profile.Root() / "a-file";
    std::ofstream(blocker) << "x";
    Settings::Main().SetInt("Kept", 1);

    engine::CapturingLogSink log;
    EXPECT_FALSE(Profile::Use(blocker));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Profile: cannot create"));
    EXPECT_EQ(Profile::Root(), profile.Root());
    EXPECT_EQ(Settings::Main().GetInt("Kept"), 1);
}

TEST(Profile, CloseSavesAndLeavesNoFolder) {
    // Kept outside the block so that the path can still be checked after the fixture has removed
    // the folder.
    fs::path root;
    {
        testsupport::TempProfile profile;
        root = profile.Root();
        Settings::Main().SetInt("OnClose", 9);
        Profile::Close();
        EXPECT_FALSE(Profile::IsSet());
        EXPECT_TRUE(Profile::DataPath().empty());
        EXPECT_FALSE(Settings::Main().HasKey("OnClose"));
        // Read from disk through a new object, because Close has emptied the main store.
        EXPECT_EQ(Settings(root / "settings.json").GetInt("OnClose"), 9);

        // Without a profile the stores work in memory.
        Settings::Main().SetInt("InMemory", 1);
        EXPECT_TRUE(Settings::Main().Save());
        EXPECT_EQ(Settings::Main().GetInt("InMemory"), 1);
    }
    EXPECT_FALSE(fs::exists(root));
    EXPECT_FALSE(Settings::Main().HasKey("InMemory"));  // the fixture's close started them empty
}
