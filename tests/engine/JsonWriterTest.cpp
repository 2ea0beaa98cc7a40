/*
 * Holds the direct JSON writer to the text of the tree route: a value goes once through WriteText
 * and once through ToJson and Dump, and the two strings must be equal byte for byte. The record
 * types give that comparison one member for each kind of value under test: integers, enums,
 * optionals, owned and shared pointers, vectors, ordered maps and raw Json. Two shared tables
 * supply awkward doubles and strings, and one test pairs them by index. Since both sides are
 * computed, few expected texts are spelled out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/JsonWriter.h"

namespace writerdemo {
// The values have gaps on purpose for the tests: 1 and 7 get names through JSON_ENUM_NAMES further
// down, while a value such as 5 has none.
enum class Named { First = 1, Second = 7 };
// No names are registered for this enum. High is 200, which does not fit a signed byte, where the
// same bits would read -56.
enum class Numbered : std::uint8_t { Low, High = 200 };
struct Leaf {
    std::string Text;
    double Real = 0;
    float Single = 0;
};
JSON_FIELDS(Leaf, Text, Real, Single)
struct Empty {};
JSON_NO_FIELDS(Empty)
struct Root {
    std::int64_t Signed = 0;
    std::uint64_t Big = 0;
    std::int32_t Small = 0;
    bool Flag = false;
    Named N = Named::First;
    Numbered M = Numbered::High;
    // The defaults of Missing and Present cover one optional without a value and one with; the
    // filled record in the test swaps the two.
    std::optional<std::string> Missing;
    std::optional<double> Present = 2.5;
    std::shared_ptr<Leaf> NoLeaf;
    // Allocated by default, so a test can write through OneLeaf at once but has to reset it to get
    // the null case. The unique_ptr also makes Root impossible to copy.
    std::unique_ptr<Leaf> OneLeaf = std::make_unique<Leaf>();
    std::vector<std::shared_ptr<Leaf>> Leaves;
    std::vector<std::string> Words;
    std::vector<int> NoNumbers;
    engine::OrderedMap<std::string, double> Money;
    engine::OrderedMap<int, std::string> ByNumber;
    engine::OrderedMap<Named, bool> ByName;
    engine::OrderedMap<std::string, Empty> Nothing;
    engine::Json Raw;
    Empty None;
};
// Members are repeated here by name, so a member added to Root has to be added here too before it
// takes part in the comparison.
JSON_FIELDS(Root, Signed, Big, Small, Flag, N, M, Missing, Present, NoLeaf, OneLeaf, Leaves, Words, NoNumbers, Money,
            ByNumber, ByName, Nothing, Raw, None)
struct Derived : Leaf {
    std::vector<float> Singles;
};
JSON_FIELDS_DERIVED(Derived, Leaf, Singles)
}  // namespace writerdemo
JSON_ENUM_NAMES(writerdemo::Named, First, Second)

namespace {

using engine::Json;

// The reference side of the comparisons: builds the whole Json tree for the value and dumps that.
template <class T>
std::string treeText(const T& v) {
    return engine::json::Dump(engine::json::ToJson(v));
}

const double inf = std::numeric_limits<double>::infinity();
// NaN compares unequal even to itself, which does no harm here because the tests compare texts,
// not numbers.
const double nan = std::numeric_limits<double>::quiet_NaN();

// Must stay at least as long as trickyStrings, which is used to index it. Some entries are rounded
// before any test runs: 9007199254740993 is 2^53 + 1 and is stored as 9007199254740992.
const std::vector<double> trickyDoubles = {0.0,
                                           -0.0,
                                           0.1,
                                           1e-7,
                                           1e-5,
                                           1e-4,
                                           123.456,
                                           1e15,
                                           1e16,
                                           1e17,
                                           1e21,
                                           -1e21,
                                           1e300,
                                           123456789012345678.0,
                                           9007199254740993.0,
                                           std::numeric_limits<double>::max(),
                                           std::numeric_limits<double>::lowest(),
                                           std::numeric_limits<double>::min(),
                                           std::numeric_limits<double>::denorm_min(),
                                           1.0 / 3.0,
                                           -2.5,
                                           inf,
                                           -inf,
                                           nan};

// The string with a zero byte passes its length, 3 + 1 + 6 = 10, because construction from a plain
// literal would stop at the zero. One literal is split before its "e", which would otherwise be
// read as another hex digit of the escape.
const std::vector<std::string> trickyStrings = {
    "",
    "plain",
    "quote \" backslash \\ slash / end",
    "tab\tline\nreturn\rfeed\fback\b",
    std::string("nul\0inside", 10),
    "\x01\x02\x1f\x7f",
    "Gr\xc3\xbc\xc3\x9f" "e \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80",
    "\xff",
    "bad \xc3(",
    "cut at the end \xc3",
    "cut \xe2\x82 twice \xe2",
    "overlong \xc0\xaf",
    "surrogate \xed\xa0\x80",
    "mixed \xc3\xa9 and \x01 and \xfe",
    "-=|=- the save's separator"};

TEST(JsonWriter, ScalarsAndStringsAreTheLibrarysText) {
    for (double d : trickyDoubles) {
        // A fresh string for each number, since the writer appends to what is there.
        std::string text;
        engine::JsonWriter out(text);
        out.Double(d);
        EXPECT_EQ(text, Json(d).dump()) << d;
        // Through a record member a non-finite number becomes 0, as in the tree.
        writerdemo::Leaf leaf{"", d, static_cast<float>(d)};
        EXPECT_EQ(engine::json::WriteText(leaf), treeText(leaf)) << d;
    }
    // Widening must agree on both routes: 0.1f as a double is 0.10000000149011612, and 16777217 is
    // already 16777216 once it is a float.
    for (float f : {0.1f, 1e-7f, 3.4e38f, -0.0f, 16777217.0f, 0.3f, 1.1f}) {
        writerdemo::Leaf leaf{"", 0, f};
        EXPECT_EQ(engine::json::WriteText(leaf), treeText(leaf)) << f;
    }
    for (const std::string& s : trickyStrings) {
        EXPECT_EQ(engine::json::WriteText(s), treeText(s)) << s;
        // The same text serves as key and as value, so object keys go through the escaping and
        // bad-byte cases too.
        engine::OrderedMap<std::string, std::string> keyed;
        keyed.Set(s, s);
        EXPECT_EQ(engine::json::WriteText(keyed), treeText(keyed)) << s;
    }
    // Every single byte, alone and after valid text.
    for (int c = 0; c < 256; ++c) {
        std::string s(1, static_cast<char>(c));
        EXPECT_EQ(engine::json::WriteText(s), treeText(s)) << c;
        // With "b" behind it, a lead byte such as 0xC3 is broken off by a wrong next byte instead
        // of by the end of the string.
        EXPECT_EQ(engine::json::WriteText("a" + s + "b"), treeText("a" + s + "b")) << c;
    }
}

TEST(JsonWriter, RecordsAreByteIdenticalToTheTreesDump) {
    writerdemo::Root empty;
    empty.OneLeaf.reset();

    writerdemo::Root full;
    full.Signed = std::numeric_limits<std::int64_t>::min();
    full.Big = std::numeric_limits<std::uint64_t>::max();
    full.Small = -1;
    full.Flag = true;
    full.N = writerdemo::Named::Second;
    full.M = writerdemo::Numbered::Low;
    full.Missing = "here";
    full.Present.reset();
    full.NoLeaf = std::make_shared<writerdemo::Leaf>(writerdemo::Leaf{"x", 1e21, 0.1f});
    full.OneLeaf->Text = "\xe6\x97\xa5";
    for (double d : trickyDoubles)
        full.Leaves.push_back(std::make_shared<writerdemo::Leaf>(writerdemo::Leaf{"d", d, static_cast<float>(d)}));
    full.Leaves.push_back(nullptr);
    full.Words = trickyStrings;
    // Runs over the strings, so the doubles beyond that count, among them the infinities and NaN,
    // do not reach Money; they are covered through Leaves.
    for (std::size_t i = 0; i < trickyStrings.size(); ++i) full.Money.Set(trickyStrings[i], trickyDoubles[i]);
    full.ByNumber.Set(-3, "minus three");
    full.ByNumber.Set(40, "forty");
    full.ByName.Set(writerdemo::Named::Second, true);
    full.ByName.Set(static_cast<writerdemo::Named>(5), false);  // no name: its number
    full.Nothing.Set("a", {});
    full.Raw = Json::parse(R"({"nested":[1,2.5,"s",null,{"deep":[[]]}],"t":true})");
    // Stored in the Json value itself, so this NaN does not pass through a double member of a
    // record.
    full.Raw["bad"] = nan;
    full.Raw["odd"] = "\xff";

    writerdemo::Derived derived;
    derived.Text = "derived";
    derived.Singles = {0.1f, -0.0f, std::numeric_limits<float>::infinity()};

    EXPECT_EQ(engine::json::WriteText(empty), treeText(empty));
    EXPECT_EQ(engine::json::WriteText(full), treeText(full));
    EXPECT_EQ(engine::json::WriteText(derived), treeText(derived));
    std::vector<std::shared_ptr<writerdemo::Root>> list{nullptr};
    EXPECT_EQ(engine::json::WriteText(list), treeText(list));
    // Checked against a literal, which pins the empty array without relying on the tree route.
    EXPECT_EQ(engine::json::WriteText(std::vector<writerdemo::Empty>{}), "[]");
}

// The writer works on the caller's string and keeps its content: "head|" stays in front of the
// array.
TEST(JsonWriter, AppendsAfterTextAlreadyThere) {
    std::string text = "head|";
    engine::JsonWriter out(text);
    engine::json::Write(out, std::vector<int>{1, 2});
    EXPECT_EQ(text, "head|[1,2]");
}

}  // namespace
