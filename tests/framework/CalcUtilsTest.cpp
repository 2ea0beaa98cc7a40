/*
 * Pins down the exact results of the CalcUtils helpers: merging and changing ordered maps, linear
 * remapping, number formatting by language and deep copies. Maps are compared as lists of pairs,
 * so the order of their keys counts as well as their values. The formatting cases run from one
 * table and set the language before each call, since the decimal separator depends on it.
 * Stockpile exists for the copy test and has one pointer that is left out of its JSON fields.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/OrderedMap.h"
#include "framework/CalcUtils.h"
#include "LocaFixture.h"

using engine::OrderedMap;
using pryl::CalcUtils;

namespace calcutilstest {

struct Stockpile {
    std::string Id;
    OrderedMap<std::string, double> Goods;
    std::optional<std::string> Owner;
    Stockpile* Neighbour = nullptr;  // runtime link, not written
};
// Neighbour is missing from this list, and a deep copy therefore comes back with a null pointer
// there. A field added to the struct has to be added here too if copies should keep it.
JSON_FIELDS(Stockpile, Id, Goods, Owner)

using Amounts = OrderedMap<std::string, double>;

// Turns the map into a vector of pairs in iteration order, so that a comparison fails on a wrong
// order and not only on wrong values.
std::vector<std::pair<std::string, double>> Entries(const Amounts& m) {
    std::vector<std::pair<std::string, double>> out;
    for (const auto& [k, v] : m) out.emplace_back(k, v);
    return out;
}

class CalcUtilsTest : public locatest::LocaTest {};

}  // namespace calcutilstest

using namespace calcutilstest;

TEST_F(CalcUtilsTest, UnionDictSumsSharedKeysAndAppendsNewOnesInOrder) {
    Amounts left{{"Wood", 1}, {"Iron", 2}};
    const Amounts right{{"Gold", 4}, {"Iron", 3}, {"Coal", 0.5}};
    // Comparing addresses shows that the merge happens in place and returns the left map itself,
    // not a copy.
    EXPECT_EQ(&CalcUtils::UnionDict(left, right), &left);
    EXPECT_EQ(Entries(left), (std::vector<std::pair<std::string, double>>{
                                 {"Wood", 1}, {"Iron", 5}, {"Gold", 4}, {"Coal", 0.5}}));
    EXPECT_EQ(Entries(right).size(), 3u);  // the source is untouched

    // A null source is a merge with nothing and returns the target unchanged. The cast gives the
    // bare nullptr a map type from which the call can be resolved.
    EXPECT_EQ(CalcUtils::UnionDict(&left, static_cast<const Amounts*>(nullptr)), &left);
    EXPECT_EQ(left.size(), 4u);

    // Source and target are the same object here, so the merge must not add keys or lose its place
    // while it walks: Iron goes from 5 to 10 and the size stays 4.
    CalcUtils::UnionDict(left, left);  // into itself: every value doubles
    EXPECT_EQ(left.At("Iron"), 10);
    EXPECT_EQ(left.size(), 4u);

    // Written as try and catch because the message is checked as well as the type of the
    // exception.
    try {
        CalcUtils::UnionDict(static_cast<Amounts*>(nullptr), &right);
        FAIL() << "merging into null must throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Can't merge into a null dictionary");
    }
}

TEST_F(CalcUtilsTest, AddAndSubValue) {
    Amounts m{{"Wood", 10}};
    CalcUtils::AddValue(m, "Wood", 2.5);
    CalcUtils::AddValue(m, "Iron", 3);
    CalcUtils::SubValue(m, "Wood", 4);
    CalcUtils::SubValue(m, "Gold", 5);  // a missing key stores the value itself, not its negation
    // Wood is 10 + 2.5 - 4 = 8.5; Iron and Gold are appended in the order of the calls that first
    // named them.
    EXPECT_EQ(Entries(m), (std::vector<std::pair<std::string, double>>{{"Wood", 8.5}, {"Iron", 3}, {"Gold", 5}}));

    OrderedMap<std::string, int> counts;
    CalcUtils::AddValue(counts, std::string("Ships"), 2);
    CalcUtils::AddValue(counts, std::string("Ships"), 3);
    EXPECT_EQ(counts.At("Ships"), 5);
}

TEST_F(CalcUtilsTest, Remap) {
    // The arguments are the value, the source range and then the target range: 5 lies halfway
    // between 0 and 10, which is 50 between 0 and 100.
    EXPECT_FLOAT_EQ(CalcUtils::Remap(5, 0, 10, 0, 100), 50);
    EXPECT_FLOAT_EQ(CalcUtils::Remap(15, 0, 10, 0, 100), 150);  // no clamping
    EXPECT_FLOAT_EQ(CalcUtils::Remap(0.25f, 0, 1, 10, 20), 12.5f);
    // A source range may run downwards: (2 - 4) / (0 - 4) = 0.5.
    EXPECT_FLOAT_EQ(CalcUtils::Remap(2, 4, 0, 0, 1), 0.5f);
    // isinf accepts either sign, so only the division of a nonzero distance by zero is checked,
    // not the direction of the result.
    EXPECT_TRUE(std::isinf(CalcUtils::Remap(0, 1, 1, 0, 1)));  // from1 == to1 divides by zero
}

TEST_F(CalcUtilsTest, FormatNumberTable) {
    struct Case {
        double Value;
        // Without NoExtraRounding the value is cut down to two decimals, so 1.239 gives 1.23; with
        // it, the number format rounds to 1.24.
        bool IsMoney, NoExtraRounding;
        std::string Language, Expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // A suffix starts only above its power of ten: 1e6 is still 1000K, while 1500000 is 1.5M.
    // Beyond T the exponent moves in steps of three, so 1.5e20 becomes 150e18. The cut works on
    // hundredths: 1.9995 (in K) becomes 1.99. In the last row, multiplying by 100 would leave the
    // range of a double.
    const std::vector<Case> cases{
        {999, false, false, "English", "999"},
        {1234, false, false, "English", "1.23K"},
        {1234, true, false, "English", "$1.23K"},
        {1000, false, false, "English", "1000"},  // ln ratio lies just below 3
        {1001, false, false, "English", "1K"},
        {1e6, false, false, "English", "1000K"},
        {999999, false, false, "English", "999.99K"},
        {1500000, false, false, "English", "1.5M"},
        {1e9, false, false, "English", "1000M"},
        {2.5e12, false, false, "English", "2.5T"},
        {1e15, false, false, "English", "1000T"},
        {2e15, false, false, "English", "2e15"},
        {1e18, false, false, "English", "1000e15"},
        {1.5e20, false, false, "English", "150e18"},
        {0, false, false, "English", "0"},
        {0, true, false, "English", "$0"},
        {999.999, false, false, "English", "999.99"},
        {1.239, false, false, "English", "1.23"},    // cut, not rounded
        {1.239, false, true, "English", "1.24"},     // "0.##" rounds
        {1235, false, true, "English", "1.24K"},
        {1239, false, false, "English", "1.23K"},
        {1150, false, false, "English", "1.14K"},    // 1.15 x 100 lies just below 115
        {-1.234, false, false, "English", "-1.24"},  // cut rounds down for negatives too
        {-5000, false, false, "English", "-5000"},   // no suffix below zero
        {1234567.8, false, true, "English", "1.23M"},
        {1500000, false, false, "German", "1,5M"},
        {1234.5, false, false, "French", "1,23K"},
        {1999.5, false, false, "English", "1.99K"},
        {std::numeric_limits<double>::quiet_NaN(), false, false, "English", "NaN"},
        {std::numeric_limits<double>::quiet_NaN(), true, false, "English", "$NaN"},
        {inf, true, false, "English", "$Infinity"},
        {-inf, false, true, "English", "-Infinity"},
        {-1e307, false, false, "English", "-1" + std::string(307, '0')},  // no overflow in the cut
    };
    for (const Case& c : cases) {
        // Set for each case, because the rows with a decimal comma are followed by rows that
        // expect a point again.
        UseLanguage(c.Language);
        EXPECT_EQ(CalcUtils::FormatNumber(c.Value, c.IsMoney, c.NoExtraRounding), c.Expected)
            << c.Value << " money=" << c.IsMoney << " noExtraRounding=" << c.NoExtraRounding << " " << c.Language;
    }
}

TEST_F(CalcUtilsTest, DeepCopyIsIndependentAndDropsRuntimeLinks) {
    Stockpile neighbour;
    // Filled in declaration order. Neighbour is set to a real object, so the null in the copy
    // shows that the link was dropped and not merely never set.
    Stockpile original{"Harbour", {{"Fish", 12.5}, {"Salt", 3}}, std::nullopt, &neighbour};
    Stockpile copy = CalcUtils::DeepCopy(original);
    EXPECT_EQ(copy.Id, "Harbour");
    EXPECT_EQ(Entries(copy.Goods), Entries(original.Goods));
    // An unset optional has to stay unset and not turn into an empty string.
    EXPECT_EQ(copy.Owner, std::nullopt);
    EXPECT_EQ(copy.Neighbour, nullptr);

    // Changes a map entry and the optional in the copy; the original must keep 12.5 and no owner,
    // so the two share no storage.
    copy.Goods.Set("Fish", 1);
    copy.Owner = "Mara";
    EXPECT_EQ(original.Goods.At("Fish"), 12.5);
    EXPECT_EQ(original.Owner, std::nullopt);
}
