// Icons fly from the middle of the screen to the display of what was gained
// and are back in their pool 1.7 s after the change.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/binding/Binding.h"
#include "engine/binding/ContextHolder.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/screens/ItemFeedbackAnimation.h"
#include "support/FrameHarness.h"
#include "support/ScriptedRandomSource.h"
#include "widgets/TextPool.h"

namespace {

using engine::Vector3;
using pryl::FeedbackTarget;
using qel::display::ItemFeedbackContext;

class Screen : public pryl::UpdatedContext {
public:
    // The animation binds to this property by the path "Feedback", so the name given here must
    // match the one passed to Binding::At.
    engine::binding::Property<std::shared_ptr<ItemFeedbackContext>> Feedback{this, "Feedback"};
    void Update(float) override {}
};

class ItemFeedbackFixture : public ::testing::Test {
protected:
    // Sets up anchors, pool and bound screen before the animation gets its first frame. The
    // positions are those the flight test expects as destinations.
    ItemFeedbackFixture() {
        const std::pair<const char*, Vector3> anchors[] = {{"PremiumPosition", {100, 2300, 0}},
                                                           {"InShopInventoryPosition", {200, 2300, 0}},
                                                           {"InventoryPosition", {900, 100, 0}},
                                                           {"MoneyPosition", {540, 2350, 0}}};
        for (const auto& [name, at] : anchors) h.Engine().CreateGameObject(name).LocalPosition = at;
        auto& templ = h.Engine().CreateGameObject("Icon");
        templ.AddComponent<engine::binding::ContextHolder>();
        auto& poolObject = h.Engine().CreateGameObject("ItemFeedbackPool");
        pool = &poolObject.AddComponent<pryl::TextPool>();
        // The free counts in the tests are read against this size: 2 means one icon is out, 3
        // means all are back.
        pool->NumInstances = 3;
        pool->Template = &templ;
        auto& go = h.Engine().CreateGameObject("Feedback");
        go.AddComponent<engine::binding::ContextHolder>().SetContext(screen);
        anim = &go.AddComponent<qel::display::ItemFeedbackAnimation>();
        anim->Random = pryl::FeedbackRandom(random);
        anim->Data = engine::binding::Binding::At("Feedback");
        // A frame of zero seconds starts the components without moving the clock, so flight times
        // in the tests count from the payload.
        h.Step(1, 0);
    }
    // An icon counts as flying when it is anywhere but the pool's parking position, so this checks
    // where icons are and not the pool's own bookkeeping.
    std::vector<engine::GameObject*> Flying() {
        std::vector<engine::GameObject*> out;
        for (auto* c : pool->gameObject().Children())
            if (c->WorldPosition() != pryl::TextPool::OFFSCREEN) out.push_back(c);
        return out;
    }
    // Starts one flight. Writing null afterwards starts none, and it leaves the property empty so
    // that the next payload is again a change.
    void Give(FeedbackTarget target) {
        screen->Feedback = std::make_shared<ItemFeedbackContext>("UI-Coin", target, "+5");
        screen->Feedback = nullptr;
    }

