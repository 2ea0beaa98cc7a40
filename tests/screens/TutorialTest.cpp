// The first-time tutorial: its step table and lists as the panel shows them,
// the repairs when a save is loaded, the step gifts (once per save, whatever
// rewinds the other screens make), the OK button's passes, the bounds of the
// step and the pack-result popup that must never strand the player at 24.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RootFixture.h"
#include "engine/Log.h"
#include "game/QelGameSave.h"
#include "game/screens/ContinentContext.h"
#include "game/screens/RegionContext.h"
#include "game/screens/ZoneContext.h"
#include "game/screens/CharacterBundleContext.h"
#include "game/screens/InventoryCharacterBundleContext.h"
#include "game/screens/TutorialContext.h"
#include "framework/Tracking.h"
#include "framework/TrackingProvider.h"
#include "widgets/PopupViewHost.h"

namespace {

using namespace qel::display;
using qel::TutorialEnum;
using rootfixture::RootFixture;

// Counts the completion reports that reach the providers.
class CompletionCounter : public pryl::TrackingProvider {
public:
    // Goes up by one for each completion report and is never reset, so a second report shows up as
    // 2. The other overrides stay empty because these tests read events from the fixture's own
    // provider.
    int Completed = 0;
    void TrackEvent(const std::string&) override {}
    void TrackEvent(const std::string&, const pryl::TrackingParameters&) override {}
    void TrackException(const std::string&, const std::exception*) override {}
    void TrackTransaction(const std::string&, bool, bool, std::int32_t) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void TrackTutorialCompleted() override { ++Completed; }
};

TutorialContext& Tutorial(RootFixture& f) { return *f.Root->Tutorial.Get(); }
// The step as the running tutorial holds it, not as the save does; tests that care about the save
// compare its fields separately.
int Step(RootFixture& f) { return static_cast<int>(Tutorial(f).TutorialStep); }
double Money(RootFixture& f) { return f.Game.Save->Currencies.Get("Money", 0.0); }

// Returns the tracked events in order, without the six characters of "Event ". Tests note the size
// before an action and look just at what was added after it.
std::vector<std::string> TutorialEvents(const RootFixture& f) {
    std::vector<std::string> events;
    for (const auto& call : f.Tracking.Provider->Calls())
        if (call.rfind("Event ", 0) == 0) events.push_back(call.substr(6));
    return events;
}

// Sets a step directly, as the game's screens do. It does not tick the panel, so texts and labels
// need an Update(0) before they are checked.
void Jump(RootFixture& f, int step) { Tutorial(f).SetTutorialStep(static_cast<TutorialEnum>(step), true); }

// The forest's region, then its zone, each after the map's fade.
void OpenRegion(RootFixture& f) {
    // The click starts a fade, and 12 frames of 0.05 s give it 0.6 s to finish before the next
    // layer is used.
    f.Root->ActiveWorld.Get()->Continents[0]->OnClick(true);
    f.Frames.Step(12, 0.05f);
}
void OpenForest(RootFixture& f) {
    OpenRegion(f);
    // The zone is reached through the active region, so the region has to be open before this
    // line.
    f.Root->ActiveWorld.Get()->ActiveRegion.Get()->Zones[0]->OnOpenBreadCrumb(true);
    f.Frames.Step(12, 0.05f);
    ASSERT_TRUE(f.Root->ActiveWorld.Get()->ActiveZone.Get());
}

// A save written at `step`, loaded into a new tutorial.
void LoadAt(RootFixture& f, int step) {
    // The save holds the step twice, as an enum and as a number. Both are written so that the load
    // starts from a consistent save, and the tests on loading expect both to be changed by a
    // repair.
    f.Game.Save->TutorialEnumStep = static_cast<TutorialEnum>(step);
    f.Game.Save->TutorialStep = step;
    f.Restart();
}

// ---- the step table ----------------------------------------------------------------------

TEST(Tutorial, PanelShowsEachStepAsItsTableSays) {
    // One row per step from 0 to 30. An empty text means that the step shows no hint, an empty
    // task that the overview line is hidden, and "top" decides between the upper and the lower
    // panel.
    struct Row {
        int step;
        const char* text;
        bool hard, blocker, top, character;
        const char* task;
        const char* okLabel;
    };
    const char* none = "";
    const std::vector<Row> table = {
        {0, "FTUE_INTRODUCTION", true, true, false, true, none, "TutorialNext"},
        {1, "FTUE_WORLD_MAP", false, false, false, false, none, "TutorialNext"},
        {2, "FTUE_REGION_CLICK", false, false, true, false, none, "TutorialNext"},
        {3, "FTUE_TAP_MANUAL_FACTORY", false, false, false, false, none, "TutorialNext"},
        {4, "FTUE_OPEN_BUILDING", false, false, false, false, none, "TutorialOK"},
        {5, none, false, false, false, false, "FTUE_SHORT_UPGRADE_FACTORY", "TutorialOK"},
        {6, none, false, false, false, false, none, "TutorialNext"},
        {7, "FTUE_QUEST_EXPLAINATION", true, false, true, false, "FTUE_SHORT_UNLOCK_HUNTER", "TutorialOK"},
        {8, none, false, false, false, false, "FTUE_SHORT_UNLOCK_HUNTER", "TutorialNext"},
        {9, "FTUE_TOWN_EXPLAINATION", true, true, false, true, "FTUE_SHORT_UNLOCK_TOWN", "TutorialOK"},
        {10, none, false, false, false, false, "FTUE_SHORT_UNLOCK_TOWN", "TutorialNext"},
        {11, "FTUE_OPEN_TRANSPORT", false, false, true, false, none, "TutorialNext"},
        {12, "FTUE_UPGRADE_TRANSPORT", false, false, false, false, none, "TutorialNext"},
        {13, "FTUE_TRANSPORT_EXPLAINATION", true, false, false, false, none, "TutorialOK"},
        {14, none, false, false, false, false, none, "TutorialNext"},
        {15, "FTUE_OPEN_STORAGE", false, false, false, false, none, "TutorialNext"},
        {16, "FTUE_STORAGE_EXPLAINATION", false, false, false, false, none, "TutorialNext"},
        {17, "FTUE_OPEN_TRADEPOST", false, false, false, false, none, "TutorialNext"},
        {18, "FTUE_UPGRADE_TRADEPOST", false, false, false, false, none, "TutorialNext"},
        {19, "FTUE_TRADEPOST_EXPLAINATION", true, false, false, false, none, "TutorialNext"},
        {20, "FTUE_FOREST_GUILD_CHEST", true, true, false, false, none, "TutorialOK"},
        {21, none, false, false, false, false, "FTUE_SHORT_TO_FOREST", "TutorialNext"},
        {22, "FTUE_OPEN_GUILD_CHEST", false, false, true, false, none, "TutorialNext"},
        {23, "FTUE_OPEN_GUILD_CHEST", false, false, false, false, none, "TutorialOK"},
        {24, none, false, false, false, false, none, "TutorialNext"},
        {25, "FTUE_ASSIGN_CHARACTER", false, false, true, false, none, "TutorialNext"},
        {26, "FTUE_ASSIGN_CHARACTER", false, false, false, false, none, "TutorialNext"},
        {27, "FTUE_USE_ABILITY", false, false, false, false, none, "TutorialNext"},
        {28, "FTUE_ABILITY_EXPLAINATION", true, true, false, false, none, "TutorialNext"},
        {29, "FTUE_OUTRO", true, true, false, true, none, "TutorialOK"},
        {30, none, false, false, false, false, none, "TutorialComplete"},
    };
    RootFixture f;
    auto& t = Tutorial(f);
    // All rows run through the same tutorial in order, so a flag that a step forgets to clear
    // shows up as a failure in the row after it.
    for (const auto& r : table) {
        SCOPED_TRACE("step " + std::to_string(r.step));
        t.SetTutorialStep(static_cast<TutorialEnum>(r.step), false);
        t.Update(0);
        EXPECT_EQ(t.TutorialText.Get(), r.text);
        // Back is offered exactly where the step has no text, so this value follows from the text
        // column and has no column of its own.
        EXPECT_EQ(t.CanGoBack.Get(), std::string(r.text).empty());
        EXPECT_EQ(t.ManualStep.Get(), r.hard);
        EXPECT_EQ(t.DisplayBlocker.Get(), r.blocker);
        EXPECT_EQ(t.DisplayTop.Get(), r.top);
        EXPECT_EQ(t.DisplayBot.Get(), !r.top);
        EXPECT_EQ(t.DisplayCharacter.Get(), r.character);
        EXPECT_EQ(t.TutorialOverviewDisplayed.Get(), !std::string(r.task).empty());
        // The task text is compared only while the overview is displayed; for a step without a
        // task, whatever text remains does not matter.
        if (*r.task) {
            EXPECT_EQ(t.TutorialOverviewTask.Get(), r.task);
        }
        EXPECT_EQ(t.NextStepText.Get(), r.okLabel);
        // The counter shown to the player starts at 1: step 0 is displayed as 1 and step 15 as 16.
        EXPECT_EQ(t.CurrentStep.Get(), r.step + 1);
        EXPECT_EQ(t.MaxStep.Get(), 30);
        EXPECT_FALSE(t.ContainsReward.Get());
    }
}

TEST(Tutorial, HintShowsOnlyWhereItsStepIsPlaced) {
    // A world id matches wherever that world is shown; a region or zone id
    // only while that layer is open; a popup name while it is on top.
    struct Case {
        int step;
        const char* where;  // "map", "region", "zone", "transport", "event"
        bool shown;
    };
    // The pairs differ in one condition at a time. Step 12 shows with the transport popup on top
    // and not in the bare zone; step 1 shows in the normal world and not in the event world. Step
    // 5 stays hidden even in the zone, because it has no text.
    const std::vector<Case> cases = {
        {1, "map", true},        {1, "zone", true},      {1, "event", false}, {2, "region", true},
        {2, "map", false},       {3, "zone", true},       {3, "region", false}, {12, "transport", true},
        {12, "zone", false},     {18, "event", true},     {18, "map", true},   {5, "zone", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step) + " in " + c.where);
        RootFixture f;
        // The popup is opened below with a null context, so it is registered without ticking a
        // model.
        pryl::PopupViewHost::AddPopup(f.Popups, {.Name = "TransportPopup", .Path = "TransportPopup", .TickModel = false});
        const std::string where = c.where;
        if (where == "region") OpenRegion(f);
        if (where == "zone" || where == "transport") OpenForest(f);
        if (where == "transport") f.Popups.OpenPopup("TransportPopup", nullptr);
        if (where == "event") {
            f.Frames.Step();  // the root follows the event manager from its first tick
            f.StartHarvest();
            // The event world is the second entry of Worlds. The check has to stop the test here
            // if the event did not start, since the next line uses index 1.
            ASSERT_EQ(f.Root->Worlds.size(), 2u);
            f.Root->ActiveWorld = f.Root->Worlds[1];
        }
        f.SetTutorialStep(c.step);
        Tutorial(f).Update(0);
        EXPECT_EQ(Tutorial(f).TutorialDisplayed.Get(), c.shown);
    }
}

