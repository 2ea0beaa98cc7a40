// Asynchronous executions: random results rolled here without cloud save,
// matched to the back end's rolled copies after a cloud save, rolled back
// when the cloud save fails; batches are all or nothing.
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "framework/KeyNotFoundError.h"

namespace {

using economytest::EconomyTest;
using engine::LogLevel;
using ResultList = pryl::TransactionEngine::TransactionResults;

// A chest costs 10 Gem, always gives 50 Coin and rolls one of three entries by weight. The basket
// makes four draws, of which the last two can't give anything: one has no tags, the other a tag
// that no definition carries.
const char* const AsyncDefinitions = R"({
  "Gem": {}, "Coin": {}, "Carrot": {"Tags": ["Veg"]}, "Potato": {"Tags": ["Veg"]}, "Apple": {"Tags": ["Fruit"]},
  "Chest": {"Cost": {"Type": "Gem", "Amount": 10}, "Result": {"Type": "Coin", "Amount": 50},
            "RandomResults": [{"Chances": [{"Type": "Coin", "Amount": 10, "Chance": 1},
                                           {"Type": "Gem", "Amount": 5, "Chance": 1},
                                           {"Type": "Apple", "Amount": 1, "Chance": 2}]}]},
  "Basket": {"RandomResults": [{"Chances": [{"Type": "Gem", "Amount": 5, "Chance": 1}]},
                               {"Tags": {"Fruit": 3, "Veg": 1}, "Amount": 0},
                               {"Tags": {}},
                               {"Tags": {"Nothing": 1}}]},
  "Plain": {"Result": {"Type": "Coin", "Amount": 1}}
})";

// What the callback received: nullopt (failure) or the results as "Type:Amount".
struct Delivery {
    // Tells a callback that has not come yet from one that reported failure, since both leave Got
    // empty.
    int Calls = 0;
    std::optional<std::vector<std::string>> Got;
    pryl::TransactionEngine::TransactionCallback Callback() {
        // Captures this, so the Delivery must stay in place until the last pending callback has
        // run.
        return [this](std::optional<ResultList> results) {
            ++Calls;
            if (!results) {
                Got.reset();
                return;
            }
            Got.emplace();
            for (auto& r : *results) Got->push_back(r->Type.value_or("") + ":" + std::to_string(r->Amount));
        };
    }
};

class AsyncTransactions : public EconomyTest {
protected:
    AsyncTransactions() {
        Define(AsyncDefinitions);
        // Executions are stamped with 500, the time from which the distances to the back end's
        // copies are measured below.
        SetTime(500);
    }

    // Cloud save on; the queued save waits until the test answers it.
    void UseCloud() {
        Manager.SetUseCloudSave(true);
        // Keeps the completion instead of calling it, so a test can add the back end's copies, or
        // change other state, between the execution and its answer.
        Manager.SaveToCloudWhenReadyHook = [this](std::function<void(bool, bool)> done) {
            pendingSaves.push_back(std::move(done));
        };
    }
    // Answers the oldest save first. A failed assertion here leaves only this helper; the calling
    // test goes on.
    void AnswerSave(bool local, bool remote) {
        ASSERT_FALSE(pendingSaves.empty());
        // Taken out of the list before the call, because the completion runs engine code that may
        // queue another save and change pendingSaves.
        auto done = std::move(pendingSaves.front());
        pendingSaves.erase(pendingSaves.begin());
        done(local, remote);
    }
    // Adds a copy as the back end would return it. Info holds the rolled results as "Type:Amount"
    // joined by "|"; the returned pointer lets a test see what matching did to it.
    std::shared_ptr<pryl::Transaction> Confirmed(const std::string& id, double timestamp, const std::string& info) {
        auto t = std::make_shared<pryl::Transaction>(id, timestamp, 1, "12|Default", std::nullopt, true, true, 1);
        t->Info = info;
        Model->TransactionsFromServer.push_back(t);
        return t;
    }

