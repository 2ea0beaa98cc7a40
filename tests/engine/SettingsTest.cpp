/*
 * Exercises the key-value store in memory and through its JSON file: typed access, deletion,
 * saving, damaged input and concurrent writers. A Settings object built without a path works in
 * memory, while one built with a path loads that file at construction. The tests use this to see
 * what is really on disk, apart from what the live store holds. Tests that go through the Main or
 * Shared store first create a temporary profile, which decides the folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include "support/TempProfile.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Profile.h"
#include "engine/Settings.h"

using engine::Settings;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, so damaged content can be compared exactly. A file that
// can't be opened gives an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, std::string_view text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace

// A value answers only to the getter of its own type.
TEST(Settings, ValuesKeepTheirType) {
    Settings s;
    s.SetInt("AnInt", 7);
    s.SetFloat("AFloat", 2.5f);
    s.SetString("AString", "12");

    // The defaults -1 and "dflt" mark a getter that found no value of its own type. The text "12"
    // is not parsed into a number, and the int 7 is not widened to a float.
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    } cases[] = {
        {"AnInt", 7, -1.0f, "dflt"},
        {"AFloat", -1, 2.5f, "dflt"},
        {"AString", -1, -1.0f, "12"},
        {"Missing", -1, -1.0f, "dflt"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s.GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(s.GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(s.GetString(c.key, "dflt"), c.asString);
    }
    EXPECT_EQ(s.GetInt("Missing"), 0);
    EXPECT_EQ(s.GetString("Missing"), "");

    // Setting another type replaces value and type.
    s.SetString("AnInt", "now text");
    EXPECT_EQ(s.GetInt("AnInt", -1), -1);
    EXPECT_EQ(s.GetString("AnInt"), "now text");
}

TEST(Settings, DeleteKeyAndDeleteAll) {
    Settings s;
    s.SetInt("A", 1);
    s.SetInt("B", 2);
    s.DeleteKey("A");
    // Deleting a key that does not exist does nothing.
    s.DeleteKey("NotThere");
    EXPECT_FALSE(s.HasKey("A"));
    EXPECT_TRUE(s.HasKey("B"));
    s.DeleteAll();
    EXPECT_TRUE(s.Keys().empty());
}

TEST(Settings, NonFiniteFloatIsRefusedAndOldValueStays) {
    engine::CapturingLogSink log;
    Settings s;
    s.SetFloat("F", 1.25f);
    s.SetFloat("F", std::numeric_limits<float>::quiet_NaN());
    s.SetFloat("F", std::numeric_limits<float>::infinity());
    s.SetFloat("G", -std::numeric_limits<float>::infinity());
    EXPECT_EQ(s.GetFloat("F"), 1.25f);
    EXPECT_FALSE(s.HasKey("G"));
    // One message for each refused write: two for F, which keeps 1.25, and one for G, which is
    // never created.
    EXPECT_EQ(log.Count("non-finite"), 3u);
}

TEST(Settings, SavedValuesSurviveARestart) {
    testsupport::TempProfile profile;
    auto& main = Settings::Main();
    // The bytes are written as UTF-8 escapes so that the test does not depend on the encoding of
    // the source file.
    main.SetString("VESKHUB_USER_ID", "user-\xC3\xA4\xE2\x82\xAC");  // "user-ä€"
    main.SetInt("Max", std::numeric_limits<std::int32_t>::max());
    main.SetInt("Min", std::numeric_limits<std::int32_t>::min());
    main.SetFloat("Tenth", 0.1f);
    main.SetFloat("Whole", 2.0f);
    main.SetString("Empty", "");
    ASSERT_TRUE(main.Save());

    // A new program reads the same folder.
    Settings reread(profile.Root() / "settings.json");
    EXPECT_EQ(reread.GetString("VESKHUB_USER_ID"), "user-\xC3\xA4\xE2\x82\xAC");
    EXPECT_EQ(reread.GetInt("Max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(reread.GetInt("Min"), std::numeric_limits<std::int32_t>::min());
    // 0.1 has no exact binary form, so equality requires the text in the file to carry enough
    // digits to give back the same float.
    EXPECT_EQ(reread.GetFloat("Tenth", -1), 0.1f);
    EXPECT_EQ(reread.GetFloat("Whole", -1), 2.0f);  // stays a float, not an int
    EXPECT_EQ(reread.GetInt("Whole", -1), -1);
    EXPECT_TRUE(reread.HasKey("Empty"));
    // Keys() is compared as a whole, so the order of the entries has to survive the file as well.
    EXPECT_EQ(reread.Keys(), main.Keys());
    EXPECT_FALSE(fs::exists(profile.Root() / "settings.json.tmp"));

    profile.Reopen();
    EXPECT_EQ(Settings::Main().GetFloat("Tenth"), 0.1f);
}

TEST(Settings, ChangesReachTheFileOnlyBySaveOrFlush) {
    testsupport::TempProfile profile;
    auto& main = Settings::Main();
    fs::path file = profile.Root() / "settings.json";
    main.SetInt("LastSync", 5);
    // The temporary object reads the file at this moment, while the value exists only in the live
    // store.
    EXPECT_FALSE(Settings(file).HasKey("LastSync"));
    EXPECT_TRUE(main.HasUnsavedChanges());

    Settings::FlushAll();
    EXPECT_EQ(Settings(file).GetInt("LastSync"), 5);
    EXPECT_FALSE(main.HasUnsavedChanges());

    // A deletion counts as an unsaved change too; otherwise Flush would leave the old entry in the
    // file.
    main.DeleteKey("LastSync");
    ASSERT_TRUE(main.Flush());
    EXPECT_FALSE(Settings(file).HasKey("LastSync"));
}

TEST(Settings, MainAndSharedAreSeparateFiles) {
    testsupport::TempProfile profile;
    Settings::Shared().SetInt("IABTCF_gdprApplies", 1);
    Settings::Shared().SetString("IABTCF_PurposeConsents", "1111");
    // The same key gets different values in the two stores, so a mix-up between their files would
    // show after reopening.
    Settings::Main().SetInt("IABTCF_gdprApplies", 0);
    Settings::FlushAll();
    profile.Reopen();
    EXPECT_EQ(Settings::Shared().GetInt("IABTCF_gdprApplies"), 1);
    EXPECT_EQ(Settings::Shared().GetString("IABTCF_PurposeConsents"), "1111");
    EXPECT_EQ(Settings::Main().GetInt("IABTCF_gdprApplies", -1), 0);
    EXPECT_TRUE(fs::exists(profile.Root() / "shared_prefs.json"));
}

// Damaged files are kept aside and the store starts empty; a save then writes
// a sound file again.
TEST(Settings, DamagedFileStartsEmptyAndIsKeptAside) {
    // The brackets are balanced, so this is well-formed JSON that is refused for its depth alone.
    // It is static and named because the table below keeps only a pointer to its characters.
    static const std::string deep = "{\"A\": " + std::string(200, '[') + std::string(200, ']') + "}";
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"truncated", "{\"A\": 1, \"B\": "},
        {"not json", "\x01\x02garbage"},
        {"array", "[1, 2, 3]"},
        {"empty", ""},
        {"nested too deep", deep.c_str()},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempProfile profile;
        fs::path file = profile.Root() / "settings.json";
        // The file has to be in place before Reopen, since that is when the main store loads it.
        WriteFile(file, c.text);

        engine::CapturingLogSink log;
        profile.Reopen();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "damaged file"));
        EXPECT_TRUE(Settings::Main().Keys().empty());
        // The copy that is kept aside must match the input byte for byte, the empty file included.
        EXPECT_EQ(ReadFile(profile.Root() / "settings.json.damaged"), c.text);

        Settings::Main().SetInt("A", 3);
        ASSERT_TRUE(Settings::Main().Save());
        EXPECT_EQ(Settings(file).GetInt("A"), 3);
    }
}

TEST(Settings, EntriesOfOtherTypesAreSkippedOthersKept) {
    testsupport::TempProfile profile;
    fs::path file = profile.Root() / "settings.json";
    WriteFile(file, R"({"Good": 4, "Flag": true, "Big": 4294967296, "List": [1], "Nothing": null, "Text": "t", "F": 1.5})");
    engine::CapturingLogSink log;
    Settings s(file);
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"Good", "Text", "F"}));
    EXPECT_EQ(s.GetFloat("F"), 1.5f);
    // The four are the boolean, the number 4294967296, which does not fit a 32-bit int, the list
    // and the null. One bad entry does not make the file count as damaged.
    EXPECT_EQ(log.Count("skipped"), 4u);
}

TEST(Settings, FailedSaveKeepsValuesAndReports) {
    testsupport::TempProfile profile;
    engine::CapturingLogSink log;
    // The parent folder does not exist, and saving does not create it, so the write fails.
    Settings s(profile.Root() / "missing-folder" / "settings.json");
    s.SetInt("A", 1);
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "could not save"));
    EXPECT_TRUE(s.HasUnsavedChanges());
    EXPECT_EQ(s.GetInt("A"), 1);

    fs::create_directories(profile.Root() / "missing-folder");
    // Works with no new change to the store, because the failed save left the earlier one marked
    // as unsaved.
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(Settings(profile.Root() / "missing-folder" / "settings.json").GetInt("A"), 1);
}

TEST(Settings, ConcurrentWritersLoseNothing) {
    Settings s;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&s, t] {
            for (int i = 0; i < 200; ++i) {
                std::string key = std::to_string(t);
                key += '_';
                key += std::to_string(i);
                s.SetInt(key, i);
            }
        });
    // All writers must have finished before the count is read.
    for (auto& th : threads) th.join();
    EXPECT_EQ(s.Keys().size(), 1600u);
    EXPECT_EQ(s.GetInt("7_199"), 199);
}