// ---- loading a save ----------------------------------------------------------------------

TEST(Tutorial, StepsThatCannotResumeMidActionAreRepairedAtLoad) {
    struct Case {
        int saved;
        bool packOwned;
        int loaded;
        const char* event;  // the name tracked for the repaired step; "" when nothing moves
    };
    // The pack decides where a save at 24 goes: with the pack still owned the player returns to 22
    // to open it, without it the pack is already used and 25 follows. Steps 7, 15 and 30 can
    // resume as they are and must not move.
    const std::vector<Case> cases = {
        {12, false, 11, "FTUE_OPEN_TRANSPORT"}, {13, false, 11, "FTUE_OPEN_TRANSPORT"},
        {16, false, 15, "FTUE_OPEN_STORAGE"},   {5, false, 4, "FTUE_OPEN_BUILDING"},
        {23, true, 22, "FTUE_OPEN_GUILD_CHEST"}, {24, true, 22, "FTUE_OPEN_GUILD_CHEST"},
        {24, false, 25, "FTUE_ASSIGN_CHARACTER"}, {26, false, 25, "FTUE_ASSIGN_CHARACTER"},
        {7, false, 7, ""},                       {15, false, 15, ""},
        {30, false, 30, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("saved at " + std::to_string(c.saved) + (c.packOwned ? " with the pack" : ""));
        RootFixture f;
        f.SetItem(TutorialContext::TutorialPack, c.packOwned ? 1 : 0);
        const double money = Money(f);
        // Money and event count are taken before the load, so the checks below see just what the
        // repair itself did.
        const auto before = TutorialEvents(f).size();
        LoadAt(f, c.saved);
        EXPECT_EQ(Step(f), c.loaded);
        EXPECT_EQ(static_cast<int>(f.Game.Save->TutorialEnumStep), c.loaded);
        EXPECT_EQ(f.Game.Save->TutorialStep, c.loaded);
        const auto events = TutorialEvents(f);
        const std::vector<std::string> sent(events.begin() + static_cast<std::ptrdiff_t>(before), events.end());
        if (*c.event) {
            // A repair is tracked like a normal step change, with two events: the number and the
            // name. A save at 12 gives "TutorialStep11" and "FTUE_OPEN_TRANSPORT". A step that is
            // left alone sends nothing.
            EXPECT_EQ(sent, (std::vector<std::string>{"TutorialStep" + std::to_string(c.loaded), c.event}));
        } else {
            EXPECT_TRUE(sent.empty());
        }
        EXPECT_EQ(Money(f), money) << "a repair pays nothing";
    }
}

TEST(Tutorial, RepairToTheFakeFeedbackStepShowsItAgain) {
    RootFixture f;
    f.SetItem(TutorialContext::TutorialPack, 1);
    // Saved at 23 with the pack still owned, the tutorial is repaired to 22. That has to count as
    // entering the step, or the flying lootbox would be missing after a restart.
    LoadAt(f, 23);
    const auto feedback = Tutorial(f).FakeFeedback.Get();
    ASSERT_TRUE(feedback);
    EXPECT_EQ(feedback->Icon.Get(), "UI-Lootbox");
    EXPECT_EQ(feedback->Target, pryl::FeedbackTarget::Inventory);
    EXPECT_TRUE(feedback->Text.Get().empty());
    Jump(f, 23);
    Jump(f, 22);
    EXPECT_NE(Tutorial(f).FakeFeedback.Get(), feedback) << "each entry into 22 flies a new one";
}

// ---- the gifts ---------------------------------------------------------------------------

TEST(Tutorial, EachStepGiftIsPaidOncePerSaveThroughEveryRewind) {
    // A way of getting back to a step before a gift, and the range to play again from there. Each
    // range crosses a gift once more: 11 to 13 passes step 12, and 15 to 19 passes step 18.
    struct Path {
        const char* name;
        std::function<void(RootFixture&)> rewind;
        int replayFrom;  // the player goes on with the OK button / the screens from here
        int replayTo;
    };
    const std::vector<Path> paths = {
        {"transport popup closed at 12", [](RootFixture& f) { Jump(f, 12); Jump(f, 11); }, 11, 13},
        {"transport popup closed at 13", [](RootFixture& f) { Jump(f, 13); Jump(f, 11); }, 11, 13},
        {"save at 13 loaded (repaired to 11)", [](RootFixture& f) { Jump(f, 13); LoadAt(f, 13); }, 11, 13},
        {"save at 12 loaded (repaired to 11)", [](RootFixture& f) { Jump(f, 12); LoadAt(f, 12); }, 11, 13},
        {"the outro sent back to 15", [](RootFixture& f) { Jump(f, 29); Jump(f, 15); }, 15, 19},
        {"a save at 29 replayed from 15", [](RootFixture& f) { Jump(f, 29); LoadAt(f, 15); }, 15, 19},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.name);
        RootFixture f;
        Jump(f, 10);
        // The balance is read at step 10, so whatever was paid up to there does not disturb the
        // sums. Entering 12 adds 1000 and entering 18 adds 22000, which makes 23000 in total.
        const double start = Money(f);
        Jump(f, 11);
        Jump(f, 12);
        EXPECT_EQ(Money(f), start + 1000) << "entering 12 the first time";
        Jump(f, 17);
        Jump(f, 18);
        const double paid = start + 1000 + 22000;
        EXPECT_EQ(Money(f), paid) << "entering 18 the first time";

        p.rewind(f);
        // Presses OK once for each step of the range, so 11 to 13 takes two presses. The balance
        // must still equal the first total afterwards, which means that the paid gifts have to be
        // remembered apart from the current step, and through a reload too.
        for (int s = p.replayFrom; s < p.replayTo; ++s) Tutorial(f).NextTutorialStep();
        // At least the end of the range, not exactly: one OK can pass more than one step, as from
        // 13 to 15.
        EXPECT_GE(Step(f), p.replayTo);
        EXPECT_EQ(Money(f), paid);
    }
}

