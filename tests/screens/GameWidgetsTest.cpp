// The game's own scene components: the money text of every counter, the
// upgrade button that repeats while held, the language drop-down, and the
// small setters that map one bound value onto one visual property.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Assets.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Dropdown.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"
#include "engine/ResetRegistry.h"
#include "engine/Resources.h"
#include "engine/Slider.h"
#include "engine/binding/Command.h"
#include "engine/binding/ContextHolder.h"
#include "engine/binding/Property.h"
#include "framework/CalcUtils.h"
#include "game/QelGame.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/widgets/AnimRandomTimer.h"
#include "game/screens/widgets/BooleanActiveUpdater.h"
#include "game/screens/widgets/BottomHeightSetter.h"
#include "game/screens/widgets/ChildCanvasSorting.h"
#include "game/screens/widgets/ChildrenByIdActiveSetter.h"
#include "game/screens/widgets/DropdownItemsSetter.h"
#include "game/screens/widgets/HoldButtonUpgrade.h"
#include "game/screens/widgets/ImageSpriteSetterWithSameAlpha.h"
#include "game/screens/widgets/IsLastChildBoolProvider.h"
#include "game/screens/widgets/LanguageDropdownSetter.h"
#include "game/screens/widgets/QelMoneySetter.h"
#include "game/screens/widgets/SliderAnimationValueSetter.h"
#include "game/screens/widgets/SliderProgressAnimationClipChanger.h"
#include "game/screens/widgets/TemplatePlaceholder.h"
#include "game/screens/widgets/TransportRouteMapProgressSetter.h"
#include "game/screens/widgets/YOffsetSetter.h"
#include "RootFixture.h"
#include "support/FrameHarness.h"
#include "support/ScriptedRandomSource.h"
#include "widgets/SoundManager.h"

namespace {

using engine::binding::Binding;
using qel::display::QelMoneySetter;

// Model is the context behind the fixture's holder. Widgets bind to its members by name, so a test
// drives a view by setting a property and then reads the component, the scene object or a log. One
// frame after a widget is created its bindings are live, and many later Set calls are checked
// without another frame. The Upgrade command counts its runs in upgrades and notes the engine time
// of each run in upgradeTimes, in order.
struct Model : engine::binding::Context {
    engine::binding::Property<double> Money{this, "Money"};
    engine::binding::Property<std::string> Text{this, "Text"};
    engine::binding::Property<std::string> Icon{this, "Icon"};
    engine::binding::Property<float> Progress{this, "Progress"};
    engine::binding::Property<bool> Flag{this, "Flag"};
    engine::binding::Property<engine::SpriteHandle> Picture{this, "Picture"};
    int upgrades = 0;
    std::vector<double> upgradeTimes;
    engine::binding::Command Upgrade{this, "Upgrade", [this] {
        ++upgrades;
        upgradeTimes.push_back(engine::Engine::Instance()->Time());
    }};
};

// Member order matters: h comes first, so the engine exists before the model and the connections
// and is destroyed after them. Derived fixtures build their widgets in their own constructor, when
// the holder already has its context.
class GameWidgetsTest : public ::testing::Test {
protected:
    GameWidgetsTest() {
        holder = &h.Engine().CreateGameObject("Screen").AddComponent<engine::binding::ContextHolder>();
        holder->SetContext(model);
    }
    // The body runs before the members are destroyed, so the registry is reset while h and its
    // engine are still there.
    ~GameWidgetsTest() override { engine::ResetRegistry::ResetAll(); }

    // The object goes below the holder's object, which lets a widget on it find the model's
    // members by name without being handed the holder.
    engine::GameObject& Child(const std::string& name) { return h.Engine().CreateGameObject(name, &holder->gameObject()); }

    // Each call makes a new setter bound to Money and records its announcements. The text is there
    // only after the next h.Step(), so read it with Text() after that.
    QelMoneySetter& Money() {
        auto& money = Child("Money").AddComponent<QelMoneySetter>();
        money.Number = Binding::At("Money");
        connections.Add(money.ValueChanged.Connect([this, &money] {
            const std::any v = money.Value();
            const auto* s = std::any_cast<std::string>(&v);
            announced.push_back(s ? *s : "<none>");
        }));
        return money;
    }
    // The value form of any_cast throws when there is no text, so a setter that has not written
    // yet fails the test here.
    static std::string Text(const QelMoneySetter& m) { return std::any_cast<std::string>(m.Value()); }

