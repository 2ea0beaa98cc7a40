// Pooled item lists: the template pool, the list setter over a bound
// collection or count, batched layout, one-by-one creation, the text pool.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GridLayoutGroup.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/binding/Collection.h"
#include "engine/binding/ContextHolder.h"
#include "engine/binding/Property.h"
#include "support/FrameHarness.h"
#include "widgets/IActivatableInstance.h"
#include "widgets/LayoutGroupItemsSetterCustomPosition.h"
#include "widgets/PooledItemsSetter.h"
#include "widgets/TemplatePoolManager.h"
#include "widgets/TextPool.h"

namespace {

using engine::GameObject;
using engine::binding::Binding;
using engine::binding::ContextHolder;
using pryl::TemplatePoolManager;
using ::testing::ElementsAre;

// The Id is the label by which Paths tells one list item from another, so tests that compare items
// give their quests distinct ids.
struct Quest : engine::binding::Context {
    explicit Quest(std::string id) : Id(std::move(id)) {}
    std::string Id;
};

struct Screen : engine::binding::Context {
    // The string is the name a binding looks up: items made from this collection get paths such as
    // "Quests.0", as Paths shows.
    engine::binding::Collection<std::shared_ptr<Quest>> Quests{this, "Quests"};
    engine::binding::Property<int> Slots{this, "Slots"};
};

// Records each activation call instead of acting on it, so a test can read the order in which the
// pool switches copies on and off.
struct Hook : engine::Component, pryl::IActivatableInstance {
    // Not owned. The pointer is shared by the template's hook and its copies, so their calls land
    // in one sequence.
    std::vector<bool>* told;
    explicit Hook(std::vector<bool>* t) : told(t) {}
    // Hands the recorder on to the clone; without it a pooled copy would have nowhere to report.
    Hook(const Hook& o) : Component(o), told(o.told) {}
    void SetActive(bool active) override { told->push_back(active); }
    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }
};

using GridList = pryl::PooledItemsSetter<engine::GridLayoutGroup>;

// Builds Canvas > List > QuestRow plus a separate pool object, with no list setter yet. Each test
// adds its own setter, usually through List(), and either binds it at once or lets a stepped frame
// do it.
class PooledListsTest : public ::testing::Test {
protected:
    PooledListsTest() {
        // The rebuild counters are static and outlive a test, so they are zeroed before anything
        // here can add to them.
        engine::LayoutRebuilder::Reset();
        pool = &e.CreateGameObject("Pools").AddComponent<TemplatePoolManager>();
        canvas.AddComponent<engine::RectTransform>();
        list.AddComponent<engine::RectTransform>();
        grid = &list.AddComponent<engine::GridLayoutGroup>();
        itemTemplate.AddComponent<engine::RectTransform>();
        // Position and scale differ from the usual defaults, so a copy that merely kept defaults
        // would fail the comparison with the template.
        itemTemplate.LocalPosition = {3, 4, 0};
        itemTemplate.LocalScale = {0.5f, 0.5f, 1};
    }
    // Returns the setter without data. The caller supplies it with Bind, which takes effect at
    // once for a list that is not async, or through Data, which is picked up when a frame is
    // stepped.
    GridList& List(bool async = false) {
        auto& setter = list.AddComponent<GridList>();
        setter.Template = &itemTemplate;
        setter.Target = grid;
        setter.Async = async;
        return setter;
    }
    // Gives one "path=id" text per item, in the setter's own order, which can differ from the
    // collection's. An item without a ContextHolder becomes "-". The cast to Quest is unchecked,
    // so use this only on lists whose item contexts are quests.
    static std::vector<std::string> Paths(const pryl::PooledItemsSetterBase& setter) {
        std::vector<std::string> paths;
        for (auto* item : setter.ItemObjects()) {
            auto* holder = item->GetComponent<ContextHolder>();
            paths.push_back(holder ? holder->Path() + "=" + static_cast<Quest*>(holder->Context().get())->Id : "-");
        }
        return paths;
    }

    // Members are built in declaration order and destroyed in reverse: the harness must precede
    // the engine reference, each parent object its children, and the log sink outlives the engine.
    engine::CapturingLogSink log;
    testsupport::FrameHarness h;
    engine::Engine& e = h.Engine();
    TemplatePoolManager* pool = nullptr;
    GameObject& canvas = e.CreateGameObject("Canvas");
    GameObject& list = e.CreateGameObject("List", &canvas);
    GameObject& itemTemplate = e.CreateGameObject("QuestRow", &list);
    engine::GridLayoutGroup* grid = nullptr;
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
};

