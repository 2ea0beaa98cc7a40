/*
 * Runs the Localization singleton against language lists and tables supplied as asset overrides,
 * so that a test can replace, break or remove one and watch the result. The singleton and the
 * overrides are shared by the whole process, so the fixture rebuilds both before a test and clears
 * them afterwards. It also counts LanguageChanged events, which shows whether a SetLanguage call
 * really changed anything. Log captures are created inside the tests, before the calls whose
 * messages they check. The last test leaves the overrides and reads the shipped table from disk.
 */
#include <gtest/gtest.h>

#include "engine/Assets.h"
#include "engine/Localization.h"
#include "engine/Log.h"

using engine::Assets;
using engine::Localization;
using engine::LogLevel;

namespace {

class LocalizationTest : public testing::Test {
protected:
    void SetUp() override {
        Assets::SetRoot({});
        Assets::ClearOverrides();
        Assets::Override("Localization/Languages", R"(["English","German"])");
        Assets::Override("Localization/English", R"({"Hello":"Hello","AbbreviationDays":"d","Empty":""})");
        Assets::Override("Localization/German", R"({"Hello":"Hallo"})");
        // Comes after the overrides, so that what the singleton loads from here on is the test's
        // data and not the state of an earlier test.
        loca().Reset();
        // Connected after the reset, so changed counts from the test's own calls. The handler
        // captures this fixture while the singleton outlives it, which is why TearDown
        // disconnects.
        changes = loca().LanguageChanged.Connect([this] { ++changed; });
    }
    void TearDown() override {
        changes.Disconnect();
        Assets::ClearOverrides();
        loca().Reset();
    }
    static Localization& loca() { return Localization::Instance(); }

    engine::Connection changes;
    int changed = 0;
};

}  // namespace

TEST_F(LocalizationTest, TranslatesInTheCurrentLanguage) {
    EXPECT_EQ(loca().CurrentLanguage(), "English");
    EXPECT_EQ(loca().Languages(), (std::vector<std::string>{"English", "German"}));
    EXPECT_EQ(loca().Translate("Hello"), "Hello");
    // An entry with empty text is a found translation and differs from a missing key, which gives
    // nullopt.
    EXPECT_EQ(loca().Translate("Empty"), "");
    EXPECT_EQ(loca().Translate("NoSuchKey"), std::nullopt);

    EXPECT_TRUE(loca().SetLanguage("German"));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(loca().Translate("Hello"), "Hallo");
    EXPECT_EQ(loca().Translate("AbbreviationDays"), std::nullopt);  // no fallback to English

    EXPECT_TRUE(loca().SetLanguage("German"));
    EXPECT_EQ(changed, 1);  // no change, no event
}

TEST_F(LocalizationTest, UnknownLanguageKeepsTheCurrentOne) {
    engine::CapturingLogSink log;
    // "german" differs from a known language by case alone and is still refused, so names are
    // matched exactly.
    for (const char* name : {"Klingon", "german", ""}) {
        EXPECT_FALSE(loca().SetLanguage(name)) << name;
    }
    EXPECT_EQ(loca().CurrentLanguage(), "English");
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown language \"Klingon\""));
}

TEST_F(LocalizationTest, WithoutALanguageListTheTablesAreTheLanguages) {
    // With the list marked missing, the names come from the tables. French is added last yet
    // expected in the middle, so the result is sorted by name and not by time of adding.
    Assets::OverrideMissing("Localization/Languages");
    Assets::Override("Localization/French", R"({"Hello":"Bonjour"})");
    EXPECT_EQ(loca().Languages(), (std::vector<std::string>{"English", "French", "German"}));
    EXPECT_TRUE(loca().SetLanguage("French"));
    EXPECT_EQ(loca().Translate("Hello"), "Bonjour");
}

TEST_F(LocalizationTest, MalformedTableLeavesThatLanguageEmpty) {
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"truncated", R"({"Hello":"Hal)"},
        {"array", R"(["Hallo"])"},
        {"not json", "Hello = Hallo"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Assets::Override("Localization/German", c.text);
        engine::CapturingLogSink log;
        // Selecting the language succeeds even though its table cannot be read; the damage shows
        // as an error in the log and as missing texts.
        EXPECT_TRUE(loca().SetLanguage("German"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Localization/German"));
        EXPECT_EQ(loca().Translate("Hello"), std::nullopt);
        // Going back to English makes the next round's switch to German a real change, and shows
        // that the bad table did not harm the other language.
        EXPECT_TRUE(loca().SetLanguage("English"));
        EXPECT_EQ(loca().Translate("Hello"), "Hello");
    }
}

TEST_F(LocalizationTest, EntriesThatAreNotTextAreSkipped) {
    Assets::Override("Localization/English", R"({"Count":3,"Hello":"Hello","Nested":{"a":"b"}})");
    engine::CapturingLogSink log;
    EXPECT_EQ(loca().Translate("Hello"), "Hello");
    EXPECT_EQ(loca().Translate("Count"), std::nullopt);
    // One message for the number under Count and one for the object under Nested; the valid entry
    // between them still loads.
    EXPECT_EQ(log.Count("not a text"), 2u);
}

TEST_F(LocalizationTest, MalformedLanguageListFallsBackToTheTables) {
    // Valid JSON, but an object where an array of names is expected.
    Assets::Override("Localization/Languages", R"({"English":true})");
    engine::CapturingLogSink log;
    EXPECT_EQ(loca().Languages(), (std::vector<std::string>{"English", "German"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "malformed language list"));
}

TEST_F(LocalizationTest, ListedLanguageWithoutTableIsKnownButHasNoTexts) {
    Assets::Override("Localization/Languages", R"(["English","Spanish"])");
    engine::CapturingLogSink log;
    EXPECT_TRUE(loca().HasLanguage("Spanish"));
    // German still has a table, but a readable list decides alone which languages exist.
    EXPECT_FALSE(loca().HasLanguage("German"));
    // The warning is expected before Spanish is selected: asking for the languages is enough to
    // raise it.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Localization/Spanish"));
    EXPECT_TRUE(loca().SetLanguage("Spanish"));
    EXPECT_EQ(loca().Translate("Hello"), std::nullopt);
}

TEST_F(LocalizationTest, ChangedAssetsAreReadAgain) {
    EXPECT_EQ(loca().Translate("Hello"), "Hello");
    // No Reset or SetLanguage follows, so the next Translate has to notice the new override by
    // itself.
    Assets::Override("Localization/English", R"({"Hello":"Hi"})");
    EXPECT_EQ(loca().Translate("Hello"), "Hi");
}

TEST_F(LocalizationTest, ShippedEnglishTable) {
    Assets::ClearOverrides();
    Assets::SetRoot(QEL_TEST_ASSETS);
    EXPECT_TRUE(loca().HasLanguage("English"));
    EXPECT_EQ(loca().Translate("AbbreviationDays"), "d");
    // The checks above are EXPECT and not ASSERT, so a failure still reaches this line and the
    // root does not stay set.
    Assets::SetRoot({});
}
