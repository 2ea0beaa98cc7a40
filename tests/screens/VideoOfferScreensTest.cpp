// Every screen's video button goes one way: a watched video pays once, a
// broken or cancelled one pays nothing, no ad at all keeps the loading
// indicator on and then says so, and with the removal of ads bought the
// reward comes at once without a video, also when it was bought on the
// root's new remove-ads state (a prestige makes one) after the screen was built.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdsGame.h"
#include "framework/GenericPopupContext.h"
#include "framework/TransactionEngine.h"
#include "framework/VideoRewardManager.h"
#include "game/QelGameSave.h"
#include "game/TutorialEnum.h"
#include "game/screens/BuildingContext.h"
#include "game/screens/CharacterOverview.h"
#include "game/screens/ContinentContext.h"
#include "game/screens/DailyRewardContext.h"
#include "game/screens/DailyRewardDayContext.h"
#include "game/screens/GlobalSpeedBoostContext.h"
#include "game/screens/OfflineContext.h"
#include "game/screens/RegionContext.h"
#include "game/screens/ShopContext.h"
#include "game/screens/ShopInventoryHolderContext.h"
#include "game/screens/ShopVideoCharacterContext.h"
#include "game/screens/TransportRouteContext.h"
#include "game/screens/TurnOffAdsContext.h"
#include "game/screens/WorldContext.h"
#include "game/screens/ZoneContext.h"
#include "widgets/PopupViewHost.h"