    std::vector<std::function<void(bool, bool)>> pendingSaves;
    Delivery delivery;
};

// ---- local rolls -------------------------------------------------------------------

struct ChanceRoll {
    float Draw;
    const char* Expected;
};

class LocalChanceRoll : public AsyncTransactions, public ::testing::WithParamInterface<ChanceRoll> {};

// Each normalised chance is subtracted in turn until the draw is negative: 0.3 - 0.25 = 0.05, then
// 0.05 - 0.25 = -0.2 picks the second entry, Gem. A draw of 1.0 ends at exactly 0 and never drops
// below, so it has to fall to the last entry.
TEST_P(LocalChanceRoll, PicksTheEntryWhereTheDrawDropsBelowZero) {
    Hold("Gem", 10);
    Random->Values = {GetParam().Draw};
    Manager.ExecuteTransactionAsync("Chest", true, true, delivery.Callback());
    ASSERT_EQ(delivery.Calls, 1);
    ASSERT_TRUE(delivery.Got);
    EXPECT_EQ(*delivery.Got, (std::vector<std::string>{GetParam().Expected}));
    ASSERT_EQ(Model->LoggedTransactions.size(), 1u);
    EXPECT_EQ(Model->LoggedTransactions[0]->Info, GetParam().Expected);
}

// Chances 1, 1, 2 normalise to 0.25, 0.25, 0.5.
INSTANTIATE_TEST_SUITE_P(Draws, LocalChanceRoll,
                         ::testing::Values(ChanceRoll{0.0f, "Coin:10"}, ChanceRoll{0.24f, "Coin:10"},
                                           ChanceRoll{0.3f, "Gem:5"}, ChanceRoll{0.6f, "Apple:1"},
                                           ChanceRoll{1.0f, "Apple:1"}));

TEST_F(AsyncTransactions, ALocalRollGrantsTheFixedAndTheRolledResults) {
    Hold("Gem", 10);
    Random->Values = {0.3f};
    Manager.ExecuteTransactionAsync("Chest", true, true, delivery.Callback());
    // 10 held, 10 paid and 5 rolled. The fixed 50 Coin are granted too, though the callback
    // receives only the rolled part.
    EXPECT_EQ(Amount("Gem"), 5);
    EXPECT_EQ(Amount("Coin"), 50);
    EXPECT_TRUE(Log.Contains(LogLevel::Info, "Rolled random chance reward: 5 Gem"));
    EXPECT_EQ(Tracking.Provider->Calls(), (std::vector<std::string>{"Transaction Chest buy=1 consume=1 amount=1"}));
}

TEST_F(AsyncTransactions, TagDrawsPickATaggedDefinitionAndSkipDrawsWithNothingToGive) {
    // The basket is consumed without being bought, so a unit must already be held.
    Hold("Basket", 1);
    // Chance entry, then the tag draw (Fruit 0.75, Veg 0.25): 0.8 falls on Veg,
    // then the second Veg definition.
    Random->Values = {0.1f, 0.8f, 0.5f};
    Random->Indices = {1};
    Manager.ExecuteTransactionAsync("Basket", false, true, delivery.Callback());
    ASSERT_TRUE(delivery.Got);
    // The tag draw has an amount of 0 and still gives one Potato. The two draws that give nothing
    // leave no entry.
    EXPECT_EQ(*delivery.Got, (std::vector<std::string>{"Gem:5", "Potato:1"}));
    EXPECT_EQ(Model->LoggedTransactions[0]->Info, "Gem:5|Potato:1");
    EXPECT_EQ(Amount("Potato"), 1);
    EXPECT_TRUE(Log.Contains(LogLevel::Info, "Rolled random tag reward: 1 Potato"));
    EXPECT_TRUE(Log.Contains(LogLevel::Warning, "No transaction definition carries the drawn tag: Nothing"));
}

