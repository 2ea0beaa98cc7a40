// The event button's dispatcher and the event popups over the shipped
// festival "Harvest": which popup each phase opens, joining (free and with a
// start pack), earning a tier in the event world, collecting at the end, and
// event names the design does not know.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RootFixture.h"
#include "engine/Log.h"
#include "framework/EventManager.h"
#include "framework/GenericPopupContext.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/screens/EventAnnouncementContext.h"
#include "game/screens/EventCollectionContext.h"
#include "game/screens/EventInformationContext.h"
#include "game/screens/EventJoinContext.h"
#include "game/screens/IapBoxContext.h"
#include "widgets/PopupViewHost.h"

namespace {

using namespace qel::display;

// Drives the event button through a full root fixture and checks which popup ends up on top, and
// what joining, earning and claiming write to the save. The strings running and announced feed the
// promotion lookup that SetUp installs; Announce, Run and End change them and then step one frame.
// A test then calls OnOpenEvent, which picks a popup or switches worlds from the promotion, the
// tutorial and unlock flags, the joined event and the stored rewards. The opened popup's context
// is fetched by name with Model and worked directly.
class EventScreens : public ::testing::Test {
protected:
    void SetUp() override {
        // TickModel is off for these popups, and the tests call Update on the contexts themselves
        // where a refresh matters.
        for (const char* name : {"EventJoin", "EventCollection", "EventAnnouncement", "EventRunningNotUnlocked"})
            pryl::PopupViewHost::AddPopup(f.Popups, {.Name = name, .Path = name, .TickModel = false});
        f.SetReadyForSave(true);
        // The lookup is shared by everything that asks for a promotion, not held by this fixture.
        // The running-event property reads running and any other property reads announced. An
        // empty string becomes nullopt, so clearing a string is how a test says there is no such
        // promotion.
        pryl::EventManager::CurrentPromotionWithProperty() = [this](std::string_view property) -> std::optional<std::string> {
            const std::string& name = property == pryl::EventManager::IsEventProperty ? running : announced;
            if (name.empty()) return std::nullopt;
            return name;
        };
        // Step 30 lies past the tutorial, so the tutorial's locked message does not get in the way
        // of the event popups.
        f.SetTutorialStep(30);
        Frame();
    }
    // The lookup captured this fixture and would outlive it, so it has to be removed before the
    // strings it reads are destroyed.
    void TearDown() override { pryl::EventManager::CurrentPromotionWithProperty() = nullptr; }

    // Announce and Run each clear the other string, so a test that switches phase never has both
    // promotions set.
    void Announce() {
        announced = "HarvestAnnouncement";
        running.clear();
        Frame();
    }
    void Run() {
        announced.clear();
        running = "Harvest";
        Frame();
    }
    // Only the promotions go away. The joined event and the stored rewards stay in the save, and
    // they are what sends the next dispatch to the collection popup.
    void End() {
        running.clear();
        announced.clear();
        Frame();
    }
    void Frame() { f.Frames.Step(); }

    pryl::EventManager& Events() { return *f.Game.Game->EventManager(); }
    qel::QelGameSave& Save() { return *f.Game.Save; }
    // The last entry of the open list counts as the top popup. With nothing open the result is an
    // empty string, so a comparison fails instead of reading an empty list.
    std::string Top() const {
        const auto open = f.Popups.OpenPopups();
        return open.empty() ? std::string() : open.back();
    }
    // The result is null when the popup has no context or one of another type, which is why
    // callers assert it before use.
    template <class T>
    std::shared_ptr<T> Model(const std::string& popup) {
        return std::dynamic_pointer_cast<T>(f.Popups.PopupContext(popup));
    }
    // Without a generic popup the title is empty, so a missing popup shows up as a title mismatch
    // and not as a null access.
    std::string GenericTitle() {
        auto generic = Model<pryl::GenericPopupContext>("Generic");
        return generic ? generic->Title.Get() : std::string();
    }
    // The tier of the event world's bee hive, earned where the game grants it.
    void EarnFirstTier() {
        f.Game.Game->CheckForRewardUnlock(qel::Definitions::EVENT_VALUES.At("Harvest"), "Event0_Region0_Beehive_2");
    }

