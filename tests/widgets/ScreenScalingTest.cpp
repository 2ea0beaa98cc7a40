// The canvas scaler over screen sizes and densities, the safe-area insets and
// their fillers, and taps told from swipes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/ResetRegistry.h"
#include "engine/Settings.h"
#include "engine/Slider.h"
#include "engine/Sprite.h"
#include "support/FrameHarness.h"
#include "support/TempProfile.h"
#include "widgets/AspectImage.h"
#include "widgets/DpCanvasScaler.h"
#include "widgets/InputTracker.h"
#include "widgets/UISafeArea.h"

namespace {

using engine::Vector2;
using pryl::DpCanvasScaler;

// Gives each test its own engine and, through Screen(), a root canvas with a scaler. Screen size,
// density and input belong to the process and not to the engine, so the destructor has to reset
// them.
class ScreenFixture : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the engine and its objects still exist while the
    // shared state is reset.
    ~ScreenFixture() override {
        engine::Input::Reset();
        engine::ResetRegistry::ResetAll();
    }

    // A root canvas with its scaler on a screen of w x h pixels.
    DpCanvasScaler& Screen(int w, int h, float dpi) {
        // Size and density are set before the scaler exists, so it never works with the values of
        // an earlier screen.
        engine::Device::SetScreenSize(w, h);
        engine::Device::SetDpi(dpi);
        root = &h_.Engine().CreateGameObject("Canvas");
        root->AddComponent<engine::RectTransform>();
        canvas = &root->AddComponent<engine::Canvas>();
        // The game object owns the scaler, so the reference is good only as long as root is.
        return root->AddComponent<DpCanvasScaler>();
    }

    // Declared before the engine so that it is made first and destroyed last.
    testsupport::TempProfile profile;
    testsupport::FrameHarness h_;
    engine::GameObject* root = nullptr;
    engine::Canvas* canvas = nullptr;
};

using ScaleFactorTest = ScreenFixture;

// The factor starts from the density and the physical size, is multiplied by the UI scaling, and
// is then capped so that the canvas keeps at least minSize units. For the upright phone 420/120 =
// 3.5 would leave 1080/3.5 = 309 units of width; the cap 1080/800 = 1.35 keeps 800.
TEST_F(ScaleFactorTest, FollowsPhysicalSizeThenKeepsTheMinimumCanvas) {
    struct Case {
        const char* what;
        int w, h;
        float dpi, uiScaling;
        Vector2 minSize;
        float factor;
    };
    // Both sides cap the factor and the smaller cap wins: the turned phone allows 2340/800 = 2.925
    // by width but 1080/480 = 2.25 by height. On the large monitor the caps are 3.2 and 3.33, so
    // both 2.0 and 2.0 * 1.5 = 3.0 pass unchanged.
    const Case cases[] = {
        {"6.1 in phone: 420/120 = 3.5, then 1080/800", 1080, 2340, 420, 1, {800, 480}, 1.35f},
        {"10 in tablet: 264/80 = 3.3, then 1536/800", 1536, 2048, 264, 1, {800, 480}, 1.92f},
        {"no density: 96 dpi, 26.8 in, 96/80", 1080, 2340, 0, 1, {800, 480}, 1.2f},
        {"landscape phone: width cap, then 1080/480", 2340, 1080, 420, 1, {800, 480}, 2.25f},
        {"large monitor uncapped: 160/80", 2560, 1600, 160, 1, {800, 480}, 2.0f},
        {"UI scaling multiplies before the caps", 2560, 1600, 160, 1.5f, {800, 480}, 3.0f},
        {"UI scaling is still capped", 1080, 2340, 420, 1.5f, {800, 480}, 1.35f},
        {"short screen: 3.125 in of 3.5 shrinks 320/96", 600, 1000, 320, 1, {100, 100}, 320.0f / 96 * 3.125f / 3.5f},
    };
    for (const auto& c : cases) {
        testsupport::FrameHarness h;
        engine::Device::SetScreenSize(c.w, c.h);
        engine::Device::SetDpi(c.dpi);
        auto& go = h.Engine().CreateGameObject("Canvas");
        auto& cv = go.AddComponent<engine::Canvas>();
        // Stored before the scaler is added, as if kept from an earlier run. Rows with a scaling
        // of 1 store nothing and so test the default as well.
        if (c.uiScaling != 1) engine::Settings::Main().SetFloat("UIScaling", c.uiScaling);
        auto& slider = go.AddComponent<engine::Slider>();
        slider.MaxValue = 10;
        auto& scaler = go.AddComponent<DpCanvasScaler>();
        scaler.m_minWidthHeight = c.minSize;
        scaler.ScalingSlider = &slider;
        h.Step(2);
        EXPECT_NEAR(cv.ScaleFactor(), c.factor, 1e-4) << c.what;
        // The static value must follow the root canvas, for code that has no canvas at hand.
        EXPECT_NEAR(DpCanvasScaler::CurrentScaleFactor(), c.factor, 1e-4) << c.what;
        EXPECT_FLOAT_EQ(cv.ReferencePixelsPerUnit(), 100) << c.what;
        // Settings outlive the harness of a row, so a stored 1.5 would otherwise scale the rows
        // after it.
        engine::Settings::Main().DeleteAll();
    }
}