TEST_F(AsyncTransactions, ADefinitionWithoutRandomResultsDeliversAnEmptyList) {
    Hold("Plain", 1);
    Manager.ExecuteTransactionAsync("Plain", false, true, delivery.Callback());
    // An empty list means success without rolls; failure would be nullopt.
    ASSERT_TRUE(delivery.Got);
    EXPECT_TRUE(delivery.Got->empty());
    EXPECT_EQ(Model->LoggedTransactions[0]->Info, "");
    EXPECT_EQ(Amount("Coin"), 1);
}

// ---- batches ---------------------------------------------------------------------

TEST_F(AsyncTransactions, ABatchThatFailsPartWayKeepsNothing) {
    Hold("Gem", 15);  // pays for one chest of two
    std::vector<std::string> events;
    // The connection is kept in a variable on purpose: a dropped one would disconnect at once and
    // events would be empty whatever happened.
    auto c = Manager.OnInventoryItemAdded.Connect([&](const pryl::InventoryItem& i) { events.push_back(i.Type); });
    // The first chest can be paid, 15 - 10 = 5, the second can't. The first is then undone, and no
    // event, tracking call or random draw may have left the engine by that time.
    Manager.ExecuteTransactionAsync(std::vector<std::string>{"Chest", "Chest"}, true, true, delivery.Callback());
    EXPECT_EQ(delivery.Calls, 1);
    EXPECT_FALSE(delivery.Got);
    EXPECT_EQ(Amount("Gem"), 15);
    EXPECT_EQ(Amount("Coin"), 0);
    EXPECT_EQ(Amount("Chest"), 0);
    EXPECT_TRUE(Model->LoggedTransactions.empty());
    EXPECT_FALSE(Manager.IsWaitingForSave());
    EXPECT_TRUE(Tracking.Provider->Calls().empty());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Random->ValueCalls, 0);
}

TEST_F(AsyncTransactions, ABatchWithAnUnknownIdRaisesBeforeAnythingChanges) {
    Hold("Gem", 15);
    // The first id is valid and could be paid, so the unchanged Gem count shows that all ids are
    // looked up before the first payment. The caller gets an exception, not a callback.
    EXPECT_THROW(
        Manager.ExecuteTransactionAsync(std::vector<std::string>{"Chest", "Nope"}, true, true, delivery.Callback()),
        pryl::KeyNotFoundError);
    EXPECT_EQ(delivery.Calls, 0);
    EXPECT_EQ(Amount("Gem"), 15);
}

TEST_F(AsyncTransactions, ABatchThatSucceedsRollsEveryUnitInOrder) {
    Hold("Gem", 20);
    // One draw per chest, used in batch order: 0.0 gives Coin:10 and 0.3 gives Gem:5.
    Random->Values = {0.0f, 0.3f};
    Manager.ExecuteTransactionAsync(std::vector<std::string>{"Chest", "Chest"}, true, true, delivery.Callback());
    ASSERT_TRUE(delivery.Got);
    EXPECT_EQ(*delivery.Got, (std::vector<std::string>{"Coin:10", "Gem:5"}));
    EXPECT_EQ(Model->LoggedTransactions.size(), 2u);
}

// ---- with cloud save ---------------------------------------------------------------

TEST_F(AsyncTransactions, TheBackEndsRolledCopyIsMatchedWithinOneSecond) {
    UseCloud();
    Hold("Gem", 10);
    Manager.ExecuteTransactionAsync("Chest", true, true, delivery.Callback());
    EXPECT_EQ(delivery.Calls, 0);  // waits for the cloud save
    // With cloud save on the engine does not roll; the results come from the back end's copy.
    EXPECT_EQ(Random->ValueCalls, 0);
    // Exactly 1 s from 500, so just outside the window, while 500.9 is inside. It is added first,
    // so taking the first copy with the right id would pick the wrong one.
    auto tooFar = Confirmed("Chest", 501.0, "Gem:1");
    auto copy = Confirmed("Chest", 500.9, "Gem:5|Coin:7");
    AnswerSave(true, true);
    ASSERT_EQ(delivery.Calls, 1);
    ASSERT_TRUE(delivery.Got);
    EXPECT_EQ(*delivery.Got, (std::vector<std::string>{"Gem:5", "Coin:7"}));
    // The added mark shows that the copy is used up and can't serve another execution.
    EXPECT_EQ(copy->Info, "Gem:5|Coin:7|parsed");
    EXPECT_EQ(tooFar->Info, "Gem:1");
}