TEST(Tutorial, ClosingTheZonesPopupsAtTheOutroKeepsIt) {
    RootFixture f;
    Jump(f, 29);
    OpenForest(f);
    f.OpenGeneric();
    // Closing the popups of a zone can move the tutorial back at other steps. At 29 it must close
    // the generic popup and leave the step alone, or the player would have to repeat the later
    // part of the tutorial.
    f.Root->ActiveWorld.Get()->ActiveZone.Get()->ClosePopups();
    EXPECT_TRUE(f.Popups.IsStackEmpty());
    EXPECT_EQ(Step(f), 29);
}

// ---- moving the step ---------------------------------------------------------------------

TEST(Tutorial, OkAtStep13PassesOver14To15WithBothStepsTracked) {
    RootFixture f;
    Jump(f, 13);
    const auto before = TutorialEvents(f).size();
    // Ticks the panel so that it carries the label of step 13, as it would when the player presses
    // the button.
    Tutorial(f).Update(0);
    Tutorial(f).NextTutorialStep();
    EXPECT_EQ(Step(f), 15);
    const auto events = TutorialEvents(f);
    // One press gives four events, two for each step. Step 14 is passed at once but still tracked,
    // so the reported steps have no gap.
    EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<std::ptrdiff_t>(before), events.end()),
              (std::vector<std::string>{"TutorialStep14", "FTUE_CLOSE_TRANSPORT", "TutorialStep15",
                                        "FTUE_OPEN_STORAGE"}));
    Tutorial(f).Update(0);
    EXPECT_EQ(Tutorial(f).CurrentStep.Get(), 16);
}