namespace {

using adsgame::AdsGame;
using namespace qel::display;

// These ids must exist in the shipped content. The "DoubleSpeed_" placements in the table below
// spell out the building and route ids again, so the two places change together.
constexpr const char* OfferForest = "World0_Region0_Zone0";
constexpr const char* OfferLumberjack = "World0_Region0_Lumberjack";
constexpr const char* OfferRoute = "World0_Route0";

// Searches the active world's continents, regions and zones afresh on each call and returns null
// when no zone carries the id. Nothing is cached, so a caller sees the contexts that hang on the
// root at that moment.
std::shared_ptr<ZoneContext> OfferForestZone(QelGameContext& root) {
    for (const auto& continent : root.ActiveWorld.Get()->Continents)
        for (const auto& region : continent->Regions)
            for (const auto& zone : region->Zones)
                if (zone->ObjectId == OfferForest) return zone;
    return nullptr;
}

// Null either when the forest zone is missing or when it has no lumberjack panel. The table's
// lambdas dereference the result directly, so both ids have to be present in the active world.
std::shared_ptr<BuildingContext> OfferLumberjackPanel(QelGameContext& root) {
    if (const auto zone = OfferForestZone(root))
        for (const auto& panel : zone->Buildings)
            if (panel->BuildingId.Get() == OfferLumberjack) return panel;
    return nullptr;
}

// Two of the screens count as paid when this amount is 0, so their item has to be in stock before
// the tap.
int OfferItem(AdsGame& g, const std::string& id) { return g.G.Data().GetItemAmount(id); }

// One offering screen: how to make its reward due, tap its button, tick it,
// and see that it paid.
struct OfferScreen {
    // First half of the test's label, so it has to be unique and made of letters, digits and
    // underscores, as gtest asks of parameter names.
    const char* Name;
    // What SetUp waits for until an ad is ready, and what the recorded show must name in the
    // watched case.
    const char* Placement;
    // Runs once at the end of SetUp's preparation, after the game has started; empty where the
    // reward is due without further steps.
    std::function<void(AdsGame&)> Prepare;
    std::function<void(AdsGame&)> Tap;
    // Called only in the NoAd case, to run the screen's wait for an ad down by hand.
    std::function<void(AdsGame&, float)> Tick;
    // Must answer false before the tap and true once the reward is given. The source differs by
    // screen: saved timers, item amounts, the offline income or a tracked event.
    std::function<bool(AdsGame&)> Paid;
};

// The lambdas capture nothing and look their context up through the game they are handed. That
// lets the table be built while the tests are being registered, before a game exists, and lets
// each case run on its own game.
std::vector<OfferScreen> OfferScreens() {
    return {
        {"BuildingSpeed", "DoubleSpeed_World0_Region0_Lumberjack", [](AdsGame&) {},
         [](AdsGame& g) { OfferLumberjackPanel(g.Root())->OnVideo(); },
         [](AdsGame& g, float dt) { OfferLumberjackPanel(g.Root())->Update(dt); },
         [](AdsGame& g) { return g.G.Save().Bonus.BuildingBoostTimer.Get(OfferLumberjack, 0.0) > 0; }},
        {"RouteSpeed", "DoubleSpeed_World0_Route0", [](AdsGame&) {},
         [](AdsGame& g) { OfferForestZone(g.Root())->TransportRoute.Get()->OnVideo(); },
         [](AdsGame& g, float dt) { OfferForestZone(g.Root())->TransportRoute.Get()->Update(dt); },
         [](AdsGame& g) { return g.G.Save().Bonus.TransportRouteBoostTimer.Get(OfferRoute, 0.0) > 0; }},
        {"GlobalSpeedBoost", GlobalSpeedBoostContext::VideoPlacement, [](AdsGame&) {},
         [](AdsGame& g) { g.Root().ActiveWorld.Get()->GlobalSpeedBoost.Get()->PlayAd(); },
         [](AdsGame& g, float dt) { g.Root().ActiveWorld.Get()->GlobalSpeedBoost.Get()->Update(dt); },
         [](AdsGame& g) { return g.Root().ActiveWorld.Get()->GlobalSpeedBoost.Get()->BoostStep() == 1; }},
        {"OfflineDouble", OfflineContext::VideoPlacement,
         [](AdsGame& g) {
             // Payment is read from the offline income having gone, so there must be some first:
             // the absence creates it and the popup sets the root's Offline context that Tap and
             // Tick use.
             g.BeAway(200.0f);
             // A failed assertion leaves only this lambda, yet as a fatal failure during SetUp it
             // still keeps the test body from running.
             ASSERT_TRUE(g.OpenOfflinePopup());
         },
         [](AdsGame& g) { g.Root().Offline.Get()->OnDoubleIncome(); },
         [](AdsGame& g, float dt) { g.Root().Offline.Get()->Update(dt); },
         [](AdsGame& g) { return !g.G.Game().OfflineIncome().has_value(); }},
        {"DailyRewardVideoClaim", DailyRewardDayContext::VideoPlacement, [](AdsGame&) {},
         [](AdsGame& g) { g.Root().DailyReward.Get()->Days[0]->VideoClaimNow(); },
         [](AdsGame& g, float dt) { g.Root().DailyReward.Get()->Days[0]->Update(dt); },
         [](AdsGame& g) { return g.Tracked("DailyRewardVideoClaim") == 1; }},
        {"FreeCharacterPack", ShopVideoCharacterContext::PackId, [](AdsGame&) {},
         [](AdsGame& g) { g.Root().ShopHolder.Get()->Shop.Get()->VideoCharacterBundle.Get()->OnVideo(); },
         [](AdsGame& g, float dt) { g.Root().ShopHolder.Get()->Shop.Get()->VideoCharacterBundle.Get()->Update(dt); },
         [](AdsGame& g) { return OfferItem(g, ShopVideoCharacterContext::PackId) == 0; }},
        {"ExperienceVideo", CharacterOverview::VideoId, [](AdsGame&) {},
         [](AdsGame& g) { g.Root().ShopHolder.Get()->Characters.Get()->OnPlayAd(); },
         [](AdsGame& g, float dt) { g.Root().ShopHolder.Get()->Characters.Get()->Update(dt); },
         [](AdsGame& g) { return OfferItem(g, CharacterOverview::VideoId) == 0; }},
    };
}

// The first three need a ready video, NoAd needs a load that is never answered, and the last two
// must not show a video at all. SetUp and the test's switch both branch on this.
enum class Outcome { Watched, Broken, Cancelled, NoAd, AdsRemoved, AdsRemovedOnANewState };

struct VideoOfferCase {
    OfferScreen Screen;
    Outcome Result;
    std::string Label;
};

// Crosses the screens with the outcomes: 7 screens times 6 outcomes give 42 cases. A new screen in
// the table gets all the outcomes without further work here.
std::vector<VideoOfferCase> VideoOfferCases() {
    const std::vector<std::pair<Outcome, const char*>> outcomes = {{Outcome::Watched, "Watched"},
                                                                   {Outcome::Broken, "Broken"},
                                                                   {Outcome::Cancelled, "Cancelled"},
                                                                   {Outcome::NoAd, "NoAd"},
                                                                   {Outcome::AdsRemoved, "AdsRemoved"},
                                                                   {Outcome::AdsRemovedOnANewState, "AdsRemovedOnANewState"}};
    std::vector<VideoOfferCase> cases;
    // The label joins both names, for example "BuildingSpeed" and "NoAd" to "BuildingSpeed_NoAd".
    for (const auto& screen : OfferScreens())
        for (const auto& [outcome, name] : outcomes)
            cases.push_back({screen, outcome, std::string(screen.Name) + "_" + name});
    return cases;
}

// gtest finds this by the parameter's type; without it a failure would print the struct's raw
// bytes.
void PrintTo(const VideoOfferCase& c, std::ostream* os) { *os << c.Label; }

class VideoOffer : public ::testing::TestWithParam<VideoOfferCase> {
protected:
    // The order matters: the ad load is scripted before the start, the tutorial is ended before
    // the screen's own preparation, and the wait for an ad comes last.
    void SetUp() override {
        const auto& c = GetParam();
        pryl::PopupViewHost::AddPopup(g.G.H.Popups,
                                      {.Name = "CharacterBoxSingle", .Path = "CharacterBoxSingle", .TickModel = false});
        // No ad ever loads.
        if (c.Result == Outcome::NoAd) g.Ads.Fake->Load.Script(testsupport::ReplyMode::Later);
        ASSERT_TRUE(g.Start(c.Result != Outcome::NoAd));
        // The tutorial step is kept both in the root's tutorial and in the save. Both are set, so
        // code that reads either one finds the tutorial finished.
        g.Root().Tutorial.Get()->SetTutorialStep(qel::TutorialEnum::FTUE_FINISHED, false);
        g.G.Save().TutorialEnumStep = qel::TutorialEnum::FTUE_FINISHED;
        g.StartLumberjack();
        g.G.H.Step(2);
        c.Screen.Prepare(g);
        // Waiting is right only where a video will be shown. In the NoAd case the placement would
        // never become ready, and with ads removed none is needed.
        if (c.Result == Outcome::Watched || c.Result == Outcome::Broken || c.Result == Outcome::Cancelled) {
            ASSERT_TRUE(g.SettleUntil([&] { return g.AdReady(c.Screen.Placement); })) << c.Screen.Placement;
        }
    }
    // The title is compared as well as the popup's name, since other messages can use the same
    // generic popup. With none open the cast gives null and the answer is false.
    bool NoAdPopupOpen() {
        auto model = std::dynamic_pointer_cast<pryl::GenericPopupContext>(g.G.H.Popups.PopupContext("Generic"));
        return model && model->Title.Get() == "GenericNoAdAvailableTitle";
    }
    // The one video there was has been answered.
    bool Answered() {
        // Both halves are needed: a show is already recorded while its video is still running, and
        // an idle manager alone would also be true before the tap.
        return g.Ads.Fake->Shows().size() == 1 && !pryl::VideoRewardManager::Instance()->VideoInProgress();
    }