TEST_F(ScaleFactorTest, WritesTheCanvasOnlyWhenTheFactorChanges) {
    Screen(1080, 2340, 420);
    h_.Step(5);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.35f);
    // Later checks compare with this count, because the number of writes during start-up is not
    // fixed.
    const int writes = canvas->ScaleFactorWrites();
    EXPECT_LE(writes, 2);  // once, perhaps after a first guess before the scene's settings
    h_.Step(5);
    EXPECT_EQ(canvas->ScaleFactorWrites(), writes);
    EXPECT_EQ(canvas->ReferencePixelsPerUnitWrites(), 0);  // 100 is what the canvas has

    engine::Device::SetScreenSize(2340, 1080);  // the phone is turned
    h_.Step();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.25f);
    EXPECT_EQ(canvas->ScaleFactorWrites(), writes + 1);

    // Disabling puts the canvas back to 1 at once; no frame is run in between.
    root->GetComponent<DpCanvasScaler>()->Enabled = false;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
}

TEST_F(ScaleFactorTest, AScreenWithoutPixelsKeepsTheLastFactor) {
    Screen(1080, 2340, 420);
    h_.Step(2);
    // With no pixels the caps would be 0/800 and 0/480, a factor of 0. The scaler has to skip such
    // a screen and keep 1.35.
    engine::Device::SetScreenSize(0, 0);  // a window being made or minimised
    h_.Step();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.35f);
    EXPECT_FLOAT_EQ(DpCanvasScaler::CurrentScaleFactor(), 1.35f);
    // The scaler must pick up again by itself as soon as the screen has a size.
    engine::Device::SetScreenSize(2340, 1080);
    h_.Step();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.25f);
}

// A sprite decides the size when there is one: 40 x 20 pixels at factor 2 ask for 80 x 40. Width
// and Height count only without a sprite, and the factor does not touch them.
TEST(AspectImageTest, AsksForItsSpritesPixelsTimesTheLayoutFactorOrItsOwnSize) {
    struct Case {
        bool sprite;
        float factor, width, height;
        float preferredWidth, preferredHeight;
    };
    const Case cases[] = {
        {true, 2, 0, 0, 80, 40},
        {true, 0, 30, 10, 0, 0},  // the factor starts at 0: no room
        {false, 2, 30, 10, 30, 10},
        {false, 2, 0, 0, 0, 0},
    };
    testsupport::FrameHarness h;
    for (const auto& c : cases) {
        // Each row gets a new image, so a row without a sprite does not inherit the one before.
        auto& image = h.Engine().CreateGameObject("Icon").AddComponent<pryl::AspectImage>();
        if (c.sprite) {
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->PixelRect = {0, 0, 40, 20};
            image.Picture = sprite;
        }
        image.SetScaleFactor(c.factor);
        image.Width = c.width;
        image.Height = c.height;
        EXPECT_FLOAT_EQ(image.PreferredWidth(), c.preferredWidth);
        EXPECT_FLOAT_EQ(image.PreferredHeight(), c.preferredHeight);
    }
}

TEST_F(ScaleFactorTest, NestedCanvasesAreLeftAlone) {
    Screen(1080, 2340, 420);
    // A child of the root canvas, which makes its own canvas a nested one. The scaler on it must
    // do nothing, since the root's factor already applies to everything below.
    auto& inner = h_.Engine().CreateGameObject("Inner", root);
    auto& innerCanvas = inner.AddComponent<engine::Canvas>();
    inner.AddComponent<DpCanvasScaler>();
    h_.Step(2);
    EXPECT_FLOAT_EQ(innerCanvas.ScaleFactor(), 1);
    // Zero writes is stricter than a factor of 1: it rules out a scaler that writes the value the
    // canvas already has.
    EXPECT_EQ(innerCanvas.ScaleFactorWrites(), 0);
}

