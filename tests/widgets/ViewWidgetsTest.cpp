// The popup that grows out of its button (and the screen model its view
// ticks while shown), colour pulses and failure flashes, hiding by parking,
// the simple setters, the spliced-in screen and the password toggle.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Device.h"
#include "engine/IconListView.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Scrollbar.h"
#include "engine/TextLabel.h"
#include "engine/Toggle.h"
#include "engine/binding/Binding.h"
#include "engine/binding/ContextHolder.h"
#include "engine/binding/DataProvider.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "support/FrameHarness.h"
#include "widgets/ActiveSetterByPositioning.h"
#include "widgets/ColorAnimation.h"
#include "widgets/ContextHolderUpdater.h"
#include "widgets/FailColorSetter.h"
#include "widgets/ListViewIconsSelectionSetter.h"
#include "widgets/PasswordToggle.h"
#include "widgets/PopupOpenAnimation.h"
#include "widgets/ScrollBarPositionSetter.h"
#include "widgets/SoundManager.h"
#include "widgets/UIScenePlaceholder.h"
#include "widgets/ZunAnimatorTriggerSetter.h"

namespace {

using engine::Vector3;
using engine::binding::Binding;
using pryl::PopupOpenAnimation;

// Serves as the bound model and, in the popup tests, as the panel's screen model too. Update only
// records the number of calls and the summed time, so a test can tell both how often and with how
// much time it was ticked.
class Flags : public pryl::UpdatedContext {
public:
    // The string is the path that Binding::At("Open") looks up, so it has to stay the same as the
    // one given to the bindings below.
    engine::binding::Property<bool> Open{this, "Open", false};
    engine::binding::Property<bool> Fail{this, "Fail", false};
    int Ticks = 0;
    float Ticked = 0;
    void Update(float elapsed) override {
        ++Ticks;
        Ticked += elapsed;
    }
};

// A flash signal of any kind of value.
class Signal : public engine::binding::DataProvider {
public:
    // Stores the value before announcing it, because a listener that reads CurrentValue during the
    // announcement must find the new one. std::any lets a test send values of the wrong type as
    // well.
    void Set(std::any v) {
        value = std::move(v);
        Announce();
    }

protected:
    std::any CurrentValue() const override { return value; }

private:
    // Empty until the first Set, so a setter bound to a fresh Signal starts with no value and does
    // not flash.
    std::any value;
};

// For positions in the middle of an animation, where float rounding makes exact equality too
// strict. End positions are compared with EXPECT_EQ instead, as the animation has to land on them
// exactly.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 0.01) << what;
    EXPECT_NEAR(a.y, b.y, 0.01) << what;
    EXPECT_NEAR(a.z, b.z, 0.01) << what;
}

class PopupFixture : public ::testing::Test {
protected:
    // Wires the popup completely before the first frame, then lets 21 frames of 0.05 s pass. These
    // 1.05 s outlast the half-second animation and the extra half second after which a stopped one
    // is finished, so each test starts from a settled, closed popup.
    void Build(bool keepActive) {
        auto& root = h.Engine().CreateGameObject("Popup");
        // The root and the panel hold different models: "Open" is read from the root's, while the
        // updater on the panel ticks the panel's own, so the tick count is not mixed up with the
        // open flag.
        root.AddComponent<engine::binding::ContextHolder>().SetContext(model);
        button = &h.Engine().CreateGameObject("Button");
        button->LocalPosition = {100, 200, 0};
        panel = &h.Engine().CreateGameObject("Panel", &root);
        panel->AddComponent<engine::binding::ContextHolder>().SetContext(panelModel);
        panel->AddComponent<pryl::ContextHolderUpdater>();
        anim = &root.AddComponent<PopupOpenAnimation>();
        anim->ButtonPos = button;
        anim->PanelBG = panel;
        anim->KeepActive = keepActive;
        anim->Data = Binding::At("Open");
        for (int i = 0; i < 21; ++i) {
            h.Step(1, 0.05f);  // the first value is closed: nothing to see
            // Records a position only if the panel could be seen there, that is, active and not
            // parked. The kept-active test expects this list to stay empty.
            if (panel->WorldPosition() != PopupOpenAnimation::ParkingPosition && panel->ActiveSelf())
                moves.push_back(panel->WorldPosition());
        }
    }