    // Configuration values handed over as text. The lists carry their own quotes inside the
    // string, while the switches are a bare true.
    AdsGame g{{{"GlobalSpeedBoost", "true"},
               {"GlobalSpeedBoostFactors", "\"2,3,5\""},
               {"GlobalSpeedBoostTimes", "\"600,900,1200\""},
               {"ShowVideoCharacterBox", "true"}}};
};

// SetUp has brought the case to the point just before the tap; each branch then sets what the ad
// will do, taps, and checks payment, shows and loading indicator together.
TEST_P(VideoOffer, PaysOnlyForAWatchedVideoOrWithAdsRemoved) {
    const auto& c = GetParam();
    const auto& screen = c.Screen;
    // Guards against a Paid that is true from the start: an item that was never in stock would
    // read 0 and look like a reward.
    ASSERT_FALSE(screen.Paid(g)) << "nothing paid before the tap";
    switch (c.Result) {
        case Outcome::Watched:
            // The events of a show are scripted before the tap, because the tap may start the
            // video straight away.
            g.Ads.Fake->OnShow = AdsGame::Watched();
            screen.Tap(g);
            // The reward arrives over later frames, so the test steps until it is there and only
            // then counts the shows.
            ASSERT_TRUE(g.SettleUntil([&] { return screen.Paid(g); }));
            ASSERT_EQ(g.Ads.Fake->Shows().size(), 1u);
            EXPECT_EQ(g.Ads.Fake->Shows()[0].Placement.value_or(""), screen.Placement);
            break;
        case Outcome::Broken:
        case Outcome::Cancelled:
            // Cancelled means the video appears and is hidden again with no reward event in
            // between.
            g.Ads.Fake->OnShow = c.Result == Outcome::Broken
                                     ? AdsGame::Broken()
                                     : std::vector{testsupport::AdEvent::Display(), testsupport::AdEvent::Hide()};
            screen.Tap(g);
            // First wait until the video has really ended, then run three more frames, so that a
            // payment arriving late would still be caught.
            ASSERT_TRUE(g.SettleUntil([&] { return Answered(); }));
            g.G.H.Step(3);
            EXPECT_FALSE(screen.Paid(g));
            EXPECT_FALSE(g.Root().IsLoading.Get());
            break;
        case Outcome::NoAd:
            screen.Tap(g);
            // Read before a frame has passed: the tap itself has to switch the indicator on.
            EXPECT_TRUE(g.Root().IsLoading.Get()) << "the loading indicator while it waits";
            // Eleven rounds of 1.0 give 11 seconds of waiting, within which the screen has to give
            // up. The screen gets the same time by hand, so the wait runs down even where the
            // frames do not tick it.
            for (int i = 0; i < 11; ++i) {
                g.G.H.Step(1, 1.0f);
                screen.Tick(g, 1.0f);
            }
            EXPECT_TRUE(NoAdPopupOpen());
            EXPECT_FALSE(g.Root().IsLoading.Get());
            EXPECT_TRUE(g.Ads.Fake->Shows().empty());
            EXPECT_FALSE(screen.Paid(g));
            break;
        case Outcome::AdsRemoved:
        case Outcome::AdsRemovedOnANewState:
            // Replaces the context after the screens were built. A screen that held on to the
            // first one would miss the purchase, as Bought is set on the new one only.
            if (c.Result == Outcome::AdsRemovedOnANewState)
                g.Root().TurnOffAds = std::make_shared<TurnOffAdsContext>(&g.Root());
            g.Root().TurnOffAds.Get()->Bought = true;
            screen.Tap(g);
            // No frame is stepped between the tap and this check, so the reward has to be given
            // inside the tap.
            EXPECT_TRUE(screen.Paid(g)) << "at once";
            EXPECT_TRUE(g.Ads.Fake->Shows().empty());
            EXPECT_FALSE(g.Root().IsLoading.Get());
            break;
    }
}

// The label becomes the last part of the test's name, so a single screen and outcome can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(Screens, VideoOffer, ::testing::ValuesIn(VideoOfferCases()),
                         [](const auto& info) { return info.param.Label; });

}  // namespace
