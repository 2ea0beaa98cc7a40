// The quest bar and its popups in the running game: progress from the
// world's production, claiming (the unlock and the money, each once), the
// completion popup of "UseQuestCompletionAnim" around the tutorial, the
// tutorial's progress reports, and the information popup's production path
// and its way to the zone.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RootFixture.h"
#include "framework/CalcUtils.h"
#include "framework/GenericPopupContext.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/UnlockManager.h"
#include "game/World.h"
#include "game/Zone.h"
#include "game/screens/PrestigeContext.h"
#include "game/screens/QuestContext.h"
#include "support/WorldIds.h"
#include "widgets/PopupViewHost.h"

namespace {

using namespace qel::display;
using rootfixture::RootFixture;

using testsupport::worldids::Forest;
using testsupport::worldids::Hunter;

// The root over a new game with the quest popups in the scene, the tutorial
// finished unless a test sets a step.
class Quests {
public:
    // The constants go to the fixture's constructor, so a flag such as the completion animation's
    // is in force before the quest models exist.
    explicit Quests(testsupport::GameHarness::Values consts = {}) : f(consts) {
        for (const char* name : {QuestContext::InformationPopupName, PrestigeContext::PopupName,
                                 PrestigeContext::BlackoutPopupName})
            pryl::PopupViewHost::AddPopup(f.Popups, {.Name = name, .Path = name, .TickModel = false});
        // The tests treat 30 as a finished tutorial. Those about the tutorial set a lower step
        // afterwards, which replaces this one.
        f.SetTutorialStep(30);
    }

    // Takes an index into the root's list of worlds, not an id. The reference points into a model
    // that the root's world holds.
    QuestContext& Quest(std::size_t world = 0) { return *f.Root->Worlds[world]->Quest.Get(); }
    qel::World& World(const std::string& id = "World0") { return f.Game.World(id); }
    qel::UnlockManager& Unlocks() { return *f.Game.Game->UnlockManager(); }
    // The current step's product made to `share` of its amount, then one tick.
    void Produce(double share, std::size_t world = 0) {
        auto& quest = Quest(world);
        // Asks for the step on every call, so after a claim the same helper produces for the next
        // step's product.
        const auto step = Unlocks().GetCurrentUnlockStepDefinition(quest.WorldId());
        // Sets the total and does not add to it. A later call with a smaller share therefore
        // lowers the progress, which the report test uses to go from 36 back to 25 percent.
        World(quest.WorldId()).ProducedProducts.Set(step.Product, step.Amount * share);
        // The quest reads the counter on its tick, so without this the bindings would still show
        // the old progress.
        quest.Update(0);
    }
    // Matches the whole call text, so an event that carries a suffix needs its full name here or
    // the prefix search below.
    int Tracked(const std::string& event) const {
        int n = 0;
        for (const auto& call : f.Tracking.Provider->Calls()) n += call == "Event " + event;
        return n;
    }
    std::vector<std::string> TrackedStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix. The six characters cut off are "Event " with its space.
        for (const auto& call : f.Tracking.Provider->Calls())
            if (call.rfind("Event " + prefix, 0) == 0) out.push_back(call.substr(6));
        return out;
    }

    RootFixture f;
};

// ---- progress and rewards --------------------------------------------------------------

