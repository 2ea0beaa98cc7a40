// The rating prompt: when its entry shows, the star paths (five stars to the
// store, fewer to the feedback step), the declines, and the reward paid once.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Assets.h"
#include "framework/GenericPopupContext.h"
#include "framework/Constants.h"
#include "framework/DataManager.h"
#include "framework/EconomyFixture.h"
#include "support/PopupScene.h"
#include "widgets/RatingContext.h"

namespace {

// Opens a way to the inherited dataManager pointer, so a test can put its own data manager behind
// the application's main object. The pointer is plain: the caller keeps ownership.
class StubMainWithData : public testsupport::StubMain {
public:
    void UseDataManager(pryl::DataManager* manager) { dataManager = manager; }
};

// Builds the prompt's surroundings on the economy fixture: popups, data, constants and a main
// object that links them. Hold() and Amount() come from the base and set or read item amounts in
// the model.
class RatingContextTest : public economytest::EconomyTest {
protected:
    RatingContextTest() {
        engine::Application::Reset();
        main.SetPopupManager(&scene.Popups);
        scene.AddPopup({.Name = pryl::RatingContext::PopupName, .Path = "Rating", .TickModel = false});
        // The override has to be in place before Constants is built under the same name. It makes
        // "Tutorial" the unlock item, which must not be held for the entry to show.
        engine::Assets::Override("RatingConsts", R"({"TransactionsVersion": 12, "RatingUnlockTransaction": "Tutorial"})");
        constants = std::make_unique<pryl::Constants>("RatingConsts");
        // The application's data manager over the fixture's model.
        Data.CurrentData = Model;
        main.UseDataManager(&Data);
        // RatingReward's result is the source of the 50 Premium expected in the tests below.
        Define(R"({
            "RatingReward": {"Result": {"Type": "Premium", "Amount": 50}},
            "RatingDue": {"Cost": {"Type": "Premium", "Amount": 0}},
            "RatingDeclined": {"Cost": {"Type": "Premium", "Amount": 0}},
            "Tutorial": {},
            "Premium": {}
        })");
    }
    // Recorded requests are shared by the whole process, so they are cleared here as well as at
    // the start; a store page opened in one test must not show up in opened() in another.
    ~RatingContextTest() override { engine::Application::Reset(); }
    int visibleEvents() const {
        int n = 0;
        for (const auto& call : Tracking.Provider->Calls()) n += call == "Event RatingVisible";
        return n;
    }
    // Compares whole strings, so counting "Event RatingFeedback" does not also count "Event
    // RatingFeedback2".
    int events(const std::string& call) const {
        int n = 0;
        for (const auto& c : Tracking.Provider->Calls()) n += c == call;
        return n;
    }
    // A live prompt whose entry shows, with its popup open.
    std::unique_ptr<pryl::RatingContext> OpenPrompt(std::function<void()> closeAction = nullptr) {
        // Both amounts are set before the prompt is built, because its constructor already works
        // out whether the entry shows.
        Hold("RatingReward", 1);
        Hold("RatingDue", 1);
        // Without a close action the prompt closes itself through the popup manager; with one,
        // closing is left to the caller.
        auto rating = std::make_unique<pryl::RatingContext>(&scene.Popups, std::move(closeAction));
        rating->OnOpenRatingPopup.Invoke();
        return rating;
    }
    std::vector<std::string> opened() const {
        std::vector<std::string> urls;
        for (const auto& record : engine::Application::Recorded())
            if (record.Kind == engine::ApplicationRequest::OpenUrl) urls.push_back(record.Value);
        return urls;
    }

    // Members are destroyed in reverse order, so main, which points at both the popups and Data,
    // goes before either of them.
    testsupport::PopupScene scene;
    pryl::DataManager Data;
    StubMainWithData main;
    std::unique_ptr<pryl::Constants> constants;
};

