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

}  // namespace
