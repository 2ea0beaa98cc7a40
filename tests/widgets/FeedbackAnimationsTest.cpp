// The feedback animations on pool copies: coins to a target, floating texts,
// the manual tap's text, value bumps, the first map scroll and the staggered
// entries of shines, ribbons, lootboxes and the quest popup.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Assets.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Localization.h"
#include "engine/RadialLayoutGroup.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/TextLabel.h"
#include "engine/binding/Binding.h"
#include "engine/binding/ContextHolder.h"
#include "engine/binding/Property.h"
#include "framework/LocaHelper.h"
#include "framework/UpdatedContext.h"
#include "support/FrameHarness.h"
#include "support/ScriptedRandomSource.h"
#include "widgets/CharacterRibbon.h"
#include "widgets/LevelShineAnimation.h"
#include "widgets/LootBoxAnim.h"
#include "widgets/ManualFactoryFeedback.h"
#include "widgets/MoneyFeedback.h"
#include "widgets/MoneyFeedbackByObjectName.h"
#include "widgets/QuestPopupAnimation.h"
#include "widgets/ScrollMapTrigger.h"
#include "widgets/StorageAmountChangedAnim.h"
#include "widgets/TextFeedback.h"
#include "widgets/TextPool.h"

namespace {

using engine::Vector3;
using engine::binding::Binding;

// Compares x and y to within 0.01; z is left out, so a wrong depth goes unnoticed here.
void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 0.01) << what;
    EXPECT_NEAR(a.y, b.y, 0.01) << what;
}

// A scene with a pool of floating copies (an image, a text, a fading group).
class PoolFixture : public ::testing::Test {
protected:
    // Builds a pool at (300, 400), away from the objects the tests place, so a copy left at the
    // pool's own position stands out. Copies and template are set before the frame of zero length,
    // which lets the pool start and fill without moving any animation clock.
    pryl::TextPool& MakePool(int copies, engine::GameObject* parent = nullptr, const std::string& name = "Pool") {
        auto& go = h.Engine().CreateGameObject(name, parent);
        go.LocalPosition = {300, 400, 0};
        auto& pool = go.AddComponent<pryl::TextPool>();
        pool.NumInstances = copies;
        pool.Template = &Template();
        h.Step(1, 0);
        return pool;
    }
    // Made once on first use and shared by each pool of the fixture. It is switched off after its
    // parts are added, so the template itself never counts as a visible copy.
    engine::GameObject& Template() {
        if (!templ) {
            templ = &h.Engine().CreateGameObject("Floating");
            templ->AddComponent<engine::RectTransform>();
            templ->AddComponent<engine::CanvasGroup>();
            templ->AddComponent<engine::binding::ContextHolder>();
            h.Engine().CreateGameObject("Icon", templ).AddComponent<engine::Image>();
            h.Engine().CreateGameObject("Label", templ).AddComponent<engine::TextLabel>();
            templ->SetActive(false);
        }
        return *templ;
    }
    // Free copies are parked at OFFSCREEN, so a child anywhere else is in use. The order is that
    // of the pool's children, which the tests rely on when they index the result.
    std::vector<engine::GameObject*> Out(const pryl::TextPool& pool) {
        std::vector<engine::GameObject*> out;
        for (auto* c : pool.gameObject().Children())
            if (c->WorldPosition() != pryl::TextPool::OFFSCREEN) out.push_back(c);
        return out;
    }

    testsupport::FrameHarness h;
    std::shared_ptr<testsupport::ScriptedRandomSource> random = std::make_shared<testsupport::ScriptedRandomSource>();
    engine::GameObject* templ = nullptr;
};

// A model for the bindings that also counts its Update calls, so a test can see how often a
// feedback refreshed it.
class Trigger : public pryl::UpdatedContext {
public:
    engine::binding::Property<bool> Coins{this, "Coins", false};
    engine::binding::Property<double> Amount{this, "Amount", 0.0};
    engine::binding::Property<std::shared_ptr<pryl::TextFeedbackContext>> Text{this, "Text"};
    int Updates = 0;
    void Update(float) override { ++Updates; }
};