// Traces the hook calls: two pops give true, true; parking b and a gives false, false, and the
// repeated push of a adds nothing; popping b and a again gives true, true; the third pop finds the
// pool empty, makes a new copy and adds the last true.
TEST_F(PooledListsTest, CopiesComeBackOldestFirstAtTheTemplatesPlace) {
    std::vector<bool> told;
    itemTemplate.AddComponent<Hook>(&told);
    GameObject* a = TemplatePoolManager::PopInstance(&itemTemplate);
    GameObject* b = TemplatePoolManager::PopInstance(&itemTemplate);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->LocalPosition, itemTemplate.LocalPosition);
    EXPECT_EQ(a->LocalScale, itemTemplate.LocalScale);

    // b goes in before a, the reverse of the order they were popped, so the pops below can only
    // match if the pool hands out the longest-parked copy first.
    TemplatePoolManager::PushInstance(&itemTemplate, b);
    TemplatePoolManager::PushInstance(&itemTemplate, a);
    TemplatePoolManager::PushInstance(&itemTemplate, a);  // parked once only
    EXPECT_TRUE(b->ActiveSelf()) << "parked copies stay active";
    EXPECT_EQ(b->WorldPosition(), TemplatePoolManager::OFFSCREEN);
    EXPECT_EQ(b->Parent(), &pool->gameObject());
    EXPECT_EQ(pool->FreeCount(itemTemplate), 2u);
    EXPECT_EQ(TemplatePoolManager::PopInstance(&itemTemplate), b);
    EXPECT_EQ(TemplatePoolManager::PopInstance(&itemTemplate), a);
    EXPECT_EQ(TemplatePoolManager::PopInstance(&itemTemplate)->Parent(), nullptr) << "a new copy has no parent";
    EXPECT_THAT(told, ElementsAre(true, true, false, false, true, true, true));
}

// A key is the object's name, then its ancestors' names from the nearest up, then the scene:
// QuestRow + List + Canvas + Main.
TEST_F(PooledListsTest, PoolKeysSeparateParentsAndScenes) {
    GameObject& other = e.CreateGameObject("Other");
    GameObject& sameName = e.CreateGameObject("QuestRow", &other);
    e.SceneName = "Hub";
    GameObject& inHub = e.CreateGameObject("QuestRow");
    // Switching back before the keys are read shows that an object keeps the scene it was created
    // in: inHub still ends in "Hub".
    e.SceneName = "Main";
    GameObject& rootOne = e.CreateGameObject("QuestRow");
    EXPECT_EQ(TemplatePoolManager::PoolKey(itemTemplate), "QuestRowListCanvasMain");
    EXPECT_EQ(TemplatePoolManager::PoolKey(sameName), "QuestRowOtherMain");
    EXPECT_EQ(TemplatePoolManager::PoolKey(inHub), "QuestRowHub");
    EXPECT_EQ(TemplatePoolManager::PoolKey(rootOne), "QuestRowMain");
}

// A copy is parked only if its template has a pool. Popping creates one, except for a template
// with an active button while DontPoolButtons is set; such copies are still handed out but
// destroyed on return.
TEST_F(PooledListsTest, UnpooledCopiesAreDestroyed) {
    struct Case {
        const char* name;
        bool dontPoolButtons;
        bool withButton;
        bool popFirst;
        bool parked;
    };
    const Case cases[] = {
        {"pooled", false, true, true, true},
        {"a template never popped here", false, false, false, false},
        {"a button template, not pooled", true, true, true, false},
        {"a template whose button is inactive", true, true, true, true},
    };
    for (const auto& c : cases) {
        GameObject& row = e.CreateGameObject(std::string("Row ") + c.name);
        if (c.withButton) {
            GameObject& button = e.CreateGameObject("Button", &row);
            button.AddComponent<engine::Button>();
            // The case name decides whether the button is inactive, so rewording that name changes
            // what the case covers.
            if (std::string(c.name).find("inactive") != std::string::npos) button.Active = false;
        }
        pool->DontPoolButtons = c.dontPoolButtons;
        // Instantiate makes a copy behind the pool's back, which leaves the template without a
        // pool when the copy is pushed.
        GameObject* copy = c.popFirst ? TemplatePoolManager::PopInstance(&row) : &e.Instantiate(row);
        GameObject* second = c.popFirst ? TemplatePoolManager::PopInstance(&row) : nullptr;
        // With no second pop this compares against null, and so checks that the copy exists.
        EXPECT_NE(copy, second) << c.name;
        TemplatePoolManager::PushInstance(&row, copy);
        EXPECT_EQ(copy->Destroyed(), !c.parked) << c.name;
        EXPECT_EQ(pool->HasPool(row), c.popFirst && c.parked) << c.name;
    }
    TemplatePoolManager::PushInstance(nullptr, &itemTemplate);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "called with a null parameter"));
}