TEST(QuestBar, FollowsTheWorldsProductionUntilTheStepCanBeClaimed) {
    Quests q;
    q.f.StartLumberjack();
    auto& quest = q.Quest();
    // The models need a tick before their bindings hold the current step.
    q.f.Frames.Step(2, 0.1f);
    const double amount = q.Unlocks().GetCurrentUnlockStepDefinition("World0").Amount;
    EXPECT_EQ(quest.ProductId(), std::optional<std::string>("Wood"));
    EXPECT_EQ(quest.ProductImage.Get(), qel::Definitions::PRODUCTS.At("Wood").Icon);
    EXPECT_EQ(quest.ProductString.Get(), "Wood");
    EXPECT_DOUBLE_EQ(quest.ProductRequirementAmount.Get(), amount);
    EXPECT_TRUE(quest.IsUnlockReward.Get());
    EXPECT_EQ(quest.UnlockName.Get(), qel::Definitions::BUILDINGS.At(Hunter).LocaKey);
    EXPECT_EQ(quest.QuestRewardImage.Get(), qel::Definitions::BUILDINGS.At(Hunter).Image);
    EXPECT_FALSE(quest.CanClaim.Get());

    // The bar follows the world's own counter as the lumberjack works.
    double last = quest.Progress.Get();
    bool rose = false;
    // The limit of 400 steps at half a second each gives the lumberjack 200 seconds, after which
    // the test fails instead of running on forever.
    for (int i = 0; i < 400 && !quest.CanClaim.Get(); ++i) {
        q.f.Frames.Step(1, 0.5f);
        const double produced = q.World().ProducedProducts.Get("Wood", 0.0);
        // Checked on each step and not just at the end. Half the amount reads as 50, and a last
        // trip that overshoots is held at 100.
        ASSERT_DOUBLE_EQ(quest.Progress.Get(), std::min(produced / amount * 100, 100.0));
        // Remembers that the bar went up at some point, since the comparison with the counter
        // would also hold if nothing were ever produced.
        rose = rose || quest.Progress.Get() > last;
        last = quest.Progress.Get();
    }
    EXPECT_TRUE(rose);
    ASSERT_TRUE(quest.CanClaim.Get()) << "the lumberjack made " << q.World().ProducedProducts.Get("Wood", 0.0);
    EXPECT_DOUBLE_EQ(quest.Progress.Get(), 100);
}

TEST(QuestBar, ProgressBeyondTheAmountShowsAHundred) {
    Quests q;
    // 1.25 of the amount would be 125 percent, which is cut to 100 while the step stays claimable.
    q.Produce(1.25);
    EXPECT_DOUBLE_EQ(q.Quest().Progress.Get(), 100);
    EXPECT_TRUE(q.Quest().CanClaim.Get());
}

TEST(QuestClaim, UnlocksTheBuildingOnceAndMovesOn) {
    Quests q;
    auto& quest = q.Quest();
    // Refers to the building in the save itself, so the unlock shows here without looking it up
    // again.
    auto& hunter = *q.World().Zones.At(Forest)->Buildings.At(Hunter);
    ASSERT_FALSE(hunter.Unlocked);
    q.Produce(1.0);
    // Copied before the claim, because the binding moves on to the next step's reward while the
    // report carries the name of the claimed one.
    const std::string name = quest.UnlockName.Get();
    // Opened by hand so that there is a popup for the claim to close.
    q.f.Popups.OpenPopup(QuestContext::QuestPopupName, q.f.Root->Worlds[0]->Quest.Get());

    // Goes through the root by its binding path, as the bar's button does, so each part of that
    // path has to resolve.
    ASSERT_TRUE(q.f.Root->InvokeCommand("ActiveWorld.Quest.OnClaim"));
    EXPECT_TRUE(hunter.Unlocked);
    int levels = 0;
    for (const auto& [factory, level] : hunter.FactoryLevels) levels += level;
    // The levels are summed over all of the building's factories, so one free level in total is
    // allowed, whichever factory gets it.
    EXPECT_EQ(levels, 1) << "the hunter's first factory, for free";
    EXPECT_EQ(q.World().UnlockStep, 1);
    EXPECT_EQ(quest.ProductId(), std::optional<std::string>("Meat"));
    EXPECT_EQ(q.Tracked("QuestCollected_" + name), 1);
    EXPECT_TRUE(q.f.Popups.IsStackEmpty());

    // A second tap on the old button claims nothing and reports nothing.
    quest.OnClaim();
    // The quest already stands at the meat step, so the finished wood step cannot be claimed
    // through it again.
    EXPECT_EQ(q.World().UnlockStep, 1);
    EXPECT_EQ(q.TrackedStartingWith("QuestCollected_").size(), 1u);
}

