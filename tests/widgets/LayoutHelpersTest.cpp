// Text bent along a curve, grid cells that follow their container, the
// refreshers, the gradient tint and the draw order of renderers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/GridLayoutGroup.h"
#include "engine/Image.h"
#include "engine/LayoutRebuilder.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/TextLabel.h"
#include "engine/VerticalLayoutGroup.h"
#include "engine/binding/Binding.h"
#include "engine/binding/Context.h"
#include "engine/binding/ContextHolder.h"
#include "engine/binding/Property.h"
#include "support/FrameHarness.h"
#include "widgets/ComponentStartRefresh.h"
#include "widgets/CurvedLabel.h"
#include "widgets/FillRectParentResetter.h"
#include "widgets/ImageGradientProgressSetter.h"
#include "widgets/LayoutGridCellScaler.h"
#include "widgets/RenderPrioritySetter.h"
#include "widgets/TextChangedCanvasRefresher.h"

namespace {

using engine::binding::Binding;

class CurvedLabelFixture : public ::testing::Test {
protected:
    // The step lets the label lay out its text and the curve bend it once, so each test starts
    // with a bent label and a vertex update count of 1.
    CurvedLabelFixture() {
        auto& go = h.Engine().CreateGameObject("Title");
        label = &go.AddComponent<engine::TextLabel>();
        label->SetText("ABCDE");
        curved = &go.AddComponent<pryl::CurvedLabel>();
        h.Step();
    }
    // How far the middle of the character's bottom edge rose over the flat layout.
    float Rise(size_t i) {
        // Taking the middle of the bottom edge leaves out the tilt: when a character turns, one
        // corner goes up about as far as the other goes down.
        const auto& q = label->Characters().at(i);
        const auto flat = Flat(i);
        return (q.BottomLeft.y + q.BottomRight.y) / 2 - (flat.BottomLeft.y + flat.BottomRight.y) / 2;
    }
    // The character's corners as laid out flat.
    engine::CharacterQuad Flat(size_t i) {
        // A second label without a curve supplies the reference. Only the text is copied, so a
        // test that changes other layout settings of the label must repeat them here. The quad is
        // returned by value, as this label ends with the function.
        engine::TextLabel flat;
        flat.SetText(label->Text());
        flat.ForceMeshUpdate();
        return flat.Characters().at(i);
    }