TEST_F(PooledListsTest, AListFollowsInsertsRemovalsAndReplacementWithItsPaths) {
    for (const char* id : {"a", "b", "c"}) screen->Quests.Add(std::make_shared<Quest>(id));
    auto& holder = canvas.AddComponent<ContextHolder>();
    holder.SetContext(screen);
    auto& setter = List();
    // The path has no model of its own; it is resolved through the ContextHolder on the canvas, an
    // ancestor of the list.
    setter.Data = Binding::At("Quests");
    h.Step();
    EXPECT_FALSE(itemTemplate.ActiveSelf()) << "the template never shows";
    EXPECT_THAT(Paths(setter), ElementsAre("Quests.0=a", "Quests.1=b", "Quests.2=c"));
    EXPECT_EQ(setter.ItemObjects()[0]->Parent(), &list);
    EXPECT_TRUE(setter.ItemObjects()[0]->ActiveSelf()) << "copies of the deactivated template are switched on";

    screen->Quests.Insert(0, std::make_shared<Quest>("new"));
    // Paths are fixed when an item is created and are not renumbered on insert, so "a" and "new"
    // both carry index 0. The collection now reads new, a, b, c while the setter holds a, b, c,
    // new.
    EXPECT_THAT(Paths(setter), ElementsAre("Quests.0=a", "Quests.1=b", "Quests.2=c", "Quests.0=new"));
    EXPECT_EQ(list.Children().back(), setter.ItemObjects().back()) << "placed after the others";

    GameObject* bObject = setter.ItemObjects()[1];
    // "b" is at index 2 in the collection but at 1 in the setter, so the removal has to find the
    // item by its quest and not by position.
    screen->Quests.RemoveAt(2);  // "b"
    EXPECT_THAT(Paths(setter), ElementsAre("Quests.0=a", "Quests.2=c", "Quests.0=new"));
    EXPECT_EQ(bObject->Parent(), &pool->gameObject()) << "back in the pool";

    auto replacement = std::make_shared<Screen>();
    replacement->Quests.Add(std::make_shared<Quest>("x"));
    holder.SetContext(replacement);
    EXPECT_THAT(Paths(setter), ElementsAre("Quests.0=x"));
    EXPECT_EQ(setter.ItemObjects()[0], bObject) << "the oldest parked copy is reused";
    // Four copies exist by now: b was parked first, then the replacement returned the other three,
    // and "x" took one back, leaving 3.
    EXPECT_EQ(pool->FreeCount(itemTemplate), 3u);

    replacement->Quests.Clear();
    EXPECT_TRUE(setter.ItemObjects().empty());
    replacement->Quests.Add(std::make_shared<Quest>("y"));
    // Clear parks the fourth copy and "y" takes one out again, so the count is back at 3 before
    // the setter is destroyed.
    EXPECT_EQ(pool->FreeCount(itemTemplate), 3u);
    list.DestroyComponent(setter);
    EXPECT_EQ(pool->FreeCount(itemTemplate), 4u) << "a destroyed list gives its items back first";
}

TEST_F(PooledListsTest, BindingsOtherThanPathsAndCountsGiveTheirOwnItems) {
    auto& setter = List();
    setter.Bind(Binding::Value(3));
    EXPECT_EQ(setter.ItemObjects().size(), 3u);
    // A plain count has no models behind it, so its items get no ContextHolder.
    for (auto* item : setter.ItemObjects()) EXPECT_EQ(item->GetComponent<ContextHolder>(), nullptr);

    screen->Quests.Add(std::make_shared<Quest>("a"));
    setter.Bind(Binding::Value(std::static_pointer_cast<engine::binding::Context>(screen)));
    EXPECT_TRUE(setter.ItemObjects().empty()) << "a model that is no list shows nothing";
    setter.Bind(screen, "Quests");
    EXPECT_THAT(Paths(setter), ElementsAre("Quests.0=a"));

    setter.RemoveItem(screen->Quests[0]);
    // The first call removes only the list's item and leaves the quest in the collection, so the
    // same quest can be passed again; this time no item matches and the warning is logged.
    setter.RemoveItem(screen->Quests[0]);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No item found for collection item Quest"));
}

