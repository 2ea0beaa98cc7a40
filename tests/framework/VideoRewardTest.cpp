// Rewarded-video offers of the screens inside a running start-up: registering,
// starting, the reward after the video (also after a restart in the middle of
// one), the wait for an ad, and the promotion questions of the screens.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Settings.h"
#include "framework/DataManager.h"
#include "framework/GameContext.h"
#include "framework/GenericPopupContext.h"
#include "framework/PromotionFacade.h"
#include "framework/TembricTime.h"
#include "framework/VideoReward.h"
#include "framework/VideoRewardManager.h"
#include "platform/IAdProvider.h"
#include "platform/VideoLoadingAnimationHelper.h"
#include "support/StartupHarness.h"

namespace {

using pryl::DataManager;
using pryl::GameLoadingState;
using testsupport::StartupHarness;

// The prices are 0 Gem, so tests can buy units without any stock. Buying VideoExperience only adds
// a unit; the 5 Coin come when that unit is consumed.
constexpr const char* VideoDefinitions = R"({
  "Gem": {},
  "Coin": {"Cost": {"Type": "Gem", "Amount": 0}},
  "AdsViewed": {"Cost": {"Type": "Gem", "Amount": 0}},
  "VideoExperience": {"Cost": {"Type": "Gem", "Amount": 0}, "Results": [{"Type": "Coin", "Amount": 5}]},
  "Sale": {}
})";

// An ad provider the test answers by hand.
class ScriptedAdProvider : public pryl::IAdProvider {
public:
    bool Available = true;
    // Answer every request inside the call with this outcome.
    std::optional<bool> AnswerAtOnce;
    // One entry for each request, in order; an empty list proves that no video was asked for.
    std::vector<std::optional<std::string>> Placements;

    bool IsAdAvailable() const override { return Available; }
    bool IsAdAvailableForPlacement(const std::optional<std::string>&) const override { return Available; }
    bool IsOfferWallAvailable() const override { return false; }
    void ShowAd(pryl::AdShownCallback callback) override { ShowAd(std::move(callback), std::nullopt); }
    void ShowAd(pryl::AdShownCallback callback, const std::optional<std::string>& placement) override {
        Placements.push_back(placement);
        // The callback runs before ShowAd returns, while the code that started the video is still
        // inside its own call.
        if (AnswerAtOnce) {
            callback(*AnswerAtOnce);
            return;
        }
        // A second request overwrites the callback of the first, so Answer reaches only the latest
        // video.
        pending = std::move(callback);
    }
    void OpenOfferWall() override {}
    void FetchOfferWallRewards() override {}

    // Ends the open video, and returns false when there is none. The callback is taken out of
    // pending before it runs, so it cannot be answered twice, and a video started from inside it
    // keeps its own callback.
    bool Answer(bool success) {
        if (!pending) return false;
        auto callback = std::exchange(pending, nullptr);
        callback(success);
        return true;
    }

private:
    pryl::AdShownCallback pending;
};

// An offer whose answers are fixed by the constructor and which records each result it is told in
// Calls, in order. The size of Calls thus shows whether a video was settled once, repeatedly or
// not at all.
class TestOffer : public pryl::VideoReward {
public:
    TestOffer(std::string id, std::optional<std::string> transaction, bool waitForConfirmation = false)
        : id(std::move(id)), transaction(std::move(transaction)), wait(waitForConfirmation) {}

    std::string RewardId() const override { return id; }
    std::string Placement() const override { return "DoubleSpeed_" + id; }
    std::optional<std::string> TransactionId() const override { return transaction; }
    bool WaitForConfirmation() const override { return wait; }
    void OnAfterVideo(bool success) override {
        Calls.push_back(success);
        if (Then) Then(success);
    }

    std::vector<bool> Calls;
    std::function<void(bool)> Then;

private:
    std::string id;
    std::optional<std::string> transaction;
    bool wait;
};