TEST_F(ScaleFactorTest, TheSliderRangeFitsTheScreenAndItsValueIsKeptAcrossRuns) {
    struct Case {
        int w, h;
        float maxValue;
    };
    // The top of the range is the largest factor the screen allows, but at most 2. At 2560 x 1600
    // the caps are 3.2 and 3.33, so it stays 2; at 2560 x 900 the height allows only 900/480 =
    // 1.875.
    for (const Case& c : {Case{1080, 2340, 1.35f}, Case{2560, 1600, 2.0f}, Case{2560, 900, 1.875f}}) {
        testsupport::FrameHarness h;
        engine::Device::SetScreenSize(c.w, c.h);
        auto& go = h.Engine().CreateGameObject("Canvas");
        go.AddComponent<engine::Canvas>();
        auto& slider = go.AddComponent<engine::Slider>();
        auto& scaler = go.AddComponent<DpCanvasScaler>();
        scaler.ScalingSlider = &slider;
        h.Step();
        EXPECT_FLOAT_EQ(slider.MaxValue, c.maxValue) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(slider.Value(), 1);
        EXPECT_FALSE(engine::Settings::Main().HasKey("UIScaling"));  // showing 1 stores nothing
    }

    auto& scaler = Screen(2560, 1600, 160);
    auto& slider = root->AddComponent<engine::Slider>();
    slider.MaxValue = 2;
    scaler.ScalingSlider = &slider;
    h_.Step(2);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2);
    slider.SetValue(1.25f);  // the player drags
    // The setting is written as the slider moves, before any frame runs; the canvas follows on the
    // next frame with 2 * 1.25 = 2.5.
    EXPECT_FLOAT_EQ(engine::Settings::Main().GetFloat("UIScaling"), 1.25f);
    h_.Step();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.5f);

    // A second engine with the settings left as they are stands for a restart. Screen size and
    // density are not set again, because the values given to Screen() above still hold.
    testsupport::FrameHarness next;  // the next run
    auto& go = next.Engine().CreateGameObject("Canvas");
    auto& cv = go.AddComponent<engine::Canvas>();
    auto& slider2 = go.AddComponent<engine::Slider>();
    auto& scaler2 = go.AddComponent<DpCanvasScaler>();
    scaler2.ScalingSlider = &slider2;
    next.Step(2);
    EXPECT_FLOAT_EQ(slider2.Value(), 1.25f);
    EXPECT_FLOAT_EQ(cv.ScaleFactor(), 2.5f);
}

// Adds a full-screen panel and four filler rectangles, which are meant to cover the margins the
// panel leaves free.
class SafeAreaTest : public ScreenFixture {
protected:
    // A 2560 x 1600 screen at 160 dpi: the factor is 2.
    pryl::UISafeArea& Panel() {
        Screen(2560, 1600, 160);
        auto& go = h_.Engine().CreateGameObject("Panel", root);
        panel = &go.AddComponent<engine::RectTransform>();
        // Anchored to all corners, so the offsets are distances from the parent's edges: positive
        // in OffsetMin and negative in OffsetMax both point inwards.
        panel->AnchorMin = {0, 0};
        panel->AnchorMax = {1, 1};
        // The values are all different and none is zero, so a test can tell offsets left alone
        // from offsets set to 0.
        panel->SetOffsetMin({5, 6});  // the scene's own offsets
        panel->SetOffsetMax({-7, -8});
        auto& area = go.AddComponent<pryl::UISafeArea>();
        // Goes over the addresses of the four members, so each one is filled in by the same loop.
        for (auto** filler : {&left, &right, &top, &bottom}) {
            *filler = &h_.Engine().CreateGameObject("Filler", root).AddComponent<engine::RectTransform>();
            (*filler)->SizeDelta = {0, 0};
        }
        area.LeftUnsafe = left;
        area.RightUnsafe = right;
        area.TopUnsafe = top;
        area.BottomUnsafe = bottom;
        return area;
    }

    // The engine owns these objects. The pointers dangle once root is destroyed, until Panel()
    // sets them again.
    engine::RectTransform* panel = nullptr;
    engine::RectTransform *left = nullptr, *right = nullptr, *top = nullptr, *bottom = nullptr;
};