TEST(QuestClaim, PaysAMoneyStepOnce) {
    Quests q;
    // Set before producing, since the helper looks up the product of whichever step is current.
    q.World().UnlockStep = 2;  // "Wood" for money
    auto& quest = q.Quest();
    q.Produce(1.0);
    const auto step = q.Unlocks().GetCurrentUnlockStepDefinition("World0");
    ASSERT_GT(step.MoneyReward, 0);
    EXPECT_TRUE(quest.IsMoneyReward.Get());
    EXPECT_DOUBLE_EQ(quest.MoneyReward.Get(), step.MoneyReward);
    EXPECT_EQ(quest.QuestRewardImage.Get(), QuestContext::MoneyRewardImage);
    EXPECT_EQ(quest.UnlockName.Get(), pryl::CalcUtils::FormatNumber(step.MoneyReward, true, false));
    ASSERT_TRUE(quest.CanClaim.Get()) << "a money step can be claimed from the bar";

    const double before = q.f.Game.Money();
    quest.OnClaim();
    // Called twice in a row without a tick between, so the first claim itself has to end the
    // claimable state. If that waited for the next tick, the money would be paid twice.
    quest.OnClaim();
    EXPECT_DOUBLE_EQ(q.f.Game.Money(), before + step.MoneyReward);
    EXPECT_EQ(q.World().UnlockStep, 3);
}

// ---- reports --------------------------------------------------------------------------

struct CollectedCase {
    // An index into the root's worlds: 0 is the main world and 1 the event's.
    std::size_t World;
    const char* Suffix;
};

TEST(QuestClaim, ReportsTheWorldOutsideTheMainWorld) {
    // Each case gets a new game, so the list of reports holds that case's claim alone.
    for (const auto& c : {CollectedCase{0, ""}, CollectedCase{1, "_Event0"}}) {
        Quests q;
        q.f.Frames.Step();  // the root follows the event manager from its first tick
        // The event adds the second world, and the size check below has to pass before index 1 may
        // be used.
        q.f.StartHarvest();
        ASSERT_EQ(q.f.Root->Worlds.size(), 2u);
        auto& quest = q.Quest(c.World);
        q.Produce(1.0, c.World);
        // Taken before the claim, which replaces the binding with the next reward's name. An empty
        // name would let the comparison pass with nothing to tell it by.
        const std::string name = quest.UnlockName.Get();
        ASSERT_FALSE(name.empty());
        quest.OnClaim();
        EXPECT_EQ(q.TrackedStartingWith("QuestCollected_"),
                  (std::vector<std::string>{"QuestCollected_" + name + c.Suffix}))
            << quest.WorldId();
    }
}

TEST(QuestBar, ReportsTutorialProgressInRoundedTens) {
    Quests q;
    // A step before the tutorial's end, as progress is reported only while the tutorial runs.
    q.f.SetTutorialStep(7);
    auto& quest = q.Quest();
    const std::string prefix = "QuestProgress_";
    struct Tick {
        double Percent;
        const char* Reported;  // null: nothing
    };
    // A report goes out when the rounded value differs from the last one. 34 rounds to 30, and a
    // second 34 is silent. 35 is 3.5 tens and goes to the even 4, so 40, and 36 gives 40 again. 25
    // is 2.5 tens and goes to 20, reported although the bar went down.
    const Tick ticks[] = {{34, "30"}, {34, nullptr}, {35, "40"}, {36, nullptr},
                          {25, "20"}, {44.9, "40"},  {100, "100"}};
    for (const auto& tick : ticks) {
        // Counted before each tick, so the test sees whether this very tick added a report and not
        // just what the last one was.
        const auto before = q.TrackedStartingWith(prefix).size();
        q.Produce(tick.Percent / 100);
        const auto reported = q.TrackedStartingWith(prefix);
        if (!tick.Reported) {
            EXPECT_EQ(reported.size(), before) << tick.Percent;
            continue;
        }
        ASSERT_EQ(reported.size(), before + 1) << tick.Percent;
        EXPECT_EQ(reported.back(), prefix + quest.UnlockName.Get() + "_" + tick.Reported) << tick.Percent;
    }

    // After the tutorial nothing more is reported.
    q.f.SetTutorialStep(30);
    const auto before = q.TrackedStartingWith(prefix).size();
    // 50 differs from the 100 reported last, so the silence here comes from the finished tutorial
    // and not from a repeated value.
    q.Produce(0.5);
    EXPECT_EQ(q.TrackedStartingWith(prefix).size(), before);
}