    testsupport::FrameHarness h;
    std::shared_ptr<Model> model = std::make_shared<Model>();
    engine::binding::ContextHolder* holder = nullptr;
    engine::Connections connections;
    std::vector<std::string> announced;
};

TEST_F(GameWidgetsTest, MoneyIsRoundedToTwoDecimalsHalfToEvenOrDownBeforeItIsWritten) {
    // Ties go to the even last digit: 0.125 becomes 0.12 and 0.375 becomes 0.38, while 1234.565
    // goes down to 1234.56. With floor set the result is a whole number, not two decimals, so
    // 999.999 becomes 999.
    struct Case {
        double number;
        bool floor;
        double handedOver;  // what the short number text is made of
    };
    const Case cases[] = {
        {0.125, false, 0.12}, {0.375, false, 0.38}, {2.675, false, 2.68}, {7.9, true, 7},
        {-0.125, false, -0.12}, {1234.565, false, 1234.56}, {999.999, true, 999},
    };
    for (const auto& c : cases) {
        auto& money = Money();
        money.Floor = c.floor;
        model->Money.Set(c.number);
        h.Step();
        // The text is compared twice: with the short format of the number rounded by hand, and
        // below with FormatMoney given the raw number. The first check pins the rounding, the
        // second that the static function and the bound widget agree.
        EXPECT_EQ(Text(money), pryl::CalcUtils::FormatNumber(c.handedOver, true, true)) << c.number;
        EXPECT_EQ(Text(money), QelMoneySetter::FormatMoney(c.number, true, 2, c.floor, true)) << c.number;
        // The setter goes before the next case makes its own, so one case's widget does not answer
        // to the next case's number.
        h.Engine().Destroy(money.gameObject());
        model->Money.Set(0);
    }
    // A literal text, since the checks in the loop compare only with what the formatting functions
    // return.
    EXPECT_EQ(pryl::CalcUtils::FormatNumber(0.12, true, true), "$0.12");
}

TEST_F(GameWidgetsTest, MoneyCarriesTheImageTagInFrontBehindOrBoth) {
    struct Case {
        bool front, back;
        const char* text;
    };
    // Icon is set for all four cases, so the first one shows that a bound image name alone adds no
    // tag; one of the two flags has to ask for it.
    const Case cases[] = {
        {false, false, "$5"},
        {true, false, "<sprite name=\"Coin\">$5"},
        {false, true, "$5<sprite name=\"Coin\">"},
        {true, true, "<sprite name=\"Coin\">$5<sprite name=\"Coin\">"},
    };
    model->Money.Set(5);
    model->Icon.Set("Coin");
    for (const auto& c : cases) {
        auto& money = Money();
        money.Image = Binding::At("Icon");
        money.ImageInFront = c.front;
        money.ImageInBack = c.back;
        h.Step();
        EXPECT_EQ(Text(money), c.text);
        h.Engine().Destroy(money.gameObject());
    }
}

TEST_F(GameWidgetsTest, EveryMoneyChangeReachesViewsAndALanguageSwitchWritesItAgain) {
    // Both languages get an empty table: the test needs German only as a language to switch to,
    // for its decimal comma, and no translated words. Reload comes after the overrides so that
    // they are what gets read.
    engine::Assets::Override("Localization/Languages", R"(["English","German"])");
    engine::Assets::Override("Localization/English", "{}");
    engine::Assets::Override("Localization/German", "{}");
    engine::Localization::Instance().Reload();
    auto& money = Money();
    model->Money.Set(1.5);
    h.Step();
    model->Money.Set(1.5001);  // the same text
    // Each write announces twice, first with no value and then with the text. 1.5001 rounds to the
    // same "$1.5" but is announced again, so views cannot rely on a change meaning a different
    // text.
    EXPECT_EQ(announced, (std::vector<std::string>{"<none>", "$1.5", "<none>", "$1.5"}));

    announced.clear();
    // The number is not touched here. The new pair of announcements comes from the switch alone,
    // and the text changes from "$1.5" to "$1,5".
    engine::Localization::Instance().SetLanguage("German");
    h.Step();
    EXPECT_EQ(announced, (std::vector<std::string>{"<none>", "$1,5"}));
    EXPECT_EQ(Text(money), "$1,5");

    model->Money.Set(std::nan(""));  // no crash, a text of the culture's symbol
    EXPECT_EQ(Text(money), "$NaN");
}

// Adds a button with the repeating upgrade and a sound manager to the base fixture. Its destructor
// runs before the base one, so clips and sound timers are cleared before the registry is reset.
class HoldButtonTest : public GameWidgetsTest {
protected:
    HoldButtonTest() {
        // Registered under the name that the sound check later looks for in Played().
        engine::Resources::AddAudioClip("ButtonClick");
        auto& sound = h.Engine().CreateGameObject("Sound");
        sound.AddComponent<engine::AudioSource>();
        sounds = &sound.AddComponent<pryl::SoundManager>();
        auto& go = Child("UpgradeButton");
        button = &go.AddComponent<engine::Button>();
        hold = &go.AddComponent<qel::display::HoldButtonUpgrade>();
        hold->Data = Binding::At("Upgrade");
        // One frame before any press, so that the component has its command and the press does not
        // fall into its first frame.
        h.Step();
    }
    ~HoldButtonTest() override {
        engine::Resources::Clear();
        pryl::SoundManager::ResetTimers();
    }