// Runs a full start-up through the harness. The tests then drive the video manager directly and
// use the ad provider to decide how a video ends.
class VideoRewards : public ::testing::Test {
protected:
    // Definitions, network and ad provider are set before StartMain, so the start-up already runs
    // with them. A test may use Data and Videos only after this. ASSERT_TRUE needs a void
    // function, and a failure leaves Start but not the test that called it.
    void Start() {
        h.Definitions = VideoDefinitions;
        h.Network.SetReady(true);
        h.Platform.SetAdProvider(&ads);
        h.StartMain();
        ASSERT_TRUE(h.StepUntilState(GameLoadingState::RUNNING));
        h.Step(2);
    }
    DataManager& Data() { return *h.Main().DataManager(); }
    pryl::VideoRewardManager& Videos() { return pryl::VideoRewardManager::Of(Data()); }
    int Amount(const std::string& id) { return Data().GetItemAmount(id); }
    // The key in the settings marks a started video that is not settled yet. It outlives the
    // process, which is what the restart test builds on.
    bool Stored() { return engine::Settings::Main().HasKey(DataManager::STARTED_VIDEO_KEY); }
    // The default "-" stands for a missing key and equals none of the offer ids used here.
    std::string StoredId() { return engine::Settings::Main().GetString(DataManager::STARTED_VIDEO_KEY, "-"); }
    // Picks the tracking calls that begin with prefix; a match further inside the text does not
    // count.
    std::vector<std::string> Reported(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& c : h.Tracking.Provider->Calls())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

    // Has to stay declared before h: members are destroyed in reverse order, and the harness was
    // given a plain pointer to it.
    ScriptedAdProvider ads;  // outlives the harness's engine
    StartupHarness h;
};

// ---- registering and starting ----------------------------------------------------------

TEST_F(VideoRewards, SecondOfferWithTheSameIdReplacesTheFirstAtTheEnd) {
    Start();
    TestOffer first("Building1", std::nullopt), other("Route1", std::nullopt), second("Building1", std::nullopt);
    Videos().RegisterVideoReward(first);
    Videos().RegisterVideoReward(other);
    Videos().RegisterVideoReward(second);
    // The comparison is by address. Replacing removes the old entry and appends the new one, so
    // Building1 moves behind Route1 instead of keeping its place.
    EXPECT_EQ(Videos().VideoRewards(), (std::vector<pryl::VideoReward*>{&other, &second}));
    EXPECT_TRUE(h.Log.Contains("Replacing existing video reward Building1 with Building1"));
}

TEST_F(VideoRewards, DiscardedOfferLeavesTheRegistry) {
    Start();
    TestOffer kept("Kept", std::nullopt);
    {
        TestOffer gone("Gone", std::nullopt);
        Videos().RegisterVideoReward(gone);
        Videos().RegisterVideoReward(kept);
    }
    // The registry holds plain pointers, and gone ended with its block. It must be out of the list
    // by then, although TestOffer itself does nothing to unregister.
    EXPECT_EQ(Videos().VideoRewards(), std::vector<pryl::VideoReward*>{&kept});
}

// The availability is checked before anything is written. A key stored here would look like an
// interrupted video and be rewarded later.
TEST_F(VideoRewards, NoAdAvailableAnswersFalseAndStoresNothing) {
    Start();
    ads.Available = false;
    TestOffer offer("Building1", "VideoExperience");
    Videos().RegisterVideoReward(offer);
    EXPECT_FALSE(Videos().StartRewardedVideo(offer));
    EXPECT_FALSE(Stored());
    EXPECT_FALSE(Videos().VideoInProgress());
    EXPECT_TRUE(ads.Placements.empty());
}

TEST_F(VideoRewards, StartedVideoIsStoredOnDiskUntilItEnds) {
    Start();
    TestOffer offer("Building1", std::nullopt);
    Videos().RegisterVideoReward(offer);
    ASSERT_TRUE(Videos().StartRewardedVideo(offer));
    EXPECT_EQ(ads.Placements, std::vector<std::optional<std::string>>{"DoubleSpeed_Building1"});
    EXPECT_TRUE(Videos().VideoInProgress());
    h.Step(5);
    EXPECT_TRUE(offer.Calls.empty()) << "nothing is settled while the video runs";
    // Reading the settings anew drops whatever was not written out. The id survives only because
    // the start saves it at once and does not wait for a regular save.
    h.Profile.Reopen();  // what a killed application leaves
    EXPECT_EQ(StoredId(), "Building1");
}