    testsupport::FrameHarness h;
    std::shared_ptr<Flags> model = std::make_shared<Flags>();
    std::shared_ptr<Flags> panelModel = std::make_shared<Flags>();
    // These pointers do not own anything: the objects belong to the engine inside the harness, and
    // the pointers are null until Build has run.
    engine::GameObject* button = nullptr;
    engine::GameObject* panel = nullptr;
    PopupOpenAnimation* anim = nullptr;
    std::vector<Vector3> moves;  // where a closed panel showed at start
    const Vector3 centre{540, 1200, 0};  // half of 1080 × 2400
};

TEST_F(PopupFixture, GrowsFromItsButtonToTheScreenCentreAndShrinksBack) {
    Build(false);
    EXPECT_FALSE(panel->ActiveSelf());
    // Assigning the property acts at once, without a frame in between, so the panel can be checked
    // for its starting look straight away.
    model->Open = true;
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(panel->LocalScale, PopupOpenAnimation::MinScale);
    ExpectNear(panel->WorldPosition(), {100, 200, 0}, "at the button");
    // The whole way takes 0.5 s, so t is 0.5 and the quartic ease gives 0.5^4 = 1/16. From the
    // button at (100, 200) that is (127.5, 262.5).
    h.Step(1, 0.25f);  // half way, eased in: a sixteenth of the way
    ExpectNear(panel->WorldPosition(), {100 + 440.0f / 16, 200 + 1000.0f / 16, 0}, "half way");
    h.Step(1, 0.25f);
    // The full scale has z = 0, not 1, so comparing with a unit vector would fail here.
    EXPECT_EQ(panel->LocalScale, (Vector3{1, 1, 0}));
    EXPECT_EQ(panel->WorldPosition(), centre);
    EXPECT_FALSE(anim->Opening());

    model->Open = false;
    EXPECT_TRUE(anim->Closing());
    // The closing way runs 1 - 0.5^4 = 15/16 at its middle, which puts the panel at (127.5, 262.5)
    // again, the same point as half way through the opening.
    h.Step(1, 0.25f);  // eased out: fifteen sixteenths of the way back
    ExpectNear(panel->WorldPosition(), {540 - 440.0f * 15 / 16, 1200 - 1000.0f * 15 / 16, 0}, "closing");
    h.Step(1, 0.25f);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(anim->Closing());
}

TEST_F(PopupFixture, ANewValueFirstFinishesTheRunningAnimation) {
    Build(false);
    model->Open = true;
    h.Step(1, 0.1f);
    model->Open = false;  // the opening jumps to its end, the closing starts from there
    EXPECT_EQ(panel->LocalScale, (Vector3{1, 1, 0}));
    EXPECT_EQ(panel->WorldPosition(), centre);
    EXPECT_FALSE(anim->Opening());
    // A tenth of the closing has passed, and 1 - 0.9^4 is about 0.34, so x is near 389. The two
    // checks only ask that it lies strictly between the button and the centre.
    h.Step(1, 0.05f);
    EXPECT_LT(panel->WorldPosition().x, centre.x);
    EXPECT_GT(panel->WorldPosition().x, 100);
}

TEST_F(PopupFixture, AStoppedTweenIsStillFinishedHalfASecondAfterItsDuration) {
    Build(false);
    model->Open = true;
    h.Step(1, 0.1f);
    // Removes the running tween without completing it, so nothing moves the panel any more and
    // Opening stays true. Only the time limit of the popup itself can end the animation now.
    h.Engine().Tweens().KillAll(anim);
    // The limit is the 0.5 s duration plus 0.5 s. After 0.1 + 0.85 = 0.95 s it has not been
    // reached; the next step brings the total to 1.05 s and the popup jumps to its end state.
    h.Step(1, 0.85f);  // 0.95 s: not yet
    EXPECT_TRUE(anim->Opening());
    h.Step(1, 0.1f);
    EXPECT_FALSE(anim->Opening());
    EXPECT_EQ(panel->WorldPosition(), centre);
    EXPECT_EQ(panel->LocalScale, (Vector3{1, 1, 0}));
}

