// Text widgets: typing a text out chunk by chunk, translated labels that
// follow a language switch, composite formats, big-number texts and the
// floating text of a tapped button.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/TextLabel.h"
#include "engine/binding/ContextHolder.h"
#include "engine/binding/Property.h"
#include "support/FrameHarness.h"
#include "widgets/DpCanvasScaler.h"
#include "widgets/LocalizedStringDataProvider.h"
#include "widgets/MoneyStringFormatter.h"
#include "widgets/OnButtonClickedTextAnimation.h"
#include "widgets/RichTextSetter.h"
#include "widgets/StringFormatter.h"
#include "widgets/TextPool.h"
#include "widgets/TextTemplates.h"

namespace {

using engine::binding::Binding;
using pryl::RichTextSetter;
using Chunks = std::vector<std::string>;

// A value of any kind, as a loosely typed model could hold.
struct LooseValue : engine::binding::Member {
    // The owner and the name go to the Member base, so a binding made with the path "Anything" can
    // find this value in its context.
    LooseValue(engine::binding::Context* owner, std::string name)
        : Member(owner, std::move(name), engine::binding::MemberKind::Property) {}
    // The new value is stored before the notification, so a listener that reads Value() from its
    // handler gets the new one. There is no comparison with the old value: setting the same value
    // twice notifies twice.
    void Set(std::any v) {
        value = std::move(v);
        NotifyChanged();
    }
    engine::Json Inspect(int) const override { return nullptr; }
    std::any Value() const override { return value; }
    // Empty until the first Set, so a view bound before then meets a value with no type at all,
    // not a zero or an empty string.
    std::any value;
};

// The names passed here are the paths the tests hand to Binding::At, so renaming a member's string
// breaks the bindings that use it.
struct Model : engine::binding::Context {
    engine::binding::Property<std::string> Text{this, "Text"};
    engine::binding::Property<double> Amount{this, "Amount"};
    LooseValue Anything{this, "Anything"};
    engine::binding::Property<int> Count{this, "Count"};
    engine::binding::Property<int> Goal{this, "Goal"};
};

// Shared scene for the widget tests: a "Screen" object holds the model as its context, and widgets
// created beneath it resolve their paths against that model. Tests set up a widget's fields first
// and then step a frame, because binding happens in the step.
class TextWidgetsTest : public ::testing::Test {
protected:
    TextWidgetsTest() {
        // The three overrides come before Reload(), so that the tables it loads are these and not
        // whatever the assets held before.
        engine::Assets::Override("Localization/Languages", R"(["English","German"])");
        engine::Assets::Override("Localization/English",
                                 R"({"Greeting":"Hello world","Progress":"{0} of {1}","Title":"Harbour"})");
        engine::Assets::Override("Localization/German",
                                 R"({"Greeting":"Hallo Welt","Progress":"{0} von {1}","Title":"Hafen"})");
        engine::Localization::Instance().Reload();
        holder = &h.Engine().CreateGameObject("Screen").AddComponent<engine::binding::ContextHolder>();
        holder->SetContext(model);
    }
    // The body runs before the members are destroyed, so the harness and the log sink still exist
    // while the static state is reset. Without the reset, a pointer position or a language
    // switched to German could reach the next test.
    ~TextWidgetsTest() override {
        engine::Input::Reset();
        engine::ResetRegistry::ResetAll();
    }

    // A label under the screen with a setter bound to `path`.
    RichTextSetter& Label(const std::string& path = "Text", float secondsPerCharacter = 0, bool isLocaKey = false) {
        // Parented to the holder's object: that is how the path finds the model.
        auto& go = h.Engine().CreateGameObject("Label", &holder->gameObject());
        // Points at the latest label made here; a second call replaces it, so a test with two
        // labels keeps its own reference to one of them.
        label = &go.AddComponent<engine::TextLabel>();
        auto& setter = go.AddComponent<RichTextSetter>();
        setter.Data = Binding::At(path);
        setter.SecondsPerCharacter = secondsPerCharacter;
        setter.IsLocaKey = isLocaKey;
        return setter;
    }