TEST_F(PoolFixture, CoinsFlyToWhereTheTargetIsAsTheySetOffAndVanishTogether) {
    auto& pool = MakePool(3);
    auto& target = h.Engine().CreateGameObject("Counter");
    target.LocalPosition = {900, 2000, 0};
    auto& building = h.Engine().CreateGameObject("Building");
    building.LocalPosition = {100, 100, 0};
    auto& coins = building.AddComponent<pryl::MoneyFeedback>();
    coins.Pool = &pool;
    coins.TargetTransform = &target;
    coins.Random = pryl::FeedbackRandom(random);
    // Read in pairs, one x and y offset per coin, added to the building's (100, 100): the first
    // coin spreads to (110, 80), the second stays at (100, 100) and the third goes to (70, 129).
    random->Indices = {10, -20, 0, 0, -30, 29};

    coins.Bind(Binding::Value(false));
    EXPECT_EQ(pool.FreeCount(), 3);
    coins.Bind(Binding::Value(true));  // five asked for, three in the pool: two are skipped
    EXPECT_EQ(pool.FreeCount(), 0);
    auto flying = Out(pool);
    ASSERT_EQ(flying.size(), 3u);
    for (auto* c : flying) {
        EXPECT_EQ(c->LocalScale, (Vector3{0, 0, 0}));
        EXPECT_EQ(c->GetComponentInChildren<engine::Image>(true)->Tint.a, 0);
    }
    h.Step(1, 0.1f);
    EXPECT_EQ(flying[0]->LocalScale, (Vector3{1, 1, 1}));
    EXPECT_EQ(flying[0]->GetComponentInChildren<engine::Image>(true)->Tint.a, 1);
    // Moved at 0.1 s, while the coins are still spreading, to tell a target read at departure from
    // one read at the start.
    target.LocalPosition = {1000, 2200, 0};  // the counter moved before they set off
    h.Step(1, 0.1f);
    ExpectNear(flying[0]->WorldPosition(), {110, 80, 0}, "first coin, spread");
    ExpectNear(flying[2]->WorldPosition(), {70, 129, 0}, "third coin, spread");
    // Now at 0.6 s, halfway between setting off at 0.2 s and arriving at 1 s. The second coin is
    // midway from (100, 100) to (1000, 2200), which is (550, 1150); the counter's old place would
    // have given (500, 1050).
    h.Step(1, 0.4f);
    ExpectNear(flying[1]->WorldPosition(), {550, 1150, 0}, "half way to the counter");
    // At 0.95 s the coins are already fading but still out, so the copies return on arrival and
    // not when they start to fade.
    h.Step(1, 0.35f);
    EXPECT_EQ(pool.FreeCount(), 0);
    EXPECT_LT(flying[0]->GetComponentInChildren<engine::Image>(true)->Tint.a, 0.5f);
    h.Step(1, 0.05f);  // 1 s: all arrived and back in the pool
    EXPECT_EQ(pool.FreeCount(), 3);
    EXPECT_TRUE(Out(pool).empty());
}

TEST_F(PoolFixture, CoinsByNameFindTheirTargetAboveThemAndShowTheResource) {
    auto& holder = h.Engine().CreateGameObject("ZonesHolder");
    // The pool sits on the target object itself, so finding "SellTarget" yields both the target
    // and the pool. The test never sets a name on the component, so this one has to match the
    // component's own default.
    auto& pool = MakePool(5, &holder, "SellTarget");
    auto& loose = h.Engine().CreateGameObject("Building");
    auto& coins = loose.AddComponent<pryl::MoneyFeedbackByObjectName>();
    coins.Random = pryl::FeedbackRandom(random);
    auto resource = std::make_shared<Trigger>();

    coins.Bind(Binding::Value(std::shared_ptr<engine::binding::Context>(resource)));
    EXPECT_EQ(coins.TargetTransform, nullptr);  // not under the holder: nothing
    EXPECT_EQ(pool.FreeCount(), 5);

    auto& zone = h.Engine().CreateGameObject("Zone", &holder);
    // The building now hangs two levels below the holder, so the search has to climb past Zone
    // before it reaches the object that has SellTarget as a child.
    loose.SetParent(&zone);
    // The drawn number is the count of coins: 4 takes four of the five copies, and the resource is
    // updated once per coin, which gives the 4 checked below.
    random->Indices = {4};
    coins.Bind(Binding::Value(std::shared_ptr<engine::binding::Context>(resource)));
    EXPECT_EQ(coins.TargetTransform, &pool.gameObject());
    EXPECT_EQ(coins.Pool, &pool);
    const auto flying = Out(pool);
    ASSERT_EQ(flying.size(), 4u);
    for (auto* c : flying) EXPECT_EQ(c->GetComponent<engine::binding::ContextHolder>()->Context(), resource);
    EXPECT_EQ(resource->Updates, 4);

    // An empty context must neither send out coins nor disturb those in flight, so the count stays
    // at 4.
    coins.Bind(Binding::Value(std::shared_ptr<engine::binding::Context>()));  // nothing for nothing
    EXPECT_EQ(Out(pool).size(), 4u);
}

