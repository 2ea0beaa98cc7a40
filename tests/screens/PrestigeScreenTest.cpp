// The prestige popup in the running game: its numbers, when it may open (by
// a tap or by itself the first time), the refusal below the threshold, and
// the reset behind the fade: the main world back to its start, the promised
// multiplier stored and flown in, the count reported, and the model that ran
// it finishing after the root has replaced it.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RootFixture.h"
#include "framework/GenericPopupContext.h"
#include "game/PrestigeManager.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/World.h"
#include "game/Zone.h"
#include "game/screens/PrestigeContext.h"
#include "support/WorldIds.h"
#include "widgets/PopupViewHost.h"

namespace {

using namespace qel::display;
using rootfixture::RootFixture;

using testsupport::worldids::Forest;

// A plain class rather than a GoogleTest fixture, so a test can build a new game on each turn of a
// loop and pass it its own constants.
class Prestige {
public:
    explicit Prestige(testsupport::GameHarness::Values consts = {}) : f(consts) {
        // Both popups are registered under their names before any test runs, as the reset opens
        // the blackout popup besides the prestige one.
        for (const char* name : {PrestigeContext::PopupName, PrestigeContext::BlackoutPopupName})
            pryl::PopupViewHost::AddPopup(f.Popups, {.Name = name, .Path = name, .TickModel = false});
        // Past the tutorial; at step 25 the popup still refuses to open, as the locked test shows.
        f.SetTutorialStep(30);
    }

    // Looks up the root's model on each call. The reset replaces that object, so a test that
    // follows a running prestige must keep its own shared pointer to the old one.
    PrestigeContext& Model() { return *f.Root->Prestige.Get(); }
    qel::World& Main() { return f.Game.World("World0"); }
    // Every building of the main world open, then one frame.
    void Eligible() {
        // CanPrestige is read after a frame, since the model has to tick before it reflects the
        // unlocked buildings. This works again after a reset, on the new model.
        f.Game.UnlockEverything();
        f.Frames.Step();
        ASSERT_TRUE(Model().CanPrestige.Get());
    }
    // The title is compared because other messages use the "Generic" popup too.
    bool LockedPopupShown() {
        auto generic = std::dynamic_pointer_cast<pryl::GenericPopupContext>(f.Popups.PopupContext("Generic"));
        return f.Popups.IsAnyPopup("Generic") && generic && generic->Title.Get() == "GenericLockedTitle";
    }
    std::vector<std::string> PrestigeEvents() const {
        std::vector<std::string> out;
        // Searching backwards from position 0 makes this a prefix test, and dropping six
        // characters removes "Event ": "Event Prestige_1" becomes "Prestige_1".
        for (const auto& call : f.Tracking.Provider->Calls())
            if (call.rfind("Event Prestige", 0) == 0) out.push_back(call.substr(6));
        return out;
    }
    // The whole fade: 1.5 s + 0.1 s + 1.5 s.
    void FinishSequence() { f.Frames.Step(70, 0.05f); }