// A value halfway between two tens goes to the even one: 45 is 4.5 tens and falls to 40, while 55
// is 5.5 tens and rises to 60. Rounding halves up would give 50 for the first.
TEST(QuestBar, RoundsToTensHalvesToEven) {
    for (const auto& [in, out] : std::vector<std::pair<double, double>>{
             {25, 20}, {35, 40}, {34, 30}, {44.9, 40}, {45, 40}, {55, 60}, {0, 0}, {4.9, 0}, {100, 100}})
        EXPECT_DOUBLE_EQ(QuestContext::roundOffTens(in), out) << in;
}

// ---- the tutorial ----------------------------------------------------------------------

TEST(QuestClaim, MovesTheTutorialAtTheHunterAndTheTownSteps) {
    Quests q;
    // The three parts build on one another. Each claim moves the world one step on, so the hunter,
    // the town and the money step come up in turn.
    q.f.SetTutorialStep(8);
    q.Produce(1.0);
    q.Quest().OnClaim();
    EXPECT_EQ(static_cast<int>(q.f.Game.Save->TutorialEnumStep), 9);

    q.f.SetTutorialStep(10);
    q.Produce(1.0);
    // Makes sure that the second step is the town's, or the tutorial check below would test a
    // different reward.
    ASSERT_EQ(q.Quest().UnlockName.Get(), "Town1");
    q.Quest().OnClaim();
    EXPECT_EQ(static_cast<int>(q.f.Game.Save->TutorialEnumStep), 11);

    // The money step at step 10 is no town.
    q.f.SetTutorialStep(10);
    // The tutorial stands at the same step as before the town claim, so what keeps it from moving
    // is the kind of reward.
    q.Produce(1.0);
    q.Quest().OnClaim();
    EXPECT_EQ(static_cast<int>(q.f.Game.Save->TutorialEnumStep), 10);
}

TEST(QuestClaim, ANotYetClaimableStepLeavesTheTutorialWhereItIs) {
    Quests q;
    q.f.SetTutorialStep(8);
    q.Produce(0.5);
    // Called directly, past the button, so the claim itself has to refuse at 50 percent and leave
    // the unlock step, the tutorial and the reports alone.
    q.Quest().OnClaim();
    EXPECT_EQ(static_cast<int>(q.f.Game.Save->TutorialEnumStep), 8);
    EXPECT_EQ(q.World().UnlockStep, 0);
    EXPECT_TRUE(q.TrackedStartingWith("QuestCollected_").empty());
}