TEST_F(PopupFixture, KeptActiveItIsParkedOffScreenInsteadOfSwitchedOff) {
    Build(true);
    // The first value (closed) leaves the parked panel where it is: it never flies in.
    ASSERT_EQ(moves.size(), 0u) << "moved to " << moves.front().x << ", " << moves.front().y;
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(panel->WorldPosition(), PopupOpenAnimation::ParkingPosition);
    model->Open = true;
    // 0.6 s is a little more than the half second an animation takes, so it has surely ended
    // before the position is compared.
    h.Seconds(0.6, 0.05f);
    EXPECT_EQ(panel->WorldPosition(), centre);
    model->Open = false;
    h.Seconds(0.6, 0.05f);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(panel->WorldPosition(), PopupOpenAnimation::ParkingPosition);
    // The scale goes back to the minimum while parked, so the next opening grows from small again
    // even though the panel was not switched off.
    EXPECT_EQ(panel->LocalScale, PopupOpenAnimation::MinScale);
}

TEST_F(PopupFixture, ItsScreenModelIsTickedWhileShownAndNotAfter) {
    Build(false);
    // Build has already run 21 frames, and none of them may have reached the screen model of the
    // closed popup.
    EXPECT_EQ(panelModel->Ticks, 0);
    model->Open = true;
    h.Step(4, 0.1f);
    EXPECT_EQ(panelModel->Ticks, 4);
    EXPECT_FLOAT_EQ(panelModel->Ticked, 0.4f);
    model->Open = false;
    h.Seconds(0.6, 0.1f);  // closing: still shown, still ticked
    // The count is taken after the closing rather than predicted. What matters is that the ten
    // frames that follow add nothing to it.
    const int closed = panelModel->Ticks;
    EXPECT_FALSE(panel->ActiveSelf());
    h.Step(10, 0.1f);
    EXPECT_EQ(panelModel->Ticks, closed);
}

TEST(ColorAnimation, PulsesToTheSecondColourAndBackUntilDisabled) {
    testsupport::FrameHarness h;
    auto& go = h.Engine().CreateGameObject("Glow");
    auto& image = go.AddComponent<engine::Image>();
    // Red differs from both pulse colours on purpose: it shows that a looping pulse starts from
    // the tint the image has and not from color1.
    image.Tint = {1, 0, 0, 1};
    auto& pulse = go.AddComponent<pryl::ColorAnimation>();
    pulse.color1 = {0, 0, 1, 1};
    pulse.color2 = {0, 1, 0, 1};
    pulse.Linear = true;
    // A step of zero length lets the component start without using up any animation time, so the
    // steps after it fall on exact fractions of the half-second way.
    h.Step(1, 0);  // starts from the colour it has
    h.Step(1, 0.25f);
    EXPECT_EQ(image.Tint, (engine::Color{0.5f, 0.5f, 0, 1}));
    h.Step(1, 0.25f);
    EXPECT_EQ(image.Tint, (engine::Color{0, 1, 0, 1}));
    h.Step(1, 0.5f);
    EXPECT_EQ(image.Tint, (engine::Color{1, 0, 0, 1}));  // back
    h.Step(1, 0.25f);
    EXPECT_EQ(image.Tint, (engine::Color{0.5f, 0.5f, 0, 1}));  // and there again
    // Disabling sets color1 at once, without a frame. That is blue here, neither the red it
    // started from nor the mixed colour it had reached.
    pulse.Enabled = false;
    EXPECT_EQ(image.Tint, pulse.color1);
    h.Step(3, 0.2f);
    EXPECT_EQ(image.Tint, pulse.color1);
}

TEST(ColorAnimation, OnceFromTheFirstColourEasedInAlongACircle) {
    testsupport::FrameHarness h;
    auto& go = h.Engine().CreateGameObject("Glow");
    auto& image = go.AddComponent<engine::Image>();
    auto& pulse = go.AddComponent<pryl::ColorAnimation>();
    pulse.color1 = {0, 0, 0, 1};
    pulse.color2 = {1, 1, 1, 1};
    pulse.DontLoop = true;
    h.Step(1, 0);
    EXPECT_EQ(image.Tint, pulse.color1);
    h.Step(1, 0.25f);
    // Easing along a circle is 1 - sqrt(1 - t²). With t = 0.5 that gives 1 - sqrt(0.75), about
    // 0.134, well below the 0.5 of a linear run.
    EXPECT_NEAR(image.Tint.r, 1 - std::sqrt(0.75f), 1e-5);
    h.Step(1, 0.25f);
    EXPECT_EQ(image.Tint, pulse.color2);
    // One more second, enough for a way back and forth again, shows that with DontLoop the second
    // colour stays.
    h.Step(4, 0.25f);
    EXPECT_EQ(image.Tint, pulse.color2);
}

