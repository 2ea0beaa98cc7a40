#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/OrderedMap.h"

namespace {

using Map = engine::OrderedMap<std::string, int>;

std::vector<std::string> Order(const Map& m) { return m.Keys(); }

TEST(OrderedMap, EraseKeepsTheOrderAndReinsertGoesToTheEnd) {
    Map m{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
    EXPECT_TRUE(m.Remove("b"));
    EXPECT_FALSE(m.Remove("b"));
    EXPECT_EQ(Order(m), (std::vector<std::string>{"a", "c", "d"}));
    // Lookups still find every entry after the positions moved.
    EXPECT_EQ(m.At("c"), 3);
    EXPECT_EQ(m.At("d"), 4);
    EXPECT_EQ(m.IndexOf("d"), 2);
    m.Set("b", 20);
    EXPECT_EQ(Order(m), (std::vector<std::string>{"a", "c", "d", "b"}));
    EXPECT_EQ(m.IndexOf("b"), 3);
    // Assigning an existing key keeps its place.
    m.Set("a", 10);
    EXPECT_EQ(Order(m), (std::vector<std::string>{"a", "c", "d", "b"}));
    EXPECT_EQ(m.At("a"), 10);
}

TEST(OrderedMap, LookupsSayWhatTheyDoWithAMissingKey) {
    Map m{{"x", 1}};
    EXPECT_EQ(m.Find("y"), nullptr);
    EXPECT_EQ(m.Get("y", 7), 7);
    EXPECT_EQ(m.size(), 1u);  // neither inserted
    EXPECT_THROW(m.At("y"), std::out_of_range);
    EXPECT_FALSE(m.Add("x", 5));
    EXPECT_EQ(m.At("x"), 1);
    m.GetOrInsert("y") += 3;
    EXPECT_EQ(Order(m), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(m.At("y"), 3);
}

TEST(OrderedMap, SortReordersAndLookupsFollow) {
    Map m{{"c", 3}, {"a", 1}, {"b", 2}};
    m.SortBy([](const auto& l, const auto& r) { return l.second < r.second; });
    EXPECT_EQ(Order(m), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(m.IndexOf("c"), 2);
    EXPECT_EQ(m.At("b"), 2);
    m.Remove("a");
    EXPECT_EQ(m.IndexOf("b"), 0);
}

// Small maps find keys by comparing them, larger ones through a hashed
// index: growing past the switch, sorting and erasing back below it must keep
// every key found at its place.
TEST(OrderedMap, LookupsHoldWhileTheMapGrowsAndShrinksAcrossEveryFewEntries) {
    Map m;
    std::vector<std::string> keys;
    for (int i = 0; i < 20; ++i) {
        keys.push_back("key" + std::to_string(i));
        m.Set(keys.back(), i);
        for (int j = 0; j <= i; ++j) ASSERT_EQ(m.IndexOf(keys[j]), j) << i;
        ASSERT_FALSE(m.Contains("key" + std::to_string(i + 1)));
    }
    m.SortBy([](const auto& l, const auto& r) { return l.second > r.second; });
    EXPECT_EQ(m.IndexOf("key19"), 0);
    EXPECT_EQ(m.At(std::string_view("key0")), 0);
    while (!keys.empty()) {
        // Erase from the middle, so positions after it move.
        const auto middle = keys.begin() + static_cast<std::ptrdiff_t>(keys.size() / 2);
        ASSERT_TRUE(m.Remove(*middle));
        ASSERT_FALSE(m.Contains(*middle));
        keys.erase(middle);
        for (const auto& key : keys) ASSERT_EQ(m.At(key), std::stoi(key.substr(3))) << key;
        ASSERT_EQ(m.size(), keys.size());
    }
    m.GetOrInsert("again") = 1;
    EXPECT_EQ(m.IndexOf("again"), 0);
}

// Room reserved before or after entries arrive, and keys whose hashes
// follow a pattern (integers a power of two apart): every key is still
// found at its place while the index grows past what was reserved.
TEST(OrderedMap, ReservedAndPatternedMapsFindEveryKey) {
    for (std::size_t reserveAt : {std::size_t{0}, std::size_t{3}, std::size_t{20}}) {
        SCOPED_TRACE(reserveAt);
        Map m;
        engine::OrderedMap<int, int> numbers;
        for (int i = 0; i < 300; ++i) {
            if (static_cast<std::size_t>(i) == reserveAt) {
                m.Reserve(100);
                numbers.Reserve(100);
            }
            m.Set("k" + std::to_string(i), i);
            numbers.Set(i * 1024, i);
            for (int j = 0; j <= i; j += 1 + i / 10) {
                ASSERT_EQ(m.IndexOf("k" + std::to_string(j)), j) << i;
                ASSERT_EQ(numbers.IndexOf(j * 1024), j) << i;
            }
            ASSERT_FALSE(m.Contains("k" + std::to_string(i + 1)));
            ASSERT_FALSE(numbers.Contains(i * 1024 + 1));
        }
        m.Set("k7", -7);  // an existing key keeps its place
        EXPECT_EQ(m.IndexOf("k7"), 7);
        EXPECT_EQ(m.At(std::string_view("k7")), -7);
        EXPECT_EQ(m.size(), 300u);
    }
}

}  // namespace