TEST(Tutorial, OkAtTheOutroFinishesOnceAndStep30IsFinal) {
    RootFixture f;
    auto counter = std::make_shared<CompletionCounter>();
    // The provider is added before the outro is reached, so no completion report can be missed.
    // The test keeps its own pointer to read the count afterwards.
    pryl::Tracking::AddTrackingProvider(counter);
    Jump(f, 29);
    Tutorial(f).Update(0);
    EXPECT_EQ(Tutorial(f).NextStepText.Get(), "TutorialOK");
    // Uses the command behind the button, so the binding is tested along with the step change. The
    // save, the single "TutorialStep30" event and the completion report must all be there right
    // after the call.
    Tutorial(f).NextTutorialStepCommand.Invoke();
    EXPECT_EQ(Step(f), 30);
    EXPECT_EQ(f.Game.Save->TutorialEnumStep, TutorialEnum::FTUE_FINISHED);
    EXPECT_EQ(counter->Completed, 1);
    const auto events = TutorialEvents(f);
    EXPECT_EQ(std::count(events.begin(), events.end(), "TutorialStep30"), 1);
    Tutorial(f).Update(0);
    EXPECT_FALSE(Tutorial(f).TutorialDisplayed.Get()) << "no text at 30";
    EXPECT_EQ(Tutorial(f).NextStepText.Get(), "TutorialComplete");

    const auto sent = TutorialEvents(f).size();
    // At 30 neither direction does anything. Step 30 has no text, which elsewhere is what allows
    // Back, so the final step needs a rule of its own.
    Tutorial(f).NextTutorialStep();
    Tutorial(f).PreviousTutorialStep();
    EXPECT_EQ(Step(f), 30);
    EXPECT_EQ(TutorialEvents(f).size(), sent) << "nothing more is sent";
    EXPECT_EQ(counter->Completed, 1) << "completion is reported once";

    Jump(f, 15);  // a rewind from the finished state, then back: no second report
    Jump(f, 30);
    // Step 30 was entered a second time here, so the report has to depend on a lasting mark and
    // not on reaching the step.
    EXPECT_EQ(counter->Completed, 1);
}