class FailFlashFixture : public ::testing::Test {
protected:
    FailFlashFixture() {
        engine::Resources::AddAudioClip("Fail");
        auto& audio = h.Engine().CreateGameObject("Sound");
        audio.AddComponent<engine::AudioSource>();
        sound = &audio.AddComponent<pryl::SoundManager>();
        auto& go = h.Engine().CreateGameObject("Price");
        go.AddComponent<engine::binding::ContextHolder>().SetContext(model);
        label = &go.AddComponent<engine::TextLabel>();
        setter = &go.AddComponent<pryl::FailColorSetter>();
        setter->Data = Binding::At("Fail");
        // The flash is bound to this component directly, not by a path in the model, so a test can
        // fire it apart from the bound Fail flag.
        flash = &go.AddComponent<Signal>();
        setter->Flash = Binding::From(*flash);
        setter->OkColor = {0, 0, 1, 1};
        // One short frame lets the bindings deliver their first values, so every test starts with
        // the label in OkColor.
        h.Step(1, 0.01f);
    }
    // The clips and the sound timers are static and outlive the harness. Without this clean-up
    // they would carry over into the next test.
    ~FailFlashFixture() override {
        engine::Resources::Clear();
        pryl::SoundManager::ResetTimers();
    }

    testsupport::FrameHarness h;
    std::shared_ptr<Flags> model = std::make_shared<Flags>();
    pryl::SoundManager* sound = nullptr;
    engine::TextLabel* label = nullptr;
    pryl::FailColorSetter* setter = nullptr;
    Signal* flash = nullptr;
};

TEST_F(FailFlashFixture, BlinksThreeTimesThenShowsTheBoundColourAgain) {
    EXPECT_EQ(label->Tint, setter->OkColor);
    flash->Set(true);
    EXPECT_EQ(label->Tint.a, 0);  // the fail look at once
    // Half way between the flash's fifths of 0.3 s.
    h.Step(1, 0.03f);
    std::vector<float> alphas{label->Tint.a};
    // Each fifth lasts 0.06 s. The samples fall at 0.03, 0.09, 0.15, 0.21 and 0.27 s, each in the
    // middle of a fifth, so rounding cannot push one over an edge. The step after the loop reaches
    // 0.33 s, past the end.
    for (int i = 0; i < 4; ++i) {
        h.Step(1, 0.06f);
        alphas.push_back(label->Tint.a);
    }
    EXPECT_EQ(alphas, (std::vector<float>{0, 1, 0, 1, 0}));
    h.Step(1, 0.06f);
    EXPECT_EQ(label->Tint, setter->OkColor);
    // The sound is played once for the whole flash, not once for each blink.
    EXPECT_EQ(sound->Played(), std::vector<std::string>{"Fail"});
}

TEST_F(FailFlashFixture, WithoutAlphaItBlinksBetweenTheColoursAndANewValueStopsIt) {
    setter->FlashAlpha = false;
    flash->Set(true);
    EXPECT_EQ(label->Tint, setter->FailColor);
    // 0.09 s lies in the second fifth, from 0.06 to 0.12 s, where the label shows its bound look.
    // With FlashAlpha off that look is reached by changing the colour, not the alpha.
    h.Step(1, 0.09f);
    EXPECT_EQ(label->Tint, setter->OkColor);
    model->Fail = true;  // stops the flash for good
    EXPECT_EQ(label->Tint, setter->FailColor);
    // Another 0.3 s covers all that was left of the flash. Had it gone on, one of its later phases
    // or its end would have been free to change the colour.
    h.Step(5, 0.06f);
    EXPECT_EQ(label->Tint, setter->FailColor);
}