    // What a provider announces, as texts ("<none>" for nothing).
    template <class P>
    void Record(P& provider) {
        // The handler keeps references to the provider and to the fixture, so the provider has to
        // stay alive for as long as it can announce.
        connections.Add(provider.ValueChanged.Connect([this, &provider] {
            const std::any v = provider.Value();
            const auto* s = std::any_cast<std::string>(&v);
            announced.push_back(s ? *s : "<none>");
        }));
    }

    // Declared ahead of the harness, so it is built first and destroyed last and can capture what
    // is logged during the harness's whole life.
    engine::CapturingLogSink log;
    testsupport::FrameHarness h;
    // The fixture keeps its own share of the model, so tests can change values after the context
    // holder has been given it.
    std::shared_ptr<Model> model = std::make_shared<Model>();
    engine::binding::ContextHolder* holder = nullptr;
    engine::TextLabel* label = nullptr;
    engine::Connections connections;
    std::vector<std::string> announced;
};

// Spaces are held back and joined to whatever follows, be it a character or a tag; with nothing
// after them they form a chunk of their own. A tag is one chunk whatever its length, and a
// multi-byte UTF-8 character is not split.
TEST(TypingTest, CutsATextIntoCharactersWithTheirLeadingSpaceAndWholeTags) {
    struct Case {
        const char* text;
        Chunks chunks;
    };
    // In "a  <color=#fff>b" both spaces wait for the tag, which gives three chunks: "a", the
    // spaces with the tag, and "b".
    const Case cases[] = {
        {"Hello world", {"H", "e", "l", "l", "o", " w", "o", "r", "l", "d"}},
        {"<b>Hi</b> you", {"<b>", "H", "i", "</b>", " y", "o", "u"}},
        {"Hi ", {"H", "i", " "}},
        {"a  <color=#fff>b", {"a", "  <color=#fff>", "b"}},
        {"\xC3\x84pfel", {"\xC3\x84", "p", "f", "e", "l"}},
        {"x<b", {"x", "<b"}},  // an unclosed tag ends with the text
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(RichTextSetter::TypingChunks(c.text), c.chunks) << c.text;
}

// Two steps go to a chunk. Step 2k shows k chunks opaque and the rest transparent; step 2k+1 shows
// chunk k, counted from 0, at half alpha.
TEST(TypingTest, EachChunkShowsHalfTransparentThenOpaqueWithTheRestLaidOutTransparent) {
    const Chunks abc{"A", "B", "C"};
    struct Case {
        int step;
        const char* shown;
    };
    // Step 5 is 2 x 2 + 1: "AB" is opaque and "C" half transparent. The closing transparent tag is
    // written even when no text is left behind it, as steps 5 and 6 show.
    const Case cases[] = {
        {0, "<alpha=#00>ABC"},
        {1, "<alpha=#80>A<alpha=#00>BC"},
        {2, "A<alpha=#00>BC"},
        {3, "A<alpha=#80>B<alpha=#00>C"},
        {5, "AB<alpha=#80>C<alpha=#00>"},
        {6, "ABC<alpha=#00>"},
    };
    for (const auto& c : cases) EXPECT_EQ(RichTextSetter::TypingStep(abc, c.step), c.shown) << c.step;
}

TEST_F(TextWidgetsTest, ATypedLabelShowsTheWholeTextAfterOneCharacterTimePerChunk) {
    model->Text.Set("Hello <b>world</b>");
    Label("Text", 0.1f);
    h.Step(1, 0.001f);  // binds: the label is cleared and typing starts
    EXPECT_EQ(label->Text(), "");
    // 12 chunks: H e l l o, " <b>", w o r l d, "</b>"; half a character time a step.
    std::vector<std::string> seen;
    // 24 frames of 0.05 s make 1.2 s, exactly the time 12 chunks need at 0.1 s.
    for (int i = 0; i < 24; ++i) {
        h.Step(1, 0.05f);
        seen.push_back(label->Text());
        // Every step lays the whole text out: no tag is ever cut.
        EXPECT_EQ(engine::TextLabel::StripTags(label->Text()), "Hello world") << label->Text();
    }
    // seen[i] is taken after (i + 1) x 0.05 s and shows typing step i, so the first half character
    // time still shows nothing visible.
    EXPECT_EQ(seen[0], "<alpha=#00>Hello <b>world</b>");
    EXPECT_EQ(seen[1], "<alpha=#80>H<alpha=#00>ello <b>world</b>");
    // Step 11 is 2 x 5 + 1: the five letters of "Hello" are opaque and chunk 5, the space with its
    // tag, is at half alpha.
    EXPECT_EQ(seen[11], "Hello<alpha=#80> <b><alpha=#00>world</b>");
    EXPECT_EQ(seen[22], "Hello <b>world<alpha=#00></b>");  // 1.15 s: the last chunk is still on its way
    EXPECT_EQ(seen[23], "Hello <b>world</b>");              // 1.2 s = 12 chunks x 0.1 s
    // A finished typing leaves no tween behind.
    EXPECT_EQ(h.Engine().Tweens().Count(), 0u);
}

TEST_F(TextWidgetsTest, AnEmptyValueStopsTypingAndKeepsWhatWasShown) {
    model->Text.Set("Hello world");
    Label("Text", 0.1f);
    h.Step(1, 0.001f);
    // 0.3 s in, typing is at step 5: "He" is opaque, the first "l" half transparent and the rest
    // hidden. The text kept below therefore still carries its alpha tags.
    h.Step(6, 0.05f);
    const std::string shown = label->Text();
    model->Text.Set("");
    // 1.5 s is longer than the 1.0 s the ten chunks of "Hello world" take, so a typing that had
    // gone on would have changed the label by now.
    h.Step(30, 0.05f);
    EXPECT_EQ(label->Text(), shown);
    EXPECT_EQ(h.Engine().Tweens().Count(), 0u);

    model->Text.Set("Hi");  // a new text starts over
    h.Step(1, 0.001f);
    // Two chunks at 0.1 s are done after four frames of 0.05 s.
    h.Step(4, 0.05f);
    EXPECT_EQ(label->Text(), "Hi");
}

TEST_F(TextWidgetsTest, KeysAreTranslatedAgainAfterALanguageSwitchAndTypedAgain) {
    model->Text.Set("Title");
    Label("Text", 0, true);
    auto& typedGo = h.Engine().CreateGameObject("Typed", &holder->gameObject());
    auto& typedLabel = typedGo.AddComponent<engine::TextLabel>();
    auto& typed = typedGo.AddComponent<RichTextSetter>();
    // A constant does not change by itself, so when this label is typed again further down, the
    // language switch must be the cause.
    typed.Data = Binding::Value(std::string("Greeting"));
    typed.IsLocaKey = true;
    typed.SecondsPerCharacter = 0.1f;
    h.Step(1, 0.001f);
    h.Step(30, 0.05f);
    EXPECT_EQ(label->Text(), "Harbour");
    EXPECT_EQ(typedLabel.Text(), "Hello world");

    engine::Localization::Instance().SetLanguage("German");
    // The frame is kept very short so that the typed label is caught just after it is cleared,
    // before its first typing step is written.
    h.Step(1, 0.001f);
    EXPECT_EQ(label->Text(), "Hafen");
    EXPECT_EQ(typedLabel.Text(), "");  // typing again
    h.Step(30, 0.05f);
    EXPECT_EQ(typedLabel.Text(), "Hallo Welt");

    // A key missing from the table is shown as it stands, with a warning that names it. No frame
    // is stepped here: a change of a bound value reaches an untyped label at once.
    model->Text.Set("NoSuchKey");
    EXPECT_EQ(label->Text(), "NoSuchKey");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "NoSuchKey"));
}