TEST_F(PoolFixture, RisingTextsShowEachNewModelAndGoBackSwitchedOff) {
    auto& pool = MakePool(2);
    auto model = std::make_shared<Trigger>();
    auto& go = h.Engine().CreateGameObject("Factory");
    go.AddComponent<engine::binding::ContextHolder>().SetContext(model);
    auto& text = go.AddComponent<pryl::TextFeedback>();
    text.pool = &pool;
    // A path and not a fixed value: it is resolved against the model in this object's
    // ContextHolder, so each assignment to model->Text below reaches the feedback.
    text.Data = Binding::At("Text");
    h.Step(1, 0);

    auto first = std::make_shared<pryl::TextFeedbackContext>("+1");
    model->Text = first;
    model->Text = nullptr;
    model->Text = std::make_shared<pryl::TextFeedbackContext>("+1");  // the same text again floats again
    model->Text = std::make_shared<pryl::TextFeedbackContext>("+1");  // no copy left: skipped
    const auto& copies = pool.gameObject().Children();
    ASSERT_EQ(pool.FreeCount(), 0);
    engine::GameObject* copy = copies[0];
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetComponent<engine::binding::ContextHolder>()->Context(), first);
    auto* rect = copy->GetComponent<engine::RectTransform>();
    auto* group = copy->GetComponent<engine::CanvasGroup>();
    EXPECT_EQ(rect->AnchoredPosition(), (engine::Vector2{0, 0}));
    h.Step(1, 0.5f);
    // A quarter of the 2 s has passed, so the text has risen a quarter of 150, which is 37.5.
    EXPECT_NEAR(rect->AnchoredPosition().y, 37.5f, 0.01);
    EXPECT_EQ(group->Alpha, 1);
    h.Step(1, 0.75f);
    // At 1.25 s, midway between the full alpha seen at 0.5 s and the end at 2 s, the group is half
    // faded.
    EXPECT_NEAR(group->Alpha, 0.5f, 0.01);
    h.Step(1, 0.75f);  // 2 s: risen 150, gone
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(pool.FreeCount(), 2);
}

TEST_F(PoolFixture, ManualTapTextHopsOutInTheDisplayCulture) {
    auto& pool = MakePool(2);
    auto& factory = h.Engine().CreateGameObject("Factory");
    factory.LocalPosition = {500, 600, 0};
    auto& tap = factory.AddComponent<pryl::ManualFactoryFeedback>();
    tap.Pool = &pool;
    tap.Random = pryl::FeedbackRandom(random);
    // The sideways offset and the height of the rise. From (500, 600) the text hops 30 up to (480,
    // 630) within 0.2 s and ends at (480, 760), since 600 + 160 = 760.
    random->Indices = {-20, 160};
    tap.Bind(Binding::Value(false));
    EXPECT_EQ(pool.FreeCount(), 2);
    tap.Bind(Binding::Value(true));
    engine::GameObject* copy = Out(pool).at(0);
    auto* label = copy->GetComponentInChildren<engine::TextLabel>(true);
    EXPECT_EQ(label->Text(), "-0.5s");
    EXPECT_EQ(label->Tint, (engine::Color{1, 1, 1, 0}));
    h.Step(1, 0.2f);
    ExpectNear(copy->WorldPosition(), {480, 630, 0}, "the hop");
    EXPECT_EQ(label->Tint, (engine::Color{1, 1, 1, 1}));
    h.Step(1, 0.8f);
    ExpectNear(copy->WorldPosition(), {480, 760, 0}, "risen");
    // This frame ends at 1.69 s and the next at 1.71 s, so the two checks enclose the moment the
    // copy returns, 1.7 s, without landing on it, where rounding could decide.
    h.Step(1, 0.69f);
    EXPECT_EQ(pool.FreeCount(), 1);
    h.Step(1, 0.02f);  // 1.7 s
    EXPECT_EQ(pool.FreeCount(), 2);

    // German needs only to be listed and to have a table. The table is empty because the test
    // wants the culture's decimal comma and no translated text.
    engine::Assets::Override("Localization/Languages", R"(["English", "German"])");
    engine::Assets::Override("Localization/German", "{}");
    ASSERT_TRUE(engine::Localization::Instance().SetLanguage("German"));
    tap.Bind(Binding::Value(true));
    EXPECT_EQ(Out(pool).at(0)->GetComponentInChildren<engine::TextLabel>(true)->Text(), "-0,5s");
    // Language, asset overrides and culture are shared by the whole process; left in place, they
    // would change the number format in tests that run later.
    engine::Localization::Instance().Reset();
    engine::Assets::ClearOverrides();
    pryl::LocaHelper::ResetCulture();
}