TEST_F(FailFlashFixture, OnlyABooleanTrueFlashes) {
    // None of these may be converted: the number 1 and the text "true" count as no signal, just
    // like false and an empty value.
    for (std::any v : {std::any(false), std::any(1), std::any(std::string("true")), std::any()}) {
        flash->Set(v);
        h.Step(1, 0.05f);
        EXPECT_EQ(label->Tint, setter->OkColor);
    }
    EXPECT_TRUE(sound->Played().empty());
}

TEST(ActiveSetterByPositioning, HidesByParkingAndComesBackToWhereItWasFirst) {
    testsupport::FrameHarness h;
    auto model = std::make_shared<Flags>();
    model->Open = true;
    auto& go = h.Engine().CreateGameObject("Badge");
    go.AddComponent<engine::binding::ContextHolder>().SetContext(model);
    auto& target = h.Engine().CreateGameObject("Icon", &go);
    target.LocalPosition = {12, 34, 0};
    // Switched off beforehand, to show that the setter turns its target on and from then on hides
    // it by position alone.
    target.SetActive(false);
    auto& setter = go.AddComponent<pryl::ActiveSetterByPositioning>();
    setter.Target = &target;
    setter.Data = Binding::At("Open");
    h.Step();
    EXPECT_TRUE(target.ActiveSelf());  // it stays active from now on
    EXPECT_EQ(target.LocalPosition, (Vector3{12, 34, 0}));
    model->Open = false;
    EXPECT_EQ(target.LocalPosition, pryl::ActiveSetterByPositioning::OFFSCREEN_POS);
    // A second hide finds the target already parked. If it stored the current position as home
    // again, the following show would bring the icon back to the parking place instead of (12,
    // 34).
    setter.Bind(Binding::Value(false));  // hidden again: the home stays
    setter.Bind(Binding::Value(true));
    EXPECT_EQ(target.LocalPosition, (Vector3{12, 34, 0}));
    // Moves the icon while it is shown. Another true must not pull it back to the stored home,
    // since only a parked target is returned there.
    target.LocalPosition = {1, 2, 0};
    setter.Bind(Binding::Value(true));  // shown while not parked: nothing moves
    EXPECT_EQ(target.LocalPosition, (Vector3{1, 2, 0}));
    EXPECT_TRUE(target.ActiveSelf());
}

TEST(SimpleSetters, MirrorTheBoundValueOnTheirTarget) {
    testsupport::FrameHarness h;
    auto& go = h.Engine().CreateGameObject("Widgets");
    auto& bar = go.AddComponent<engine::Scrollbar>();
    auto& scroll = go.AddComponent<pryl::ScrollBarPositionSetter>();
    bar.Value = 0.7f;
    struct Step {
        float given, position;
    };
    // Negative numbers and NaN are ignored and leave the bar where it was: -1 keeps the initial
    // 0.7, while NaN and -0.01 keep the 0.4 set before them. Zero is a valid position.
    for (const Step& s : {Step{-1, 0.7f}, Step{0, 0}, Step{0.4f, 0.4f}, Step{NAN, 0.4f}, Step{-0.01f, 0.4f}}) {
        scroll.Bind(Binding::Value(s.given));
        EXPECT_EQ(bar.Value, s.position) << s.given;
    }

    auto& list = go.AddComponent<engine::IconListView>();
    auto& select = go.AddComponent<pryl::ListViewIconsSelectionSetter>();
    select.Bind(Binding::Value(3));
    EXPECT_EQ(list.SelectedIndex, 3);

    auto& animator = go.AddComponent<engine::Animator>();
    auto& trigger = go.AddComponent<pryl::ZunAnimatorTriggerSetter>();
    trigger.AnimatorParameterName = "Shake";
    // Each bound true fires the trigger and false does nothing, so this sequence gives two. The
    // true sent after Initialized is cleared adds no third.
    for (bool v : {true, false, true}) trigger.Bind(Binding::Value(v));
    animator.Initialized = false;
    trigger.Bind(Binding::Value(true));
    EXPECT_EQ(animator.Triggers(), (std::vector<std::string>{"Shake", "Shake"}));
}

