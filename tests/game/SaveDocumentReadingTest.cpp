// The game's saves read from a parsed document are the saves read from the
// tree: on played games, and on the same texts damaged.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "engine/Json.h"
#include "engine/JsonDocument.h"
#include "framework/CoreData.h"
#include "game/QelGameSave.h"
#include "support/Economies.h"

namespace {

using Root = pryl::CoreData<qel::QelGameSave>;

// The save root read from the text, written back; or the error.
std::string ReadRoot(const std::string& text, bool document) {
    Root root;
    try {
        if (document) {
            auto doc = engine::JsonDocument::Parse(text);
            if (!doc) return "malformed";
            root.ReadJson(doc->Root());
        } else {
            auto tree = engine::json::Parse(text);
            if (!tree) return "malformed";
            root.ReadJson(*tree);
        }
    } catch (const engine::JsonError& e) {
        return std::string("error: ") + e.what();
    }
    return engine::json::Dump(root.WriteJson());
}

std::string SaveRootText(testsupport::Economy economy) {
    testsupport::GameHarness h;
    testsupport::OpenEconomy(h, economy);
    Root root;
    root.Wrapper->Game = testsupport::GameHarness::Copy(*h.Save);
    root.SetSaveCount(12);
    root.SetLastUpdateTime(98765.5);
    root.SetVersion("1.2.3");
    root.PastPromotions().Set("Spring", 1234.5);
    root.ProgressPromoStartTimes().Set("Level10", 1700000000);
    return engine::json::Dump(root.WriteJson());
}

}  // namespace

TEST(SaveDocumentReading, PlayedGamesReadAsFromTheTree) {
    for (auto economy : {testsupport::Economy::MidGame, testsupport::Economy::FullUnlock}) {
        SCOPED_TRACE(testsupport::EconomyName(economy));
        const std::string text = SaveRootText(economy);
        const std::string fromTree = ReadRoot(text, false);
        ASSERT_EQ(fromTree, text) << "the tree reads what was written";
        EXPECT_EQ(ReadRoot(text, true), fromTree);
    }
}

// Values replaced by others of every kind, members cut out: the document
// refuses what the tree refuses, with the same member path, and reads the
// rest to the same save.
TEST(SaveDocumentReading, DamagedSavesReadAsFromTheTree) {
    const std::string text = SaveRootText(testsupport::Economy::MidGame);
    const std::string replacements[] = {"\"x\"",  "-1",     "1.5",  "null", "true",           "[]",
                                        "{}",     "1e400",  "\"\"", "-0",   "9223372036854775808",
                                        "\"Busy\"", "\"7\"", "[1,{\"a\":2}]"};
    std::mt19937 random(7);
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        // Replace the value after a random ':' up to the next ',' or '}'.
        std::string damaged = text;
        const std::size_t colon = damaged.find(':', random() % damaged.size());
        if (colon == std::string::npos) continue;
        const std::size_t stop = damaged.find_first_of(",}", colon);
        damaged.replace(colon + 1, stop - colon - 1, replacements[random() % std::size(replacements)]);
        if (round % 4 == 0) damaged.erase(colon + 1 + random() % 5, random() % 20);
        SCOPED_TRACE(damaged.substr(colon > 60 ? colon - 60 : 0, 120));
        const std::string fromTree = ReadRoot(damaged, false);
        EXPECT_EQ(ReadRoot(damaged, true), fromTree);
        if (fromTree.rfind("error", 0) == 0 || fromTree == "malformed") ++refused;
    }
    // The damage is real: some of it must be refused, some of it read.
    EXPECT_GT(refused, 20);
    EXPECT_LT(refused, 380);
}