TEST(QuestCompletionPopup, WaitsForTheTutorialAndComesOnce) {
    // The flag is given as text among the game's constants, and the quest turns it into the choice
    // between the animation and the button.
    Quests q({{"UseQuestCompletionAnim", "true"}});
    q.f.SetTutorialStep(7);
    auto& quest = q.Quest();
    // The step is complete here, but the popup must wait. The completion is not lost: a tick at
    // the next tutorial step opens it.
    q.Produce(1.0);
    EXPECT_TRUE(quest.UseQuestCompletionAnim.Get());
    EXPECT_FALSE(quest.UseQuestCompletionButton.Get());
    EXPECT_FALSE(q.f.Popups.IsAnyPopup(QuestContext::QuestPopupName)) << "not while the tutorial explains the quest";

    q.f.SetTutorialStep(8);
    // Another popup is on the screen when the quest's turn comes. The list checked below holds
    // just the quest popup, so opening it clears the one that was there.
    q.f.OpenGeneric();
    quest.Update(0);
    EXPECT_EQ(q.f.Popups.OpenPopups(), (std::vector<std::string>{QuestContext::QuestPopupName}));
    // The popup shows the quest's own model and not a copy, so a claim from the popup and one from
    // the bar act on the same state.
    EXPECT_EQ(q.f.Popups.PopupContext(QuestContext::QuestPopupName).get(), &quest);

    q.f.Popups.CloseAllPopups();
    // The step is still complete and unclaimed on these ticks, so the quest has to remember that
    // it has already shown the popup.
    for (int i = 0; i < 3; ++i) quest.Update(0);
    EXPECT_TRUE(q.f.Popups.IsStackEmpty()) << "once per completion";
}

TEST(QuestCompletionPopup, NeverOpensWithoutTheFlag) {
    Quests q({{"UseQuestCompletionAnim", "false"}});
    q.Produce(1.0);
    // With the flag off, the same completion offers the button, and the tutorial is already
    // finished, so nothing but the flag holds the popup back.
    EXPECT_TRUE(q.Quest().UseQuestCompletionButton.Get());
    EXPECT_FALSE(q.f.Popups.IsAnyPopup(QuestContext::QuestPopupName));
}

// ---- the information popup -------------------------------------------------------------

TEST(QuestInformation, ShowsWhereTheProductIsMadeAndGoesThere) {
    Quests q;
    q.f.Frames.Step();
    ASSERT_TRUE(q.f.Root->InvokeCommand("ActiveWorld.Quest.OpenQuestPopup"));
    auto& quest = q.Quest();
    EXPECT_EQ(q.Tracked("OpenQuestInformationPopup"), 1);
    ASSERT_TRUE(q.f.Popups.IsTopPopup(std::string(QuestContext::InformationPopupName)));
    EXPECT_EQ(q.f.Popups.PopupContext(QuestContext::InformationPopupName).get(), &quest);

    // The expected rows come from the unlock manager. The zone and the building are ids there and
    // are looked up in the design for their localization keys, while the region is shown as it is.
    const auto path = q.Unlocks().GetPathForProduct("Wood", false);
    ASSERT_EQ(path.size(), 3u);
    ASSERT_EQ(quest.Path.size(), 3u);
    EXPECT_EQ(quest.Path[0]->Text.Get(), path[0]);
    EXPECT_EQ(quest.Path[1]->Text.Get(), qel::Definitions::ZONES.At("World0").At(path[1]).LocaKey);
    EXPECT_EQ(quest.Path[2]->Text.Get(), qel::Definitions::BUILDINGS.At(path[2]).LocaKey);
    EXPECT_EQ(quest.ProductionLocation.Get(), qel::Definitions::BUILDINGS.At(path[2]).LocaKey);
    ASSERT_TRUE(quest.TargetZone());
    EXPECT_EQ(quest.TargetZone()->ZoneId.Get(), path[1]);

    ASSERT_TRUE(q.f.Root->InvokeCommand("ActiveWorld.Quest.OnOpenTargetZone"));
    EXPECT_EQ(q.Tracked("QuestInformationPopupGoToZone"), 1);
    EXPECT_FALSE(q.f.Popups.IsAnyPopup(QuestContext::InformationPopupName));
    // Twelve frames of 0.05 seconds run for 0.6 seconds, and the zone is looked at after that
    // because it does not open on the tap itself.
    q.f.Frames.Step(12, 0.05f);  // the map's fade
    const auto zone = q.f.Root->ActiveWorld.Get()->ActiveZone.Get();
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->ZoneId.Get(), path[1]);
}