TEST(StorageAmountChangedAnim, BumpsOnlyWhenTheAmountDiffersFromTheLastSeen) {
    testsupport::FrameHarness h;
    auto& go = h.Engine().CreateGameObject("Storage");
    auto& bump = go.AddComponent<pryl::StorageAmountChangedAnim>();
    struct Step {
        double amount;
        bool bumps;
    };
    // The opening 0 must not bump, a repeated 5 must not either, and a drop from 5 to 2 must, so
    // the sign of the change does not matter. Going back to 0 bumps as well, which shows that 0 is
    // not treated as "no value yet".
    for (const Step& s : {Step{0, false}, Step{5, true}, Step{5, false}, Step{2, true}, Step{0, true}}) {
        bump.Bind(Binding::Value(s.amount));
        // The bump stands at 1.2 after 0.3 s and is back to 1 after 0.4 s, so each row starts from
        // rest and cannot inherit the scale of the one before.
        h.Step(1, 0.3f);
        EXPECT_NEAR(go.LocalScale.x, s.bumps ? 1.2f : 1.0f, 1e-4) << s.amount;
        h.Step(1, 0.1f);
        EXPECT_EQ(go.LocalScale.x, 1) << s.amount;
    }
}

TEST(ScrollMapTrigger, FirstScrollsFromTheTopThenJumpsToTheMiddle) {
    testsupport::FrameHarness h;
    auto& go = h.Engine().CreateGameObject("Map");
    auto& view = go.AddComponent<engine::ScrollRect>();
    auto& trigger = go.AddComponent<pryl::ScrollMapTrigger>();
    trigger.Target = &view;
    view.VerticalNormalizedPosition = 0.2f;
    trigger.Bind(Binding::Value(false));  // nothing, and the first scroll is still to come
    EXPECT_EQ(view.VerticalNormalizedPosition, 0.2f);
    trigger.Bind(Binding::Value(true));
    EXPECT_EQ(view.VerticalNormalizedPosition, 1);
    h.Step(1, 0.375f);
    // Half of the 0.75 s scroll. A cubic ease-out has covered 1 - 0.5^3 = 0.875 of the way, and
    // the way from 1 to 0.5 is 0.5 long, so the view is at 0.5625.
    EXPECT_NEAR(view.VerticalNormalizedPosition, 1 - 0.5f * 0.875f, 1e-4);  // eased out
    h.Step(1, 0.375f);
    EXPECT_EQ(view.VerticalNormalizedPosition, 0.5f);
    // Moved off the middle so that the next bind has something to correct. No frame is stepped
    // after it, which shows that later scrolls jump at once.
    view.VerticalNormalizedPosition = 0.9f;
    trigger.Bind(Binding::Value(true));
    EXPECT_EQ(view.VerticalNormalizedPosition, 0.5f);
}

TEST(LevelShineAnimation, GrowsAfterItsSiblingsDelayAndTurnsAllTheWhile) {
    testsupport::FrameHarness h;
    auto& badge = h.Engine().CreateGameObject("Badge");
    h.Engine().CreateGameObject("A", &badge);
    h.Engine().CreateGameObject("B", &badge);
    auto& shine = h.Engine().CreateGameObject("Shine", &badge);  // child index 2
    shine.AddComponent<pryl::LevelShineAnimation>();
    EXPECT_EQ(shine.LocalScale, (Vector3{0, 0, 0}));
    h.Step(1, 0);
    // Stops just short of the 3 s delay that the shine has at child index 2. The rotation has
    // already reached 29 degrees, 10 per second, so turning does not wait for the growth.
    h.Step(29, 0.1f);  // 2.9 s
    EXPECT_EQ(shine.LocalScale.x, 0);
    EXPECT_NEAR(shine.LocalEulerAngles.z, 29, 1e-3);
    // A frame of its own ends the delay at 3 s. Growth then takes 0.5 s, so 0.25 s later the scale
    // is half.
    h.Step(1, 0.1f);
    h.Step(1, 0.25f);
    EXPECT_NEAR(shine.LocalScale.x, 0.5f, 1e-4);
    h.Step(1, 0.25f);  // 3.5 s
    EXPECT_EQ(shine.LocalScale, (Vector3{1, 1, 1}));
    // Switched off and on again it grows again from nothing.
    shine.SetActive(false);
    shine.SetActive(true);
    // Checked without stepping a frame: the scale has to drop to 0 on switching on, or the
    // full-size shine would flash for a frame.
    EXPECT_EQ(shine.LocalScale.x, 0);
}

