/*
 * Drives popup managers through a PopupScene and checks the stack of open names, the visibility of
 * the views, the log lines and the model each view receives. Opening a popup puts its name on top
 * of the stack and hands its model to the ContextHolder on the view; closing takes the name off
 * but leaves that model in place. Later fixtures cover models found in the scene instead of passed
 * by the caller, and the ticking of shown models once a frame. Tests compare models by pointer, so
 * what matters is which object arrives, not its contents.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/binding/Property.h"
#include "framework/ContextHolder.h"
#include "framework/PopupManager.h"
#include "framework/UpdatedContext.h"
#include "support/PopupScene.h"
#include "widgets/PopupViewHost.h"

namespace {

using Names = std::vector<std::string>;
using testsupport::PopupScene;

class Model : public engine::binding::Context {
public:
    engine::binding::Property<int> Value{this, "Value", 0};
};

// Gives each test a new scene with three plain popups, registered but not yet open, so a stack
// left by one test can't reach the next.
class PopupStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"A", "B", "C"}) scene.AddPopup({.Name = name, .Path = name});
    }
    PopupScene scene;
    // Bound to a member of scene, so it has to stay declared after it: members are initialised in
    // declaration order.
    pryl::PopupManager& popups = scene.Popups;
};

TEST_F(PopupStackTest, ReopeningBringsAPopupToTheTopOnce) {
    popups.OpenPopup("A", nullptr);
    popups.OpenPopup("B", nullptr);
    popups.OpenPopup("A", nullptr);
    // The list runs from bottom to top. A was at the bottom, and opening it again moves its entry
    // instead of adding a second one.
    EXPECT_EQ(popups.OpenPopups(), (Names{"B", "A"}));
    EXPECT_TRUE(popups.IsTopPopup(std::string("A")));
    EXPECT_TRUE(popups.IsAnyPopup("B"));
    EXPECT_FALSE(popups.IsTopPopup(std::string("B")));
    EXPECT_TRUE(scene.IsShown("A"));
    EXPECT_TRUE(scene.IsShown("B"));
    EXPECT_FALSE(scene.IsShown("C"));

    popups.CloseTopPopup();
    EXPECT_EQ(popups.OpenPopups(), (Names{"B"}));
    EXPECT_FALSE(scene.IsShown("A"));
}

TEST_F(PopupStackTest, AnUnknownNameIsLoggedAndChangesNothing) {
    popups.OpenPopup("A", nullptr);
    auto model = std::make_shared<Model>();
    popups.OpenPopup("Nowhere", model);
    EXPECT_TRUE(scene.Log.Contains(engine::LogLevel::Warning, "[PopupManager] popup with name Nowhere is unknown"));
    EXPECT_EQ(popups.OpenPopups(), (Names{"A"}));
    EXPECT_EQ(popups.PopupContext("Nowhere"), nullptr);
    // The local pointer is the sole owner again, so the manager kept no reference to a model it
    // had no popup for.
    EXPECT_EQ(model.use_count(), 1);
}

TEST_F(PopupStackTest, ClosingByNameTopAndAll) {
    struct Case {
        const char* what;
        std::function<void(pryl::PopupManager&)> close;
        Names left;
        // Names expected to stay open, bottom first; the same list decides below which views must
        // be shown.
        const char* logLine;
    };
    const std::vector<Case> cases = {
        {"the middle one", [](auto& p) { p.ClosePopup("B"); }, {"A", "C"}, "[PopupManager] Closing popup: B"},
        {"one that is not open", [](auto& p) { p.ClosePopup("Generic"); }, {"A", "B", "C"},
         "[PopupManager] Closing popup: Generic"},
        {"an unknown one", [](auto& p) { p.ClosePopup("Nowhere"); }, {"A", "B", "C"},
         "[PopupManager] Closing popup: Nowhere"},
        {"the top", [](auto& p) { p.CloseTopPopup(); }, {"A", "B"}, "[PopupManager] Closing top popup"},
        {"all", [](auto& p) { p.CloseAllPopups(); }, {}, "[PopupManager] Closing all popup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one scene, so whatever the previous one left open is closed before A, B
        // and C go up again.
        popups.CloseAllPopups();
        for (const char* name : {"A", "B", "C"}) popups.OpenPopup(name, nullptr);
        // The reset above logs closing lines of its own. Without this clear, its "Closing all
        // popup" would satisfy the last case even if the call under test logged nothing.
        scene.Log.Clear();
        c.close(popups);
        EXPECT_EQ(popups.OpenPopups(), c.left);
        // The line is expected even when nothing closes, as for Generic and Nowhere: it records
        // the request, not the result.
        EXPECT_TRUE(scene.Log.Contains(engine::LogLevel::Info, c.logLine));
        for (const char* name : {"A", "B", "C"}) {
            const bool open = std::find(c.left.begin(), c.left.end(), name) != c.left.end();
            EXPECT_EQ(scene.IsShown(name), open) << name;
        }
    }
}

TEST_F(PopupStackTest, AnEmptyStackAnswersTheNullName) {
    EXPECT_TRUE(popups.IsStackEmpty());
    // An empty stack has no top name, and nullopt stands for exactly that; once A is open the same
    // question is answered with false.
    EXPECT_TRUE(popups.IsTopPopup(std::nullopt));
    popups.CloseTopPopup();  // nothing to close
    EXPECT_TRUE(popups.IsStackEmpty());
    popups.OpenPopup("A", nullptr);
    EXPECT_FALSE(popups.IsTopPopup(std::nullopt));
    EXPECT_FALSE(popups.IsStackEmpty());
}

TEST_F(PopupStackTest, TheModelGoesToTheViewAndNullKeepsIt) {
    auto first = std::make_shared<Model>();
    auto second = std::make_shared<Model>();
    // Fetched before the first opening and used to the end, so the checks follow one holder
    // through closing, reopening and a change of model.
    auto* holder = scene.View("A").GetComponent<pryl::ContextHolder>();

    popups.OpenPopup("A", first);
    EXPECT_EQ(holder->Context(), first);
    popups.CloseAllPopups();
    popups.OpenPopup("A", nullptr);
    // A null model means "keep what is there", so first outlives CloseAllPopups and is still shown
    // after the reopening.
    EXPECT_EQ(holder->Context(), first);
    EXPECT_EQ(popups.PopupContext("A"), first);
    popups.OpenPopup("A", second);  // an open popup takes the new model
    EXPECT_EQ(holder->Context(), second);
    EXPECT_EQ(popups.PopupContext("A"), second);
    EXPECT_EQ(popups.OpenPopups(), (Names{"A"}));
}

TEST_F(PopupStackTest, ATargetWithoutHolderWarnsAndOpensAllTheSame) {
    auto& bare = scene.Frames.Engine().CreateGameObject("Bare");
    pryl::PopupDefinition definition;
    definition.Name = "Bare";
    definition.Target = &bare;
    // Registered straight in the definition list with Target already set to an object that has no
    // ContextHolder, so there is nowhere to put the model.
    popups.PopupsDefinitions.push_back(definition);

    popups.OpenPopup("Bare", std::make_shared<Model>());
    EXPECT_TRUE(scene.Log.Contains(engine::LogLevel::Warning, "popup Bare has no context holder"));
    EXPECT_TRUE(popups.IsTopPopup(std::string("Bare")));
    EXPECT_TRUE(bare.Active);
}

class PopupSceneLayout : public ::testing::Test {
protected:
    // Odd sizes make the halves fractional, 540.5 and 1200.5, so the centre check below can tell
    // rounding down from rounding up.
    void SetUp() override { engine::Device::SetScreenSize(1081, 2401); }
    // The screen size is static and outlives the fixture; left at the odd size it would carry over
    // into later tests in the same process.
    void TearDown() override { engine::Device::SetScreenSize(1080, 2400); }
    PopupScene scene;
    pryl::PopupManager& popups = scene.Popups;
};

TEST_F(PopupSceneLayout, AnOffsetPopupIsCentredOpenAndParkedClosed) {
    auto& view = scene.AddPopup({.Name = "Offset", .Path = "Offset", .UseDefaultBlocker = true, .UseOffset = true});
    EXPECT_TRUE(view.Active);
    // Registering the popup is enough to park it, before any opening. An offset popup stays Active
    // when closed, so its position tells whether it is open, not that flag.
    EXPECT_EQ(view.LocalPosition, (engine::Vector3{10000, 10000, 0}));

    popups.OpenPopup("Offset", nullptr);
    EXPECT_EQ(view.LocalPosition, (engine::Vector3{540, 1200, 0}));  // halves rounded toward 0
    EXPECT_TRUE(popups.DefaultBlocker->Active);

    popups.ClosePopup("Offset");
    EXPECT_TRUE(view.Active);
    EXPECT_EQ(view.LocalPosition, (engine::Vector3{10000, 10000, 0}));
    EXPECT_FALSE(popups.DefaultBlocker->Active);  // a parked popup shows no blocker
}

TEST_F(PopupSceneLayout, TheBlockerFollowsThePopupsThatAskForIt) {
    scene.AddPopup({.Name = "Blocking", .Path = "Blocking", .UseDefaultBlocker = true});
    scene.AddPopup({.Name = "Free", .Path = "Free", .UseDefaultBlocker = false});
    popups.OpenPopup("Free", nullptr);
    EXPECT_FALSE(popups.DefaultBlocker->Active);
    popups.OpenPopup("Blocking", nullptr);
    EXPECT_TRUE(popups.DefaultBlocker->Active);
    // Free is still open underneath, but it doesn't ask for the blocker, so the blocker goes with
    // Blocking.
    popups.ClosePopup("Blocking");
    EXPECT_FALSE(popups.DefaultBlocker->Active);
    EXPECT_TRUE(scene.IsShown("Free"));
}

TEST(PopupManagers, EachKeepsItsOwnStackAndTheHostFindsThemAll) {
    PopupScene scene;
    auto& hubObject = scene.Frames.Engine().CreateGameObject("Hub");
    auto& hub = hubObject.AddComponent<pryl::PopupManager>();
    // Gives the hub's manager its own Generic definition; a name opened on one manager must not
    // show up in the other's stack.
    pryl::PopupViewHost::AddFrameworkPopups(hub);

    auto message = std::make_shared<Model>();
    hub.OpenPopup("Generic", message);
    scene.Popups.OpenPopup("Info", nullptr);
    EXPECT_EQ(hub.OpenPopups(), (Names{"Generic"}));
    EXPECT_EQ(scene.Popups.OpenPopups(), (Names{"Info"}));

    auto live = pryl::PopupManager::LiveManagers();
    EXPECT_NE(std::find(live.begin(), live.end(), &hub), live.end());
    EXPECT_NE(std::find(live.begin(), live.end(), &scene.Popups), live.end());

    // Asked about hub alone, so Info, open on the scene's manager at the same moment, must not be
    // in the result.
    const auto shown = pryl::PopupViewHost::Shown(hub);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Name, "Generic");
    EXPECT_EQ(shown[0].Path, "Generic");
    EXPECT_EQ(shown[0].Context, message);
    EXPECT_TRUE(shown[0].OnTop);

    scene.Frames.Engine().Destroy(hubObject);
    // The list is fetched again after the destroy. From here on hub serves as an address to
    // compare, and nothing is called through it.
    live = pryl::PopupManager::LiveManagers();
    EXPECT_EQ(std::find(live.begin(), live.end(), &hub), live.end());
}

// ---- popups whose model is found in the scene -------------------------------------

class SceneRoot : public engine::binding::Context {
public:
    // Starts with a model, so the path "Options" resolves unless a test sets the property to null
    // first.
    engine::binding::Property<std::shared_ptr<Model>> Options{this, "Options", std::make_shared<Model>()};
};

class ExistingContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lookup starts from the context on the App object, so root has to be in place before
        // a test opens the popup.
        scene.App.AddComponent<pryl::ContextHolder>().SetContext(root);
        scene.AddPopup({.Name = "Options", .Path = "Options", .UseExistingContext = true});
    }
    PopupScene scene;
    std::shared_ptr<SceneRoot> root = std::make_shared<SceneRoot>();
};

TEST_F(ExistingContextTest, TheModelComesFromTheSceneAndTheCallersIsIgnored) {
    scene.Popups.OpenPopup("Options", std::make_shared<Model>());
    auto* holder = scene.View("Options").GetComponent<pryl::ContextHolder>();
    EXPECT_EQ(holder->Context().get(), root->Options.Get().get());
    EXPECT_EQ(scene.Popups.PopupContext("Options").get(), root->Options.Get().get());
}

TEST_F(ExistingContextTest, ANewModelAtThePathReplacesTheDroppedOne) {
    scene.Popups.OpenPopup("Options", nullptr);
    // Held weakly so that the test itself doesn't keep the old model alive and spoil the expiry
    // check.
    std::weak_ptr<Model> old = root->Options.Get();
    auto fresh = std::make_shared<Model>();
    root->Options = fresh;  // the scene rebuilds its child (a prestige, say)

    EXPECT_TRUE(old.expired());  // nothing keeps the dropped model
    auto* holder = scene.View("Options").GetComponent<pryl::ContextHolder>();
    // The popup was open during the swap, and its holder has followed to the new model without
    // being reopened.
    EXPECT_EQ(holder->Context().get(), fresh.get());
    scene.Popups.ClosePopup("Options");
    scene.Popups.OpenPopup("Options", nullptr);
    EXPECT_EQ(scene.Popups.PopupContext("Options").get(), fresh.get());
}

TEST_F(ExistingContextTest, APathThatFindsNothingWarnsAndOpens) {
    root->Options = nullptr;
    scene.Popups.OpenPopup("Options", nullptr);
    EXPECT_TRUE(scene.Log.Contains(engine::LogLevel::Warning, "popup Options finds no screen model at \"Options\""));
    EXPECT_TRUE(scene.Popups.IsTopPopup(std::string("Options")));
    auto later = std::make_shared<Model>();
    // Unlike the swap above, this popup was opened with no model, so one arriving later is not
    // picked up until the next OpenPopup looks the path up again.
    root->Options = later;
    EXPECT_EQ(scene.Popups.PopupContext("Options"), nullptr);  // it was never shown with one
    scene.Popups.OpenPopup("Options", nullptr);
    EXPECT_EQ(scene.Popups.PopupContext("Options").get(), later.get());
}

// ---- a shown popup's model is ticked --------------------------------------------------

class CountingModel : public pryl::UpdatedContext {
public:
    std::vector<float> Updates;
    // Runs inside Update, after the tick is recorded, so a test can change the popup stack in the
    // middle of a tick.
    std::function<void()> OnUpdate;
    void Update(float elapsed) override {
        Updates.push_back(elapsed);
        if (OnUpdate) OnUpdate();
    }
};

TEST(PopupTicks, AShownModelTicksOnceAFrameWithTheFrameTime) {
    PopupScene scene;
    scene.AddPopup({.Name = "Ticked", .Path = "Ticked"});
    scene.AddPopup({.Name = "Owned", .Path = "Owned", .TickModel = false});
    auto ticked = std::make_shared<CountingModel>();
    auto owned = std::make_shared<CountingModel>();
    scene.Popups.OpenPopup("Ticked", ticked);
    scene.Popups.OpenPopup("Owned", owned);

    scene.Frames.Step(3, 0.25f);
    // 0.25 has an exact binary form, so comparing the floats for equality is sound.
    EXPECT_EQ(ticked->Updates, (std::vector<float>{0.25f, 0.25f, 0.25f}));
    EXPECT_TRUE(owned->Updates.empty());  // its owner ticks it

    scene.Popups.ClosePopup("Ticked");
    scene.Frames.Step(2, 0.25f);
    EXPECT_EQ(ticked->Updates.size(), 3u);  // not while closed
}

TEST(PopupTicks, AModelMayCloseItsPopupInItsUpdate) {
    PopupScene scene;
    scene.AddPopup({.Name = "Ticked", .Path = "Ticked"});
    auto model = std::make_shared<CountingModel>();
    // Closes the popup, reopens it with the same model, replaces that model and closes again, all
    // while the first model's Update is still on the stack. The manager's tick has to hold its own
    // reference meanwhile, or the replacement would destroy the model and the function being run.
    model->OnUpdate = [&] {
        scene.Popups.ClosePopup("Ticked");
        scene.Popups.OpenPopup("Ticked", nullptr);
        scene.Popups.OpenPopup("Ticked", std::make_shared<CountingModel>());
        scene.Popups.ClosePopup("Ticked");
    };
    std::weak_ptr<CountingModel> watch = model;
    // Moved in, so the test keeps no owning pointer; watch then shows whether the tick let go of
    // its reference afterwards.
    scene.Popups.OpenPopup("Ticked", std::move(model));
    scene.Frames.Step(2);
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(scene.Popups.IsStackEmpty());
}

}  // namespace