TEST(QuestInformation, WithoutAProducerShowsNoRowsAndKeepsThePreviousZone) {
    Quests q;
    auto& quest = q.Quest();
    quest.OpenQuestPopup();
    // Kept as a pointer so that the later check compares the same zone object and not merely an
    // equal id.
    const auto previous = quest.TargetZone();
    ASSERT_TRUE(previous);
    ASSERT_EQ(quest.Path.size(), 3u);

    q.World().UnlockStep = 4;  // "Planks": the sawmill is still closed
    // The tick makes the quest take up the changed step. The popup fills its rows from the quest's
    // product, which would otherwise still be wood.
    quest.Update(0);
    ASSERT_EQ(quest.ProductId(), std::optional<std::string>("Planks"));
    ASSERT_TRUE(q.Unlocks().GetPathForProduct("Planks", false).empty());
    quest.OpenQuestPopup();
    EXPECT_EQ(quest.Path.size(), 0u);
    // Opening the popup empties the rows each time but replaces the target only when a path was
    // found, so the zone of the earlier wood quest remains.
    EXPECT_EQ(quest.TargetZone(), previous);
}

TEST(QuestInformation, NoTargetEverFoundNavigatesNowhere) {
    Quests q;
    // Set before the popup is first opened, so no earlier target exists that could be kept.
    q.World().UnlockStep = 4;
    auto& quest = q.Quest();
    quest.Update(0);
    quest.OpenQuestPopup();
    EXPECT_FALSE(quest.TargetZone());
    // With a null target the command still closes the popup but opens nothing.
    quest.OnOpenTargetZone();
    // Runs as long as a successful trip to a zone does, so the missing zone is not just one that
    // has yet to open.
    q.f.Frames.Step(12, 0.05f);
    EXPECT_FALSE(q.f.Root->ActiveWorld.Get()->ActiveZone.Get());
    EXPECT_FALSE(q.f.Popups.IsAnyPopup(QuestContext::InformationPopupName));
}

TEST(QuestInformation, TheLastStepLeadsToPrestige) {
    Quests q;
    auto& steps = qel::Definitions::UNLOCKSTEPS.At("World0");
    // Looks for the step marked as last and does not assume that it ends the table. The bound is
    // tested before the entry is read, and the assertion below catches a table without such a
    // step.
    int last = 0;
    while (last < static_cast<int>(steps.size()) && !steps[last].IsLastStep) ++last;
    ASSERT_LT(last, static_cast<int>(steps.size()));
    q.World().UnlockStep = last;
    auto& quest = q.Quest();
    quest.Update(0);
    EXPECT_TRUE(quest.IsLastStep.Get());

    // Too few buildings for a prestige: its locked answer.
    quest.OpenQuestPopup();
    EXPECT_FALSE(q.f.Popups.IsAnyPopup(QuestContext::InformationPopupName));
    auto generic = std::dynamic_pointer_cast<pryl::GenericPopupContext>(q.f.Popups.PopupContext("Generic"));
    // Checks both that the model has the expected type and that the popup is really open, as a
    // model alone does not prove it is on the screen.
    ASSERT_TRUE(generic && q.f.Popups.IsAnyPopup("Generic"));
    EXPECT_EQ(generic->Title.Get(), "GenericLockedTitle");

    q.f.Popups.CloseAllPopups();
    // Unlocking everything lifts the condition that blocked the prestige. The same call now gives
    // the other answer without a tick in between, so the condition is evaluated when the popup is
    // asked for.
    q.f.Game.UnlockEverything();
    quest.OpenQuestPopup();
    EXPECT_TRUE(q.f.Popups.IsTopPopup(std::string(PrestigeContext::PopupName)));
}

}  // namespace