TEST(CharacterRibbon, UnrollsAfterItsRootsDelay) {
    testsupport::FrameHarness h;
    auto& list = h.Engine().CreateGameObject("List");
    h.Engine().CreateGameObject("First", &list);
    auto& root = h.Engine().CreateGameObject("Second", &list);
    auto& ribbon = h.Engine().CreateGameObject("Ribbon", &root);
    // The ribbon is the only child of its root, so its own index would be 0. The delay comes from
    // the place of Root in the list, which is 1 here.
    ribbon.AddComponent<pryl::CharacterRibbon>().Root = &root;
    h.Step(1, 0);
    // Only the x scale starts at 0; y and z stay at 1, so the ribbon opens sideways at its full
    // height.
    EXPECT_EQ(ribbon.LocalScale, (Vector3{0, 1, 1}));
    h.Step(37, 0.1f);  // 3.7 s: still rolled up
    EXPECT_EQ(ribbon.LocalScale.x, 0);
    h.Step(1, 0.1f);
    EXPECT_GT(ribbon.LocalScale.x, 0);
    h.Step(1, 0.75f);
    EXPECT_EQ(ribbon.LocalScale, (Vector3{1, 1, 1}));
}

class LootBoxFixture : public ::testing::Test {
protected:
    // Builds a box with two entries in a ring. The references and the optional EntryRoot are set
    // before the first frame, because the component prepares its entries when it starts. That
    // frame has zero length, so the tests count time from their own call to Anim().
    void Build(bool withEntryRoot) {
        auto& box = h.Engine().CreateGameObject("Box");
        auto& go = h.Engine().CreateGameObject("Contents", &box);
        auto& ring = h.Engine().CreateGameObject("Ring", &go);
        layout = &ring.AddComponent<engine::RadialLayoutGroup>();
        layout->Radius = 100;
        group = &go.AddComponent<engine::CanvasGroup>();
        animator = &go.AddComponent<engine::Animator>();
        for (int i = 0; i < 2; ++i) {
            auto& entry = h.Engine().CreateGameObject("Entry" + std::to_string(i), &ring);
            entry.AddComponent<engine::RectTransform>().SizeDelta = {200, 300};
            entries.push_back(&entry);
        }
        anim = &go.AddComponent<pryl::LootBoxAnim>();
        anim->LayoutGroup = layout;
        anim->CanvasGroup = group;
        anim->Animator = animator;
        if (withEntryRoot) anim->EntryRoot = &ring;
        h.Step(1, 0);
        // Building the scene may ask for layout rebuilds too; the reset leaves only those caused
        // by the animation to be counted.
        engine::LayoutRebuilder::Reset();
    }
    float Height(int i) { return entries[i]->GetComponent<engine::RectTransform>()->Size().y; }

    testsupport::FrameHarness h;
    engine::RadialLayoutGroup* layout = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Animator* animator = nullptr;
    std::vector<engine::GameObject*> entries;
    pryl::LootBoxAnim* anim = nullptr;
};

// Anim() is not called here, so this is the state before the spreading: the Animator has its
// trigger, and entries, radius and alpha are at 0 although the radius was built as 100.
TEST_F(LootBoxFixture, SwitchedOnTheEntriesHideAndTheOpeningIsAsked) {
    Build(false);
    EXPECT_EQ(animator->Triggers(), std::vector<std::string>{"OpenAnim"});
    EXPECT_EQ(group->Alpha, 0);
    EXPECT_EQ(layout->Radius, 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(entries[i]->LocalScale, (Vector3{0, 0, 0}));
        EXPECT_EQ(Height(i), 0);
    }
}