TEST_F(TextWidgetsTest, AnEmptyConstantShowsTheTextTypedIntoTheScene) {
    auto& go = h.Engine().CreateGameObject("Label", &holder->gameObject());
    auto& sceneLabel = go.AddComponent<engine::TextLabel>();
    // With an empty constant the label's own text serves as the key. It has to be remembered:
    // after the first translation the label reads "Harbour", which is no key in either table, so
    // "Hafen" could not be found from it.
    sceneLabel.SetText("Title");
    auto& setter = go.AddComponent<RichTextSetter>();
    setter.Data = Binding::Value(std::string());
    setter.IsLocaKey = true;
    h.Step();
    EXPECT_EQ(sceneLabel.Text(), "Harbour");
    engine::Localization::Instance().SetLanguage("German");
    h.Step();
    EXPECT_EQ(sceneLabel.Text(), "Hafen");
}

TEST_F(TextWidgetsTest, TemplatesSwitchTheirCanvasOff) {
    auto& canvas = h.Engine().CreateGameObject("TemplateCanvas");
    canvas.AddComponent<engine::Canvas>();
    auto& templateLabel = h.Engine().CreateGameObject("Regular", &canvas).AddComponent<engine::TextLabel>();
    auto& other = h.Engine().CreateGameObject("Other").AddComponent<engine::TextLabel>();
    // Without a TextTemplates in the scene any label counts as a template; once there is one, its
    // list decides.
    EXPECT_TRUE(pryl::TextTemplates::IsTemplate(&other));  // no templates in the scene
    auto& templates = h.Engine().CreateGameObject("Templates", &canvas).AddComponent<pryl::TextTemplates>();
    // Filled in before the first step, in which the component switches off the canvas above it and
    // warns that it was active.
    templates.Templates = {&templateLabel};
    h.Step();
    EXPECT_FALSE(canvas.ActiveSelf());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "TemplateCanvas is active!"));
    EXPECT_TRUE(pryl::TextTemplates::IsTemplate(&templateLabel));
    EXPECT_FALSE(pryl::TextTemplates::IsTemplate(&other));
}