// ---- the end of a video ------------------------------------------------------------------

struct SuccessCase {
    // CoinsGained is the expected difference, so coins already held do not matter.
    const char* Name;
    std::optional<std::string> TransactionId;
    int CoinsGained;
};

class VideoSuccess : public VideoRewards, public ::testing::WithParamInterface<SuccessCase> {};

TEST_P(VideoSuccess, GrantsTheRewardAndCountsTheVideo) {
    const auto& c = GetParam();
    Start();
    // The reward consumes a unit of VideoExperience, so one has to be held beforehand. Coins are
    // counted after this purchase.
    Data().ExecuteTransaction("VideoExperience", true, false, 1);  // one unit to consume
    const int coins = Amount("Coin");
    TestOffer offer("Character", c.TransactionId);
    Videos().RegisterVideoReward(offer);
    ASSERT_TRUE(Videos().StartRewardedVideo(offer));
    ASSERT_TRUE(ads.Answer(true));
    EXPECT_EQ(offer.Calls, std::vector<bool>{true});
    EXPECT_EQ(Amount("Coin") - coins, c.CoinsGained);
    // The video counts as viewed with or without a transaction; only the coins depend on it.
    EXPECT_EQ(Amount("AdsViewed"), 1);
    EXPECT_FALSE(Stored());
    EXPECT_FALSE(Videos().VideoInProgress());
    h.Step(3);
    EXPECT_EQ(offer.Calls.size(), 1u) << "settled once";
}

