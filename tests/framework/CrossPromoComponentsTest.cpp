/*
 * Exercises the cross-promotion components against a model whose properties the tests change while
 * components are bound to it. Values travel from a property through Bind into a setter, and the
 * tests then read the effect from the web view, the video player or the recorded application
 * requests. Those requests are shared by the whole process, so the fixture resets them around each
 * test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/VideoPlayer.h"
#include "engine/binding/Property.h"
#include "framework/CrossPromoComponents.h"
#include "framework/UiTestObjectExtensions.h"
#include "support/PopupScene.h"

namespace {

class PromoModel : public engine::binding::Context {
public:
    engine::binding::Property<std::string> Url{this, "Url"};
    engine::binding::Property<int> Count{this, "Count", 0};
};

class CrossPromoComponentsTest : public ::testing::Test {
protected:
    // Reset before and after, so requests left by an earlier test cannot upset the count of
    // recorded ones, and none are left behind for later tests.
    CrossPromoComponentsTest() { engine::Application::Reset(); }
    ~CrossPromoComponentsTest() override { engine::Application::Reset(); }

    testsupport::PopupScene scene;
    // Created from scene, so it has to stay declared below it: members are initialised in
    // declaration order.
    engine::GameObject& popup = scene.Frames.Engine().CreateGameObject("CrossPromoView");
    std::shared_ptr<PromoModel> model = std::make_shared<PromoModel>();
};

TEST_F(CrossPromoComponentsTest, InteractionOpensTheBoundAddressAndFollowsChanges) {
    auto& interaction = popup.AddComponent<pryl::CrossPromoInteraction>();
    model->Url = "https://store.example/first";
    interaction.Bind(model, "Url");
    // Changed after Bind and before OpenStore, so the single recorded request shows that the
    // current value is used and that binding alone opens nothing.
    model->Url = "https://store.example/second";
    interaction.OpenStore();
    auto recorded = engine::Application::Recorded();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].Kind, engine::ApplicationRequest::OpenUrl);
    EXPECT_EQ(recorded[0].Value, "https://store.example/second");
}

TEST_F(CrossPromoComponentsTest, InteractionClosesOnlyTheCrossPromoPopup) {
    auto& appMain = scene.App.AddComponent<testsupport::StubMain>();
    appMain.SetPopupManager(&scene.Popups);
    scene.AddPopup({.Name = "CrossPromo", .Path = "CrossPromo"});
    // The second popup is there to show that closing goes by name and does not simply empty the
    // list.
    scene.AddPopup({.Name = "Other", .Path = "Other"});
    scene.Popups.OpenPopup("CrossPromo", model);
    scene.Popups.OpenPopup("Other", model);
    popup.AddComponent<pryl::CrossPromoInteraction>().CloseCrossPromo();
    EXPECT_EQ(scene.Popups.OpenPopups(), std::vector<std::string>{"Other"});
}

TEST_F(CrossPromoComponentsTest, PlayableMakesOneWebViewAndLetsTheViewerCloseIt) {
    auto& playable = popup.AddComponent<pryl::CrossPromoPlayable>();
    // Set before an address arrives, because the view created at that moment is expected to carry
    // this rectangle.
    playable.Rect = {10, 20, 300, 400};
    playable.Bind(model, "Url");  // empty: nothing yet
    EXPECT_EQ(playable.WebView(), nullptr);

    model->Url = "https://ads.example/playable";
    engine::WebView* view = playable.WebView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->LoadedUrl(), "https://ads.example/playable");
    EXPECT_EQ(view->ReferenceRect, (engine::Rect{10, 20, 300, 400}));
    EXPECT_TRUE(view->Shown());
    EXPECT_FALSE(view->ShownWithFade());
    EXPECT_FALSE(view->ShownWithEdge());
    EXPECT_FLOAT_EQ(view->ShowDuration(), 0.4f);

    model->Url = "https://ads.example/other";
    EXPECT_EQ(playable.WebView(), view);  // reused
    EXPECT_EQ(view->LoadedUrl(), "https://ads.example/other");

    // Closing has two stages: the component gives up its pointer at once, while the WebView leaves
    // the game object only after the next frame step. The local view pointer must not be used past
    // that step.
    EXPECT_TRUE(view->RequestClose());
    EXPECT_EQ(playable.WebView(), nullptr);
    scene.Frames.Step();
    EXPECT_EQ(popup.GetComponent<engine::WebView>(), nullptr);
}

TEST_F(CrossPromoComponentsTest, VideoPlaysEachAddressOnceAndIgnoresAnEmptyOne) {
    auto& player = popup.AddComponent<engine::VideoPlayer>();
    // Looping and double speed are deliberately unlike the expected values, so the checks prove
    // that starting a clip sets both.
    player.IsLooping = true;
    player.PlaybackSpeed = 2;
    auto& video = popup.AddComponent<pryl::CrossPromoVideo>();
    model->Url = "https://ads.example/clip.mp4";
    video.Bind(model, "Url");
    EXPECT_EQ(player.PlayingUrl(), "https://ads.example/clip.mp4");
    EXPECT_FALSE(player.IsLooping);
    EXPECT_FLOAT_EQ(player.PlaybackSpeed, 1.0f);

    model->Url = "";
    EXPECT_EQ(player.PlayingUrl(), "https://ads.example/clip.mp4");
}

TEST_F(CrossPromoComponentsTest, ASetterBoundToAMissingOrWrongValueStaysUnbound) {
    auto& interaction = popup.AddComponent<pryl::CrossPromoInteraction>();
    interaction.Bind(model, "Missing");
    EXPECT_FALSE(interaction.IsBound());
    interaction.Bind(model, "Count");  // not a text
    EXPECT_FALSE(interaction.IsBound());
}

class Outer : public engine::binding::Context {
public:
    engine::binding::Property<std::shared_ptr<PromoModel>> Inner{this, "Inner", std::make_shared<PromoModel>()};
};

TEST_F(CrossPromoComponentsTest, UiTestsReadBoundValuesUpToTwoLevelsDown) {
    auto outer = std::make_shared<Outer>();
    // Count exists on the inner model and not on Outer, so reading 7 needs a search one level
    // below the context. An unknown name or a type other than int yields nullopt.
    outer->Inner.Get()->Count = 7;
    popup.AddComponent<pryl::ContextHolder>().SetContext(outer);
    EXPECT_EQ(pryl::UiTestObjectExtensions::GetContextProperty<int>(popup, "Count"), 7);
    EXPECT_EQ(pryl::UiTestObjectExtensions::GetContextProperty<int>(popup, "Nothing"), std::nullopt);
    EXPECT_EQ(pryl::UiTestObjectExtensions::GetContextProperty<std::string>(popup, "Count"), std::nullopt);
}

}  // namespace