    RootFixture f;
};

// ---- the popup's numbers and its gates ------------------------------------------------

TEST(PrestigePopup, ShowsTheManagersNumbers) {
    Prestige p;
    p.Eligible();
    auto& model = p.Model();
    // A second manager over the same save gives the expected numbers independently of the model.
    qel::PrestigeManager manager(*p.f.Game.Save);
    const double next = manager.GetPrestigeMultiplier();
    EXPECT_DOUBLE_EQ(model.CurrentMultiplier.Get(), p.Main().PrestigeMultiplier);
    EXPECT_DOUBLE_EQ(model.NewMultiplier.Get(), next);
    EXPECT_GT(next, model.CurrentMultiplier.Get());
    EXPECT_DOUBLE_EQ(model.PrestigeMoneyBonus.Get(), qel::PrestigeManager::GetPrestigeMoney(next));
    EXPECT_TRUE(model.IsUnlocked.Get());

    ASSERT_TRUE(p.f.Root->InvokeCommand("Prestige.OnOpen"));
    EXPECT_TRUE(p.f.Popups.IsTopPopup(std::string(PrestigeContext::PopupName)));
    // The popup must hold the root's own model and not a copy, or commands sent through the root
    // would act on another object than the one displayed.
    EXPECT_EQ(p.f.Popups.PopupContext(PrestigeContext::PopupName).get(), &model);
    ASSERT_TRUE(p.f.Root->InvokeCommand("Prestige.OnClose"));
    EXPECT_FALSE(p.f.Popups.IsAnyPopup(PrestigeContext::PopupName));
}

TEST(PrestigePopup, IsLockedBelowTheThresholdInTheTutorialAndInTheEventWorld) {
    enum class Setting { NewGame, Tutorial, EventWorld };
    for (const auto setting : {Setting::NewGame, Setting::Tutorial, Setting::EventWorld}) {
        Prestige p;
        p.f.Frames.Step();
        // The tutorial and event-world cases are made eligible first, so the refusal can come only
        // from the setting under test. The new game is left below the threshold.
        if (setting != Setting::NewGame) p.Eligible();
        if (setting == Setting::Tutorial) p.f.SetTutorialStep(25);
        if (setting == Setting::EventWorld) {
            p.f.StartHarvest();
            ASSERT_EQ(p.f.Root->Worlds.size(), 2u);
            // No frame follows this switch, so OnOpen has to refuse by looking at the active world
            // at the moment of the call.
            p.f.Root->ActiveWorld = p.f.Root->Worlds[1];
        }
        p.Model().OnOpen();
        EXPECT_TRUE(p.LockedPopupShown()) << static_cast<int>(setting);
        EXPECT_FALSE(p.f.Popups.IsAnyPopup(PrestigeContext::PopupName)) << static_cast<int>(setting);
    }
}

TEST(PrestigePopup, TheButtonDoesNothingBelowTheThreshold) {
    Prestige p;
    p.f.Frames.Step();
    const auto model = p.f.Root->Prestige.Get();
    const int step = p.Main().UnlockStep;
    const double money = p.f.Game.Money();
    model->OnPrestige();
    // Runs 70 frames of 0.05 s, 3.5 s in all, which is longer than the 3.1 s sequence. A reset
    // started by mistake would have finished by the checks below.
    p.FinishSequence();
    EXPECT_FALSE(model->RunAnim.Get());
    EXPECT_FALSE(p.f.Popups.IsAnyPopup(PrestigeContext::BlackoutPopupName));
    EXPECT_EQ(p.f.Game.Save->PrestigeCount, 0);
    EXPECT_TRUE(p.PrestigeEvents().empty());
    EXPECT_EQ(p.f.Root->Prestige.Get(), model) << "no reset, no rebuild";
    EXPECT_DOUBLE_EQ(p.Main().PrestigeMultiplier, 1);
    EXPECT_EQ(p.Main().UnlockStep, step);
    // Not an exact comparison, because the game may go on earning during those frames.
    EXPECT_GE(p.f.Game.Money(), money);
}

TEST(PrestigePopup, OpensByItselfOnceWhenTheFlagIsOn) {
    for (const bool flag : {true, false}) {
        Prestige p({{"ShowPrestigeFirstUnlocked", flag ? "true" : "false"}});
        p.f.Frames.Step();
        EXPECT_FALSE(p.f.Popups.IsAnyPopup(PrestigeContext::PopupName)) << "not before it is unlocked";
        p.Eligible();
        EXPECT_EQ(p.f.Popups.IsTopPopup(std::string(PrestigeContext::PopupName)), flag);
        EXPECT_EQ(p.Model().IsFirstUnlocked.Get(), flag);
        // The save remembers that the popup has shown itself. With the flag off it never did, so
        // the mark stays unset.
        EXPECT_EQ(p.f.Game.Save->HadFirstPrestigePopup, flag);

        p.Model().OnClose();
        EXPECT_FALSE(p.Model().IsFirstUnlocked.Get());
        p.f.Frames.Step(5);
        EXPECT_FALSE(p.f.Popups.IsAnyPopup(PrestigeContext::PopupName)) << "once per save";
    }
}

// ---- the reset ---------------------------------------------------------------------------

TEST(PrestigeReset, ResetsTheWorldBehindTheFadeAndFliesInThePromisedMultiplier) {
    Prestige p;
    p.Eligible();
    // This pointer keeps the first model alive after the root has replaced it, so its fade and
    // fly-in can be followed to the end.
    const auto old = p.f.Root->Prestige.Get();
    // Both numbers are read before the reset, which changes the state they are worked out from.
    const double promised = old->NewMultiplier.Get();
    const double startMoney = old->PrestigeMoneyBonus.Get();
    std::vector<std::string> flights;  // the Feedback payloads, "" for none
    engine::Connection watch = old->Changed.Connect([&](const engine::binding::Member& member) {
        // Changed fires for the model's other members too; comparing addresses picks out Feedback.
        if (&member != &old->Feedback) return;
        const auto& feedback = old->Feedback.Get();
        flights.push_back(feedback ? feedback->Text.Get() : "");
        if (feedback) {
            EXPECT_EQ(feedback->Target, pryl::FeedbackTarget::Money);
            EXPECT_EQ(feedback->Icon.Get(), "");
        }
    });

    // Far more than the start money, so the later check proves that the old balance was replaced
    // and not added to.
    p.f.Game.Save->Currencies.Set("Money", 1e12);
    old->OnOpen();
    ASSERT_TRUE(p.f.Root->InvokeCommand("Prestige.OnPrestige"));
    // A prestige reports two events, a general one and one ending in the new count. Both are sent,
    // and the count raised, before the screen goes dark.
    EXPECT_EQ(p.PrestigeEvents(), (std::vector<std::string>{"Prestige", "Prestige_1"}));
    EXPECT_EQ(p.f.Game.Save->PrestigeCount, 1);
    EXPECT_TRUE(old->RunAnim.Get());
    EXPECT_TRUE(p.f.Popups.IsTopPopup(std::string(PrestigeContext::BlackoutPopupName)));

    // Going dark: nothing reset yet.
    p.f.Frames.Step(20, 0.05f);
    // 20 frames are 1.0 s of the 1.5 s fade-in, so the screen is partly dark. The bounds are wide
    // and do not depend on the exact curve.
    EXPECT_GT(old->BlackoutAlpha.Get(), 0.3);
    EXPECT_LT(old->BlackoutAlpha.Get(), 1.0);
    EXPECT_EQ(p.f.Root->Prestige.Get(), old);
    EXPECT_DOUBLE_EQ(p.Main().PrestigeMultiplier, 1);

    // Dark: the reset has run and the root holds a new prestige model.
    p.f.Frames.Step(12, 0.05f);
    // 12 more frames bring the total to 1.6 s, the end of the fade-in and the 0.1 s pause, so the
    // reset must have happened by now.
    EXPECT_DOUBLE_EQ(old->BlackoutAlpha.Get(), 1.0);
    EXPECT_NE(p.f.Root->Prestige.Get(), old);
    EXPECT_DOUBLE_EQ(p.Main().PrestigeMultiplier, promised);
    EXPECT_FALSE(p.Main().Zones.At("World0_Region0_Zone1")->Unlocked);
    // The forest is the zone a fresh world starts with, so it stays open while the other one is
    // locked again.
    EXPECT_TRUE(p.Main().Zones.At(Forest)->Unlocked);
    EXPECT_EQ(p.Main().UnlockStep, 0);
    EXPECT_NEAR(p.f.Game.Money(), startMoney, 0.05 * startMoney) << "the start money, and a moment's sales";
    EXPECT_FALSE(p.f.Popups.IsAnyPopup(PrestigeContext::PopupName));
    EXPECT_TRUE(p.f.Popups.IsAnyPopup(PrestigeContext::BlackoutPopupName)) << "the fade stays up";
    EXPECT_TRUE(old->RunAnim.Get());
    // The multiplier may not fly in while the screen is dark.
    EXPECT_TRUE(flights.empty());

    p.FinishSequence();
    EXPECT_DOUBLE_EQ(old->BlackoutAlpha.Get(), 0.0);
    EXPECT_FALSE(old->RunAnim.Get());
    EXPECT_FALSE(p.f.Popups.IsAnyPopup(PrestigeContext::BlackoutPopupName));
    // Exactly one flight with the promised multiplier, after which the payload is cleared,
    // recorded here as the empty string.
    EXPECT_EQ(flights, (std::vector<std::string>{PrestigeContext::FeedbackText(promised), ""}));
    EXPECT_DOUBLE_EQ(old->NewMultiplier.Get(), promised) << "what was promised, not the next prestige's";
    EXPECT_EQ(p.PrestigeEvents().size(), 2u);

    // The new model shows the new state: the multiplier now, no prestige.
    p.f.Frames.Step();
    EXPECT_DOUBLE_EQ(p.Model().CurrentMultiplier.Get(), promised);
    EXPECT_FALSE(p.Model().CanPrestige.Get());
}

TEST(PrestigeReset, TheSecondPrestigeReportsItsCountAndADoubleTapRunsOne) {
    Prestige p;
    p.Eligible();
    p.Model().OnPrestige();
    // No frame separates the two calls, so the running model itself must turn the second one away.
    p.Model().OnPrestige();  // the same model, still running
    p.FinishSequence();
    ASSERT_EQ(p.f.Game.Save->PrestigeCount, 1);
    const double first = p.Main().PrestigeMultiplier;

    // The reset has locked the world again, so eligibility has to be earned anew before the second
    // prestige.
    p.Eligible();
    const auto second = p.f.Root->Prestige.Get();
    second->OnPrestige();
    second->OnPrestige();
    p.FinishSequence();
    // Four events for four taps: each prestige adds its pair, and the suffix follows the stored
    // count, 1 and then 2.
    EXPECT_EQ(p.PrestigeEvents(), (std::vector<std::string>{"Prestige", "Prestige_1", "Prestige", "Prestige_2"}));
    EXPECT_EQ(p.f.Game.Save->PrestigeCount, 2);
    EXPECT_GT(p.Main().PrestigeMultiplier, first);
}

TEST(PrestigeReset, TheFlyInTextHasTwoDecimalsAndTheMoneySprite) {
    EXPECT_EQ(PrestigeContext::FeedbackText(1.5), "x1.50<sprite name=\"UI-Money\">");
    // A whole number keeps its decimals, so 3 is written as "x3.00".
    EXPECT_EQ(PrestigeContext::FeedbackText(3), "x3.00<sprite name=\"UI-Money\">");
}

}  // namespace
