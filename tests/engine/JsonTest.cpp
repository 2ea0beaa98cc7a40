/*
 * Checks JSON conversion on small records and the binding layer on a small context tree. The
 * record tests send a struct through ToJson and Dump to text and bring it back with TryParse, or
 * feed TryParse hand-written text and look at the values or the error. Others call Parse directly
 * for repeated keys and nesting depth. The binding test changes properties under a
 * NotificationLog, then reaches the same objects by path, by command name and through
 * InspectContext. Each test builds its own objects, so their order doesn't matter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/Json.h"
#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Inspector.h"
#include "engine/binding/NotificationLog.h"
#include "engine/binding/Property.h"

namespace demo {
// Kind has its names registered below and is written as text, while Plain has none and is written
// as its number.
enum class Kind { Alpha = 0, Beta = 2 };
enum class Plain { A, B };
struct Inner {
    std::string Id;
    float Chance = 0.1f;
};
JSON_FIELDS(Inner, Id, Chance)
struct Base {
    int Count = 0;
};
JSON_FIELDS(Base, Count)
struct Outer : Base {
    std::optional<std::string> Name;
    Kind K = Kind::Alpha;
    Plain P = Plain::B;
    engine::OrderedMap<std::string, double> Money;
    std::vector<std::shared_ptr<Inner>> Items;
    Inner* Link = nullptr;  // runtime link, never written
};
// Base's fields are written first, which is why Count leads the expected text. A member left out
// of the list, such as Link, takes no part in the conversion.
JSON_FIELDS_DERIVED(Outer, Base, Name, K, P, Money, Items)
}  // namespace demo
JSON_ENUM_NAMES(demo::Kind, Alpha, Beta)

using engine::Json;

TEST(Json, RecordRoundTripKeepsOrderNullsAndEnumNames) {
    demo::Outer o;
    o.Count = 3;
    o.K = demo::Kind::Beta;
    // Zeta goes in before Alpha, so sorting the keys would change the text.
    o.Money.Set("Zeta", 1.5);
    o.Money.Set("Alpha", 2);
    o.Items.push_back(std::make_shared<demo::Inner>(demo::Inner{"x", 0.1f}));
    std::string text = engine::json::Dump(engine::json::ToJson(o));
    // The map holds doubles, so the 2 set above is written as 2.0. The float 0.1f must come out as
    // 0.1, not with the extra digits it gains when widened to double.
    EXPECT_EQ(text,
              R"({"Count":3,"Name":null,"K":"Beta","P":1,"Money":{"Zeta":1.5,"Alpha":2.0},"Items":[{"Id":"x","Chance":0.1}]})");
    demo::Outer back;
    ASSERT_TRUE(engine::json::TryParse(text, back));
    EXPECT_EQ(back.Money.Keys(), (std::vector<std::string>{"Zeta", "Alpha"}));
    EXPECT_EQ(back.K, demo::Kind::Beta);
    EXPECT_FALSE(back.Name.has_value());
}

TEST(Json, EnumReadsNamesAnyCaseOrNumbersAndWrongTypesNameTheMember) {
    demo::Outer o;
    // P starts as B, so finding A afterwards proves that the 0 was read. The unknown member is
    // passed over without an error.
    ASSERT_TRUE(engine::json::TryParse(R"({"K":"beta","P":0,"Unknown":5})", o));
    EXPECT_EQ(o.K, demo::Kind::Beta);
    EXPECT_EQ(o.P, demo::Plain::A);
    std::string err;
    // The bad value is in the second item, hence index 1 in the expected path.
    EXPECT_FALSE(engine::json::TryParse(R"({"Items":[{"Id":"a"},{"Chance":"x"}]})", o, &err));
    EXPECT_NE(err.find("Items.1.Chance: expected number"), std::string::npos) << err;
}

namespace {
struct RecordChild : engine::binding::Context {
    engine::binding::Property<int> Value{this, "Value", 1};
};
// Members are found by the name string given to each constructor, and the paths and command names
// in the test below use those strings.
struct RecordRoot : engine::binding::Context {
    engine::binding::Property<bool> Flag{this, "Flag"};
    engine::binding::Property<std::shared_ptr<RecordChild>> Current{this, "Current"};
    engine::binding::Collection<std::shared_ptr<RecordChild>> List{this, "List"};
    int taps = 0;
    engine::binding::Command Tap{this, "Tap", [this] { ++taps; }};
};
}  // namespace

TEST(Binding, PulseAndPaths) {
    RecordRoot r;
    // The log is attached before the first change, so it sees all that follow.
    engine::binding::NotificationLog log(r);
    r.Flag.Pulse(true);
    r.Flag.Set(false);
    EXPECT_EQ(log.ValuesOf("Flag"), (std::vector<std::string>{"true", "false"}));
    auto c = std::make_shared<RecordChild>();
    r.Current = c;
    // Assigning the pointer already held must not notify again, so the log has one entry for two
    // assignments.
    r.Current = c;
    EXPECT_EQ(log.ValuesOf("Current").size(), 1u);
    r.List.Add(std::make_shared<RecordChild>());
    r.List.Add(std::make_shared<RecordChild>());
    r.List[1]->Value = 7;
    auto* m = r.ResolveMember("List.1.Value");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Inspect(0), Json(7));
    // The path leads to the property object itself and not to a copy, so addresses can be
    // compared.
    EXPECT_EQ(r.ResolveMember("Current.Value"), &c->Value);
    // With two elements, index 2 is just past the end and gives null.
    EXPECT_EQ(r.ResolveMember("List.2.Value"), nullptr);
    EXPECT_TRUE(r.InvokeCommand("Tap"));
    // Flag exists but is a property, so asking for it as a command returns false.
    EXPECT_FALSE(r.InvokeCommand("Flag"));
    EXPECT_EQ(r.taps, 1);
    auto tree = engine::binding::InspectContext(&r);
    EXPECT_EQ(tree["List"][1]["Value"], Json(7));
    EXPECT_EQ(tree["$type"], Json("RecordRoot"));
}

TEST(Json, LargeMapsReadAndWriteInOrderAndRepeatedKeysKeepTheirFirstPlace) {
    engine::OrderedMap<std::string, int> big;
    // Keys go in from k49999 down to k0, so their order is not the sorted one.
    for (int i = 0; i < 50000; ++i) big.Set(std::string("k").append(std::to_string(49999 - i)), i);
    std::string text = engine::json::Dump(engine::json::ToJson(big));
    engine::OrderedMap<std::string, int> back;
    ASSERT_TRUE(engine::json::TryParse(text, back));
    EXPECT_EQ(back, big);

    auto j = engine::json::Parse(R"({"a":1,"b":[{"x":null}],"a":3})");
    ASSERT_TRUE(j);
    // The repeated a takes the value 3 but stays ahead of b.
    EXPECT_EQ(engine::json::Dump(*j), R"({"a":3,"b":[{"x":null}]})");
    std::string err;
    EXPECT_FALSE(engine::json::Parse(R"({"a":1,)", &err));
    EXPECT_FALSE(err.empty());
}

namespace bounds {
struct Numbers {
    std::int64_t Wide = 0;
    std::int32_t Narrow = 0;
    std::uint64_t Unsigned = 0;
};
JSON_FIELDS(Numbers, Wide, Narrow, Unsigned)
}  // namespace bounds

// Every text that is a number outside the member's range is refused, in
// integer form and in float form alike; the limits themselves are read.
TEST(Json, IntegersOutsideTheirRangeAreRefusedInEveryForm) {
    struct Case {
        const char* Text;
        bool Ok;
    };
    // Float forms are judged after rounding to double. 9.223372036854775807e18 spells the signed
    // maximum, but the nearest double is 2^63, so it is refused while the integer form with the
    // same digits is read. The lower limit, -2^63, is exactly a double and passes in both forms.
    const Case cases[] = {
        {R"({"Wide":9223372036854775807})", true},
        {R"({"Wide":-9223372036854775808})", true},
        {R"({"Wide":9223372036854775808})", false},
        {R"({"Wide":9223372036854775808.0})", false},  // exactly 2^63
        {R"({"Wide":9.223372036854775807e18})", false},
        {R"({"Wide":-9.223372036854775808e18})", true},  // exactly -2^63
        {R"({"Wide":-9.3e18})", false},
        {R"({"Wide":1e300})", false},
        {R"({"Narrow":2147483647.0})", true},
        {R"({"Narrow":2147483648.0})", false},
        {R"({"Narrow":-2147483648.0})", true},
        {R"({"Narrow":-2147483649.0})", false},
        {R"({"Unsigned":18446744073709551615})", true},
        {R"({"Unsigned":1.8446744073709552e19})", false},  // exactly 2^64
        {R"({"Unsigned":-1.0})", false},
        {R"({"Unsigned":-1})", false},
        {R"({"Wide":"9223372036854775808"})", false},
    };
    for (const Case& c : cases) {
        bounds::Numbers n;
        std::string error;
        EXPECT_EQ(engine::json::TryParse(c.Text, n, &error), c.Ok) << c.Text << ": " << error;
    }
    // The table checks acceptance only; this makes sure the lower limits also arrive with the
    // right values.
    bounds::Numbers n;
    ASSERT_TRUE(engine::json::TryParse(R"({"Wide":-9.223372036854775808e18,"Narrow":-2147483648.0})", n));
    EXPECT_EQ(n.Wide, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(n.Narrow, std::numeric_limits<std::int32_t>::min());
}

TEST(Json, NestingIsBoundedAndDeeperTextIsMalformed) {
    auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(engine::json::Parse(nested(engine::json::MaxDepth)));
    for (std::size_t depth : {engine::json::MaxDepth + 1, std::size_t{100000}}) {
        std::string error;
        EXPECT_FALSE(engine::json::Parse(nested(depth), &error)) << depth;
        EXPECT_NE(error.find("nested deeper than 128 levels"), std::string::npos) << error;
    }
    std::string objects;
    // 200 objects exceed the limit of 128, so the bound holds for objects as well as arrays.
    for (int i = 0; i < 200; ++i) objects += R"({"a":)";
    objects += "1" + std::string(200, '}');
    EXPECT_FALSE(engine::json::Parse(objects));
}

// The reason for a wrong type shows the start of the value, not all of it.
TEST(Json, AMismatchShowsOnlyTheStartOfALargeValue) {
    // Written without blanks, as Dump writes, so that its own beginning can serve as the expected
    // preview.
    std::string big = R"({"Items":[)";
    for (int i = 0; i < 100000; ++i) {
        if (i) big += ',';
        big += R"({"Id":"x"})";
    }
    big += "]}";
    demo::Inner inner;
    std::string error;
    EXPECT_FALSE(engine::json::TryParse(R"({"Id":)" + big + "}", inner, &error));
    std::string expected = "Id: expected string, found ";
    // Forty characters are the 10 of the opening, two items of 10 with a comma after each, and 8
    // of the third item, so the preview may stop in the middle of a value.
    expected += big.substr(0, 40);
    expected += "...";
    EXPECT_EQ(error, expected);
}
