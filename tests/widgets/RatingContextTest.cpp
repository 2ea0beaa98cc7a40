#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "framework/Constants.h"
#include "framework/EconomyFixture.h"
#include "support/PopupScene.h"
#include "widgets/RatingContext.h"

namespace {

class StubMainWithData : public testsupport::StubMain {
public:
    void UseDataManager(pryl::DataManager* manager) { dataManager = manager; }
};

class RatingContextTest : public economytest::EconomyTest {
protected:
    RatingContextTest() {
        engine::Assets::Override("RatingConsts", R"({"TransactionsVersion": 12, "RatingUnlockTransaction": "Tutorial"})");
        constants = std::make_unique<pryl::Constants>("RatingConsts");
        main.UseDataManager(&Manager);
        Define(R"({
            "RatingReward": {"Result": {"Type": "Premium", "Amount": 50}},
            "RatingDue": {},
            "RatingDeclined": {},
            "Tutorial": {},
            "Premium": {}
        })");
    }
    int visibleEvents() const {
        int n = 0;
        for (const auto& call : Tracking.Provider->Calls()) n += call == "Event RatingVisible";
        return n;
    }
    StubMainWithData main;
    std::unique_ptr<pryl::Constants> constants;
};

TEST_F(RatingContextTest, TheEntryShowsOnceEverythingHolds) {
    Hold("RatingReward", 1);
    Hold("RatingDue", 1);
    pryl::RatingContext rating(nullptr, nullptr);
    EXPECT_EQ(rating.PremiumReward.Get(), 50.0);
    EXPECT_TRUE(rating.ShowStars.Get());
    EXPECT_FALSE(rating.ShowNeverOption.Get());
    EXPECT_TRUE(rating.RatingAvailable.Get());
    rating.Update(1);
    EXPECT_EQ(visibleEvents(), 1);

    // The root hides it after making it; the next update looks again.
    rating.RatingAvailable = false;
    rating.Update(1);
    EXPECT_TRUE(rating.RatingAvailable.Get());
    EXPECT_EQ(visibleEvents(), 2);
}

TEST_F(RatingContextTest, ItStaysHiddenUnlessEveryConditionHolds) {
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
    pryl::Constants other("RatingConsts2");
    Hold("RatingReward", 1);
    Hold("RatingDue", 1);
    pryl::RatingContext rating(nullptr, nullptr);
    EXPECT_FALSE(rating.RatingAvailable.Get());
}

}  // namespace