TEST_F(LootBoxFixture, RadialEntriesSpreadThenOpenTheirHeightsOneAfterAnother) {
    Build(false);
    anim->Anim();
    h.Step(1, 0.5f);
    EXPECT_NEAR(layout->Radius, 140, 0.01);
    EXPECT_GT(engine::LayoutRebuilder::Rebuilds(*h.Engine().Find("Box")), 0);
    h.Step(1, 0.5f);  // 1 s
    EXPECT_EQ(group->Alpha, 1);
    EXPECT_EQ(layout->Radius, 280);
    EXPECT_NEAR(entries[0]->LocalScale.x, 0.9f, 1e-4);
    EXPECT_EQ(Height(0), 0);
    // Each height opens over 0.5 s and the entries start 0.5 s apart, at 1.3 s and 1.8 s. At 1.55
    // s the first is therefore half open, 180 of 360, while the second has not begun.
    h.Step(1, 0.55f);  // 1.55 s: the first opens from 1.3 s
    EXPECT_NEAR(Height(0), 360 * 0.5f, 0.1);
    EXPECT_EQ(Height(1), 0);
    h.Step(1, 0.5f);  // 2.05 s: the second from 1.8 s
    EXPECT_EQ(Height(0), 360);
    EXPECT_NEAR(Height(1), 360 * 0.5f, 0.1);
}

TEST_F(LootBoxFixture, WithAnEntryRootTheHeightsStartAtOneSecond) {
    Build(true);
    anim->Anim();
    // Without the radial spreading the first height starts at 1 s instead of 1.3 s, so 1.25 s is
    // half of its 0.5 s opening. The radius keeps the 0 it got on switching on.
    h.Step(1, 1.25f);
    EXPECT_EQ(layout->Radius, 0);  // the layout is left alone
    EXPECT_NEAR(Height(0), 360 * 0.5f, 0.1);
}

TEST(QuestPopupAnimation, PartsPunchOneAfterAnotherAndSpaceStartsAgain) {
    testsupport::FrameHarness h;
    auto& popup = h.Engine().CreateGameObject("Quest");
    auto& headline = h.Engine().CreateGameObject("Headline", &popup);
    auto& type = h.Engine().CreateGameObject("Type", &popup);
    auto& text = h.Engine().CreateGameObject("Text", &popup);
    auto& collect = h.Engine().CreateGameObject("Collect", &popup);
    auto& glitter = h.Engine().CreateGameObject("Glitter", &popup).AddComponent<engine::Animator>();
    auto& anim = popup.AddComponent<pryl::QuestPopupAnimation>();
    anim.Headline = &headline;
    anim.UnlockType = &type;
    anim.UnlockText = &text;
    anim.Collect = &collect;
    anim.Glitter = &glitter;
    h.Step(1, 0);
    // Each part punches for 0.5 s and peaks in the middle. The headline peaks at 0.25 s, and the
    // type, which starts when the headline is done, peaks at 0.75 s.
    h.Step(1, 0.25f);
    EXPECT_NEAR(headline.LocalScale.x, 2.1f, 1e-4);  // out by TargetScale
    EXPECT_EQ(type.LocalScale.x, 1);
    h.Step(1, 0.25f);
    EXPECT_EQ(headline.LocalScale.x, 1);
    EXPECT_EQ(glitter.Triggers(), std::vector<std::string>{"Anim"});
    h.Step(1, 0.25f);
    EXPECT_NEAR(type.LocalScale.x, 2.1f, 1e-4);
    // Leaves the type in the middle of its punch, so the reset by the key has something visible to
    // undo.
    h.Step(1, 0.1f);
    engine::Input::PressKey("space");  // seen in the next frame: all parts back, the headline first
    // A frame of zero length delivers the key without advancing any punch, so the type can be back
    // at 1 only through the restart.
    h.Step(1, 0.0f);
    EXPECT_EQ(type.LocalScale.x, 1);
    h.Step(1, 0.25f);
    EXPECT_NEAR(headline.LocalScale.x, 2.1f, 1e-4);
    // Four parts of 0.5 s need 2 s, of which 0.25 s has run; another 2.5 s carries the last one
    // past its end.
    h.Step(10, 0.25f);
    for (auto* part : {&headline, &type, &text, &collect}) EXPECT_EQ(part->LocalScale, (Vector3{1, 1, 1}));
    // Key state is global to the process, so the pressed key is dropped before another test steps
    // a frame.
    engine::Input::Reset();
}

}  // namespace