INSTANTIATE_TEST_SUITE_P(Transactions, VideoSuccess,
                         ::testing::Values(SuccessCase{"WithTransaction", "VideoExperience", 5},
                                           SuccessCase{"WithoutTransaction", std::nullopt, 0},
                                           SuccessCase{"EmptyTransaction", "", 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A start while another offer's video is open: each offer hears once, the
// open one as not shown, and only the second is rewarded (when it succeeds).
class SecondStart : public VideoRewards, public ::testing::WithParamInterface<bool> {};

TEST_P(SecondStart, WhileOneIsOpenAnswersBothOffersOnce) {
    const bool secondSucceeds = GetParam();
    Start();
    // Two units are bought so that a reward given to both offers would show: 0 would be left
    // instead of 1.
    Data().ExecuteTransaction("VideoExperience", true, false, 2);
    TestOffer first("Building1", "VideoExperience");
    TestOffer second("Character", "VideoExperience");
    Videos().RegisterVideoReward(first);
    Videos().RegisterVideoReward(second);
    ASSERT_TRUE(Videos().StartRewardedVideo(first));
    // The provider now forgets the first callback, so the false that the first offer hears has to
    // come from the manager.
    ASSERT_TRUE(Videos().StartRewardedVideo(second));
    EXPECT_EQ(first.Calls, std::vector<bool>{false});
    EXPECT_TRUE(second.Calls.empty());
    EXPECT_EQ(StoredId(), "Character") << "the open video is the second's";
    ASSERT_TRUE(ads.Answer(secondSucceeds));
    h.Step(3);
    EXPECT_EQ(first.Calls, std::vector<bool>{false});
    EXPECT_EQ(second.Calls, std::vector<bool>{secondSucceeds});
    EXPECT_EQ(Amount("AdsViewed"), secondSucceeds ? 1 : 0);
    // Success consumes one of the two units, for the second offer; failure leaves both.
    EXPECT_EQ(Amount("VideoExperience"), secondSucceeds ? 1 : 2);
    EXPECT_FALSE(Stored());
}

INSTANTIATE_TEST_SUITE_P(SecondOutcome, SecondStart, ::testing::Bool());

TEST_F(VideoRewards, FailedVideoGrantsNothingAndTellsThePlayer) {
    Start();
    Data().ExecuteTransaction("VideoExperience", true, false, 1);
    TestOffer offer("Character", "VideoExperience");
    Videos().RegisterVideoReward(offer);
    ASSERT_TRUE(Videos().StartRewardedVideo(offer));
    ASSERT_TRUE(ads.Answer(false));
    EXPECT_EQ(offer.Calls, std::vector<bool>{false});
    // The unit is still there, so the transaction was not executed for the failed video.
    EXPECT_EQ(Amount("VideoExperience"), 1);
    EXPECT_EQ(Amount("AdsViewed"), 0);
    EXPECT_FALSE(Stored());
    // The event carries the id of the offer and then its transaction.
    EXPECT_EQ(Reported("Event video_failed"),
              std::vector<std::string>{R"(Event video_failed {"arg0":"Character","arg1":"VideoExperience"})"});
    h.Step(3);
    EXPECT_EQ(offer.Calls.size(), 1u);
}

TEST_F(VideoRewards, VideoEndingInsideTheRequestIsNeverLaterGrantedAsASuccess) {
    Start();
    // The failure arrives before StartRewardedVideo has returned. If the start wrote its record
    // only after the request, that record would outlive the end of the video, and a later frame
    // would treat it as an interrupted video and grant it.
    ads.AnswerAtOnce = false;
    TestOffer offer("Character", std::nullopt);
    Videos().RegisterVideoReward(offer);
    // The result says that a video was requested, not that it succeeded.
    EXPECT_TRUE(Videos().StartRewardedVideo(offer));
    EXPECT_EQ(offer.Calls, std::vector<bool>{false});
    EXPECT_FALSE(Videos().VideoInProgress());
    h.Step(3);
    EXPECT_EQ(offer.Calls, std::vector<bool>{false});
    EXPECT_EQ(Amount("AdsViewed"), 0);
}

TEST_F(VideoRewards, FailedVideoOfADiscardedOfferIsNotGrantedToItsSuccessor) {
    Start();
    auto offer = std::make_unique<TestOffer>("Building1", std::nullopt);
    Videos().RegisterVideoReward(*offer);
    ASSERT_TRUE(Videos().StartRewardedVideo(*offer));
    offer.reset();  // the screen closed during the video
    // The callback arrives when its offer is already destroyed, so it must not touch it. The
    // stored id has to be cleared all the same; otherwise the new offer with the same id would
    // collect the reward of a failed video.
    ASSERT_TRUE(ads.Answer(false));
    TestOffer rebuilt("Building1", std::nullopt);
    Videos().RegisterVideoReward(rebuilt);
    h.Step(3);
    EXPECT_TRUE(rebuilt.Calls.empty());
    EXPECT_EQ(Amount("AdsViewed"), 0);
}

TEST_F(VideoRewards, OfferThatConfirmsItselfIsCalledUntilItConfirms) {
    Start();
    TestOffer offer("Popup", std::nullopt, true);
    Videos().RegisterVideoReward(offer);
    ASSERT_TRUE(Videos().StartRewardedVideo(offer));
    ASSERT_TRUE(ads.Answer(true));
    EXPECT_TRUE(Stored());
    h.Step(2);
    // One call comes from the answer and one from each of the two frames, as the video stays open
    // until it is confirmed. Such an offer has to cope with repeated calls.
    EXPECT_EQ(offer.Calls, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Amount("AdsViewed"), 0);
    // Only now is the video counted and the stored key removed, which also ends the calls per
    // frame.
    Videos().ConfirmVideoReward(true, offer);
    h.Step(2);
    EXPECT_EQ(offer.Calls.size(), 3u);
    EXPECT_EQ(Amount("AdsViewed"), 1);
    EXPECT_FALSE(Stored());
}

// The offer still hears of the successful video, but nothing is granted or counted. The key must
// go in this case too, or each later frame would try the missing transaction again.
TEST_F(VideoRewards, MissingDefinitionGrantsNothingAndIsNotRepeated) {
    Start();
    TestOffer offer("Character", "NoSuchReward");
    Videos().RegisterVideoReward(offer);
    ASSERT_TRUE(Videos().StartRewardedVideo(offer));
    ASSERT_TRUE(ads.Answer(true));
    EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Error, "no transaction definition NoSuchReward"));
    EXPECT_EQ(Amount("AdsViewed"), 0);
    EXPECT_FALSE(Stored());
    h.Step(3);
    EXPECT_EQ(offer.Calls, std::vector<bool>{true});
}

// ---- a restart in the middle of a video ------------------------------------------------------

TEST_F(VideoRewards, VideoInterruptedByARestartIsGrantedOnceItsOfferIsBack) {
    // The previous run was killed while the video of "Character" ran.
    engine::Settings::Main().SetString(DataManager::STARTED_VIDEO_KEY, "Character");
    Start();
    Data().ExecuteTransaction("VideoExperience", true, false, 1);
    const int coins = Amount("Coin");
    TestOffer other("Building1", "VideoExperience");
    Videos().RegisterVideoReward(other);
    // The stored id is Character, so an offer with another id must neither receive the reward nor
    // clear the record, however many frames pass.
    h.Step(5);
    EXPECT_TRUE(other.Calls.empty());
    EXPECT_TRUE(Stored()) << "kept until its offer registers";

    TestOffer offer("Character", "VideoExperience");
    Videos().RegisterVideoReward(offer);
    // One frame after registering is enough. The outcome of the interrupted video is not known,
    // and it is settled as a success.
    h.Step(1);
    EXPECT_EQ(offer.Calls, std::vector<bool>{true});
    EXPECT_EQ(Amount("Coin") - coins, 5);
    EXPECT_EQ(Amount("AdsViewed"), 1);
    EXPECT_FALSE(Stored());
    h.Step(3);
    EXPECT_EQ(offer.Calls.size(), 1u);
    EXPECT_TRUE(other.Calls.empty());
}

// ---- waiting for an ad ---------------------------------------------------------------------------

class WaitForAd : public VideoRewards {
protected:
    // The clock object is shared by the whole process, and one test below sets failed, so it is
    // reset here to keep the tests independent of their order.
    void StartWaiting() {
        Start();
        pryl::TembricTime::Instance().failed = false;
        root.SetPopupManager(&h.Popups);
        Videos().RegisterVideoReward(offer);
    }
    // The Generic popup can carry different messages, so the title has to match as well.
    bool NoAdPopupOpen() {
        auto model = std::dynamic_pointer_cast<pryl::GenericPopupContext>(h.Popups.PopupContext("Generic"));
        return h.Popups.IsAnyPopup("Generic") && model && model->Title.Get() == "GenericNoAdAvailableTitle";
    }
    // One frame, with the helper ticked by its owner.
    void Frame(float dt = 1.0f / 30.0f) {
        // The engine frame runs first, then the helper gets the same unscaled dt. The helper is
        // not ticked by the engine here, so a plain h.Step would not advance the wait.
        h.Step(1, dt);
        helper.UpdateLoading(dt);
    }

    pryl::GameContext root;
    TestOffer offer{"Offline", std::nullopt};
    // Declared last because it is given root and offer, which therefore exist before it and are
    // destroyed after it.
    pryl::VideoLoadingAnimationHelper helper{&root, offer, "Startup"};
};

TEST_F(WaitForAd, AdReadyPlaysAtOnce) {
    StartWaiting();
    helper.LoadAndPlayVideo();
    // The video is requested inside the call, without a frame and without the loading state being
    // left on.
    EXPECT_EQ(ads.Placements.size(), 1u);
    EXPECT_FALSE(helper.waitForVideoAvailable);
    EXPECT_FALSE(root.IsLoading.Get());
}

TEST_F(WaitForAd, AdThatBecomesReadyWhileWaitingIsPlayed) {
    StartWaiting();
    ads.Available = false;
    helper.LoadAndPlayVideo();
    EXPECT_TRUE(helper.waitForVideoAvailable);
    EXPECT_TRUE(root.IsLoading.Get());
    // 90 frames of 1/30 second are 3 seconds, well within the limit of ten, so neither a video nor
    // the popup may appear yet.
    for (int i = 0; i < 90; ++i) Frame();
    EXPECT_TRUE(ads.Placements.empty());
    ads.Available = true;
    Frame();
    EXPECT_EQ(ads.Placements.size(), 1u);
    EXPECT_FALSE(root.IsLoading.Get());
    EXPECT_FALSE(helper.waitForVideoAvailable);
    EXPECT_FALSE(NoAdPopupOpen());
}

TEST_F(WaitForAd, NoAdWithinTenSecondsOfUnscaledTimeOpensTheNoAdPopup) {
    StartWaiting();
    ads.Available = false;
    // If the wait followed game time, the eleven frames below would count as 2.75 seconds and the
    // popup would not open.
    h.Frames.Engine().SetTimeScale(0.25f);  // game time runs slow; the wait does not
    helper.LoadAndPlayVideo();
    for (int i = 0; i < 9; ++i) Frame(1.0f);
    EXPECT_FALSE(NoAdPopupOpen());
    EXPECT_TRUE(root.IsLoading.Get());
    // Nine seconds have passed. Two more frames go beyond the limit, so the test does not depend
    // on whether exactly ten seconds already count.
    Frame(1.0f);
    Frame(1.0f);
    EXPECT_TRUE(NoAdPopupOpen());
    EXPECT_FALSE(root.IsLoading.Get());
    EXPECT_FALSE(helper.waitForVideoAvailable);
    // Eleven seconds were fed in, but the timer stands at the limit and not beyond it.
    EXPECT_FLOAT_EQ(helper.WaitTimer(), pryl::VideoLoadingAnimationHelper::WaitingUpperLimit);
    EXPECT_TRUE(ads.Placements.empty());
}

TEST_F(WaitForAd, FailedTrustedClockOpensTheNoAdPopupAtOnce) {
    StartWaiting();
    pryl::TembricTime::Instance().failed = true;
    ads.Available = false;
    helper.LoadAndPlayVideo();
    // A single frame of 1/30 second is enough: without a working clock the helper does not wait
    // for the limit.
    Frame();
    EXPECT_TRUE(NoAdPopupOpen());
    EXPECT_FALSE(root.IsLoading.Get());
}

// ---- the promotion questions -------------------------------------------------------------------

TEST_F(VideoRewards, PromotionQuestionsAnswerNeutrallyWithoutDataAndNoPromoWhileSavingIsBlocked) {
    Start();
    auto& promos = pryl::PromotionFacade::Of(Data());
    auto& root = *Data().CurrentData->Savedata;
    // The stored value is the time at which the promotion ends, so Sale runs for another 100
    // seconds.
    root.PastPromotions().Set("Sale", root.LastUpdateTime() + 100);

    // A promotion is named only while saving is allowed, so this has to be set before the first
    // question.
    Data().SetReadyForSave(true);
    EXPECT_EQ(promos.GetCurrentPromo(""), std::optional<std::string>("Sale"));
    EXPECT_TRUE(promos.HadPromo("Sale"));
    // The tolerance of one second leaves room for the clock to move between the two readings.
    EXPECT_NEAR(promos.GetRemainingPromoTime("Sale"), 100.0f, 1.0f);

    Data().SetReadyForSave(false);
    EXPECT_EQ(promos.GetCurrentPromo(""), std::nullopt) << "a running promotion is not named while saving is blocked";

    // Keeps the model while the manager is without data, and it is put back at the end so that the
    // harness shuts down with what it loaded.
    auto model = Data().CurrentData;
    Data().CurrentData = nullptr;
    EXPECT_EQ(promos.GetCurrentPromo(""), std::nullopt);
    EXPECT_FALSE(promos.HadPromo("Sale"));
    EXPECT_EQ(promos.GetRemainingPromoTime("Sale"), 0.0f);
    promos.AddProgressForCampaigns("Level5");  // only warns
    EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Warning, "AddProgressForCampaigns Level5: no data loaded"));
    Data().CurrentData = model;
}

}  // namespace
