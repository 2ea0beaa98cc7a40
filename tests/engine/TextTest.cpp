/*
 * Checks splitting, trimming, ASCII case handling and replacement in place, mainly on empty input
 * and on characters at the edge of each helper's range.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Text.h"

namespace {

TEST(TextTest, SplitKeepsEveryFieldEmptyOnesIncluded) {
    struct Case {
        std::string text;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a;b;c", {"a", "b", "c"}},
        {";", {"", ""}},
        {"a;;b;", {"a", "", "b", ""}},
        {";a", {"", "a"}},
    };
    // n separators give n + 1 fields: "a;;b;" has three and yields four, and an empty text yields
    // one empty field.
    for (const auto& c : cases) {
        EXPECT_EQ(engine::Split(c.text, ';'), c.fields) << c.text;
        const auto views = engine::SplitView(c.text, ';');
        EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), c.fields) << c.text;
    }
}

TEST(TextTest, TrimTakesOnlyTheGivenBlanksFromBothEnds) {
    EXPECT_EQ(engine::Trim(" \t\r\n\v\fkey = 1 \f\v\n\r\t "), "key = 1");
    EXPECT_EQ(engine::Trim(" \t\n "), "");
    EXPECT_EQ(engine::Trim(""), "");
    // A second argument replaces the default blanks, so \v and \f stay here.
    EXPECT_EQ(engine::Trim("\v x \f", " \t"), "\v x \f");
    EXPECT_EQ(engine::Trim("\t x\r\n", " \t"), "x\r\n");
}

TEST(TextTest, CaseHelpersTouchOnlyAsciiLetters) {
    EXPECT_EQ(engine::ToLower("QeL-Game_42 \xC3\x84"), "qel-game_42 \xC3\x84");
    EXPECT_TRUE(engine::EqualsIgnoreCase("Content-Length", "content-LENGTH"));
    EXPECT_FALSE(engine::EqualsIgnoreCase("Expect", "Expec"));
    // These two differ only in bit 0x20, as upper and lower case letters do; a comparison that
    // just masks that bit would call them equal.
    EXPECT_FALSE(engine::EqualsIgnoreCase("[", "{"));
}

TEST(TextTest, ReplaceAllDoesNotSearchWhatItPutIn) {
    struct Case {
        std::string text, from, to, result;
    };
    // An empty search text leaves "abc" as it is.
    for (const auto& c : {Case{"a<br>b<br>", "<br>", "\n", "a\nb\n"}, Case{"aaa", "a", "aa", "aaaaaa"},
                          Case{"[ID]-[ID]", "[ID]", "", "-"}, Case{"abc", "", "x", "abc"}, Case{"", "a", "b", ""}}) {
        std::string text = c.text;
        engine::ReplaceAll(text, c.from, c.to);
        EXPECT_EQ(text, c.result) << '"' << c.text << '"';
    }
}

}  // namespace