TEST(Tutorial, AStaleOkLabelOrAJumpOutsideTheTableStaysWithinTheSteps) {
    RootFixture f;
    engine::CapturingLogSink log;
    Jump(f, 29);
    Tutorial(f).Update(0);  // the label of step 29
    Jump(f, 30);            // a screen finishes the tutorial before the next frame
    // The panel still shows "TutorialOK" from step 29 while the step is already 30. The press must
    // go by the current step; going by the old label would lead past the end of the table.
    Tutorial(f).NextTutorialStep();
    EXPECT_EQ(Step(f), 30);

    // Steps outside the table are brought to the nearest valid one: 31 becomes 30 and -3 becomes
    // 0. The save gets the corrected number, not the one passed in.
    Tutorial(f).SetTutorialStep(static_cast<TutorialEnum>(31), true);
    EXPECT_EQ(Step(f), 30);
    EXPECT_EQ(f.Game.Save->TutorialStep, 30);
    Tutorial(f).SetTutorialStep(static_cast<TutorialEnum>(-3), false);
    EXPECT_EQ(Step(f), 0);
    Tutorial(f).Update(0);
    EXPECT_EQ(Tutorial(f).TutorialText.Get(), "FTUE_INTRODUCTION");
    int warnings = 0;
    for (const auto& line : log.Lines()) warnings += line.Text.find("is no step") != std::string::npos;
    // Two warnings for the two jumps outside the table. The OK press at 30 adds none, since it is
    // ignored and not corrected.
    EXPECT_EQ(warnings, 2);
}