    testsupport::FrameHarness h;
    engine::TextLabel* label = nullptr;
    pryl::CurvedLabel* curved = nullptr;
};

// The default curve is an arch that peaks over the middle of the text, so of five characters
// number 2 gets the full height of 1 with no slope, while 1 and 3 lie on opposite slopes.
TEST_F(CurvedLabelFixture, CharactersRiseAlongTheArchAndTurnWithItsSlope) {
    const auto& chars = label->Characters();
    ASSERT_EQ(chars.size(), 5u);
    // The middle one is raised by the arch's height and stays upright.
    const auto mid = Flat(2);
    EXPECT_NEAR(Rise(2), 1, 1e-4);
    EXPECT_NEAR(chars[2].BottomLeft.x, mid.BottomLeft.x, 1e-3);
    EXPECT_NEAR(chars[2].BottomRight.y, chars[2].BottomLeft.y, 1e-3);
    // One on the way up rises part of the way and tilts up to the right;
    // its mirror on the way down tilts the other way.
    const float rise = Rise(1);
    EXPECT_GT(rise, 0.3f);
    EXPECT_LT(rise, 0.8f);
    EXPECT_GT(chars[1].BottomRight.y, chars[1].BottomLeft.y);
    EXPECT_LT(chars[3].BottomRight.y, chars[3].BottomLeft.y);
    // The ends stay near the line.
    for (size_t i : {0u, 4u}) EXPECT_LT(Rise(i), 0.15f) << i;
    // The single update is the one from the fixture's frame. Flat lays out labels of its own and
    // does not add to this count.
    EXPECT_EQ(label->VertexUpdates(), 1);
}

// The component decides by the text, the scale, and the number and values of the keys. Changing
// only a key's time or tangent therefore leaves the old shape standing until one of the others
// changes too.
TEST_F(CurvedLabelFixture, BendsAgainOnlyWhenTextScaleOrKeyValuesChange) {
    struct Case {
        const char* change;
        void (*apply)(pryl::CurvedLabel&, engine::TextLabel&);
        bool bends;
    };
    const Case cases[] = {
        {"nothing", [](pryl::CurvedLabel&, engine::TextLabel&) {}, false},
        {"a key's time", [](pryl::CurvedLabel& c, engine::TextLabel&) { c.VertexCurve.Keys[1].Time = 0.4f; }, false},
        {"a key's tangent", [](pryl::CurvedLabel& c, engine::TextLabel&) { c.VertexCurve.Keys[1].InTangent = 2; }, false},
        {"a key's value", [](pryl::CurvedLabel& c, engine::TextLabel&) { c.VertexCurve.Keys[1].Value = 3; }, true},
        {"the scale", [](pryl::CurvedLabel& c, engine::TextLabel&) { c.CurveScale = 10; }, true},
        {"the text", [](pryl::CurvedLabel&, engine::TextLabel& l) { l.SetText("XYZ"); }, true},
        {"another key", [](pryl::CurvedLabel& c, engine::TextLabel&) { c.VertexCurve.Keys.push_back({1.5f, 0, 0, 0}); }, true},
    };
    // The changes add up: the moved time and the new tangent are still in the curve when the value
    // case bends the text. Each case is measured against the count just before it, and one frame
    // must cause exactly one update or none.
    for (const auto& c : cases) {
        const int before = label->VertexUpdates();
        c.apply(*curved, *label);
        h.Step();
        EXPECT_EQ(label->VertexUpdates() - before, c.bends ? 1 : 0) << c.change;
    }
}

// The width inside the padding is divided by the columns, and each share is split into cell and
// gap by the spacing fraction. For 1000 - 20 - 30 = 950 and three columns the share is 316.67: a
// cell of 285 and a gap of 31.67. As the gap after the last column is not used, the cells do not
// fill the width completely. Cells and gaps are square.
TEST(LayoutGridCellScaler, ColumnsShareTheWidthInsideThePadding) {
    struct Case {
        float width;
        int left, right, columns;
        float spacing;
        float cell, gap;
    };
    const Case cases[] = {
        {1000, 20, 30, 3, 0.1f, 285, 31.6667f},
        {600, 0, 0, 2, 0, 300, 0},
        {500, 0, 0, 4, 0.2f, 100, 25},
        {500, 50, 50, 1, 0.5f, 200, 200},
        {300, 0, 0, 0, 0, 300, 0},  // no columns: one
    };
    for (const auto& c : cases) {
        const auto r = pryl::LayoutGridCellScaler::Compute(c.width, c.left, c.right, c.columns, c.spacing);
        EXPECT_NEAR(r.CellSize.x, c.cell, 1e-3) << c.width << " / " << c.columns;
        EXPECT_EQ(r.CellSize.y, r.CellSize.x);
        EXPECT_NEAR(r.Spacing.x, c.gap, 1e-3) << c.width << " / " << c.columns;
        EXPECT_EQ(r.Spacing.y, r.Spacing.x);
    }
}

TEST(LayoutGridCellScaler, FollowsTheContainerOnlyWhenItsSizeChanges) {
    testsupport::FrameHarness h;
    auto& go = h.Engine().CreateGameObject("Grid");
    auto& rect = go.AddComponent<engine::RectTransform>();
    rect.SizeDelta = {1000, 400};
    auto& grid = go.AddComponent<engine::GridLayoutGroup>();
    grid.Padding.Left = 20;
    grid.Padding.Right = 30;
    auto& scaler = go.AddComponent<pryl::LayoutGridCellScaler>();
    // The spacing fraction keeps its default; the expected 285 relies on that being 0.1.
    scaler.columnCount = 3;
    h.Step();
    EXPECT_NEAR(grid.CellSize.x, 285, 1e-3);
    // Setting a cell size by hand shows whether the scaler writes it in a frame where the
    // container did not change. It must compare the container's size, not the result.
    grid.CellSize = {1, 1};  // someone else's change stays while the size does
    h.Step();
    EXPECT_EQ(grid.CellSize, (engine::Vector2{1, 1}));
    // The new width gives 500 - 50 = 450, a share of 150 per column and a cell of 135.
    rect.SizeDelta = {500, 400};
    h.Step();
    EXPECT_NEAR(grid.CellSize.x, 450.0f / 3 * 0.9f, 1e-3);
}

// The place in the range is (value - min) / (max - min), held between 0 and 1: 15 in 10..20 gives
// 0.5. With min equal to max that would divide by zero, so the place is 0 below the limit and 1
// from the limit on.
TEST(ImageGradientProgressSetter, TintsByTheValuesPlaceInItsRange) {
    testsupport::FrameHarness h;
    auto& go = h.Engine().CreateGameObject("Bar");
    auto& image = go.AddComponent<engine::Image>();
    auto& setter = go.AddComponent<pryl::ImageGradientProgressSetter>();
    setter.Gradient.Keys = {{0, {0, 0, 0, 1}}, {1, {1, 0, 1, 1}}};
    struct Case {
        double min, max, value;
        engine::Color tint;
    };
    const Case cases[] = {
        {10, 20, 15, {0.5f, 0, 0.5f, 1}},  // the gradient's middle
        {10, 20, 10, {0, 0, 0, 1}},
        {10, 20, 20, {1, 0, 1, 1}},
        {10, 20, 35, {1, 0, 1, 1}},  // beyond the range: held at the end
        {10, 20, -5, {0, 0, 0, 1}},
        {5, 5, 4, {0, 0, 0, 1}},  // an empty range is a step
        {5, 5, 5, {1, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        setter.MinValue = c.min;
        setter.MaxValue = c.max;
        // The range has to be set before Bind, since the tint is worked out when the value
        // arrives; it is read straight afterwards without a frame.
        setter.Bind(Binding::Value(c.value));
        EXPECT_EQ(image.Tint, c.tint) << c.min << ".." << c.max << " at " << c.value;
    }
}

class Caption : public engine::binding::Context {
public:
    // The name given here is what Binding::At("Text") looks up in the context, so the two strings
    // must match.
    engine::binding::Property<std::string> Text{this, "Text"};
};

TEST(TextChangedCanvasRefresher, RelaysOutAfterEachNonEmptyText) {
    testsupport::FrameHarness h;
    auto model = std::make_shared<Caption>();
    auto& go = h.Engine().CreateGameObject("Box");
    go.AddComponent<engine::binding::ContextHolder>().SetContext(model);
    auto& group = go.AddComponent<engine::VerticalLayoutGroup>();
    auto& first = h.Engine().CreateGameObject("Header", &go);
    h.Engine().CreateGameObject("Body", &go);
    auto& refresher = go.AddComponent<pryl::TextChangedCanvasRefresher>();
    refresher.Data = Binding::At("Text");
    // Both counters are shared by the whole program, so what other tests or the set-up above left
    // in them has to be cleared before counting.
    engine::Canvas::ResetForcedUpdates();
    engine::LayoutRebuilder::Reset();
    h.Step();  // binds to the empty text: nothing
    EXPECT_EQ(engine::Canvas::ForcedUpdates(), 0);

    // No frame runs between the assignment and the checks: the change itself forces the canvas
    // twice, rebuilds the layout once, hides the first child and disables the group. Showing them
    // again takes time, still pending after 0.05 s and done by 0.11 s.
    model->Text = "Hello";
    EXPECT_EQ(engine::Canvas::ForcedUpdates(), 2);
    EXPECT_EQ(engine::LayoutRebuilder::Rebuilds(go), 1);
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_FALSE(group.Enabled);
    h.Step(1, 0.05f);
    EXPECT_FALSE(group.Enabled);
    h.Step(1, 0.06f);
    EXPECT_TRUE(group.Enabled);
    EXPECT_TRUE(first.ActiveSelf());

    // The count remains at 2 and the header visible, so an empty text must not begin the hide and
    // show again.
    model->Text = "";  // back to empty: nothing to lay out again
    EXPECT_EQ(engine::Canvas::ForcedUpdates(), 2);
    EXPECT_TRUE(first.ActiveSelf());
}

// The target is still off after 0.25 s of frames and back on by 0.35 s. Switching the object off
// and on starts this again at once, before any frame, so it hangs on the object being enabled and
// not on a start that happens once.
TEST(ComponentStartRefresh, SwitchesTheTargetOffForAMomentEachTimeItsObjectIsSwitchedOn) {
    testsupport::FrameHarness h;
    auto& go = h.Engine().CreateGameObject("Panel");
    auto& grid = go.AddComponent<engine::GridLayoutGroup>();
    go.AddComponent<pryl::ComponentStartRefresh>().Target = &grid;
    h.Step(1, 0.1f);
    EXPECT_FALSE(grid.Enabled);
    h.Step(1, 0.15f);
    EXPECT_FALSE(grid.Enabled);
    h.Step(1, 0.1f);
    EXPECT_TRUE(grid.Enabled);
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_FALSE(grid.Enabled);
    h.Step(3, 0.1f);
    EXPECT_TRUE(grid.Enabled);
}

// The size is set while the object is under A, so it is the move to B that clears it, without a
// frame. For a rectangle stretched between its anchors, a size delta of zero means exactly the
// size of the anchored area.
TEST(FillRectParentResetter, FillsItsAnchorsInEachNewParent) {
    testsupport::FrameHarness h;
    auto& a = h.Engine().CreateGameObject("A");
    auto& b = h.Engine().CreateGameObject("B");
    auto& go = h.Engine().CreateGameObject("Fill", &a);
    auto& rect = go.AddComponent<engine::RectTransform>();
    go.AddComponent<pryl::FillRectParentResetter>();
    rect.SizeDelta = {30, 40};
    go.SetParent(&b);
    EXPECT_EQ(rect.SizeDelta, (engine::Vector2{0, 0}));
}

// The list is applied by index up to the shorter of the two lengths. With one entry and two
// materials, the second gets neither 3100 nor 3000 but keeps the 2000 it was created with; a third
// entry for two materials is ignored. The single queue counts when the list is empty.
TEST(RenderPrioritySetter, ListOverridesTheQueueForAsManyMaterialsAsBothHave) {
    struct Case {
        int queue;
        std::vector<int> queues;
        int materials;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {3000, {3100}, 1, {3100}},
        {3000, {}, 1, {3000}},
        {3000, {3100}, 2, {3100, 2000}},
        {3000, {1, 2, 3}, 2, {1, 2}},
    };
    for (const auto& c : cases) {
        // A new harness for every case, because the setter applies its queues when it starts.
        // Materials and queues must both be filled in before the step.
        testsupport::FrameHarness h;
        auto& go = h.Engine().CreateGameObject("Mesh");
        auto& renderer = go.AddComponent<engine::Renderer>();
        for (int i = 0; i < c.materials; ++i) renderer.SharedMaterials.push_back(std::make_shared<engine::Material>());
        auto& setter = go.AddComponent<pryl::RenderPrioritySetter>();
        setter.queue = c.queue;
        setter.queues = c.queues;
        h.Step();
        std::vector<int> got;
        for (auto& m : renderer.SharedMaterials) got.push_back(m->RenderQueue);
        EXPECT_EQ(got, c.expected) << c.queues.size() << " queues, " << c.materials << " materials";
    }
}

}  // namespace