TEST_F(TextWidgetsTest, LocalizedStringsFollowTheKeyAndTheLanguage) {
    auto& provider = h.Engine().CreateGameObject("Phrase", &holder->gameObject())
                         .AddComponent<pryl::LocalizedStringDataProvider>();
    provider.Phrase = Binding::At("Text");
    // Connected before the first step, so the announcement made on binding is recorded too.
    Record(provider);
    model->Text.Set("Title");
    h.Step();
    model->Text.Set("Missing");
    engine::Localization::Instance().SetLanguage("German");
    h.Step();
    model->Text.Set("Title");
    // In order: the binding in English, the unknown key, the same key again for the language
    // switch, then the known key in German. The repeated "Missing" shows that an unchanged text is
    // still announced.
    EXPECT_EQ(announced, (std::vector<std::string>{"Harbour", "Missing", "Missing", "Hafen"}));

    auto& numbers = h.Engine().CreateGameObject("Numbers", &holder->gameObject())
                        .AddComponent<pryl::LocalizedStringDataProvider>();
    // Amount holds a double, which is not taken as a key, so the provider has no value at all, not
    // even an empty string.
    numbers.Phrase = Binding::At("Amount");
    h.Step();
    EXPECT_FALSE(numbers.Value().has_value());
}

TEST_F(TextWidgetsTest, StringFormatterFillsPlaceholdersOrShowsTheFormatOnFailure) {
    struct Case {
        const char* format;
        int arguments;  // Count, Goal in that order
        bool isLocaKey;
        const char* text;
        bool error;
    };
    // A placeholder without its argument ("{2}" with two) or without its closing brace is logged
    // as an error and the format is shown unfilled. With no arguments the text is not formatted,
    // so "{0} of {1}" passes without an error. "Progress" is translated first and filled
    // afterwards.
    const Case cases[] = {
        {"{0} of {1}", 2, false, "3 of 10", false},
        {"{2}", 2, false, "{2}", true},
        {"{0:N0} coins", 1, false, "3 coins", false},
        {"{0", 1, false, "{0", true},
        {"Progress", 2, true, "3 of 10", false},
        {"{0} of {1}", 0, false, "{0} of {1}", false},  // no arguments: as it is
        {"", 2, false, "", false},
    };
    model->Count.Set(3);
    model->Goal.Set(10);
    for (const auto& c : cases) {
        // Cleared for each case, or an error from an earlier format would count for this one.
        log.Clear();
        auto& f = h.Engine().CreateGameObject("Format", &holder->gameObject()).AddComponent<pryl::StringFormatter>();
        f.Format = Binding::Value(std::string(c.format));
        if (c.arguments > 0) f.Arguments.push_back(Binding::At("Count"));
        if (c.arguments > 1) f.Arguments.push_back(Binding::At("Goal"));
        f.IsLocaKey = c.isLocaKey;
        h.Step();
        EXPECT_EQ(std::any_cast<std::string>(f.Value()), c.text) << c.format;
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "Exception formatting value: "), c.error) << c.format;
    }
}