    // Members are destroyed in reverse order, so both strings are gone before the root fixture is.
    // That is harmless only because TearDown has already removed the lookup that reads them.
    rootfixture::RootFixture f;
    std::string running;
    std::string announced;
};

// Each row sets the whole state the dispatcher looks at, so no row depends on what an earlier one
// left behind. An empty genericTitle means the row expects one of the event popups and the title
// check is skipped.
TEST_F(EventScreens, EachPhaseOpensItsPopup) {
    struct Case {
        const char* name;
        bool tutorialDone;
        bool unlocked;
        const char* announcedPromo;
        const char* runningPromo;
        const char* joined;
        std::vector<std::string> stored;
        const char* popup;
        const char* genericTitle;
    };
    const Case cases[] = {
        {"in the tutorial", false, true, "", "Harvest", "", {}, "Generic", "GenericLockedTitle"},
        {"no event", true, true, "", "", "", {}, "Generic", "NoEventTitle"},
        {"announced, not unlocked", true, false, "HarvestAnnouncement", "", "", {}, "EventRunningNotUnlocked", ""},
        {"running, not unlocked", true, false, "", "Harvest", "", {}, "EventRunningNotUnlocked", ""},
        {"announced", true, true, "HarvestAnnouncement", "", "", {}, "EventAnnouncement", ""},
        {"running, not joined", true, true, "", "Harvest", "", {}, "EventJoin", ""},
        {"ended with rewards stored", true, true, "", "", "Harvest", {"HarvestReward1"}, "EventCollection", ""},
        // Rewards of a past event come before joining the new one.
        {"stored rewards while the next event runs", true, true, "", "Harvest", "Harvest2023", {"HarvestReward1"},
         "EventCollection", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Popups left from the previous row would otherwise still be in the stack that Top reads.
        f.Popups.CloseAllPopups();
        announced = c.announcedPromo;
        running = c.runningPromo;
        // The frame runs before the flags are written, so nothing that happens in a frame can
        // change them before OnOpenEvent reads them.
        Frame();
        f.Root->IsTutorialFinished = c.tutorialDone;
        Save().EventUnlocked = c.unlocked;
        Save().EventJoined = c.joined;
        Save().EventRewards = c.stored;
        f.Root->OnOpenEvent();
        EXPECT_EQ(Top(), c.popup);
        if (*c.genericTitle) {
            EXPECT_EQ(GenericTitle(), c.genericTitle);
        }
    }
}

// Both popups share one context type. The phase decides the promotion name, the time format and
// whether running out of time closes the popup.
TEST_F(EventScreens, TheAnnouncementCountsDownToTheStartAndTheNotUnlockedOneToTheEnd) {
    Announce();
    f.Root->OnOpenEvent();
    auto announcement = Model<EventAnnouncementContext>("EventAnnouncement");
    ASSERT_TRUE(announcement);
    EXPECT_EQ(announcement->PromotionName(), "HarvestAnnouncement");
    EXPECT_EQ(announcement->TimeFormat.Get(), "EventStartsInFormat");
    EXPECT_EQ(announcement->Title.Get(), "HarvestTitle");
    EXPECT_NE(announcement->Description.Get().find("<br><br><b>"), std::string::npos);
    // Its promotion has no time left here: the popup closes everything by itself.
    announcement->Update(0.1f);
    EXPECT_TRUE(f.Popups.IsStackEmpty());

    // The running promotion replaces the announced one, and with the event still locked the
    // dispatch opens the not-unlocked popup in place of the join popup.
    Run();
    Save().EventUnlocked = false;
    f.Root->OnOpenEvent();
    auto locked = Model<EventAnnouncementContext>("EventRunningNotUnlocked");
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked->PromotionName(), "Harvest");
    EXPECT_EQ(locked->TimeFormat.Get(), "EventEndsInFormat");
    locked->Update(0.1f);
    EXPECT_TRUE(f.Popups.IsAnyPopup("EventRunningNotUnlocked")) << "opened without forceClose";
}

TEST_F(EventScreens, JoiningTakesThePlayerToTheEventWorldAndTheButtonTogglesBack) {
    Run();
    f.Root->OnOpenEvent();
    auto join = Model<EventJoinContext>("EventJoin");
    ASSERT_TRUE(join);
    // One call does four things checked below: it saves the joined event, tracks the join, closes
    // the popup and dispatches again, which lands in the event world.
    join->JoinEvent();
    EXPECT_EQ(Save().EventJoined, "Harvest");
    EXPECT_EQ(f.Tracked("EventJoin_Harvest"), 1);
    EXPECT_FALSE(f.Popups.IsAnyPopup("EventJoin"));
    // The size is asserted first because the lambda below indexes Worlds directly: 0 is the normal
    // world and 1 the event world.
    ASSERT_EQ(f.Root->Worlds.size(), 2u);
    auto shows = [&](std::size_t world) { return f.Root->ActiveWorld.Get() == f.Root->Worlds[world]; };
    EXPECT_TRUE(shows(1)) << "the join's own dispatch goes to the event world";
    // With the event joined and running the button no longer opens a popup. Each press switches to
    // the other world: from 1 to 0, then back to 1.
    f.Root->OnOpenEvent();
    EXPECT_TRUE(shows(0));
    f.Root->OnOpenEvent();
    EXPECT_TRUE(shows(1));
}

TEST_F(EventScreens, StartPacksAreNamedWithoutDigitsAndDashes) {
    // Digits and dashes are stripped from the event name before the suffix is added, so the pack
    // number survives: "Harvest-2024" becomes "Harvest" and then "HarvestStartPack1".
    EXPECT_EQ(EventJoinContext::StartPackId("Harvest-2024", 1), "HarvestStartPack1");
    EXPECT_EQ(EventJoinContext::StartPackId("Harvest", 2), "HarvestStartPack2");
    Run();
    f.Root->OnOpenEvent();
    auto join = Model<EventJoinContext>("EventJoin");
    ASSERT_TRUE(join);
    EXPECT_EQ(join->Bundle1Price.Get(), 100);
    EXPECT_EQ(join->Bundle2Price.Get(), 300);
    ASSERT_EQ(join->Bundle2Rewards.size(), 2u);
    EXPECT_EQ(join->Bundle2Rewards[1]->Name.Get(), "HarvestCharacterPack");
    EXPECT_EQ(join->Bundle2Rewards[1]->Amount.Get(), 3);
}

// The two rows sit on either side of the first pack's price of 100. With 99 the shop box opens and
// nothing is spent or joined; with 100 the balance goes to exactly 0 and the event is joined.
TEST_F(EventScreens, APremiumJoinNeedsThePriceAndJoinsOnlyWhenPaid) {
    struct Case {
        const char* name;
        int premium;
        bool joins;
        bool box;
    };
    const Case cases[] = {
        {"one short", 99, false, true},
        {"exactly the price", 100, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Run();
        // A joined event would make OnOpenEvent switch worlds instead of opening the join popup,
        // so the save is reset for each row.
        Save().EventJoined.clear();
        f.Popups.CloseAllPopups();
        f.SetItem("Premium", c.premium);
        f.Root->OnOpenEvent();
        auto join = Model<EventJoinContext>("EventJoin");
        ASSERT_TRUE(join);
        join->JoinEventBundle1();
        EXPECT_EQ(Save().EventJoined == "Harvest", c.joins);
        EXPECT_EQ(f.Popups.IsAnyPopup(IapBoxContext::PopupName), c.box);
        EXPECT_EQ(f.Data.GetItemAmount("Premium"), c.joins ? 0 : c.premium);
        EXPECT_EQ(f.Tracked("EventJoinPremium_HarvestStartPack1_Harvest") > 0, c.joins);
        if (c.box) {
            // The box names the full price of 100, not the single premium that is lacking.
            EXPECT_EQ(f.Root->IapBox.Get()->NeededAmount.Get(), 100);
        }
    }
}

TEST_F(EventScreens, APackPurchaseTheDataManagerRefusesJoinsNothing) {
    Run();
    // 500 covers the price of 100, so the refusal below can come only from the pack id and not
    // from the money.
    f.SetItem("Premium", 500);
    f.Root->OnOpenEvent();
    auto join = Model<EventJoinContext>("EventJoin");
    ASSERT_TRUE(join);
    // The pack's price is paid but its grant fails: nothing stays executed.
    join->PremiumJoin(100, "HarvestTier1Missing");
    EXPECT_TRUE(Save().EventJoined.empty());
    EXPECT_EQ(f.Data.GetItemAmount("Premium"), 500);
    EXPECT_FALSE(f.Tracked("EventJoinPremium_HarvestTier1Missing_Harvest") > 0);
}

TEST_F(EventScreens, ATierEarnedWithTheInformationNeverOpenIsCollectedAtTheEnd) {
    Run();
    Save().EventJoined = "Harvest";
    Frame();
    EarnFirstTier();
    EXPECT_EQ(Save().EventRewards, (std::vector<std::string>{"HarvestReward1"}));
    // Granting the same tier again must not add a second entry.
    EarnFirstTier();
    EXPECT_EQ(Save().EventRewards.size(), 1u) << "recorded once";

    End();
    ASSERT_TRUE(Events().CanCollect());
    f.Network.SetReady(true);
    // Rank 3 is the lowest at which the tier's VIP item counts as reached. It is set before the
    // popup opens, as the claim total below includes that item.
    f.Network.SetVipRank(3);
    f.Root->OnOpenEvent();
    auto collection = Model<EventCollectionContext>("EventCollection");
    ASSERT_TRUE(collection);
    // All three tiers are listed, but only the first is in the save, so only its row can be
    // collected.
    ASSERT_EQ(collection->Rewards.size(), 3u);
    EXPECT_TRUE(collection->Rewards[0]->CanCollect.Get());
    EXPECT_FALSE(collection->Rewards[1]->CanCollect.Get());
    EXPECT_EQ(collection->Rewards[0]->TrophyImage.Get(), "UI-Trophy_Bronze");
    EXPECT_EQ(collection->Rewards[0]->RewardCondition.Get(),
              qel::Definitions::FACTORIES.At("Event0_Region0_Beehive_2").LocaKey);

    // The amounts are taken before the claim because the checks compare the gain, not a fixed
    // balance.
    const int premium = f.Data.GetItemAmount("Premium");
    const int packs = f.Data.GetItemAmount("HarvestCharacterPack");
    std::vector<std::string> flown;
    // Only notifications that carry an item are recorded; one raised while Feedback is empty adds
    // nothing. The connection is kept in a local so that it covers the whole claim.
    auto watch = collection->Changed.Connect([&](const engine::binding::Member& m) {
        if (m.Name() == "Feedback" && collection->Feedback.Get()) flown.push_back(collection->Feedback.Get()->Icon.Get());
    });
    collection->OnClaim();
    // Premium 50 and a pack from the tier, 50 premium from the VIP reward.
    EXPECT_EQ(f.Data.GetItemAmount("Premium"), premium + 100);
    EXPECT_EQ(f.Data.GetItemAmount("HarvestCharacterPack"), packs + 1);
    EXPECT_EQ(flown.size(), 3u) << "both items of the tier and its reached VIP item";
    EXPECT_TRUE(Save().EventRewards.empty());
    EXPECT_TRUE(Save().EventJoined.empty());
    EXPECT_TRUE(f.Popups.IsStackEmpty());
    // The claim cleared both the rewards and the joined event, so the button now finds nothing to
    // show.
    f.Root->OnOpenEvent();
    EXPECT_EQ(GenericTitle(), "NoEventTitle");
}

// The network is never made ready here. The claim must then leave the save untouched, so that the
// player can collect later, and explain itself in the generic popup.
TEST_F(EventScreens, ClaimingOfflineKeepsTheRewardsAndFliesNothing) {
    Save().EventJoined = "Harvest";
    Save().EventRewards = {"HarvestReward1"};
    f.Root->OnOpenEvent();
    auto collection = Model<EventCollectionContext>("EventCollection");
    ASSERT_TRUE(collection);
    int flights = 0;
    // Every notification for Feedback counts here, even an empty one, so 0 means that the member
    // was not touched at all.
    auto watch = collection->Changed.Connect([&](const engine::binding::Member& m) { flights += m.Name() == "Feedback"; });
    collection->OnClaim();
    EXPECT_EQ(flights, 0);
    EXPECT_EQ(Top(), "Generic");
    EXPECT_EQ(GenericTitle(), "EventCollectionOfflineTitle");
    EXPECT_EQ(Save().EventRewards, (std::vector<std::string>{"HarvestReward1"}));
}

TEST_F(EventScreens, TheVipItemOfATierIsReachedFromRankThree) {
    Save().EventJoined = "Harvest";
    Save().EventRewards = {"HarvestReward1"};
    f.Network.SetReady(true);
    // Ranks 2 and 3 enclose the threshold: the VIP item is the third in the row and turns reached
    // only at 3.
    for (int rank : {2, 3}) {
        SCOPED_TRACE(rank);
        f.Network.SetVipRank(rank);
        f.Root->OnOpenEvent();
        auto collection = Model<EventCollectionContext>("EventCollection");
        ASSERT_TRUE(collection);
        const auto& items = collection->Rewards[0]->Items;
        ASSERT_EQ(items.size(), 3u);
        EXPECT_TRUE(items[2]->IsVip());
        EXPECT_EQ(items[2]->VipReached.Get(), rank > 2);
        EXPECT_TRUE(items[0]->VipReached.Get()) << "plain items always count";
        // The popup is closed so that the next pass opens it again under the new rank.
        f.Popups.CloseAllPopups();
    }
}

// Here the tier is not earned through the bee hive. The popup's own Update finds the reward item
// among the player's items, marks the row as collectable and stores the reward.
TEST_F(EventScreens, TheInformationPopupRecordsATierOnceItsRewardIsHeld) {
    Run();
    Save().EventJoined = "Harvest";
    Frame();
    f.Root->OpenEventInformationPopup();
    auto information = Model<EventInformationContext>("EventInformation");
    ASSERT_TRUE(information);
    ASSERT_EQ(information->Rewards.size(), 3u);
    information->Update(0.1f);
    // Before the item is held an Update must not mark the tier. Row 1 belongs to HarvestReward2,
    // as rows count from 0.
    EXPECT_FALSE(information->Rewards[1]->CanCollect.Get());
    // Held without the trophy path (granted some other way).
    f.SetItem("HarvestReward2", 1);
    information->Update(0.1f);
    EXPECT_TRUE(information->Rewards[1]->CanCollect.Get());
    EXPECT_EQ(Save().EventRewards, (std::vector<std::string>{"HarvestReward2"}));
}

TEST_F(EventScreens, AnEventTheDesignDoesNotKnowLeavesUsablePopups) {
    Save().EventJoined = "Festival2999";
    Save().EventRewards = {"HarvestReward1"};
    f.Root->OnOpenEvent();
    auto collection = Model<EventCollectionContext>("EventCollection");
    ASSERT_TRUE(collection);
    // With no design entry the title is empty and there are no rows, yet updating and closing
    // still have to work.
    EXPECT_EQ(collection->Title.Get(), "");
    EXPECT_TRUE(collection->Rewards.empty());
    collection->Update(0.1f);
    collection->ClosePopup();
    EXPECT_TRUE(f.Popups.IsStackEmpty());

    // The context is built directly, without the popup host, to reach its handling of an unknown
    // name: prices of 0 and no pack rewards.
    EventJoinContext join("Festival2999", f.Root.get(), &f.Popups, &Events());
    EXPECT_EQ(join.Bundle1Price.Get(), 0);
    EXPECT_TRUE(join.Bundle1Rewards.empty());
    join.JoinEventBundle1();
    EXPECT_EQ(Save().EventJoined, "Festival2999") << "nothing bought, nothing joined";
}

TEST_F(EventScreens, UnknownEventPromotionsAreToldBeforeAnyPopupLooksThemUp) {
    struct Case {
        bool announcedFlag;
        const char* text;
    };
    for (const Case& c : {Case{true, "UnknownEventAnnouncedText"}, Case{false, "UnknownEventRunningText"}}) {
        SCOPED_TRACE(c.text);
        f.Popups.CloseAllPopups();
        // Exactly one flag is set in each pass, and no frame runs before the dispatch that reads
        // them. Both promotion strings are empty, so the flags alone lead to the message.
        Events().UnknownEventAnnounced = c.announcedFlag;
        Events().UnknownEventRunning = !c.announcedFlag;
        f.Root->OnOpenEvent();
        auto generic = Model<pryl::GenericPopupContext>("Generic");
        ASSERT_TRUE(generic);
        EXPECT_EQ(generic->Title.Get(), "UnknownEventTitle");
    }
}

}  // namespace