TEST_F(SafeAreaTest, InsetsThePanelByTheMarginsInCanvasUnits) {
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        engine::SafeAreaRect area;
        bool ignoreTop;
        Vector2 offsetMin, offsetMax;
        float leftW, rightW, topH, bottomH;
    };
    // Margins are in pixels and offsets in canvas units, here pixels / 2: 1600 - 1520 = 80 px on
    // top gives 40 units. One margin on any side replaces the scene's offsets on the other sides
    // with 0, while a screen with no margins leaves them alone. With ignoreTop the top offset
    // stays at -8, yet the top filler still grows to 40.
    const Case cases[] = {
        {"notch of 80 px on top", {0, 0, 2560, 1520}, false, {0, 0}, {0, -40}, 0, 0, 40, 0},
        {"notch kept out with ignoreTop", {0, 0, 2560, 1520}, true, {0, 0}, {0, -8}, 0, 0, 40, 0},
        {"left 100 px, bottom 60 px", {100, 60, 2460, 1540}, false, {50, 30}, {0, 0}, 50, 0, 0, 30},
        {"right 40 px", {0, 0, 2520, 1600}, false, {0, 0}, {-20, 0}, 0, 20, 0, 0},
        {"no margins: the scene's offsets stay", {0, 0, 2560, 1600}, false, {5, 6}, {-7, -8}, 0, 0, 0, 0},
        {"a broken report changes nothing", {NaN, 0, 2560, 1600}, false, {5, 6}, {-7, -8}, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the panel is built, so its first look at the safe area already sees this
        // row's values.
        engine::Device::SetSafeArea(c.area);
        auto& area = Panel();
        area._ignoreTop = c.ignoreTop;
        h_.Step(2);
        EXPECT_NEAR(panel->OffsetMin().x, c.offsetMin.x, 1e-4);
        EXPECT_NEAR(panel->OffsetMin().y, c.offsetMin.y, 1e-4);
        EXPECT_NEAR(panel->OffsetMax().x, c.offsetMax.x, 1e-4);
        EXPECT_NEAR(panel->OffsetMax().y, c.offsetMax.y, 1e-4);
        EXPECT_NEAR(left->Size().x, c.leftW, 1e-4);
        EXPECT_NEAR(right->Size().x, c.rightW, 1e-4);
        EXPECT_NEAR(top->Size().y, c.topH, 1e-4);
        EXPECT_NEAR(bottom->Size().y, c.bottomH, 1e-4);
        // The engine is shared by the rows, so the old canvas is removed and a frame run before
        // the next row builds its own.
        h_.Engine().Destroy(*root);
        h_.Step();
    }
}

TEST_F(SafeAreaTest, ANewSafeAreaIsAppliedWhenThePanelResizesOrWhenForced) {
    engine::Device::SetSafeArea({0, 0, 2560, 1520});
    auto& area = Panel();
    h_.Step(2);
    EXPECT_NEAR(panel->OffsetMax().y, -40, 1e-4);

    // The top margin grows to 100 px, or 50 units, but the panel does not poll for it and stays at
    // -40 after a frame.
    engine::Device::SetSafeArea({0, 0, 2560, 1500});  // nothing told the panel
    h_.Step();
    EXPECT_NEAR(panel->OffsetMax().y, -40, 1e-4);

    // Pulling the top anchor down makes the rectangle smaller, and that change of size is what
    // makes the panel read the safe area again.
    panel->AnchorMax = {1, 0.9f};  // its rectangle changes size
    h_.Step();
    EXPECT_NEAR(panel->OffsetMax().y, -50, 1e-4);
    EXPECT_NEAR(top->Size().y, 50, 1e-4);

    // Moves the offset by hand to show whether the next calls write it. Without force, unchanged
    // insets are skipped and the 0 stays; with force they are written again.
    panel->SetOffsetMax({0, 0});
    area.UpdateSafeArea(false);  // same insets: not applied again
    EXPECT_NEAR(panel->OffsetMax().y, 0, 1e-4);
    area.UpdateSafeArea(true);
    EXPECT_NEAR(panel->OffsetMax().y, -50, 1e-4);
}

// Records what the tracker reports. Both events are connected, because the tracker listens only
// when each has a listener.
class InputTrackerTest : public ScreenFixture {
protected:
    InputTrackerTest() {
        tracker = &h_.Engine().CreateGameObject("Input").AddComponent<pryl::InputTracker>();
        connections.Add(tracker->OnClick.Connect([this](Vector2 at, std::optional<std::string> path) {
            clicks.push_back({at, path});
        }));
        connections.Add(tracker->OnSwipe.Connect([this](const pryl::SwipeData& s) { swipes.push_back(s); }));
    }

    // Presses at `from`, releases at `to` after `frames` frames of 0.05 s.
    void Gesture(Vector2 from, Vector2 to, int frames) {
        // The press and the first frame come first, then the remaining frames, then the release
        // with a frame of its own. The pointer is thus held for frames * 0.05 s: 4 frames give 0.2
        // s.
        engine::Input::PressPointer(from);
        h_.Step(1, 0.05f);
        if (frames > 1) h_.Step(frames - 1, 0.05f);
        engine::Input::ReleasePointer(to);
        h_.Step(1, 0.05f);
    }