    testsupport::FrameHarness h;
    std::shared_ptr<testsupport::ScriptedRandomSource> random = std::make_shared<testsupport::ScriptedRandomSource>();
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
    pryl::TextPool* pool = nullptr;
    qel::display::ItemFeedbackAnimation* anim = nullptr;
};

TEST_F(ItemFeedbackFixture, FliesToTheDisplayOfItsTargetAndIsBackInThePoolAt1_7s) {
    struct Case {
        FeedbackTarget target;
        Vector3 destination;
    };
    for (const Case& c : {Case{FeedbackTarget::Money, {540, 2350, 0}}, Case{FeedbackTarget::Shop, {100, 2300, 0}},
                          Case{FeedbackTarget::Inventory, {900, 100, 0}}}) {
        // The first value shifts x and the second y: the icon starts at 540 + 20 = 560 and 1200 -
        // 20 = 1180. They are set again for each case so that all three flights begin at the same
        // spot.
        random->Values = {0.75f, 0.25f};  // +20 and -20 around the middle
        Give(c.target);
        auto flying = Flying();
        ASSERT_EQ(flying.size(), 1u);
        engine::GameObject* icon = flying[0];
        auto shown = std::dynamic_pointer_cast<ItemFeedbackContext>(
            icon->GetComponent<engine::binding::ContextHolder>()->Context());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Text.Get(), "+5");
        EXPECT_EQ(icon->WorldPosition(), (Vector3{560, 1180, 0}));
        // No frame has run since the payload was written, so the icon is already placed but still
        // has no size.
        EXPECT_EQ(icon->LocalScale, (Vector3{0, 0, 0}));
        // The steps add up to 0.3 s, 0.4 s, 1.4 s and 1.7 s: the icon grows past its size to 1.5,
        // settles at exactly 1, and has shrunk to 0.3 by the time it is at its target.
        h.Step(1, 0.3f);
        EXPECT_NEAR(icon->LocalScale.x, 1.5f, 1e-4);  // popped up
        h.Step(1, 0.1f);
        EXPECT_EQ(icon->LocalScale.x, 1);
        h.Step(1, 1.0f);  // 1.4 s: there, shrinking away
        EXPECT_EQ(icon->WorldPosition(), c.destination);
        EXPECT_NEAR(icon->LocalScale.x, 0.3f, 1e-4);
        EXPECT_EQ(pool->FreeCount(), 2);
        h.Step(1, 0.3f);  // 1.7 s
        EXPECT_EQ(pool->FreeCount(), 3);
        // The free count alone would not show that the icon also left the screen.
        EXPECT_TRUE(Flying().empty());
    }
}

TEST_F(ItemFeedbackFixture, ThreeNewPayloadsInOneFrameFlyThreeIcons) {
    // Each write carries a new object, so each counts as a change even with no null in between. No
    // frame runs before the check, which means flights start on the write itself.
    for (int i = 0; i < 3; ++i) screen->Feedback = std::make_shared<ItemFeedbackContext>("UI-Gem", FeedbackTarget::Inventory, "");
    EXPECT_EQ(Flying().size(), 3u);
    Give(FeedbackTarget::Inventory);  // the pool is empty: skipped
    EXPECT_EQ(Flying().size(), 3u);
    // By now all three flights are over. Had the fourth payload been queued instead of dropped,
    // its icon would still be out and the count below 3.
    h.Step(1, 1.75f);
    EXPECT_EQ(pool->FreeCount(), 3);
}

TEST(ItemFeedbackAnimation, WithoutTheDisplaysObjectItWarnsAndSkipsThatTarget) {
    // Declared before the harness, so it is already listening when the animation warns about
    // missing objects.
    engine::CapturingLogSink log;
    testsupport::FrameHarness h;
    h.Engine().CreateGameObject("MoneyPosition");
    auto& templ = h.Engine().CreateGameObject("Icon");
    auto& pool = h.Engine().CreateGameObject("ItemFeedbackPool").AddComponent<pryl::TextPool>();
    // With a single instance the free count alone tells whether a payload took an icon: 1 for
    // skipped, 0 for flown.
    pool.NumInstances = 1;
    pool.Template = &templ;
    auto& anim = h.Engine().CreateGameObject("Feedback").AddComponent<qel::display::ItemFeedbackAnimation>();
    h.Step(1, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "InventoryPosition"));
    using Model = std::shared_ptr<engine::binding::Context>;
    // Binds a fixed value directly, so this test needs neither a screen nor a context holder.
    anim.Bind(engine::binding::Binding::Value(
        Model(std::make_shared<ItemFeedbackContext>("UI-Gem", FeedbackTarget::Inventory, ""))));
    EXPECT_EQ(pool.FreeCount(), 1);
    anim.Bind(engine::binding::Binding::Value(
        Model(std::make_shared<ItemFeedbackContext>("UI-Coin", FeedbackTarget::Money, ""))));
    // The money display exists, so its icon still flies: a missing object switches off its own
    // target and no other.
    EXPECT_EQ(pool.FreeCount(), 0);
}

}  // namespace
