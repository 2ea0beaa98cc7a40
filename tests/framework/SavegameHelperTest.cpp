/*
 * Checks the save inspector against files that the game's own data provider writes: what it
 * prints, which errors it raises, and whether a save it rewrites loads in the game again. The
 * tests share a fixture with a temporary profile, under whose data path the provider's save.dat is
 * looked for. In the round trip a save goes from a DataModel through the provider to disk, through
 * SavegameHelper as separate JSON texts, and back through a fresh provider.
 */
#include "framework/SavegameHelper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Settings.h"
#include "framework/CoreData.h"
#include "framework/GameSave.h"
#include "framework/LocalDataProvider.h"
#include "framework/SaveText.h"
#include "framework/SerializationHelper.h"
#include "support/FrameHarness.h"
#include "support/TempProfile.h"

namespace inspectsave {

// Adds one field of its own to the game save, so that a value set by a test can be followed
// through file, printout and reload.
struct InspectSave : pryl::GameSave {
    int Level = 0;
};
// The derived field is written after those of the base, which is why Level comes last in the dump
// below.
JSON_FIELDS_DERIVED(InspectSave, pryl::GameSave, Level)

}  // namespace inspectsave

namespace {

namespace fs = std::filesystem;
using pryl::SavegameError;
using pryl::SavegameHelper;
using InspectSaveRoot = pryl::CoreData<inspectsave::InspectSave>;

class SavegameHelperTest : public ::testing::Test {
protected:
    // A save written by the game's own provider.
    void WriteGameSave(int level, bool withIdent) {
        testsupport::FrameHarness frames;
        auto& provider = frames.Engine().CreateGameObject("App").AddComponent<pryl::LocalDataProvider>();
        pryl::DataModel model;
        auto root = std::make_shared<InspectSaveRoot>();
        root->Game().Level = level;
        model.Savedata = root;
        if (withIdent) {
            model.Base = std::make_shared<pryl::IdentData>();
            model.Base->UserId = "u";
        }
        // A fatal assertion leaves only the function it stands in, so the calling test goes on
        // after a failed write.
        ASSERT_EQ(provider.SyncSaveData("save.dat", model), std::nullopt);
    }