TEST_F(TextWidgetsTest, StringFormatterAnnouncesArgumentChangesAndLanguageSwitches) {
    model->Count.Set(3);
    model->Goal.Set(10);
    auto& f = h.Engine().CreateGameObject("Format", &holder->gameObject()).AddComponent<pryl::StringFormatter>();
    f.Format = Binding::Value(std::string("Progress"));
    f.Arguments = {Binding::At("Count"), Binding::At("Goal")};
    f.IsLocaKey = true;
    Record(f);
    h.Step();
    model->Count.Set(4);
    engine::Localization::Instance().SetLanguage("German");
    h.Step();
    // Three bindings are made in the first step, yet they give one announcement, already complete.
    // The change of Count and the language switch add one each.
    EXPECT_EQ(announced, (std::vector<std::string>{"3 of 10", "4 of 10", "4 von 10"}));
}

class MoneyFormatterTest : public TextWidgetsTest {
protected:
    pryl::MoneyStringFormatter& Formatter(bool floor = false) {
        auto& f = h.Engine().CreateGameObject("Money", &holder->gameObject()).AddComponent<pryl::MoneyStringFormatter>();
        // Bound to the loosely typed member so that tests can feed it numbers, strings or nothing.
        f.Number = Binding::At("Anything");
        f.Floor = floor;
        // All formatters of a test write to the same list, so a test that checks the order of
        // announcements should make just one.
        Record(f);
        return f;
    }
    // Throws if the formatter holds no string, so a call also checks that the value is present.
    std::string Text(const pryl::MoneyStringFormatter& f) { return std::any_cast<std::string>(f.Value()); }
};

TEST_F(MoneyFormatterTest, RoundsToWholeNumbersHalfToEvenOrDown) {
    struct Case {
        double number;
        bool floor;
        double shownAs;
    };
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. With floor set,
    // 2.7 gives 2.
    const Case cases[] = {
        {2.5, true, 2}, {2.5, false, 2}, {3.5, false, 4}, {2.7, true, 2}, {-2.5, false, -2}, {999999.4, false, 999999},
    };
    for (const auto& c : cases) {
        auto& f = Formatter(c.floor);
        model->Anything.Set(c.number);
        h.Step();
        // The expected text comes from the same helper, fed with the number already rounded, so
        // these cases check the rounding and not the wording.
        const std::string expected = pryl::LocaHelper::AsExponentialString(
            c.shownAs, true, pryl::LocaHelper::ExponentSystem::preferred, false, 2, 1, !c.floor, false);
        EXPECT_EQ(Text(f), expected) << c.number;
        EXPECT_EQ(Text(f), pryl::MoneyStringFormatter::Format(c.number, true, pryl::LocaHelper::ExponentSystem::preferred,
                                                              false, c.floor, 1));
        h.Engine().Destroy(f.gameObject());
        // Emptied so that the next formatter does not start from this case's number.
        model->Anything.Set(std::any());
    }
}

TEST_F(MoneyFormatterTest, ANonNumberGivesNothingAndTheNextNumberIsWrittenAgain) {
    auto& f = Formatter();
    h.Step();
    model->Anything.Set(5.0);
    const std::string five = Text(f);
    EXPECT_FALSE(five.empty());
    model->Anything.Set(std::string("five"));
    EXPECT_EQ(Text(f), "");
    model->Anything.Set(5.0);
    // The text must come back although it equals the last one written for a number; the string in
    // between has blanked it.
    EXPECT_EQ(Text(f), five);
    // Every change is announced as nothing, then the text: views see a change even when it is the same.
    model->Anything.Set(5.2);
    // Five pairs: the binding to an empty value, 5.0, the string, 5.0 again, and 5.2, which rounds
    // to the same text as 5.
    EXPECT_EQ(announced, (std::vector<std::string>{"<none>", "", "<none>", five, "<none>", "", "<none>", five,
                                                   "<none>", five}));
}

