// The root screen model of the running game: what it builds and ticks, in
// which order, the offline popup, the notification question and reminders,
// the event world, and its subscriptions.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RootFixture.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "framework/EventManager.h"
#include "framework/GenericConfirmPopupContext.h"
#include "framework/GenericPopupContext.h"
#include "framework/TransactionDefinition.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/UnlockManager.h"
#include "game/World.h"
#include "framework/kaz/KazCampaign.h"
#include "platform/KazNotificationManager.h"

namespace {

using namespace qel::display;
using rootfixture::RootFixture;

// ---- probes ------------------------------------------------------------------------

std::vector<std::string> ticks;

// A child that notes its tick under its name.
template <class Base>
class Probe : public Base {
public:
    // The first argument is the label. All the others go on to Base's real constructor, so a
    // probed child is still built as usual.
    template <class... A>
    explicit Probe(std::string name, A&&... args) : Base(std::forward<A>(args)...), name(std::move(name)) {}
    // Base::Update is not called, so a probed child does no work of its own. The root's tick is
    // then seen purely as a sequence of names.
    void Update(float) override { ticks.push_back(name); }

private:
    std::string name;
};

// Builds a campaign whose window is already open: it starts 60 before Now() and ends 3600 after
// it, so it stays running for the whole of a test.
std::shared_ptr<kaz::KazCampaign> RunningPopupCampaign() {
    auto campaign = std::make_shared<kaz::KazCampaign>();
    campaign->campaignid = "spring";
    campaign->campaignType = "Popup";
    campaign->popupData = std::make_shared<kaz::KazPopup>();
    campaign->popupData->title = "Spring";
    const auto now = kaz::KazCampaign::Now();
    campaign->startTime = now - 60;
    campaign->endTime = now + 3600;
    return campaign;
}

// Every child but the maps replaced by a probe.
void ProbeEveryChild(RootFixture& f) {
    // Call this after the fixture has built its root, since it overwrites the children Init made.
    // A later Init would put real ones back in most of these places.
    auto& root = *f.Root;
    auto* game = f.Game.Game.get();
    root.RunningPromos.Add(std::make_shared<Probe<pryl::UpdatedContext>>("RunningPromos"));
    auto offline = std::make_shared<Probe<OfflineContext>>("Offline", &root, game, &f.Popups);
    // The probe is both put on the popup stack and marked open, so the root finds the two in
    // agreement. An open popup also holds back the notification question, which would otherwise
    // come at tutorial step 30.
    root.Offline = offline;
    f.Popups.OpenPopup(OfflineContext::PopupName, offline);
    offline->isOpen = true;
    root.AchievementStack = std::make_shared<Probe<AchievementStackContext>>("AchievementStack", &root);
    root.Tutorial = std::make_shared<Probe<TutorialContext>>("Tutorial", &root);
    root.AchievementOverview = std::make_shared<Probe<AchievementOverviewContext>>("AchievementOverview", &root);
    root.ShopHolder = std::make_shared<Probe<ShopInventoryHolderContext>>("ShopHolder", &root);
    root.boostContext = std::make_shared<Probe<BoostContext>>("BoostContext", &root);
    root.Options = std::make_shared<Probe<pryl::OptionsContext>>("Options", &root, f.Game.Save, "https://example.org/");
    root.DailyReward = std::make_shared<Probe<DailyRewardContext>>("DailyReward", &root);
    root.Prestige = std::make_shared<Probe<PrestigeContext>>("Prestige", &root);
    root.DiscordPopup =
        std::make_shared<Probe<QelCrossPromoContext>>("DiscordPopup", game, &root, PromotedSites::Brask, nullptr);
    root.KazPopup = std::make_shared<Probe<kaz::KazPopupContext>>(
        "KazPopup", &root, kaz::KazPopupContext::Campaigns{}, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr);
    root.Rating = std::make_shared<Probe<pryl::RatingContext>>("Rating", &f.Popups, nullptr);
    // Installed although no tick is expected of it: if the root did tick it, its name would turn
    // up in the list and fail the comparison.
    root.DebugSpeed = std::make_shared<Probe<DebugSpeedContext>>("DebugSpeed");
}

// ---- building and ticking ------------------------------------------------------------

TEST(Root, InitBuildsItsChildrenInTheirOrder) {
    RootFixture f;
    // Has to come before Init. With no running campaign the root has no KazPopup, and the last
    // entry of the expected list would be missing.
    f.Network.SetCampaigns({RunningPopupCampaign()});
    // The fixture's root has already been through one Init. These pointers are taken before the
    // second so that kept and rebuilt children can be told apart by identity.
    const auto offline = f.Root->Offline.Get();
    const auto oldWorld = f.Root->Worlds[0];
    std::vector<std::string> changed;
    // Repeats in a row are folded into one entry, so a list such as Worlds that reports both a
    // clearing and an add counts once. A member that changes again after another one would still
    // be listed twice and break the order.
    auto watch = f.Root->Changed.Connect([&](const engine::binding::Member& m) {
        if (changed.empty() || changed.back() != m.Name()) changed.push_back(m.Name());
    });

    f.Root->Init();  // as the prestige reset calls it

    // The order is part of the check: moving one assignment in Init past another fails here even
    // if every child is still built.
    const std::vector<std::string> expected = {
        "Tutorial",  "TurnOffAds",          "Worlds",           "ActiveWorld", "BreadCrumb",   "ShopHolder",
        "Options",   "AchievementOverview", "AchievementStack", "DebugSpeed",  "BoostContext", "DailyReward",
        "Rating",    "Prestige",            "DiscordPopup",     "KazPopup"};
    EXPECT_EQ(changed, expected);
    EXPECT_EQ(f.Root->Offline.Get(), offline) << "the offline popup is kept across Init";
    ASSERT_EQ(f.Root->Worlds.size(), 1u);
    EXPECT_EQ(&f.Root->Worlds[0]->Root(), static_cast<WorldMapRoot*>(f.Root.get())) << "the new maps reach this root";
    EXPECT_NE(f.Root->Worlds[0], oldWorld);
    EXPECT_EQ(f.Root->ActiveWorld.Get(), f.Root->Worlds[0]);
    EXPECT_FALSE(f.Root->Rating.Get()->RatingAvailable.Get());
    ASSERT_TRUE(f.Root->BreadCrumb.Get());
    EXPECT_EQ(f.Root->BreadCrumb.Get()->BreadCrumbs.size(), 1u) << "the world alone";
}

TEST(Root, TicksItsChildrenInTheirOrderAfterTheFrameworkRoot) {
    // Rating needs both this flag and the finished tutorial of step 30; without either its name
    // would be missing from the end of the list.
    RootFixture f({{"RatingPopupAvailable", "true"}});
    f.SetTutorialStep(30);
    ProbeEveryChild(f);
    // The active world is deliberately not in Worlds, and the one added to Worlds is not active.
    // Only the name ActiveWorld may appear, which shows that the tick goes through the ActiveWorld
    // member and not through the list.
    auto active = std::make_shared<Probe<WorldContext>>("ActiveWorld", *f.Root, "World0");
    auto other = std::make_shared<Probe<WorldContext>>("OtherWorld", *f.Root, "World0");
    f.Root->ActiveWorld = active;
    f.Root->Worlds.Add(other);
    // The list is shared by all tests in this file, so it is emptied right before the tick that is
    // measured.
    ticks.clear();

    f.Root->Update(0.1f);

    // RunningPromos stands first because it is ticked with the framework root, ahead of this
    // root's own children.
    const std::vector<std::string> expected = {
        "RunningPromos", "Offline", "AchievementStack", "ActiveWorld", "Tutorial",     "AchievementOverview",
        "ShopHolder",    "BoostContext", "Options",     "DailyReward", "Prestige",     "DiscordPopup",
        "KazPopup",      "Rating"};
    EXPECT_EQ(ticks, expected) << "DebugSpeed, TurnOffAds and the worlds not shown are never ticked";
}

TEST(Root, TheFrameworkRootsTickAndHourlyNewsRun) {
    RootFixture f;
    ASSERT_TRUE(f.Root->KazAvailable.Get());
    // The flag starts out true and falls on the first tick, however short that tick is.
    f.Root->Update(0.1f);
    EXPECT_FALSE(f.Root->KazAvailable.Get()) << "no trusted clock counts as a failed one";
    // The elapsed time adds up across ticks: 0.1 + 3000 = 3000.1 is still below 3600, and a
    // further 601 makes 3601.1, which passes the hour and sends one request.
    f.Root->Update(3000);
    EXPECT_EQ(f.Network.NewsRequests, 0);
    f.Root->Update(601);
    EXPECT_EQ(f.Network.NewsRequests, 1);
}

TEST(Root, TutorialStepsGateWhatTheRootShowsAndTicks) {
    // One row is a tutorial step and what the root must show at that step, with the flags in the
    // order in which the loop checks them.
    struct Row {
        int step;
        bool feedback, finished, shop, inventory, characters, highlight, rating, permission;
    };
    // The steps sit on both sides of each threshold: 7 and 8 for feedback, 21 and 22 for the
    // inventory, 24 and 25 for the characters, 29 and 30 for everything that waits for the end.
    // The inventory highlight is the exception, as it goes off again: on at 22, off at 24.
    const std::vector<Row> rows = {
        {0, false, false, false, false, false, false, false, false},
        {7, false, false, false, false, false, false, false, false},
        {8, true, false, false, false, false, false, false, false},
        {21, true, false, false, false, false, false, false, false},
        {22, true, false, false, true, false, true, false, false},
        {24, true, false, false, true, false, false, false, false},
        {25, true, false, false, true, true, false, false, false},
        {29, true, false, false, true, true, false, false, false},
        {30, true, true, true, true, true, false, true, true},
    };
    for (const auto& r : rows) {
        // Each row gets its own fixture. The notification question comes once per run, and
        // unlocked parts could otherwise carry over from the row before.
        RootFixture f({{"RatingPopupAvailable", "true"}});
        f.SetTutorialStep(r.step);
        // Rating is the sole probe here, so a non-empty tick list further down means exactly that
        // Rating was ticked.
        f.Root->Rating = std::make_shared<Probe<pryl::RatingContext>>("Rating", &f.Popups, nullptr);
        ticks.clear();
        f.Root->Update(0.1f);
        const auto& holder = *f.Root->ShopHolder.Get();
        SCOPED_TRACE("step " + std::to_string(r.step));
        EXPECT_EQ(f.Root->FeedbackDisplayed.Get(), r.feedback);
        EXPECT_EQ(f.Root->IsTutorialFinished.Get(), r.finished);
        // The finished tutorial is also written to the save, where it unlocks the event.
        EXPECT_EQ(f.Game.Save->EventUnlocked, r.finished);
        EXPECT_EQ(holder.ShopUnlocked.Get(), r.shop);
        EXPECT_EQ(holder.InventoryUnlocked.Get(), r.inventory);
        EXPECT_EQ(holder.CharactersUnlocked.Get(), r.characters);
        EXPECT_EQ(holder.InventoryHighlight.Get(), r.highlight);
        EXPECT_EQ(!ticks.empty(), r.rating);
        // GenericConfirm is the notification question. It can open at step 30 because no popup and
        // no offline income stand in its way.
        EXPECT_EQ(f.Popups.IsAnyPopup("GenericConfirm"), r.permission);
    }
}

TEST(Root, RatingIsTickedOnlyWhileTheRemoteFlagSaysSo) {
    // Step 30 meets the tutorial condition, so the remote flag alone is what keeps Rating from
    // being ticked.
    RootFixture f({{"RatingPopupAvailable", "false"}});
    f.SetTutorialStep(30);
    f.Root->Rating = std::make_shared<Probe<pryl::RatingContext>>("Rating", &f.Popups, nullptr);
    ticks.clear();
    f.Root->Update(0.1f);
    EXPECT_TRUE(ticks.empty());
}

// ---- the offline popup -------------------------------------------------------------------

TEST(Root, OfflinePopupOpensOnlyOverNothingAndComesBackUntilCollected) {
    RootFixture f;
    f.StartLumberjack();
    f.OpenGeneric();
    // One long game tick leaves its earnings pending as offline income instead of paying them out.
    // The balance is therefore read after it, and must grow by exactly the income once that is
    // collected.
    f.Game.Game->Update(200.0f);
    ASSERT_TRUE(f.Game.Game->OfflineIncome());
    const double money = f.Game.Save->Currencies.At("Money");
    const double income = f.Game.Game->OfflineIncome()->At("Money");
    ASSERT_GT(income, 0);

    f.Root->Update(0.1f);
    EXPECT_EQ(f.Popups.OpenPopups(), std::vector<std::string>{"Generic"}) << "never on top of another popup";
    f.Popups.ClosePopup("Generic");
    f.Root->Update(0.1f);
    EXPECT_EQ(f.Popups.OpenPopups(), std::vector<std::string>{"OfflinePopup"});
    EXPECT_EQ(f.Popups.PopupContext("OfflinePopup"), f.Root->Offline.Get());
    EXPECT_TRUE(f.Root->Offline.Get()->isOpen);

    // Closed from outside: found gone and opened again in the same frame.
    f.Popups.CloseAllPopups();
    f.Root->Update(0.1f);
    EXPECT_TRUE(f.Popups.IsAnyPopup("OfflinePopup"));

    // Its first tick builds the rows; then the player collects x1.
    f.Root->Update(0.1f);
    ASSERT_EQ(f.Root->Offline.Get()->Income.size(), 1u);
    EXPECT_DOUBLE_EQ(f.Root->Offline.Get()->DoubleIncome[0]->Amount.Get(), 2 * income);
    // Goes through the command path, child name and then method name, so the lookup is tested
    // together with the collecting.
    EXPECT_TRUE(f.Root->InvokeCommand("Offline.OnNormalIncome"));
    EXPECT_FALSE(f.Game.Game->OfflineIncome());
    EXPECT_DOUBLE_EQ(f.Game.Save->Currencies.At("Money"), money + income);
    EXPECT_FALSE(f.Popups.IsAnyPopup("OfflinePopup"));
    EXPECT_FALSE(f.Root->Offline.Get()->isOpen);
}

TEST(Root, OfflineIncomeIsDroppedOnlyWhenNoCurrencyOfItIsAbove0) {
    // Nothing produced at all: nothing to collect, dropped without a popup.
    {
        // No producer is started, so the long tick leaves an income object that exists but holds
        // nothing above 0. Its presence alone must not open the popup.
        RootFixture f;
        f.Game.Game->Update(200.0f);
        ASSERT_TRUE(f.Game.Game->OfflineIncome());
        f.Root->Update(0.1f);
        EXPECT_FALSE(f.Game.Game->OfflineIncome());
        EXPECT_TRUE(f.Popups.IsStackEmpty());
    }
    // Only the event world produced: its currency is collected, not dropped.
    {
        RootFixture f;
        // Leaves Money at 0 or below while EventMoney is above 0. A check of the main currency
        // alone would throw this income away.
        f.StartHarvest();
        f.Game.UnlockEverything(3, 1, 1, "Event0");
        f.Game.Game->Update(200.0f);
        ASSERT_TRUE(f.Game.Game->OfflineIncome());
        ASSERT_LE(f.Game.Game->OfflineIncome()->Get("Money", 0.0), 0);
        const double eventIncome = f.Game.Game->OfflineIncome()->Get("EventMoney", 0.0);
        ASSERT_GT(eventIncome, 0);
        const double before = f.Game.Save->Currencies.Get("EventMoney", 0.0);
        // Two ticks are needed: the first opens the popup, and the second is the popup's own first
        // tick, which builds the rows.
        f.Root->Update(0.1f);
        ASSERT_TRUE(f.Popups.IsAnyPopup("OfflinePopup"));
        f.Root->Update(0.1f);
        ASSERT_EQ(f.Root->Offline.Get()->Income.size(), 1u) << "a row only for what was earned";
        EXPECT_EQ(f.Root->Offline.Get()->Income[0]->Name.Get(), "EventMoney");
        f.Root->Offline.Get()->OnNormalIncome();
        EXPECT_DOUBLE_EQ(f.Game.Save->Currencies.Get("EventMoney", 0.0), before + eventIncome);
    }
}

TEST(Root, OfflineIncomeTriplesForPremiumAfterTheTutorial) {
    RootFixture f;
    f.StartLumberjack();
    f.Game.Game->Update(200.0f);
    const double income = f.Game.Game->OfflineIncome()->At("Money");
    const double money = f.Game.Save->Currencies.At("Money");
    auto& offline = *f.Root->Offline.Get();
    f.Root->Update(0.1f);
    f.Root->Update(0.1f);
    ASSERT_EQ(offline.TripleIncome.size(), 1u);
    EXPECT_DOUBLE_EQ(offline.TripleIncome[0]->Amount.Get(), 3 * income);
    EXPECT_EQ(offline.X3Costs.Get(), "<sprite name=\"UI-Premium\">20");

    // During the tutorial the offer does not stand.
    EXPECT_FALSE(offline.X3Available.Get());
    // The call is made although the offer does not stand. It must do nothing, so the income is
    // still pending afterwards.
    offline.OnTripleIncome();
    EXPECT_TRUE(f.Game.Game->OfflineIncome());

    f.SetTutorialStep(30);
    f.Root->Update(0.1f);  // the root takes the finished tutorial after ticking the popup,
    f.Root->Update(0.1f);  // so the popup sees it a frame later
    ASSERT_TRUE(offline.X3Available.Get());
    // One premium short: the purchase box for the whole price, the income waits.
    const int premium = f.Data.GetItemAmount("Premium");
    // changeItemAmount takes a difference, not a new total. With 50 premium, for example, 19 - 50
    // = -31 leaves 19, one short of the price of 20.
    ASSERT_TRUE(f.Data.changeItemAmount("Premium", 19 - premium, 0));
    offline.OnTripleIncome();
    EXPECT_TRUE(f.Popups.IsTopPopup(std::string("IapBox")));
    // The box asks for the full 20, not for the 1 that is missing.
    EXPECT_EQ(f.Root->IapBox.Get()->NeededAmount.Get(), 20);
    EXPECT_TRUE(f.Game.Game->OfflineIncome());

    // 19 + 1 = 20 covers the price exactly, so the purchase goes through and leaves 0.
    ASSERT_TRUE(f.Data.changeItemAmount("Premium", 1, 0));
    offline.OnTripleIncome();
    EXPECT_EQ(f.Data.GetItemAmount("Premium"), 0);
    EXPECT_FALSE(f.Game.Game->OfflineIncome());
    EXPECT_DOUBLE_EQ(f.Game.Save->Currencies.At("Money"), money + 3 * income);
}

// ---- the notification question -------------------------------------------------------------

TEST(Root, NotificationQuestionComesOncePerRunOverNothingAndAfterTheIncome) {
    RootFixture f;
    engine::CapturingLogSink log;
    // The tutorial condition is met from the start, so the steps below test the other two one at a
    // time: first an open popup, then pending income.
    f.SetTutorialStep(30);
    f.StartLumberjack();
    f.Game.Game->Update(200.0f);  // income pending: not ready to save
    f.OpenGeneric();
    f.Root->Update(0.1f);
    EXPECT_FALSE(f.Popups.IsAnyPopup("GenericConfirm")) << "not over another popup";
    f.Popups.CloseAllPopups();
    f.Root->Update(0.1f);
    EXPECT_FALSE(f.Popups.IsAnyPopup("GenericConfirm")) << "not while income is pending";
    f.Root->Offline.Get()->OnNormalIncome();
    f.Root->Update(0.1f);
    ASSERT_EQ(f.Popups.OpenPopups(), std::vector<std::string>{"GenericConfirm"});
    EXPECT_FALSE(engine::Application::HasNotificationPermission()) << "the system asks only after the player agreed";
    // Empties the record, so that what is compared after the confirmation is just the request
    // which the confirmation made.
    engine::Application::ClearRecorded();

    auto question = std::dynamic_pointer_cast<pryl::GenericConfirmPopupContext>(f.Popups.PopupContext("GenericConfirm"));
    ASSERT_TRUE(question);
    question->OnConfirm.Invoke();
    EXPECT_TRUE(f.Popups.IsStackEmpty());
    // The answer is logged at Error level, and the test holds both that level and the wording
    // fixed.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "confirmed True"));
    EXPECT_EQ(engine::Application::Recorded(),
              (std::vector<engine::ApplicationRecord>{{engine::ApplicationRequest::RequestNotificationPermission, ""}}));

    // Even with the permission refused and nothing open, the conditions that brought the question
    // the first time must not bring it again.
    engine::Application::SetNotificationPermissionAnswer(false);
    f.Root->Update(0.1f);
    EXPECT_TRUE(f.Popups.IsStackEmpty()) << "asked once per run";
}

// ---- reminders -----------------------------------------------------------------------------

std::vector<double> Delays(const std::vector<sdk::LocalNotification>& list) {
    // Keeps the order of the list, so a whole plan can be compared at once, including the order in
    // which its reminders are scheduled.
    std::vector<double> delays;
    for (const auto& n : list) delays.push_back(n.DelaySeconds);
    return delays;
}

TEST(Root, ReturningClearsTheRemindersAndSchedulesNone) {
    // The remote value is itself a quoted string, hence the inner quotation marks; the true and
    // false flags elsewhere are written bare.
    RootFixture f({{"UseNotification", "\"Days12h\""}});
    // The argument tells leaving from returning: true schedules the plan, false just clears what
    // was pending.
    f.Root->OnSuspend(false);
    EXPECT_EQ(f.Sdks.Notifications->Calls(), (std::vector<std::string>{"Initialize", "Cancel"}));
    EXPECT_TRUE(f.Sdks.Notifications->Pending().empty());
}

TEST(Root, TheDays12hPlanRemindsFourTimes) {
    RootFixture f({{"UseNotification", "\"Days12h\""}});
    f.Root->OnSuspend(true);
    const auto pending = f.Sdks.Notifications->Pending();
    // In seconds: 12 hours is 43200, one day 86400, three days 259200 and seven days 604800.
    EXPECT_EQ(Delays(pending), (std::vector<double>{12 * 3600.0, 86400.0, 3 * 86400.0, 7 * 86400.0}));
    for (const auto& n : pending) {
        EXPECT_EQ(n.ChannelId, "CoreGameplay");
        EXPECT_EQ(n.CustomData, "default");
        EXPECT_EQ(n.SmallIcon, "default_small");
        EXPECT_EQ(n.LargeIcon, "default_large");
        EXPECT_EQ(n.Title, "Your kingdom misses you");
    }
}

TEST(Root, OtherModesRemindOfNothing) {
    for (const char* mode : {"\"\"", "\"Weekly\""}) {
        RootFixture f({{"UseNotification", mode}});
        f.Root->OnSuspend(true);
        EXPECT_TRUE(f.Sdks.Notifications->Pending().empty()) << mode;
    }
}

TEST(Root, TheDailyQuest12hPlanWithoutItsFlagsRemindsOnce) {
    RootFixture f({{"UseNotification", "\"DailyQuest12h\""}});
    f.Root->OnSuspend(true);
    EXPECT_EQ(Delays(f.Sdks.Notifications->Pending()), (std::vector<double>{12 * 3600.0}));
}

TEST(Root, TheDailyQuest12hPlanRemindsOfTheDailyRewardsAndTheQuest) {
    RootFixture f({{"UseNotification", "\"DailyQuest12h\""},
                   {"UseDailyRewardNotification", "true"},
                   {"UseQuestFinishedNotification", "true"}});
    f.StartLumberjack();
    auto& world = f.Game.World();
    // Read before the suspend, so that the step whose product and amount are used below is the one
    // the reminder is worked out from.
    const auto step = f.Game.Game->UnlockManager()->GetCurrentUnlockStepDefinition("World0");
    f.Root->OnSuspend(true);  // simulates first, so the rates are current
    const double rate = f.Game.Save->SimulationResult->Worlds.At("World0").ProductsPerSecond.Get(step.Product, 0.0);
    ASSERT_GT(rate, 0) << step.Product;
    // Fractions of a second are cut off, as the reminders use whole seconds.
    const double reset = std::trunc(f.Data.GetTimeToNextChange("DailyRewardReset"));

    std::vector<double> expected = {12 * 3600.0};
    // Seven daily reminders, one for each d from 0 to 6, none earlier than 180 seconds. With a
    // reset in 100 seconds, d = 0 gives 100 and is raised to 180, while d = 1 gives 86500.
    for (int d = 0; d <= 6; ++d) expected.push_back(std::max(180.0, d * 86400.0 + reset));
    const double produced = world.ProducedProducts.Get(step.Product, 0.0);
    // What is left of the quest divided by the rate. With 50 wanted, 20 produced and 0.1 per
    // second, that is 300 seconds; at 1 per second it would be 30, raised to 180.
    expected.push_back(std::max(180.0, std::trunc((step.Amount - produced) / rate)));
    const auto pending = f.Sdks.Notifications->Pending();
    EXPECT_EQ(Delays(pending), expected);
    // One at 12 hours, seven daily and one for the quest make 9, so index 1 is the first daily
    // reminder and index 8 the quest.
    ASSERT_EQ(pending.size(), 9u);
    EXPECT_EQ(pending[1].ChannelId, "CompletionReminder");
    EXPECT_EQ(pending[1].CustomData, "daily");
    EXPECT_EQ(pending[8].CustomData, "completion");
    EXPECT_EQ(pending[8].Title, "Quest complete");

    // A quest already produced in full is due at once: raised to 3 minutes.
    world.ProducedProducts.Set(step.Product, step.Amount + 10);
    f.Root->OnSuspend(true);
    // The remainder is now -10, so the time comes out negative and the lower limit of 180 takes
    // over.
    EXPECT_EQ(f.Sdks.Notifications->Pending().back().DelaySeconds, 180.0);
}

// ---- the event world -------------------------------------------------------------------------

TEST(Root, TheEventWorldFollowsTheEventManagerAcrossAPrestige) {
    RootFixture f;
    f.Frames.Step();
    // The prestige reset: a new main world and new managers, and Init again.
    f.Game.Game->InitializeSaveGame();
    // The managers were replaced in the line above, so the subscriptions to the old event manager
    // are worthless and Init has to connect to the new one.
    f.Root->Init();
    f.Frames.Step();
    f.StartHarvest();
    ASSERT_EQ(f.Root->Worlds.size(), 2u) << "the new event manager's event is followed";
    EXPECT_EQ(f.Root->Worlds[1]->WorldId.Get(), "Event0");
    // EventManager() is asked for again here instead of being kept in a variable, because a
    // pointer from before the reset would name the old manager.
    f.Game.Game->EventManager()->CleanUpRunningEvent.Emit();
    EXPECT_EQ(f.Root->Worlds.size(), 1u);
}

TEST(Root, AJoinedEventWhoseWorldIsGoneAddsNoMap) {
    RootFixture f;
    // Makes the save contradict itself: an event is joined but its world is missing. The rebuilt
    // root must come up with the main world alone.
    f.Game.Save->EventJoined = "Harvest";  // the save no longer holds Event0
    f.Restart();
    EXPECT_EQ(f.Root->Worlds.size(), 1u);
    f.Frames.Step();
    f.StartHarvest();
    ASSERT_EQ(f.Root->Worlds.size(), 2u) << "the next real event adds its world";
    // The world of this event is already listed, so the direct call must not add a second map for
    // it.
    f.Root->AddEventWorld("Harvest");
    EXPECT_EQ(f.Root->Worlds.size(), 2u) << "a second one changes nothing";
}

TEST(Root, LeavingTheEventDropsItsMapSoTheNextEventHasOne) {
    RootFixture f;
    f.Frames.Step();
    f.StartHarvest();
    ASSERT_EQ(f.Root->Worlds.size(), 2u);
    // Watching the main world when the event ends.
    f.Game.Game->EventManager()->CleanUpRunningEvent.Emit();
    EXPECT_EQ(f.Root->Worlds.size(), 1u);

    f.StartHarvest();
    ASSERT_EQ(f.Root->Worlds.size(), 2u);
    // Watching the event world when it ends: back to the main world.
    f.Root->ActiveWorld = f.Root->Worlds[1];
    // A popup is left open to show that leaving the event world also empties the popup stack.
    f.OpenGeneric();
    f.Game.Game->EventManager()->CleanUpRunningEvent.Emit();
    EXPECT_EQ(f.Root->Worlds.size(), 1u);
    EXPECT_EQ(f.Root->ActiveWorld.Get(), f.Root->Worlds[0]);
    EXPECT_TRUE(f.Popups.IsStackEmpty());
    ASSERT_TRUE(f.Root->BreadCrumb.Get());
    EXPECT_EQ(f.Root->BreadCrumb.Get()->BreadCrumbs[0].get(), f.Root->Worlds[0].get());
}

TEST(Root, ADiscardedRootHearsNothingMore) {
    RootFixture f;
    auto* events = f.Game.Game->EventManager();
    // Counted with no root alive, so listeners that belong to other objects are part of the
    // baseline.
    f.Root.reset();
    const auto build = events->BuildRunningEvent.SlotCount();
    const auto cleanUp = events->CleanUpRunningEvent.SlotCount();
    const auto news = f.Network.OnKazNewNews.SlotCount();
    const auto achievements = f.Game.Game->OnNewAchievement.SlotCount();

    f.Restart();
    f.Frames.Step();
    // Shows that the new root really did subscribe. Without this, the equal counts after the reset
    // would prove nothing.
    EXPECT_GT(events->BuildRunningEvent.SlotCount(), build);
    EXPECT_GT(f.Network.OnKazNewNews.SlotCount(), news);
    f.Root.reset();
    EXPECT_EQ(events->BuildRunningEvent.SlotCount(), build);
    EXPECT_EQ(events->CleanUpRunningEvent.SlotCount(), cleanUp);
    EXPECT_EQ(f.Network.OnKazNewNews.SlotCount(), news);
    EXPECT_EQ(f.Game.Game->OnNewAchievement.SlotCount(), achievements);
    // Nothing is left to call into the dropped root.
    f.StartHarvest();
    f.Network.OnKazNewNews.Emit();
}

TEST(Root, NewsBringTheCampaignPopupOnce) {
    RootFixture f;
    EXPECT_FALSE(f.Root->KazPopup.Get());
    // Setting the campaigns changes nothing in the root by itself; the news signal below makes it
    // look at them.
    f.Network.SetCampaigns({RunningPopupCampaign()});
    f.Network.OnKazNewNews.Emit();
    const auto popup = f.Root->KazPopup.Get();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->ActiveCampaign);
    EXPECT_EQ(popup->ActiveCampaign->campaignid, "spring");
    f.Network.OnKazNewNews.Emit();
    // The same pointer is expected: the second news must not replace a popup the player may be
    // looking at.
    EXPECT_EQ(f.Root->KazPopup.Get(), popup);
}