// Rebuild requests are gathered until the frame ends, so ten items cost one rebuild of the list
// and one of the canvas, not ten of each.
TEST_F(PooledListsTest, ItemsOfOneFrameAskForOneLayoutRebuild) {
    struct Case {
        const char* name;
        bool dontUpdateLayout;
        bool targetActive;
        int rebuilds;  // of the list and of the canvas above it
    };
    for (const Case& c : {Case{"ten items", false, true, 1}, Case{"DontUpdateLayout", true, true, 0},
                          Case{"inactive target", false, false, 0}}) {
        // All cases share one fixture, so the counters must start from zero for each.
        engine::LayoutRebuilder::Reset();
        auto& setter = List();
        setter.DontUpdateLayout = c.dontUpdateLayout;
        list.Active = c.targetActive;
        setter.Bind(Binding::Value(10));
        EXPECT_EQ(engine::LayoutRebuilder::TotalRebuilds(), 0) << c.name << ": not before the end of the frame";
        h.Step();
        EXPECT_EQ(engine::LayoutRebuilder::Rebuilds(list), c.rebuilds) << c.name;
        EXPECT_EQ(engine::LayoutRebuilder::Rebuilds(canvas), c.rebuilds) << c.name;
        list.Active = true;
        // Removes this case's setter so that the next List() call does not leave two of them
        // filling the same list.
        list.DestroyComponent(setter);
    }
}

// Item i is due i * 0.05 s after the bind, but is made only when a frame runs; even item 0 waits
// for one, and a single long frame makes all items due by then.
TEST_F(PooledListsTest, AsyncItemsComeOneByOneAndAClearDropsThoseStillWaiting) {
    auto& setter = List(true);
    setter.Bind(Binding::Value(5));
    EXPECT_TRUE(setter.ItemObjects().empty());
    h.Step(1, 0.19f);
    EXPECT_EQ(setter.ItemObjects().size(), 4u) << "items 0 to 3, at 0, 0.05, 0.1 and 0.15 s";
    h.Step(1, 0.01f);
    EXPECT_EQ(setter.ItemObjects().size(), 5u) << "item 4 at 0.2 s";

    setter.Bind(Binding::Value(3));
    setter.ClearItems();
    // One second is far past the 0.1 s at which the last of three items would be due, so an empty
    // list means the creations were cancelled and not just late.
    h.Step(1, 1.0f);
    EXPECT_TRUE(setter.ItemObjects().empty()) << "creations waiting at the clear are dropped";
}

TEST_F(PooledListsTest, AFollowingObjectStaysAfterTheItems) {
    GameObject& more = e.CreateGameObject("More", &list);
    auto& setter = list.AddComponent<pryl::LayoutGroupItemsSetterCustomPosition>();
    setter.Template = &itemTemplate;
    setter.Target = grid;
    setter.FollowingObject = &more;
    setter.Bind(Binding::Value(2));
    // "More" was created before the items, so it is last only because the setter moves it behind
    // them.
    EXPECT_EQ(list.Children().back(), &more);
    h.Step();
    // Unlike the grid list above, this setter requests no rebuild for its new items.
    EXPECT_EQ(engine::LayoutRebuilder::TotalRebuilds(), 0);
}

// This pool has a fixed stock, made from Template when the first frame runs. Once its 20 copies
// are out it returns null, where TemplatePoolManager would make another.
TEST_F(PooledListsTest, ATextPoolHandsOutItsCopiesAndNothingMore) {
    GameObject& floating = e.CreateGameObject("FloatingText");
    auto& texts = e.CreateGameObject("Texts").AddComponent<pryl::TextPool>();
    EXPECT_EQ(texts.PopInstance(), nullptr) << "nothing before the pool has started";
    texts.Template = &floating;
    h.Step();
    // Read before any copy is handed out, so the count covers copies still waiting in the pool.
    EXPECT_EQ(texts.GetActiveInstancesCount(), 20);
    std::vector<GameObject*> out;
    while (GameObject* copy = texts.PopInstance()) out.push_back(copy);
    EXPECT_EQ(out.size(), 20u);
    texts.PushInstance(out[7]);
    EXPECT_EQ(out[7]->WorldPosition(), pryl::TextPool::OFFSCREEN);
    // The pool was empty before the push, so the returned copy is the only one it can give, and
    // the next pop yields null again.
    EXPECT_EQ(texts.PopInstance(), out[7]);
    EXPECT_EQ(texts.PopInstance(), nullptr);
}

}  // namespace