TEST_F(MoneyFormatterTest, ALanguageSwitchWritesTheNumberAgainInTheNewCulture) {
    auto& f = Formatter();
    model->Anything.Set(1234567.0);
    h.Step();
    const std::string english = Text(f);
    engine::Localization::Instance().SetLanguage("German");
    // Cleared after the switch and before the step, so the pair checked below comes from the frame
    // that follows the switch.
    announced.clear();
    h.Step();
    const std::string german = Text(f);
    EXPECT_NE(german, english);
    // Format is called while German is the language, so it gives the text of the new culture; the
    // inequality above makes sure the two cultures differ for this number.
    EXPECT_EQ(german, pryl::MoneyStringFormatter::Format(1234567.0, true, pryl::LocaHelper::ExponentSystem::preferred,
                                                         false, false, 1));
    EXPECT_EQ(announced, (std::vector<std::string>{"<none>", german}));
}

class FloatingTextTest : public TextWidgetsTest {
protected:
    // The base constructor has already run, so the screen exists and can be moved under the scaled
    // canvas here.
    FloatingTextTest() {
        auto& canvas = h.Engine().CreateGameObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<pryl::DpCanvasScaler>();  // 1080 x 2400 at 420 dpi: 1.35
        holder->gameObject().SetParent(&canvas, false);
        auto& templ = h.Engine().CreateGameObject("Floating");
        templ.AddComponent<engine::TextLabel>();
        pool = &h.Engine().CreateGameObject("Pool", &canvas).AddComponent<pryl::TextPool>();
        pool->Template = &templ;
        // A single text, so that one tap empties the pool and a second tap finds nothing to float.
        pool->NumInstances = 1;
        auto& go = h.Engine().CreateGameObject("BuyButton", &holder->gameObject());
        button = &go.AddComponent<engine::Button>();
        auto& animation = go.AddComponent<pryl::OnButtonClickedTextAnimation>();
        animation.Data = Binding::At("Text");
        animation.Button = button;
        animation.Pool = pool;
        h.Step(2);
    }

    pryl::TextPool* pool = nullptr;
    engine::Button* button = nullptr;
};

TEST_F(FloatingTextTest, ATapFloatsTheTextUpFromThePointerAndGivesItBack) {
    model->Text.Set("+$5");
    // Placed before the click, since the text takes its start from the pointer's position at that
    // moment.
    engine::Input::MovePointer({300, 400});
    button->Click();
    ASSERT_EQ(pool->FreeCount(), 0);
    // A text in flight stays a child of the pool, though it no longer counts as free.
    engine::GameObject* floating = pool->gameObject().Children().front();
    EXPECT_EQ(floating->GetComponent<engine::TextLabel>()->Text(), "+$5");
    const float s = pryl::DpCanvasScaler::CurrentScaleFactor();
    // It starts 50 units above the pointer, scaled by the canvas: at a factor of 1.35 that is 400
    // + 67.5 = 467.5.
    EXPECT_NEAR(floating->WorldPosition().y, 400 + 50 * s, 1e-3);
    const float startY = floating->LocalPosition.y;

    button->Click();  // the pool has no other text: nothing floats
    h.Step(1, 0.25f);
    // The flight lasts 0.5 s and rises 70 scaled units. At 0.25 s the eased share is 0.5 cubed, or
    // 0.125, which at 1.35 is about 11.8 units. The second click has not restarted it.
    EXPECT_NEAR(floating->LocalPosition.y, startY + s * 70 * 0.125f, 1e-3);  // half way: an eighth, cubic
    h.Step(1, 0.25f);
    EXPECT_EQ(pool->FreeCount(), 1);
}

TEST_F(FloatingTextTest, ATextDestroyedOnItsWayIsNotReturned) {
    model->Text.Set("+$5");
    button->Click();
    engine::GameObject* floating = pool->gameObject().Children().front();
    h.Engine().Destroy(*floating);
    // One second is twice the flight time, so a return to the pool would have happened by now. The
    // tween has to end without touching the destroyed object, and the pool makes no replacement.
    h.Step(10, 0.1f);
    EXPECT_EQ(pool->FreeCount(), 0);
    EXPECT_EQ(h.Engine().Tweens().Count(), 0u);
    button->Click();  // nothing left to float
    EXPECT_EQ(pool->FreeCount(), 0);
}

TEST_F(FloatingTextTest, AnEmptyTextFloatsNothing) {
    model->Text.Set("");
    button->Click();
    // Still one free text: the empty text is noticed before one is taken from the pool.
    EXPECT_EQ(pool->FreeCount(), 1);
}

}  // namespace