    // Holds the button for `seconds` in frames of 0.01 s, then releases it over the button.
    void Hold(double seconds) {
        button->Press();
        // No frame passes between the press and this line, so upgradeTimes minus pressedAt is the
        // time since the press.
        pressedAt = h.Engine().Time();
        h.Seconds(seconds, 0.01f);
        button->Release(true);
    }

    engine::Button* button = nullptr;
    qel::display::HoldButtonUpgrade* hold = nullptr;
    pryl::SoundManager* sounds = nullptr;
    double pressedAt = 0;
};

TEST_F(HoldButtonTest, RepeatsFasterAndFasterWhileHeld) {
    Hold(2.0);
    // 0.3 s, 0.28 s without a repeat; then every 0.26, 0.24, ... s.
    const std::vector<double> expected{0.58, 0.84, 1.08, 1.30, 1.50, 1.68, 1.84, 1.98};
    // The waits add up from the press: 0.3 + 0.28 = 0.58 for the first repeat, then 0.84, 1.08 and
    // so on to 1.98. The next wait of 0.12 would end at 2.10, after the release, which leaves
    // eight repeats and the click.
    ASSERT_EQ(model->upgradeTimes.size(), expected.size() + 1);  // and the click on release
    // A repeat can only happen on a frame, so it may come late; the tolerance is two frames of
    // 0.01 s and a little more.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(model->upgradeTimes[i] - pressedAt, expected[i], 0.021) << i;
    EXPECT_NEAR(model->upgradeTimes.back() - pressedAt, 2.0, 0.011);

    // From the 10th cycle on, every 0.1 s.
    EXPECT_DOUBLE_EQ(hold->CycleWait(9), 0.12);
    // The wait shrinks by 0.02 s per cycle from 0.3, which reaches 0.1 at cycle 10 and stays
    // there. Without that lower bound cycle 40 would come out negative.
    EXPECT_DOUBLE_EQ(hold->CycleWait(10), 0.1);
    EXPECT_DOUBLE_EQ(hold->CycleWait(40), 0.1);
}

TEST_F(HoldButtonTest, AShortHoldIsOneClickAndEachRunSounds) {
    struct Case {
        double seconds;
        int upgrades;
    };
    // Repeats fall at 0.58 and 0.84 s and the release adds one click. So 0.5 s gives 1, 1.0 s
    // gives 2 + 1 = 3, and 0.65 s gives 1 + 1 = 2.
    for (const Case& c : {Case{0.5, 1}, Case{1.0, 3}, Case{0.65, 2}}) {
        model->upgrades = 0;
        model->upgradeTimes.clear();
        Hold(c.seconds);
        EXPECT_EQ(model->upgrades, c.upgrades) << c.seconds;
        // Half a second is long enough for a repeat that was still running to show: after the 0.65
        // s hold the next one would be due at 0.84 s.
        h.Step(50, 0.01f);  // released: no more repeats
        EXPECT_EQ(model->upgrades, c.upgrades) << c.seconds;
    }
    // One sound for each run, repeats and clicks alike: 1 + 3 + 2 = 6.
    EXPECT_EQ(std::count(sounds->Played().begin(), sounds->Played().end(), "ButtonClick"), 6);
}

TEST_F(HoldButtonTest, StopsRepeatingOnceTheButtonIsNoLongerInteractable) {
    button->Press();
    pressedAt = h.Engine().Time();
    h.Seconds(0.7, 0.01f);
    // The single run is the repeat at 0.58 s. The count must stay at 1 through another second of
    // holding and through the release, so a disabled button gives no click either.
    EXPECT_EQ(model->upgrades, 1);
    button->Interactable = false;  // no money left
    h.Seconds(1.0, 0.01f);
    button->Release(true);
    EXPECT_EQ(model->upgrades, 1);

    button->Interactable = true;  // a new press counts from 0 again
    model->upgradeTimes.clear();
    Hold(0.7);
    // One repeat and the click on release. If the cycles went on from the first press, the first
    // wait would be shorter than 0.58 s.
    ASSERT_EQ(model->upgradeTimes.size(), 2u);
    EXPECT_NEAR(model->upgradeTimes[0] - pressedAt, 0.58, 0.021);
}

TEST_F(GameWidgetsTest, OneValueSettersMapTheirValueOntoTheView) {
    // YOffsetSetter: (0, value) whatever x was.
    auto& offset = Child("Offset");
    auto& rect = offset.AddComponent<engine::RectTransform>();
    rect.SetAnchoredPosition({30, 4});
    offset.AddComponent<qel::display::YOffsetSetter>().Data = Binding::Value(12.5);

    // A sprite setter that keeps the colour: no sprite is transparent, a sprite does not restore it.
    auto& picture = Child("Picture").AddComponent<engine::Image>();
    picture.Tint = {0.2f, 0.4f, 0.6f, 0.8f};
    auto& spriteSetter = picture.gameObject().AddComponent<qel::display::Skyloft::ImageSpriteSetterWithSameAlpha>();
    spriteSetter.Data = Binding::At("Picture");
    spriteSetter.Target = &picture;

    // A slider by a curve, its knob facing the way it moves; the "Working" animation while it moves.
    auto& sliderGo = Child("Slider");
    auto& slider = sliderGo.AddComponent<engine::Slider>();
    auto& knob = Child("Knob");
    auto& sliderSetter = sliderGo.AddComponent<qel::display::SliderAnimationValueSetter>();
    sliderSetter.Data = Binding::At("Progress");
    sliderSetter.Target = &slider;
    sliderSetter.Curve = engine::AnimationCurve::Linear(0, 1);
    sliderSetter.FlipKnobOnReturn = true;
    sliderSetter.Knob = &knob;
    auto& animator = sliderGo.AddComponent<engine::Animator>();
    auto& clip = sliderGo.AddComponent<qel::display::SliderProgressAnimationClipChanger>();
    clip.Data = Binding::At("Progress");
    clip.Animator = &animator;

    // One frame starts all the setters together; the changes below are then checked right after
    // each Set, with no frame in between.
    h.Step();
    EXPECT_EQ(rect.AnchoredPosition(), (engine::Vector2{0, 12.5f}));
    // Only the alpha goes to 0 for the missing sprite. The colour channels keep their tint, and
    // the alpha stays 0 after a sprite arrives, so showing the picture is left to something else.
    EXPECT_FLOAT_EQ(picture.Tint.a, 0);
    EXPECT_FLOAT_EQ(picture.Tint.b, 0.6f);

    model->Picture.Set(std::make_shared<engine::Sprite>());
    EXPECT_TRUE(picture.Picture);
    EXPECT_FLOAT_EQ(picture.Tint.a, 0);

    model->Progress.Set(0.6f);
    EXPECT_FLOAT_EQ(slider.Value(), 0.6f);
    // The value rose from 0 to 0.6, so the knob keeps its scale. The fall to 0.2 below mirrors it
    // by setting x to -1.
    EXPECT_EQ(knob.LocalScale, (engine::Vector3{1, 1, 1}));
    EXPECT_TRUE(animator.GetBool("Working"));
    model->Progress.Set(0.2f);  // goes back
    EXPECT_EQ(knob.LocalScale, (engine::Vector3{-1, 1, 1}));
    clip.Data = Binding::At("Progress");
    // The log holds every write in order, also one that repeats the current value, so this pins
    // how often the animator is written to and not just its final state.
    EXPECT_EQ(animator.BoolWrites(), (std::vector<std::string>{"Working=false", "Working=true", "Working=true"}));
}

TEST_F(GameWidgetsTest, TheRouteLineFindsItsMaterialFirstThenDrawsTheProgress) {
    auto& line = Child("Line");
    auto& graphic = line.AddComponent<engine::Graphic>();
    auto material = std::make_shared<engine::Material>("RouteLine");
    graphic.SetMaterial(material);
    // The setter sits on a child while the material is on the parent's graphic, so it has to look
    // upwards to find it.
    auto& point = h.Engine().CreateGameObject("Point", &line);
    auto& setter = point.AddComponent<qel::display::TransportRouteMapProgressSetter>();
    setter.Data = Binding::At("Progress");
    setter.curve = engine::AnimationCurve::Linear(0, 2);
    model->Progress.Set(0.3f);
    h.Step();
    // The first value is used up by finding the material, although 0.3 was set before the frame.
    // Through the curve it would have given 0.6.
    EXPECT_EQ(material->GetFloat("_Progress"), 0.0f);  // found: starts at 0, the value is not applied
    model->Progress.Set(0.4f);
    // The curve runs from 0 to 2, so 0.4 is drawn as 0.8.
    EXPECT_NEAR(*material->GetFloat("_Progress"), 0.8f, 1e-5);
}

TEST_F(GameWidgetsTest, PerFrameHelpersKeepTheSceneInShape) {
    // Active exactly while the flag is true, put right every frame.
    auto& target = Child("Target");
    auto& updater = Child("Updater").AddComponent<qel::display::BooleanActiveUpdater>();
    updater.Data = Binding::At("Flag");
    updater.Target = &target;

    // The last child's flag.
    auto& list = Child("List");
    h.Engine().CreateGameObject("First", &list);
    auto& lastProvider = h.Engine().CreateGameObject("Second", &list).AddComponent<qel::display::IsLastChildBoolProvider>();

    // The height left below the top and the centre.
    auto rectOf = [&](const char* name, float height) -> engine::RectTransform& {
        auto& r = Child(name).AddComponent<engine::RectTransform>();
        r.SizeDelta = {50, height};
        return r;
    };
    auto& parentRect = rectOf("Parent", 1000);
    auto& topRect = rectOf("Top", 200);
    auto& centerRect = rectOf("Center", 300);
    auto& bottom = Child("Bottom");
    auto& bottomRect = bottom.AddComponent<engine::RectTransform>();
    bottomRect.SizeDelta = {70, 0};
    auto& heights = bottom.AddComponent<qel::display::BottomHeightSetter>();
    heights.Parent = &parentRect;
    heights.Top = &topRect;
    heights.Center = &centerRect;

    // Sorting: the nearest canvas's order minus the place among siblings.
    auto& rows = Child("Rows");
    rows.AddComponent<engine::Canvas>().SortingOrder = 10;
    // Row0 is there only to push Row1 to place 1, which makes its order 10 - 1 = 9. At place 0 the
    // result would equal the starting value and prove nothing.
    h.Engine().CreateGameObject("Row0", &rows);
    auto& row = h.Engine().CreateGameObject("Row1", &rows);
    auto& rowCanvas = row.AddComponent<engine::Canvas>();
    rowCanvas.SortingOrder = 10;
    row.AddComponent<qel::display::ChildCanvasSorting>().OwnCanvas = &rowCanvas;

    // The target starts active and Flag is false, so these frames have to hide it.
    h.Step(2);
    EXPECT_FALSE(target.ActiveSelf());
    model->Flag.Set(true);
    h.Step();
    EXPECT_TRUE(target.ActiveSelf());
    // Flag does not change here. Only an updater that runs every frame, and not just on a change
    // of value, shows the target again.
    target.SetActive(false);  // something else hides it
    h.Step();
    EXPECT_TRUE(target.ActiveSelf());

    EXPECT_TRUE(std::any_cast<bool>(lastProvider.Value()));
    h.Engine().CreateGameObject("Third", &list);
    h.Step();
    EXPECT_FALSE(std::any_cast<bool>(lastProvider.Value()));

    // The height is 1000 - 200 - 300 = 500; the width of 70 is left as it was.
    EXPECT_EQ(bottomRect.SizeDelta, (engine::Vector2{70, 500}));
    // Five frames have passed. Had each one subtracted from the row's own order, it would be below
    // 9 by now.
    EXPECT_EQ(rowCanvas.SortingOrder, 9);
}

TEST_F(GameWidgetsTest, RandomIdleAnimationsFireEveryTriggerOverTime) {
    auto random = std::make_shared<testsupport::ScriptedRandomSource>();
    auto& go = Child("Crane");
    auto& animator = go.AddComponent<engine::Animator>();
    auto& timer = go.AddComponent<qel::display::AnimRandomTimer>();
    timer.Animator = &animator;
    timer.AnimTrigger = {"Lift", "Turn"};
    timer.Random = random;
    // A wait is 10 s plus 20 s times the random value. The triggers are therefore due at about 10,
    // 30 and 45 s, and the fourth wait of 30 s ends after the test.
    random->Values = {0.0f, 0.5f, 0.25f, 1.0f};  // waits: 10 s, 20 s, 15 s, 30 s
    random->Indices = {1, 0, 1};
    // A very short first frame starts the timer while using up almost none of the first wait, so
    // 9.9 s more is still too early and 0.2 s after that is enough.
    h.Step(1, 0.001f);
    h.Seconds(9.9, 0.1f);
    EXPECT_TRUE(animator.Triggers().empty());
    h.Seconds(0.2, 0.1f);
    EXPECT_EQ(animator.Triggers(), (std::vector<std::string>{"Turn"}));
    h.Seconds(20 + 15, 0.1f);
    // The scripted indices 1, 0, 1 pick Turn, Lift, Turn from the trigger list.
    EXPECT_EQ(animator.Triggers(), (std::vector<std::string>{"Turn", "Lift", "Turn"}));
}

struct Named : engine::binding::Context {
    explicit Named(std::string id) : Id(std::move(id)) {}
    std::string Id;
};

struct NamedActiveSetter : qel::display::ChildrenByIdActiveSetter {
    std::optional<std::string> IdOf(const engine::binding::Context& model) const override {
        // A model of another type has no id. The empty result means "leave the children alone",
        // which differs from an id that matches no child.
        if (const auto* n = dynamic_cast<const Named*>(&model)) return n->Id;
        return std::nullopt;
    }
};

TEST_F(GameWidgetsTest, TheChildNamedAfterTheBoundModelIsTheOneShown) {
    // A holder of its own without a context, because the fixture's holder already has a Model.
    auto& mapHolder = Child("Holder").AddComponent<engine::binding::ContextHolder>();
    auto& view = Child("Regions");
    auto& north = h.Engine().CreateGameObject("North", &view);
    auto& south = h.Engine().CreateGameObject("South", &view);
    view.AddComponent<NamedActiveSetter>().Holder = &mapHolder;
    h.Step();
    EXPECT_TRUE(north.ActiveSelf() && south.ActiveSelf());  // no model: nothing changes

    mapHolder.SetContext(std::make_shared<Named>("South"));
    h.Step();
    EXPECT_FALSE(north.ActiveSelf());
    EXPECT_TRUE(south.ActiveSelf());

    mapHolder.SetContext(std::make_shared<Model>());  // another kind of model
    h.Step();
    EXPECT_TRUE(south.ActiveSelf());
}

TEST_F(GameWidgetsTest, APlaceholderGetsACopyOfItsTemplateFillingIt) {
    auto& templ = h.Engine().CreateGameObject("Card");
    // Size and scale are chosen to differ from what a filling copy must have. The checks below
    // thus show that the copy is reset to size 0 and scale 1 and does not just inherit the
    // template's values.
    auto& templRect = templ.AddComponent<engine::RectTransform>();
    templRect.AnchorMin = {0, 0};
    templRect.AnchorMax = {1, 1};
    templRect.SizeDelta = {40, 40};
    templ.LocalScale = {2, 2, 1};
    auto& slot = Child("Slot");
    slot.AddComponent<engine::RectTransform>();
    slot.AddComponent<qel::display::TemplatePlaceholder>().Template = &templ;
    h.Step();
    ASSERT_EQ(slot.Children().size(), 1u);
    auto* copy = slot.Children().front();
    EXPECT_EQ(copy->Name(), "Card");
    EXPECT_EQ(copy->GetComponent<engine::RectTransform>()->SizeDelta, (engine::Vector2{0, 0}));
    EXPECT_EQ(copy->LocalScale, (engine::Vector3{1, 1, 1}));
}

TEST(LanguageDropdownTest, TheDropDownListsTheLanguagesSelectsTheSavedOneAndSwitchesTheGame) {
    rootfixture::RootFixture f;
    engine::Assets::Override("Localization/Languages", R"(["English","German"])");
    engine::Assets::Override("Localization/German", R"({"English":"Englisch","German":"Deutsch"})");
    auto options = f.Root->Options.Get();
    ASSERT_TRUE(options);
    // Added before the drop-down exists, so the first listing already has both languages; the
    // later Add tests listing again while it is shown.
    options->AvailableLanguages.Add("German");

    auto& game = f.Frames.Engine().CreateGameObject("Game");
    auto& holder = game.AddComponent<engine::binding::ContextHolder>();
    holder.SetContext(f.Root);
    auto& go = f.Frames.Engine().CreateGameObject("Languages", &game);
    auto& dropdown = go.AddComponent<engine::Dropdown>();
    auto& items = go.AddComponent<qel::display::DropdownItemsSetter>();
    items.Data = Binding::At("Options.AvailableLanguages");
    items.GameContextHolder = &holder;
    items.IsLanguage = true;
    go.AddComponent<qel::display::LanguageDropdownSetter>().GameContextHolder = &holder;
    f.Frames.Step();
    EXPECT_EQ(dropdown.Options, (std::vector<std::string>{"English", "German"}));
    EXPECT_EQ(dropdown.Value(), 0);

    dropdown.SetValue(1);  // the player picks German
    EXPECT_EQ(options->CurrentLanguage.Get(), "German");
    // One pick has to arrive in four places: the options' language and its index, the save, and
    // the running localization.
    EXPECT_EQ(options->CurrentLanguageInAvailable.Get(), 1);
    EXPECT_EQ(qel::QelGame::Instance()->SaveData()->Language, "German");
    EXPECT_EQ(engine::Localization::Instance().CurrentLanguage(), "German");

    options->AvailableLanguages.Add("French");  // listed again, in German, the saved language selected
    // The names are now looked up in the German table. It has no entry for French, which therefore
    // appears under its own name.
    EXPECT_EQ(dropdown.Options, (std::vector<std::string>{"Englisch", "Deutsch", "French"}));
    EXPECT_EQ(dropdown.Value(), 1);

    // The valid entries are 0 to 2 at this point.
    dropdown.SetValue(7);  // an entry the options do not have changes nothing
    EXPECT_EQ(engine::Localization::Instance().CurrentLanguage(), "German");
}

}  // namespace
