/*
 * Checks how text assets are found by name without extension, which names are refused, and how
 * overrides replace or hide files. The fixture writes a small asset tree into a temporary folder
 * and makes it the root. Root and overrides are static, so each test has to put them back, or the
 * next one would read the wrong tree.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/TempProfile.h"
#include "engine/Assets.h"
#include "engine/Log.h"

using engine::Assets;
namespace fs = std::filesystem;

namespace {

class AssetsTest : public testing::Test {
protected:
    void SetUp() override {
        // The root is a subfolder of the temporary profile, so a file written one level above it
        // still lands in the temporary folder.
        root = profile.Root() / "assets";
        Write("Definitions/Worlds.json", R"({"World0":{}})");
        Write("Definitions/Worlds.txt", "txt loses to json");
        Write("Consts.txt", "only txt");
        Write("Localization/English.json", "\xEF\xBB\xBF{\"A\":\"a\"}");
        Write("Localization/German.json", "{}");
        Write("Localization/notes.md", "not an asset");
        Assets::SetRoot(root);
    }
    void TearDown() override {
        Assets::ClearOverrides();
        Assets::SetRoot({});
    }
    void Write(const std::string& name, std::string_view text) {
        fs::path p = root / name;
        fs::create_directories(p.parent_path());
        // Binary mode keeps the bytes as given, which matters for the byte-order mark and for
        // comparing texts exactly.
        std::ofstream(p, std::ios::binary) << text;
    }

    testsupport::TempProfile profile;
    fs::path root;
};

}  // namespace

TEST_F(AssetsTest, LoadsJsonBeforeTxtAndNothingForMissing) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
    } cases[] = {
        {"Definitions/Worlds", R"({"World0":{}})"},
        {"Consts", "only txt"},
        {"Localization/English", "{\"A\":\"a\"}"},  // byte-order mark dropped
        {"Definitions/Missing", std::nullopt},
        {"Definitions", std::nullopt},  // a folder is no asset
        {"Localization/notes", std::nullopt},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty optional in the table means the asset must not load, and the same entry then
        // decides what Exists has to answer.
        EXPECT_EQ(Assets::LoadText(c.name), c.text);
        EXPECT_EQ(Assets::Exists(c.name), c.text.has_value());
    }
}

TEST_F(AssetsTest, RefusesNamesThatLeaveTheRoot) {
    // This file really exists above the root, so a lookup that followed the dots would find it
    // instead of returning nothing by luck.
    Write("../outside.json", "secret");
    // Some of these would lead to existing files if handed to the file system, such as the doubled
    // slash or ./Consts. They are refused all the same, since a name has just one accepted
    // spelling.
    for (const char* name : {"../outside", "/etc/passwd", "Definitions/../../outside", "Definitions\\Worlds", "",
                             "Definitions//Worlds", "./Consts", "Definitions/"}) {
        SCOPED_TRACE(name);
        // A new sink for each name, so a warning logged for an earlier one cannot satisfy the
        // check.
        engine::CapturingLogSink log;
        EXPECT_EQ(Assets::LoadText(name), std::nullopt);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "refused asset name"));
    }
}

TEST_F(AssetsTest, OverridesReplaceOrHideAssets) {
    auto before = Assets::Generation();
    Assets::Override("Definitions/Worlds", "[]");
    Assets::Override("Localization/French", "{}");
    Assets::OverrideMissing("Consts");
    EXPECT_NE(Assets::Generation(), before);

    EXPECT_EQ(Assets::LoadText("Definitions/Worlds"), "[]");
    EXPECT_FALSE(Assets::Exists("Consts"));
    // The list merges files and overrides in sorted order, without extensions, and leaves out
    // notes.md.
    EXPECT_EQ(Assets::List("Localization"),
              (std::vector<std::string>{"Localization/English", "Localization/French", "Localization/German"}));

    Assets::OverrideMissing("Localization/German");
    // A trailing slash is accepted for a folder here, although LoadText refuses it in an asset
    // name.
    EXPECT_EQ(Assets::List("Localization/"),
              (std::vector<std::string>{"Localization/English", "Localization/French"}));

    Assets::ClearOverrides();
    EXPECT_EQ(Assets::LoadText("Consts"), "only txt");
    EXPECT_EQ(Assets::List("Localization").size(), 2u);
}

TEST_F(AssetsTest, WithoutRootOnlyOverridesExist) {
    Assets::SetRoot({});
    // Consts.txt is still on disk; without a root it is not looked for.
    EXPECT_EQ(Assets::LoadText("Consts"), std::nullopt);
    Assets::Override("Consts", "{}");
    EXPECT_EQ(Assets::LoadText("Consts"), "{}");
}

TEST(ShippedAssets, LocalizationTablesArePresent) {
    Assets::SetRoot(QEL_TEST_ASSETS);
    EXPECT_TRUE(Assets::Exists("Localization/Languages"));
    EXPECT_TRUE(Assets::Exists("Localization/English"));
    // There is no fixture to restore the root here, so the test does it itself.
    Assets::SetRoot({});
}