    struct Click {
        Vector2 at;
        std::optional<std::string> path;
    };
    pryl::InputTracker* tracker = nullptr;
    engine::Connections connections;
    std::vector<Click> clicks;
    std::vector<pryl::SwipeData> swipes;
};

TEST_F(InputTrackerTest, AReleaseIsASwipeOnlyWhenItMovedAndLasted) {
    struct Case {
        const char* what;
        Vector2 to;
        int frames;  // of 0.05 s
        bool swipe;
    };
    // Both limits must be passed. 50 px in 0.05 s is too short and exactly 1 px in 0.5 s is too
    // little, while about 3.2 px in 0.15 s is enough.
    const Case cases[] = {
        {"50 px after 0.05 s", {150, 100}, 1, false},
        {"50 px after 0.2 s", {150, 100}, 4, true},
        {"half a pixel after 0.5 s", {100.5f, 100}, 10, false},
        {"exactly 1 px after 0.5 s", {101, 100}, 10, false},
        {"3 px diagonally after 0.15 s", {102, 102.5f}, 3, true},
    };
    for (const auto& c : cases) {
        clicks.clear();
        swipes.clear();
        Gesture({100, 100}, c.to, c.frames);
        // A release gives exactly one event: never both and never none. It also makes the element
        // reads below valid.
        ASSERT_EQ(swipes.size() + clicks.size(), 1u) << c.what;
        EXPECT_EQ(swipes.size(), c.swipe ? 1u : 0u) << c.what;
        if (c.swipe) {
            EXPECT_EQ(swipes[0].StartPosition, (Vector2{100, 100}));
            EXPECT_EQ(swipes[0].EndPosition, c.to);
            EXPECT_NEAR(swipes[0].Duration, c.frames * 0.05f, 1e-4) << c.what;
            // The milliseconds are cut off and not rounded, so the expectation is computed from
            // the reported duration in the same way.
            EXPECT_EQ(swipes[0].DurationMs, static_cast<int>(swipes[0].Duration * 1000));
        } else {
            EXPECT_EQ(clicks[0].at, (Vector2{100, 100})) << c.what;  // where the press began
        }
    }
}

TEST_F(InputTrackerTest, AClickNamesTheElementOrTheWorldObjectUnderThePress) {
    auto& canvas = h_.Engine().CreateGameObject("Canvas");
    auto& shop = h_.Engine().CreateGameObject("Shop", &canvas);
    auto& buy = h_.Engine().CreateGameObject("BuyButton", &shop);
    auto& map = h_.Engine().CreateGameObject("MapController", &canvas);
    auto& harbour = h_.Engine().CreateGameObject("Harbour", &h_.Engine().CreateGameObject("World"));
    engine::GameObject* underInterface = nullptr;
    engine::GameObject* underWorld = nullptr;
    // The lambdas refer to the two local pointers, so changing those is enough to set up a row. No
    // gesture may run after this body, when the locals are gone.
    engine::Input::InterfaceRaycast = [&](Vector2) { return underInterface; };
    engine::Input::PhysicsRaycast = [&](Vector2) { return underWorld; };

    struct Case {
        engine::GameObject* element;
        engine::GameObject* world;
        std::optional<std::string> path;
    };
    // The interface wins over the world behind it, with one exception: a hit on MapController
    // counts as a hit on the world. When the world has nothing there either, the click carries no
    // path.
    const Case cases[] = {
        {&buy, &harbour, "/Canvas/Shop/BuyButton"},
        {nullptr, &harbour, "/World/Harbour"},
        {&map, &harbour, "/World/Harbour"},
        {&map, nullptr, std::nullopt},
        {nullptr, nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        clicks.clear();
        underInterface = c.element;
        underWorld = c.world;
        Gesture({10, 10}, {10, 10}, 1);
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0].path, c.path) << c.path.value_or("none");
    }
}

TEST_F(InputTrackerTest, ListensOnlyWhileBothEventsHaveListeners) {
    // Drops both of the fixture's listeners, then only the click is connected again. The same
    // gesture gives a click in the test above, but here it must give nothing.
    connections.Clear();
    auto only = tracker->OnClick.Connect([this](Vector2 at, std::optional<std::string> path) {
        clicks.push_back({at, path});
    });
    Gesture({10, 10}, {10, 10}, 1);
    EXPECT_TRUE(clicks.empty());
}

}  // namespace