// ---- small operations --------------------------------------------------------------------------

TEST(Root, ItemFeedbackShowsEveryResultWithAnIconInTurn) {
    RootFixture f;
    pryl::TransactionDefinition definition;
    // Result and Results are both filled, and both must be shown: PremiumTier1 comes from Result
    // and PremiumTier2 from the end of Results. The entries between them add no icon and must not
    // stop the run.
    definition.Result = std::make_shared<pryl::TransactionDefinition::TransactionResult>("PremiumTier1", 1);
    definition.Results = std::vector<std::shared_ptr<pryl::TransactionDefinition::TransactionResult>>{
        std::make_shared<pryl::TransactionDefinition::TransactionResult>("Replaced", 1),
        std::make_shared<pryl::TransactionDefinition::TransactionResult>("NoSuchResource", 1),
        std::make_shared<pryl::TransactionDefinition::TransactionResult>("PremiumTier2", 1)};
    std::vector<std::string> shown;
    auto watch = f.Root->Changed.Connect([&](const engine::binding::Member& m) {
        if (m.Name() != "Feedback") return;
        const auto& feedback = f.Root->Feedback.Get();
        // An empty Feedback is noted as none. It is expected once, at the end, so the feedback is
        // cleared after the last icon and not between two.
        shown.push_back(feedback ? feedback->Icon.Get() : "none");
    });
    f.Root->GetItems(definition);
    EXPECT_EQ(shown, (std::vector<std::string>{"UI-PremiumPack1", "UI-PremiumPack2", "none"}));
}

