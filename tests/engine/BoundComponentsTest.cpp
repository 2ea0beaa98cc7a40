// Components bound by path: following the holder's model and every model
// along the path, value conversion, providers, and item lists.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/binding/Collection.h"
#include "engine/binding/ContextHolder.h"
#include "engine/binding/DataProvider.h"
#include "engine/binding/ItemsSetter.h"
#include "engine/binding/Property.h"
#include "engine/binding/ValueSetter.h"
#include "support/FrameHarness.h"

namespace {

using namespace engine::binding;
using ::testing::ElementsAre;

struct Row : Context {
    Property<std::string> Title{this, "Title"};
};

struct Shop : Context {
    Property<double> Money{this, "Money"};
    Property<std::shared_ptr<Row>> Featured{this, "Featured"};
    Collection<std::shared_ptr<Row>> Rows{this, "Rows"};
    Property<int> Slots{this, "Slots"};
};

struct Root : Context {
    Property<std::shared_ptr<Shop>> ActiveShop{this, "ActiveShop"};
};

// Keeps every value it is handed, the first one at binding included, so a test can check the order
// and also that no extra call was made.
template <class T>
struct Recorder : ValueSetter<T> {
    std::vector<T> seen;
    void OnValueChanged(const T& v) override { seen.push_back(v); }
};

struct Items : ItemsSetter {
    std::vector<std::string> calls;
    // Gives "-" both for a missing model and for one that is not a Row.
    static std::string name(const std::shared_ptr<Context>& c) {
        auto* row = dynamic_cast<Row*>(c.get());
        return row ? row->Title.Get() : "-";
    }
    void ClearItems() override { calls.push_back("clear"); }
    void CreateItem(std::shared_ptr<Context> c, int i) override {
        calls.push_back("create " + name(c) + " " + std::to_string(i));
    }
    void RemoveItem(std::shared_ptr<Context> c) override { calls.push_back("remove " + name(c)); }
};

std::shared_ptr<Row> row(std::string title) {
    auto r = std::make_shared<Row>();
    r->Title = std::move(title);
    return r;
}

class BoundComponentsTest : public ::testing::Test {
protected:
    BoundComponentsTest() {
        shop->Money = 5;
        root->ActiveShop = shop;
    }
    // Objects created as children of the returned one resolve their path from root, through the
    // ContextHolder on it.
    engine::GameObject& Holder() {
        auto& go = h.Engine().CreateGameObject("View");
        go.AddComponent<ContextHolder>().SetContext(root);
        return go;
    }
    testsupport::FrameHarness h;
    std::shared_ptr<Root> root = std::make_shared<Root>();
    std::shared_ptr<Shop> shop = std::make_shared<Shop>();
};

// The expected list follows the steps: 5 when bound, 7 from the change, 100 when the other shop
// takes its place, 101 from that shop, and 8 when the first shop returns under a new root. That 8
// was set while nobody followed the shop, so it shows up only then. The root without a shop adds
// no entry.
TEST_F(BoundComponentsTest, APathFollowsEveryModelAlongItAndTheHolder) {
    auto& view = Holder();
    auto& money = h.Engine().CreateGameObject("Money", &view).AddComponent<Recorder<double>>();
    // The path has to be set before the Step below, because the component binds at its Start.
    money.Data = Binding::At("ActiveShop.Money");
    h.Step();  // binds at Start
    shop->Money = 7;
    auto other = std::make_shared<Shop>();
    other->Money = 100;
    root->ActiveShop = other;  // a model along the path is replaced
    shop->Money = 8;           // the old one is no longer followed
    other->Money = 101;
    auto otherRoot = std::make_shared<Root>();
    view.GetComponent<ContextHolder>()->SetContext(otherRoot);  // no shop there: nothing to read
    otherRoot->ActiveShop = shop;
    EXPECT_THAT(money.seen, ElementsAre(5, 7, 100, 101, 8));
}

TEST_F(BoundComponentsTest, ValuesConvertToTheSetterType) {
    auto& asFloat = h.Engine().CreateGameObject("F").AddComponent<Recorder<float>>();
    // Bind with a model attaches at once, so neither a holder nor a frame is needed.
    asFloat.Bind(shop, "Money");
    auto& asText = h.Engine().CreateGameObject("T").AddComponent<Recorder<std::string>>();
    asText.Bind(shop, "Featured.Title");
    EXPECT_TRUE(asFloat.IsBound());
    EXPECT_FALSE(asText.IsBound()) << "no featured row: nothing at the path";

    // The sink is created after the text binding above, so it only collects what the next binding
    // logs.
    engine::CapturingLogSink log;
    auto& wrong = h.Engine().CreateGameObject("W").AddComponent<Recorder<std::string>>();
    wrong.Bind(shop, "Money");  // a number does not read as a text
    EXPECT_FALSE(wrong.IsBound());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no bindable value at Money"));

    auto& model = h.Engine().CreateGameObject("M").AddComponent<Recorder<std::shared_ptr<Row>>>();
    model.Bind(shop, "Featured");
    auto featured = row("Gem");
    shop->Featured = featured;
    shop->Featured = nullptr;
    // An empty model is a value of its own for this setter: null is reported at binding and again
    // when the row is taken away.
    EXPECT_THAT(model.seen, ElementsAre(nullptr, featured, nullptr));
    EXPECT_THAT(asFloat.seen, ElementsAre(5.0f));
}

// A provider whose value the test changes by hand. The count goes up before the announcement, so
// the value that follows the nothing is already the new one.
struct Counter : DataProvider {
    int n = 0;
    std::any CurrentValue() const override { return n; }
    void Bump() {
        ++n;
        AnnounceNothingThenValue();
    }
};

TEST_F(BoundComponentsTest, AProviderIsFollowedAndCanAnnounceNothingFirst) {
    auto& go = h.Engine().CreateGameObject("P");
    auto& counter = go.AddComponent<Counter>();
    auto& shown = go.AddComponent<Recorder<int>>();
    shown.Bind(Binding::From(counter));
    counter.Bump();
    // The first 0 is the value at binding. Bump then causes two calls, 0 for the nothing and 1 for
    // the new count, so a follower sees a change even if the value were to stay the same.
    EXPECT_THAT(shown.seen, ElementsAre(0, 0, 1)) << "nothing reads as the default value";
}

// Single changes are passed on one by one, without a rebuild. The bound list starts as a, b;
// inserting c at 0 gives c, a, b and one create, so RemoveAt(1) takes out a. Clear gives one
// clear, and replacing the shop gives another before z is created, even though the list was
// already empty.
TEST_F(BoundComponentsTest, AnItemListFollowsInsertsRemovalsClearsAndReplacement) {
    shop->Rows.Add(row("a"));
    shop->Rows.Add(row("b"));
    auto& view = Holder();
    auto& items = h.Engine().CreateGameObject("List", &view).AddComponent<Items>();
    // The path runs through ActiveShop, so replacing the shop rebinds the list to the rows of the
    // new one.
    items.Data = Binding::At("ActiveShop.Rows");
    h.Step();
    shop->Rows.Insert(0, row("c"));
    shop->Rows.RemoveAt(1);  // "a"
    shop->Rows.Clear();
    auto other = std::make_shared<Shop>();
    other->Rows.Add(row("z"));
    root->ActiveShop = other;
    EXPECT_THAT(items.calls, ElementsAre("clear", "create a 0", "create b 1", "create c 0", "remove a", "clear",
                                         "clear", "create z 0"));
}

// A number is taken as a count: 3 gives the indices 0 to 2, each with a null model, which the
// recorder writes as "-".
TEST_F(BoundComponentsTest, AnItemListBoundToANumberMakesThatManyItemsWithoutModels) {
    shop->Slots = 3;
    auto& items = h.Engine().CreateGameObject("List").AddComponent<Items>();
    items.Bind(shop, "Slots");
    EXPECT_THAT(items.calls, ElementsAre("clear", "create - 0", "create - 1", "create - 2"));
}

}  // namespace