    testsupport::TempProfile profile;
};

TEST_F(SavegameHelperTest, GameSaveMembersAreWrittenInTheirOrderWithTheirDefaults) {
    inspectsave::InspectSave save;
    EXPECT_EQ(engine::json::Dump(engine::json::ToJson(save)),
              R"({"Language":"English","MusicEnabled":true,"SoundEnabled":true,"ConfirmationEnabled":true,)"
              R"("EventRewards":[],"EventAnnounced":"","EventRunning":"","EventJoined":"","EventUnlocked":false,)"
              R"("NewItemInInventory":false,"NewItems":{},"OfferWallEventIds":[],"Level":0})");
}

TEST_F(SavegameHelperTest, PrettyPrintShowsTheThreePartsIndented) {
    WriteGameSave(4, true);
    bool ok = false;
    std::string text = SavegameHelper::PrettyPrint(profile.DataPath(), &ok);
    ASSERT_TRUE(ok) << text;
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(text.rfind("Save:\n{\n  \"Meta\": {", 0), 0u) << text;
    EXPECT_NE(text.find("\"Level\": 4"), std::string::npos);
    // The model was given no transactions and no inventory, yet both parts print as empty JSON, an
    // array and an object.
    EXPECT_NE(text.find("\nTransactions:\n[]"), std::string::npos);
    EXPECT_NE(text.find("\nInventory:\n{}"), std::string::npos);
    EXPECT_EQ(text.find("\"UserId\""), std::string::npos) << "the identity part is not shown";
}

TEST_F(SavegameHelperTest, PrettyPrintAnswersWhyASaveCannotBeShown) {
    // Starts as true, so the first check of ok proves that the failure path writes false.
    bool ok = true;
    EXPECT_EQ(SavegameHelper::PrettyPrint(profile.DataPath(), &ok),
              "The file " + (profile.DataPath() / "save.dat").string() + " does not exist.");
    EXPECT_FALSE(ok);
    WriteGameSave(1, false);
    // Only the stored hash is replaced and save.dat stays intact: the mismatch alone is enough to
    // refuse the save.
    std::ofstream(profile.DataPath() / "save.dat.hash", std::ios::trunc) << "0123";
    EXPECT_EQ(SavegameHelper::PrettyPrint(profile.DataPath(), &ok), "Savegame corrupted, hash mismatch");
    EXPECT_FALSE(ok);
}

TEST_F(SavegameHelperTest, LoadingRaisesItsErrorKinds) {
    try {
        SavegameHelper::LoadDataFromTextFile(profile.DataPath() / "nothing.txt");
        FAIL();
    } catch (const SavegameError& e) {
        EXPECT_EQ(e.ErrorKind, SavegameError::Kind::FileNotFound);
    }
    EXPECT_THROW(SavegameHelper::LoadDataFromDynamo(), SavegameError);
    // One separator gives two parts where three are needed. The next input has three parts, but
    // its first is an unclosed brace.
    EXPECT_THROW(SavegameHelper::DeserializeData("{}-=|=-[]"), SavegameError);
    EXPECT_THROW(SavegameHelper::DeserializeData("{-=|=-[]-=|=-{}"), SavegameError);
}

TEST_F(SavegameHelperTest, ARewrittenSaveLoadsInTheGameWithoutItsIdentity) {
    WriteGameSave(7, true);
    pryl::SavegameData data = SavegameHelper::LoadDataFromFile();
    // Loaded parts are held indented, as the plain text test shows, so serializing has to take the
    // line breaks out again.
    EXPECT_EQ(SavegameHelper::SerializeData(data).find('\n'), std::string::npos) << "compact again";
    EXPECT_EQ(pryl::SaveText::Split(SavegameHelper::SerializeData(data)).size(), 3u);

    fs::path copy = profile.DataPath() / "edited.dat";
    SavegameHelper::SaveDataToFile(data, copy);
    EXPECT_EQ(testsupport::ReadWholeFile(SavegameHelper::GetHashPath(copy)),
              pryl::SerializationHelper::Hash(testsupport::ReadWholeFile(copy), pryl::SerializationHelper::IntegritySalt()));
    EXPECT_FALSE(fs::exists(profile.DataPath() / "edited.dat.bak")) << "no backup is made";

    testsupport::FrameHarness frames;
    auto& provider = frames.Engine().CreateGameObject("App").AddComponent<pryl::LocalDataProvider>();
    std::shared_ptr<pryl::DataModel> loaded;
    // Starts with a text so that a callback that never runs can't pass for success, which is
    // nullopt.
    std::optional<std::string> error = "not called";
    provider.LoadData<InspectSaveRoot>("edited.dat", [&](const auto& e, auto model, auto) {
        error = e;
        loaded = model;
    });
    frames.Step(10);
    ASSERT_EQ(error, std::nullopt);
    EXPECT_EQ(std::dynamic_pointer_cast<InspectSaveRoot>(loaded->Savedata)->Game().Level, 7);
    EXPECT_EQ(loaded->Base, nullptr);
}

TEST_F(SavegameHelperTest, APlainTextFileIsReadAsItIs) {
    fs::path text = profile.DataPath() / "plain.txt";
    std::ofstream(text) << R"({"Wrapper":{"SaveCount":2}}-=|=-[]-=|=-{"Premium":{"LastUpdate":0.0,"Amount":3}}-=|=-{})";
    pryl::SavegameData data = SavegameHelper::LoadDataFromTextFile(text);
    // Loading indents the compact input again, and 0.0 must keep its decimal point.
    EXPECT_EQ(data.Inventory, "{\n  \"Premium\": {\n    \"LastUpdate\": 0.0,\n    \"Amount\": 3\n  }\n}");
    EXPECT_EQ(data.Transactions, "[]");
}

TEST_F(SavegameHelperTest, DeleteDataFolderClearsSettingsAndFiles) {
    WriteGameSave(1, false);
    engine::Settings::Main().SetString("UseGoldQuest", "True");
    SavegameHelper::DeleteDataFolder();
    EXPECT_FALSE(engine::Settings::Main().HasKey("UseGoldQuest"));
    EXPECT_FALSE(fs::exists(profile.DataPath()));
}

}  // namespace