TEST(Tutorial, BackGoesOneStepOnlyWhereThePanelOffersIt) {
    struct Case {
        int from, to;
    };
    // Back is offered where the step shows no text (CanGoBack).
    const std::vector<Case> cases = {{5, 4}, {21, 20}, {24, 23}, {4, 4}, {13, 13}, {0, 0}, {30, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from));
        RootFixture f;
        Jump(f, c.from);
        // No frame runs between the jump and the command, so Back has to judge by the step that
        // was just set.
        Tutorial(f).PreviousTutorialStepCommand.Invoke();
        EXPECT_EQ(Step(f), c.to);
        EXPECT_EQ(f.Game.Save->TutorialStep, c.to);
    }
}

TEST(Tutorial, SoundButtonTogglesMusicAndSound) {
    RootFixture f;
    const bool music = f.Game.Save->MusicEnabled;
    const bool sound = f.Game.Save->SoundEnabled;
    // One press flips both settings. The test compares with the values read before, so it does not
    // depend on the defaults of a new save.
    Tutorial(f).ToggleSoundCommand.Invoke();
    EXPECT_NE(f.Game.Save->MusicEnabled, music);
    EXPECT_NE(f.Game.Save->SoundEnabled, sound);
}

// ---- the pack's result popup -------------------------------------------------------------

TEST(Tutorial, PackResultClosedByAnyPopupThatClosesAllLetsThePlayerGoOn) {
    RootFixture f;
    pryl::PopupViewHost::AddPopup(f.Popups, {.Name = "CharacterBundle", .Path = "CharacterBundle"});
    f.SetItem(TutorialContext::TutorialPack, 1);
    Jump(f, 23);
    // The inventory row: the tutorial moves on, then the pack is rolled.
    Tutorial(f).NextTutorialStep();
    InventoryCharacterBundleContext::RollCharacterBundle(f.Root.get(), TutorialContext::TutorialPack, true, "");
    ASSERT_EQ(Step(f), 24);
    ASSERT_TRUE(f.Popups.IsTopPopup(std::string("CharacterBundle")));
    // A second popup covers the result, so CloseAllPopups has to report the closing to a popup
    // that was not on top when the call began.
    f.OpenGeneric();

    f.Popups.CloseAllPopups();  // as the quest-completion popup does
    EXPECT_EQ(Step(f), 25) << "not stranded at 24";
    EXPECT_TRUE(f.Popups.IsStackEmpty());
    EXPECT_TRUE(f.Game.Save->Characters.Contains("Character001"));

    // The same result closed by its own button later changes nothing more.
    auto bundle = std::dynamic_pointer_cast<CharacterBundleContext>(f.Popups.PopupContext("CharacterBundle"));
    ASSERT_TRUE(bundle);
    // Step 26 stands for a player who has gone on. The late Close must neither push the tutorial
    // forward again nor set it back to 25.
    Jump(f, 26);
    bundle->Close();
    EXPECT_EQ(Step(f), 26);
}

TEST(Tutorial, PackResultClosedByTheBackKeyOrByNameMovesTheTutorialOnToo) {
    // Covers the two remaining ways to close a popup, by name and from the top of the stack. The
    // move to 25 has to hang on the closing itself, not on the popup's own button.
    for (const bool byName : {true, false}) {
        SCOPED_TRACE(byName ? "by name" : "as the top popup");
        RootFixture f;
        pryl::PopupViewHost::AddPopup(f.Popups, {.Name = "CharacterBoxSingle", .Path = "CharacterBoxSingle"});
        Jump(f, 24);
        // The context is built directly, without rolling a pack, under the other result popup's
        // name. So the step change can depend neither on a roll nor on the name "CharacterBundle".
        f.Popups.OpenPopup("CharacterBoxSingle", std::make_shared<CharacterBundleContext>("icon", f.Root));
        if (byName) f.Popups.ClosePopup("CharacterBoxSingle");
        else f.Popups.CloseTopPopup();
        EXPECT_EQ(Step(f), 25);
    }
}

}  // namespace
