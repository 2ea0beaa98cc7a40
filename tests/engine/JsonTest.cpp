#include <gtest/gtest.h>

#include "engine/Json.h"
#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Inspector.h"
#include "engine/binding/NotificationLog.h"
#include "engine/binding/Property.h"

namespace demo {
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
JSON_FIELDS_DERIVED(Outer, Base, Name, K, P, Money, Items)
}  // namespace demo
JSON_ENUM_NAMES(demo::Kind, Alpha, Beta)

using engine::Json;

TEST(Json, RecordRoundTripKeepsOrderNullsAndEnumNames) {
    demo::Outer o;
    o.Count = 3;
    o.K = demo::Kind::Beta;
    o.Money.Set("Zeta", 1.5);
    o.Money.Set("Alpha", 2);
    o.Items.push_back(std::make_shared<demo::Inner>(demo::Inner{"x", 0.1f}));
    std::string text = engine::json::Dump(engine::json::ToJson(o));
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
    ASSERT_TRUE(engine::json::TryParse(R"({"K":"beta","P":0,"Unknown":5})", o));
    EXPECT_EQ(o.K, demo::Kind::Beta);
    EXPECT_EQ(o.P, demo::Plain::A);
    std::string err;
    EXPECT_FALSE(engine::json::TryParse(R"({"Items":[{"Id":"a"},{"Chance":"x"}]})", o, &err));
    EXPECT_NE(err.find("Items.1.Chance: expected number"), std::string::npos) << err;
}

namespace {
struct Child : engine::binding::Context {
    engine::binding::Property<int> Value{this, "Value", 1};
};
struct Root : engine::binding::Context {
    engine::binding::Property<bool> Flag{this, "Flag"};
    engine::binding::Property<std::shared_ptr<Child>> Current{this, "Current"};
    engine::binding::Collection<std::shared_ptr<Child>> List{this, "List"};
    int taps = 0;
    engine::binding::Command Tap{this, "Tap", [this] { ++taps; }};
};
}  // namespace

TEST(Binding, PulseAndPaths) {
    Root r;
    engine::binding::NotificationLog log(r);
    r.Flag.Pulse(true);
    r.Flag.Set(false);
    EXPECT_EQ(log.ValuesOf("Flag"), (std::vector<std::string>{"true", "false"}));
    auto c = std::make_shared<Child>();
    r.Current = c;
    r.Current = c;
    EXPECT_EQ(log.ValuesOf("Current").size(), 1u);
    r.List.Add(std::make_shared<Child>());
    r.List.Add(std::make_shared<Child>());
    r.List[1]->Value = 7;
    auto* m = r.ResolveMember("List.1.Value");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Inspect(0), Json(7));
    EXPECT_EQ(r.ResolveMember("Current.Value"), &c->Value);
    EXPECT_EQ(r.ResolveMember("List.2.Value"), nullptr);
    EXPECT_TRUE(r.InvokeCommand("Tap"));
    EXPECT_FALSE(r.InvokeCommand("Flag"));
    EXPECT_EQ(r.taps, 1);
    auto tree = engine::binding::InspectContext(&r);
    EXPECT_EQ(tree["List"][1]["Value"], Json(7));
    EXPECT_EQ(tree["$type"], Json("Root"));
}

TEST(Json, LargeMapsReadAndWriteInOrderAndRepeatedKeysKeepTheirFirstPlace) {
    engine::OrderedMap<std::string, int> big;
    for (int i = 0; i < 50000; ++i) big.Set(std::string("k").append(std::to_string(49999 - i)), i);
    std::string text = engine::json::Dump(engine::json::ToJson(big));
    engine::OrderedMap<std::string, int> back;
    ASSERT_TRUE(engine::json::TryParse(text, back));
    EXPECT_EQ(back, big);

    auto j = engine::json::Parse(R"({"a":1,"b":[{"x":null}],"a":3})");
    ASSERT_TRUE(j);
    EXPECT_EQ(engine::json::Dump(*j), R"({"a":3,"b":[{"x":null}]})");
    std::string err;
    EXPECT_FALSE(engine::json::Parse(R"({"a":1,)", &err));
    EXPECT_FALSE(err.empty());
}