TEST(UIScenePlaceholder, SplicesTheScreenIntoTheNamedPartsOfTheScene) {
    testsupport::FrameHarness h;
    auto model = std::make_shared<Flags>();
    auto& sceneModel = h.Engine().CreateGameObject("Root").AddComponent<engine::binding::ContextHolder>();
    sceneModel.SetContext(model);
    auto& footer = h.Engine().CreateGameObject("Footer");
    h.Engine().CreateGameObject("Existing", &footer);
    auto& header = h.Engine().CreateGameObject("Header");

    auto& screen = h.Engine().CreateGameObject("Screen");
    auto& rect = screen.AddComponent<engine::RectTransform>();
    // The size of 50 × 50 and the scale of 2 are there to be replaced: the copy has to end up with
    // the size of its place, 300 × 200, and a scale of 1.
    rect.SizeDelta = {50, 50};
    screen.LocalScale = {2, 2, 2};
    // Has the same name as the scene's footer, which is how its children find their new parent.
    // The screen has no part named "Header", so the scene's header stays empty.
    auto& footerPart = h.Engine().CreateGameObject("Footer", &screen);
    for (const char* name : {"A", "B", "C"}) h.Engine().CreateGameObject(name, &footerPart);
    screen.SetActive(false);

    auto& place = h.Engine().CreateGameObject("Place");
    place.AddComponent<engine::RectTransform>().SizeDelta = {300, 200};
    auto& placeholder = place.AddComponent<pryl::UIScenePlaceholder>();
    placeholder.SceneContextHolder = &sceneModel;
    placeholder.Template = &screen;
    placeholder.Parents = {&footer, &header};
    h.Step();

    std::vector<std::string> names;
    for (auto* c : footer.Children()) names.push_back(c->Name());
    // The moved children come after the one already there and in reverse order: A, B, C arrive as
    // C, B, A.
    EXPECT_EQ(names, (std::vector<std::string>{"Existing", "C", "B", "A"}));
    EXPECT_TRUE(header.Children().empty());
    ASSERT_EQ(place.Children().size(), 1u);
    engine::GameObject& copy = *place.Children().front();
    EXPECT_EQ(copy.LocalScale, (Vector3{1, 1, 1}));
    EXPECT_EQ(copy.GetComponent<engine::RectTransform>()->Size(), (engine::Vector2{300, 200}));
    // The test gave the place no context holder. The placeholder adds one and hands it the scene's
    // model, so bindings inside the copy can resolve.
    EXPECT_EQ(place.GetComponent<engine::binding::ContextHolder>()->Context(), model);
}

TEST(PasswordToggle, MasksWhileOnAndShowsTheMatchingObject) {
    testsupport::FrameHarness h;
    auto& go = h.Engine().CreateGameObject("Eye");
    auto& toggle = go.AddComponent<engine::Toggle>();
    auto& field = h.Engine().CreateGameObject("Password").AddComponent<engine::InputField>();
    field.Text = "secret";
    auto& on = h.Engine().CreateGameObject("Closed");
    auto& off = h.Engine().CreateGameObject("Open");
    auto& eye = go.AddComponent<pryl::PasswordToggle>();
    eye.inputField = &field;
    eye.onObject = &on;
    eye.offObject = &off;
    h.Step();
    // The toggle starts off, as the next test shows, so it is the component that switches it on: a
    // password is masked at first.
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(field.Shown(), "******");
    EXPECT_TRUE(on.ActiveSelf());
    EXPECT_FALSE(off.ActiveSelf());
    // Switching the toggle updates the field and both objects at once, with no frame in between.
    toggle.SetIsOn(false);
    EXPECT_EQ(field.Shown(), "secret");
    EXPECT_FALSE(on.ActiveSelf());
    EXPECT_TRUE(off.ActiveSelf());
    toggle.SetIsOn(true);
    EXPECT_EQ(field.Shown(), "******");
}

TEST(PasswordToggle, WithoutAFieldItSaysSoAndLeavesTheToggleAlone) {
    // Declared before the harness so that it is already listening when the component starts and
    // reports the missing field.
    engine::CapturingLogSink log;
    testsupport::FrameHarness h;
    auto& go = h.Engine().CreateGameObject("Eye");
    auto& toggle = go.AddComponent<engine::Toggle>();
    go.AddComponent<pryl::PasswordToggle>();
    h.Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no input field is assigned"));
    EXPECT_FALSE(toggle.IsOn());
}

}  // namespace