TEST(Root, ThePurchaseBoxIsMadeOnceAndTakesTheNewAmount) {
    RootFixture f;
    f.Root->ToggleIapShop("Premium", 40);
    const auto box = f.Root->IapBox.Get();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->NeededAmount.Get(), 40);
    EXPECT_TRUE(f.Popups.IsTopPopup(std::string("IapBox")));
    // Init rebuilds most children, but the box must survive it. The second toggle then reuses that
    // box and overwrites 40 with 75.
    f.Root->Init();
    f.Root->ToggleIapShop("Premium", 75);
    EXPECT_EQ(f.Root->IapBox.Get(), box) << "kept across Init";
    EXPECT_EQ(box->NeededAmount.Get(), 75);
}

TEST(Root, AchievementsAndTheEventButtonWaitForTheTutorial) {
    RootFixture f;
    f.Root->Update(0.1f);
    // Before the end of the tutorial the request is answered with a Generic popup in place of the
    // achievements.
    f.Root->OpenAchievements();
    EXPECT_EQ(f.Popups.OpenPopups(), std::vector<std::string>{"Generic"});
    // Clears that Generic popup, so the one examined next can only come from OnOpenEvent.
    f.Popups.CloseAllPopups();
    f.Root->OnOpenEvent();
    auto locked = std::dynamic_pointer_cast<pryl::GenericPopupContext>(f.Popups.PopupContext("Generic"));
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked->Title.Get(), "GenericLockedTitle");

    f.SetTutorialStep(30);
    // The root takes over the finished tutorial during its tick, so without this line it would
    // still answer as locked.
    f.Root->Update(0.1f);
    f.OpenGeneric();
    // Whatever was open is closed first: the achievements must end up alone on the stack, not on
    // top of Generic.
    f.Root->OpenAchievements();
    EXPECT_EQ(f.Popups.OpenPopups(), std::vector<std::string>{"AchievementOverview"});
    f.Popups.CloseAllPopups();
    // The tutorial no longer blocks the button, but no event has been started, so the same popup
    // now carries the other title.
    f.Root->OnOpenEvent();
    auto noEvent = std::dynamic_pointer_cast<pryl::GenericPopupContext>(f.Popups.PopupContext("Generic"));
    ASSERT_TRUE(noEvent);
    EXPECT_EQ(noEvent->Title.Get(), "NoEventTitle");
}

}  // namespace