TEST_F(AsyncTransactions, ACopyOneSecondAwayIsNotAMatch) {
    UseCloud();
    Hold("Gem", 10);
    Manager.ExecuteTransactionAsync("Chest", true, true, delivery.Callback());
    Confirmed("Chest", 501.0, "Gem:5");
    // Close enough in time but without rolled results, so it does not count as a match either.
    Confirmed("Chest", 500.2, "");
    AnswerSave(true, true);
    EXPECT_EQ(delivery.Calls, 1);
    EXPECT_FALSE(delivery.Got);
    EXPECT_TRUE(Log.Contains(LogLevel::Error, "Random transaction from server not found: Chest"));
    // The back end recorded the execution: it stays.
    EXPECT_EQ(Model->LoggedTransactions.size(), 1u);
}

TEST_F(AsyncTransactions, TwoExecutionsWithinASecondEachTakeOneCopyInOrder) {
    UseCloud();
    Hold("Gem", 20);
    Delivery second;
    Manager.ExecuteTransactionAsync("Chest", true, true, delivery.Callback());
    Manager.ExecuteTransactionAsync("Chest", true, true, second.Callback());
    Confirmed("Chest", 500, "Gem:5");
    Confirmed("Chest", 500, "Coin:10");
    // Both copies have the same id and time. The first answer takes and marks the first one, which
    // leaves the second for the other execution.
    AnswerSave(true, true);
    AnswerSave(true, true);
    ASSERT_TRUE(delivery.Got);
    ASSERT_TRUE(second.Got);
    EXPECT_EQ(*delivery.Got, (std::vector<std::string>{"Gem:5"}));
    EXPECT_EQ(*second.Got, (std::vector<std::string>{"Coin:10"}));
}

TEST_F(AsyncTransactions, AMalformedPairFromTheBackEndIsSkipped) {
    UseCloud();
    Hold("Gem", 10);
    Manager.ExecuteTransactionAsync("Chest", true, true, delivery.Callback());
    // "five" is not a number and "Coin" has no amount, which makes two warnings; the valid pair
    // after them is still delivered.
    Confirmed("Chest", 500, "Gem:five|Coin|Apple:1");
    AnswerSave(true, true);
    ASSERT_TRUE(delivery.Got);
    EXPECT_EQ(*delivery.Got, (std::vector<std::string>{"Apple:1"}));
    EXPECT_EQ(Log.Count("Malformed random result from server"), 2u);
}

// One pair of answers from the save that is not (true, true), the only one that counts as success.
// Name becomes the test's suffix.
struct FailedSave {
    const char* Name;
    bool Local, Remote;
};

class FailedCloudSave : public AsyncTransactions, public ::testing::WithParamInterface<FailedSave> {};

TEST_P(FailedCloudSave, RollsBackPriceGrantsAndUnits) {
    UseCloud();
    Hold("Gem", 25);
    Manager.ExecuteTransactionAsync(std::vector<std::string>{"Chest", "Chest"}, true, true, delivery.Callback());
    // 25 - 2 * 10 = 5, and 2 * 50 Coin are granted at once, before the save is answered. The
    // answer then has to undo both chests.
    EXPECT_EQ(Amount("Gem"), 5);
    EXPECT_EQ(Amount("Coin"), 100);
    AnswerSave(GetParam().Local, GetParam().Remote);
    ASSERT_EQ(delivery.Calls, 1);
    EXPECT_FALSE(delivery.Got);
    EXPECT_EQ(Amount("Gem"), 25);
    EXPECT_EQ(Amount("Coin"), 0);  // an open can not be repeated for free
    EXPECT_EQ(Amount("Chest"), 0);
    EXPECT_TRUE(Model->LoggedTransactions.empty());
    EXPECT_EQ(Log.Count("Rolback of transaction Chest"), 2u);
}