TEST_F(RatingContextTest, TheEntryShowsOnceEverythingHolds) {
    Hold("RatingReward", 1);
    Hold("RatingDue", 1);
    // Neither a popup manager nor a close action is needed as long as only the entry's state is
    // read.
    pryl::RatingContext rating(nullptr, nullptr);
    EXPECT_EQ(rating.PremiumReward.Get(), 50.0);
    EXPECT_TRUE(rating.ShowStars.Get());
    EXPECT_FALSE(rating.ShowNeverOption.Get());
    EXPECT_TRUE(rating.RatingAvailable.Get());
    // The entry was already available after construction, yet the event count is 1 after the
    // constructor and this update together: staying visible is not reported again.
    rating.Update(1);
    EXPECT_EQ(visibleEvents(), 1);

    // The root hides it after making it; the next update looks again.
    rating.RatingAvailable = false;
    rating.Update(1);
    EXPECT_TRUE(rating.RatingAvailable.Get());
    EXPECT_EQ(visibleEvents(), 2);
}

TEST_F(RatingContextTest, ItStaysHiddenUnlessEveryConditionHolds) {
    // Each row gives the four held amounts and the three flags they lead to. Stars go away only in
    // the rows with three declines or a paid reward; "not due" and a held unlock item hide the
    // entry but leave the stars on.
    struct Case {
        const char* what;
        int reward, due, declines, unlock;
        bool available, neverOption, stars;
    };
    const std::vector<Case> cases = {
        {"all hold", 1, 1, 0, 0, true, false, true},
        {"two declines: the last chance", 1, 1, 2, 0, true, true, true},
        {"three declines: gone", 1, 1, 3, 0, false, false, false},
        {"not due", 1, 0, 0, 0, false, false, true},
        {"the unlock item is still held", 1, 1, 0, 1, false, false, true},
        {"the reward was paid", 0, 1, 0, 0, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All four amounts are written for each row, zeros too, so nothing carries over from the
        // row before.
        Hold("RatingReward", c.reward);
        Hold("RatingDue", c.due);
        Hold("RatingDeclined", c.declines);
        Hold("Tutorial", c.unlock);
        pryl::RatingContext rating(nullptr, nullptr);
        rating.Update(0);
        EXPECT_EQ(rating.RatingAvailable.Get(), c.available);
        EXPECT_EQ(rating.ShowNeverOption.Get(), c.neverOption);
        EXPECT_EQ(rating.ShowStars.Get(), c.stars);
    }
}

TEST_F(RatingContextTest, AnUnlockIdTheDataDoNotDefineKeepsItHidden) {
    engine::Assets::Override("RatingConsts2", R"({"RatingUnlockTransaction": "NoSuchItem"})");
    // The prompt has to read its unlock id from this later Constants object. With the fixture's
    // "Tutorial", which is not held, the same amounts would make the entry show.
    pryl::Constants other("RatingConsts2");
    Hold("RatingReward", 1);
    Hold("RatingDue", 1);
    pryl::RatingContext rating(nullptr, nullptr);
    EXPECT_FALSE(rating.RatingAvailable.Get());
}

TEST_F(RatingContextTest, FiveStarsLeadToTheStoreAndTheRewardComesASecondLater) {
    auto rating = OpenPrompt();
    EXPECT_TRUE(scene.IsShown("Rating"));
    EXPECT_TRUE(rating->ShowRatingPopup.Get());
    EXPECT_EQ(events("Event RatingOpened"), 1);

    rating->OnStars("5");
    rating->OnConfirmStars.Invoke();
    EXPECT_EQ(events(R"(Event Rating {"Rating":"5 Stars"})"), 1);
    EXPECT_FALSE(rating->ShowStars.Get());
    EXPECT_TRUE(rating->ShowStoreRating.Get());
    EXPECT_FALSE(rating->ShowFeedback.Get());

    // Opening the store starts the wait for the reward. The prompt stays open and unpaid
    // meanwhile.
    rating->OnStoreRating.Invoke();
    EXPECT_EQ(events("Event RatingFiveStars"), 1);
    // Stops the test when no page was opened, since the next line reads the first element.
    ASSERT_EQ(opened().size(), 1u);
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // application id open.
    EXPECT_EQ(opened()[0].rfind("market://details?id=", 0), 0u) << opened()[0];
    rating->OnStoreRating.Invoke();  // a second tap while the reward is on its way
    EXPECT_EQ(opened().size(), 1u);

    // 0.6 s is short of the one-second wait; the next 0.5 s brings the total to 1.1 s and the
    // reward is paid.
    rating->Update(0.6f);
    EXPECT_EQ(Amount("Premium"), 0) << "not before the player is back";
    EXPECT_TRUE(scene.IsShown("Rating"));
    rating->Update(0.5f);
    EXPECT_EQ(Amount("Premium"), 50);
    EXPECT_EQ(Amount("RatingReward"), 0);
    EXPECT_FALSE(scene.IsShown("Rating"));
    EXPECT_FALSE(rating->ShowRatingPopup.Get());
    EXPECT_FALSE(rating->ShowStars.Get());
    EXPECT_FALSE(rating->ShowStoreRating.Get());

    // Late taps on both paths and five more seconds of updates must neither pay again nor bring
    // the stars or the entry back.
    rating->OnStoreRating.Invoke();
    rating->OnSendFeedback.Invoke();
    for (int i = 0; i < 5; ++i) rating->Update(1.0f);
    EXPECT_EQ(Amount("Premium"), 50) << "paid once";
    EXPECT_FALSE(rating->ShowStars.Get());
    EXPECT_FALSE(rating->RatingAvailable.Get());
}

TEST_F(RatingContextTest, FewerStarsLeadToTheFeedbackStepWhichPaysAtOnce) {
    // Covers every count below five. The loop stops before feedback is sent, so the reward is
    // never paid here.
    for (int stars = 1; stars <= 4; ++stars) {
        SCOPED_TRACE(stars);
        Hold("Premium", 0);
        auto rating = OpenPrompt();
        rating->OnStars(std::to_string(stars));
        rating->OnConfirmStars.Invoke();
        EXPECT_TRUE(rating->ShowFeedback.Get());
        EXPECT_FALSE(rating->ShowStoreRating.Get());
        EXPECT_FALSE(rating->ShowStars.Get());
        // Closes this pass's popup so that the next prompt starts with none open.
        scene.Popups.CloseAllPopups();
    }

    Hold("Premium", 0);
    auto rating = OpenPrompt();
    rating->OnStars("3");
    rating->OnConfirmStars.Invoke();
    EXPECT_EQ(events(R"(Event Rating {"Rating":"3 Stars"})"), 2) << "once in the loop, once here";
    // The chosen feedback option becomes the suffix of a second event, so "2" gives
    // RatingFeedback2 beside the plain RatingFeedback.
    rating->OnFeedback("2");
    rating->OnSendFeedback.Invoke();
    EXPECT_EQ(events("Event RatingFeedback"), 1);
    EXPECT_EQ(events("Event RatingFeedback2"), 1);
    EXPECT_EQ(Amount("Premium"), 50);
    EXPECT_TRUE(opened().empty()) << "no store page";
    // The cast yields null when the context is of another type, and the assertion then stops the
    // test before the title is read.
    auto thanks = std::dynamic_pointer_cast<pryl::GenericPopupContext>(scene.Popups.PopupContext("Generic"));
    ASSERT_TRUE(thanks);
    EXPECT_EQ(thanks->Title.Get(), "SuccessfulPurchase");
    // The list holds "Generic" alone, which also proves that the rating popup was closed. Unlike
    // the store path, no update is needed before the reward arrives.
    EXPECT_EQ(scene.Popups.OpenPopups(), std::vector<std::string>{"Generic"});
    EXPECT_FALSE(rating->ShowFeedback.Get());

    rating->OnSendFeedback.Invoke();
    EXPECT_EQ(Amount("Premium"), 50) << "a second tap pays nothing";
    EXPECT_EQ(events("Event RatingFeedback"), 1);
}

TEST_F(RatingContextTest, TwoDeclinesLeaveALastChanceAndTheThirdEndsThePrompt) {
    auto rating = OpenPrompt();
    rating->OnDecline.Invoke();
    EXPECT_EQ(Amount("RatingDeclined"), 1);
    EXPECT_FALSE(scene.IsShown("Rating"));
    EXPECT_FALSE(rating->ShowNeverOption.Get());
    EXPECT_TRUE(rating->RatingAvailable.Get()) << "still live: the entry comes back";

    rating->OnOpenRatingPopup.Invoke();
    rating->OnDecline.Invoke();
    EXPECT_EQ(Amount("RatingDeclined"), 2);
    // The never option appears at two declines, while the stars stay so that the player can still
    // rate.
    EXPECT_TRUE(rating->ShowNeverOption.Get());
    EXPECT_TRUE(rating->ShowStars.Get());
    rating->OnOpenRatingPopup.Invoke();
    EXPECT_TRUE(scene.IsShown("Rating"));

    rating->OnDecline.Invoke();
    EXPECT_EQ(events("Event RatingDeclined"), 3);
    EXPECT_FALSE(rating->RatingAvailable.Get());
    EXPECT_FALSE(rating->ShowStars.Get());
    // An update brings a hidden entry back while the conditions hold; after the third decline it
    // must not.
    for (int i = 0; i < 3; ++i) rating->Update(1.0f);
    EXPECT_FALSE(rating->RatingAvailable.Get()) << "gone for good";
    // A fourth decline is ignored, so the count stays at 3.
    rating->OnDecline.Invoke();
    EXPECT_EQ(Amount("RatingDeclined"), 3);
    EXPECT_EQ(Amount("RatingReward"), 1) << "nothing paid";
}

TEST_F(RatingContextTest, ACloseActionReplacesThePopupManagersClose) {
    int closed = 0;
    // The callback only counts. The popup therefore stays open, although the prompt already treats
    // itself as closed.
    auto rating = OpenPrompt([&] { ++closed; });
    rating->OnDecline.Invoke();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(scene.IsShown("Rating")) << "the owner closes it";
    EXPECT_FALSE(rating->ShowRatingPopup.Get());
}

TEST_F(RatingContextTest, StarsOutsideOneToFiveAreRefused) {
    auto rating = OpenPrompt();
    // Confirming with Stars at 0 must not leave the star step.
    rating->OnConfirmStars.Invoke();
    EXPECT_TRUE(rating->ShowStars.Get()) << "nothing chosen yet";
    for (const char* text : {"0", "6", "-1", "three", ""}) {
        rating->OnStars(text);
        EXPECT_EQ(rating->Stars.Get(), 0) << text;
    }
    EXPECT_TRUE(scene.Log.Contains(engine::LogLevel::Warning, "not a star count: 'three'"));
    // Spaces around the digit are accepted; the refused texts above leave Stars at 0.
    rating->OnStars(" 4 ");
    EXPECT_EQ(rating->Stars.Get(), 4);
}

TEST_F(RatingContextTest, TheShippedDefinitionsPayTheirRewardOnce) {
    std::ifstream file(std::string(QEL_TEST_ASSETS) + "/Transactions/Transactions_1.json");
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    // Drops the fixture's definitions first, so the amounts come from the file alone. The 25
    // expected below, against the fixture's 50, shows which set is in use.
    Model->SetTransactionDefinitions({});
    Define(text.str());
    Hold("RatingReward", 1);
    Hold("RatingDue", 1);
    Hold("Premium", 0);
    pryl::RatingContext rating(&scene.Popups, nullptr);
    EXPECT_EQ(rating.PremiumReward.Get(), 25.0);
    EXPECT_TRUE(rating.ShowStars.Get());
    rating.OnStars("2");
    rating.OnConfirmStars.Invoke();
    rating.OnSendFeedback.Invoke();
    rating.OnSendFeedback.Invoke();
    EXPECT_EQ(Amount("Premium"), 25);
    EXPECT_EQ(Amount("RatingReward"), 0);
    rating.OnDecline.Invoke();
    EXPECT_EQ(Amount("RatingDeclined"), 0) << "no declines once paid";
}

}  // namespace