// A guest, a player not logged in or a failed trusted clock answer (true, false).
INSTANTIATE_TEST_SUITE_P(Answers, FailedCloudSave,
                         ::testing::Values(FailedSave{"UploadSkipped", true, false},
                                           FailedSave{"LocalFailed", false, false},
                                           FailedSave{"LocalFailedRemoteOk", false, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AsyncTransactions, NoCloudSaveServiceCountsAsAFailedSave) {
    Manager.SetUseCloudSave(true);
    Hold("Gem", 10);
    // No hook is set, so there is nothing to wait for: the rollback and the callback happen before
    // this call returns.
    Manager.ExecuteTransactionAsync("Chest", true, true, delivery.Callback());
    EXPECT_EQ(delivery.Calls, 1);
    EXPECT_FALSE(delivery.Got);
    EXPECT_EQ(Amount("Gem"), 10);
    EXPECT_EQ(Amount("Coin"), 0);
}

TEST_F(AsyncTransactions, ARollbackWhoseGrantsWereSpentKeepsTheWholeBatch) {
    UseCloud();
    Hold("Gem", 20);
    Manager.ExecuteTransactionAsync(std::vector<std::string>{"Chest", "Chest"}, true, true, delivery.Callback());
    // Leaves 100 - 60 = 40 Coin, less than the 50 a chest would have to give back. The rollback is
    // refused for both, so the price stays paid and the log keeps its two entries.
    ASSERT_TRUE(Manager.changeItemAmount("Coin", -60, 0));  // spent part of what the chests gave
    AnswerSave(true, false);
    EXPECT_FALSE(delivery.Got);
    EXPECT_EQ(Amount("Coin"), 40);
    EXPECT_EQ(Amount("Gem"), 0);
    EXPECT_EQ(Model->LoggedTransactions.size(), 2u);  // settled by the next cloud save
    EXPECT_TRUE(Log.Contains(LogLevel::Warning, "Rollback of transaction Chest refused"));
    EXPECT_FALSE(Log.Contains("Rolback of transaction"));
}

TEST_F(AsyncTransactions, ACloudSaveThatEndsAfterTheDataWasClearedChangesNothing) {
    UseCloud();
    Hold("Gem", 10);
    Manager.ExecuteTransactionAsync("Chest", true, true, delivery.Callback());
    // Keeps the replaced data alive, so the test can see that the late answer did not roll it
    // back.
    auto old = Model;
    Manager.CurrentData = std::make_shared<pryl::DataModel>();
    AnswerSave(true, false);
    EXPECT_EQ(delivery.Calls, 1);
    EXPECT_FALSE(delivery.Got);
    EXPECT_EQ(old->LoggedTransactions.size(), 1u);
}

TEST_F(AsyncTransactions, ACloudSaveThatEndsAfterTheManagerIsGoneCallsNothing) {
    std::function<void(bool, bool)> pending;
    {
        pryl::TransactionEngine manager;
        // Shares the fixture's data, so the Gem held below also pays for this manager's chest.
        manager.CurrentData = Model;
        manager.SetUseCloudSave(true);
        manager.SaveToCloudWhenReadyHook = [&](std::function<void(bool, bool)> done) { pending = std::move(done); };
        Hold("Gem", 10);
        manager.ExecuteTransactionAsync("Chest", true, true, delivery.Callback());
    }
    ASSERT_TRUE(pending);
    // The manager is destroyed by now, but the completion it handed out still exists. It has to
    // notice this and return without touching the manager or calling back.
    pending(true, true);
    EXPECT_EQ(delivery.Calls, 0);
}

}  // namespace
