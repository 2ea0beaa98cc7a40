// Item amounts with regeneration, changes with their bonus properties, and
// executions as buy, consume or both with all-or-nothing undo.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "EconomyFixture.h"
#include "framework/KeyNotFoundError.h"
#include "network/KazLeagueManager.h"

namespace {

using economytest::EconomyTest;
using engine::LogLevel;

// In seconds. Being a double, it also makes products such as 90 * Day floating-point, 7776000.0,
// before they reach the engine.
constexpr double Day = 86400;
using OrderedEnds = engine::OrderedMap<std::string, double>;

// The numbers here are the base of the sums in the tests below. Key reads 3 until something stores
// a stack for it, and Key, Pack, Chest, BadChest and LeagueBox are priced at 10 Gem a unit. An
// amount changed here moves the expected values of the tests that use that item.
const char* const EngineDefinitions = R"({
  "Gem": {}, "Coin": {}, "Percent": {},
  "Key": {"Cost": {"Type": "Gem", "Amount": 10, "StartAmount": 3}},
  "Energy": {"ChangeOverTime": {"Amount": 1, "Timer": 60, "Max": 5}},
  "Clamped": {"ChangeOverTime": {"Amount": 0, "Timer": 0, "Min": 2, "Max": 4}},
  "Stamina": {"ChangeOverTime": {"Amount": 1000, "Timer": 1, "Max": 50000}},
  "Hunger": {"ChangeOverTime": {"Amount": -1000, "Timer": 1, "Min": 0}},
  "Ticket": {"ChangeOverTime": {"Amount": 1, "Timer": 1}},
  "Bag": {"Properties": {"ConsumeAll": ""}},
  "Pack": {"Cost": {"Type": "Gem", "Amount": 10}, "Properties": {"ConsumeAll": ""}},
  "Boosted": {"Properties": {"AdditionalPercent": "Percent"}},
  "Flat": {"Properties": {"AdditionalAmount": "Coin"}},
  "CoinPack": {"Result": {"Type": "Coin", "Amount": 10}, "Properties": {"AutoApply": ""}},
  "LoopA": {"Result": {"Type": "LoopB", "Amount": 1}, "Properties": {"AutoApply": ""}},
  "LoopB": {"Result": {"Type": "LoopA", "Amount": 1}, "Properties": {"AutoApply": ""}},
  "Self": {"Result": {"Type": "Self", "Amount": 2}, "Properties": {"AutoApply": ""}},
  "Chest": {"Cost": {"Type": "Gem", "Amount": 10}, "Result": {"Type": "Coin", "Amount": 100},
            "Results": [{"Type": "Gem", "Amount": 99}, {"Type": "Key", "Amount": 1}, {"Type": "Gem", "Amount": 2}]},
  "ShortChest": {"Results": [{"Type": "Coin", "Amount": 1}, null, {"Type": "Gem", "Amount": 1}]},
  "BadChest": {"Cost": {"Type": "Gem", "Amount": 10},
               "Results": [{"Type": "Coin", "Amount": 5}, {"Type": "Key", "Amount": 1}, {"Type": "Gem", "Amount": -1000}]},
  "GhostChest": {"Results": [{"Type": "Coin", "Amount": 5}, {"Type": "Ghost", "Amount": 1}]},
  "EventBox": {"Results": [{"Type": "ActiveEventAnnouncementToken", "Amount": 1}, {"Type": "Coin", "Amount": 5}]},
  "SpringAnnouncement": {"Properties": {"IsEventAnnouncement": "", "ActiveEventAnnouncementToken": "SpringToken"}},
  "WinterAnnouncement": {"Properties": {"IsEventAnnouncement": "", "ActiveEventAnnouncementToken": "WinterToken"}},
  "SpringToken": {}, "WinterToken": {},
  "DailyA": {"Tags": ["Daily"]}, "DailyB": {"Tags": ["Daily"]},
  "ResetDaily": {"Properties": {"ResultTag": "Daily", "ResultValue": "0"}},
  "LowerDaily": {"Properties": {"ResultTag": "Daily", "ResultValue": "-1"}},
  "BrokenReset": {"Properties": {"ResultTag": "Daily", "ResultValue": "zero"}},
  "LeagueBox": {"Cost": {"Type": "Gem", "Amount": 10}, "Properties": {"LeagueResult": ""}},
  "Scored": {"Tags": ["Quest", "Score"]}
})";

// Shared set-up for the tests below: the definitions above and a league manager are in place
// before a test body runs. Tests put stock in with Hold, move the clock with SetTime, and then
// read back amounts, log, events and tracking calls.
class TransactionEngine : public EconomyTest {
protected:
    // LeagueScoring replaces this league manager, or removes it, in its own test body.
    TransactionEngine() {
        Define(EngineDefinitions);
        Manager.SetLeagueManager(std::make_shared<kaz::KazLeagueManager>());
    }

    std::vector<std::string> Events() const { return events; }
    // Records gains as text such as "Coin+20" from this call onwards. The handler captures the
    // fixture itself, and connection is declared after events, so it is destroyed before the list
    // it writes to.
    void WatchEvents() {
        connection = Manager.OnInventoryItemAdded.Connect(
            [this](const pryl::InventoryItem& item) { events.push_back(item.Type + "+" + std::to_string(item.Amount)); });
    }

    std::vector<std::string> events;
    engine::Connection connection;
};

// ---- regeneration ------------------------------------------------------------

TEST_F(TransactionEngine, RegenerationCountsWholeStepsUpToTheCap) {
    Hold("Energy", 2, 100);
    // With 2 held at time 100 and a step of 60 seconds, 159 is 59 seconds on and gives nothing,
    // 170 gives one step, and 279 still gives two (179 / 60). 280 completes the third and reaches
    // Max 5, where 10000 stays.
    const std::pair<double, int> table[] = {{100, 2}, {159, 2}, {170, 3}, {230, 4}, {279, 4}, {280, 5}, {10000, 5}};
    for (auto [time, expected] : table) {
        SetTime(time);
        EXPECT_EQ(Amount("Energy"), expected) << "at " << time;
    }
    // The second argument is subtracted from the third: 230 - 60 is 170, which the table reads as
    // 3.
    EXPECT_EQ(Manager.GetItemAmount("Energy", 60, 230), 3);  // seconds ago
}

// At 250 two whole steps have passed (100 to 220) and 30 seconds of the third are running. The
// change must store 2 + 2 - 1 = 3 with time 220, not 250; otherwise those 30 seconds would be lost
// and the next unit would come at 310 instead of 280.
TEST_F(TransactionEngine, AChangeBelowTheCapKeepsTheRunningPartOfAStep) {
    Hold("Energy", 2, 100);
    SetTime(250);
    EXPECT_DOUBLE_EQ(Manager.GetTimeToNextChange("Energy"), 30);
    ASSERT_NE(Manager.ExecuteTransaction("Energy", false, true, 1), nullptr);
    EXPECT_EQ(Stack("Energy")->Amount, 3);
    EXPECT_DOUBLE_EQ(Stack("Energy")->LastUpdate, 220);
    EXPECT_EQ(Amount("Energy"), 3);
    SetTime(280);
    EXPECT_EQ(Amount("Energy"), 4);
}

// The cap was reached at 280, so at 400 no step is running and the time to the next change reads
// -1. Taking a unit therefore stores the current time, and a full 60 seconds follow. Stepping on
// from 100 would hand back part of a step that was never counted.
TEST_F(TransactionEngine, AChangeAtTheCapRestartsTheTimer) {
    Hold("Energy", 2, 100);
    SetTime(400);
    EXPECT_EQ(Manager.GetTimeToNextChange("Energy"), -1);
    ASSERT_NE(Manager.ExecuteTransaction("Energy", false, true, 1), nullptr);
    EXPECT_EQ(Stack("Energy")->Amount, 4);
    EXPECT_DOUBLE_EQ(Stack("Energy")->LastUpdate, 400);
    EXPECT_DOUBLE_EQ(Manager.GetTimeToNextChange("Energy"), 60);
}

// Without a stack there is no last update to count from, so the steps run from 0: 299 / 60 gives 4
// and 300 / 60 gives 5.
TEST_F(TransactionEngine, AnItemNeverStoredCountsFromGameTimeZero) {
    SetTime(299);
    EXPECT_EQ(Amount("Energy"), 4);
    SetTime(300);
    EXPECT_EQ(Amount("Energy"), 5);
}

// A timer of 0 must not be used as a divisor, yet Min and Max still hold: no stack reads as 2
// rather than 0, and 10 held reads as 4. As no step can ever follow, the time to the next change
// is -1.
TEST_F(TransactionEngine, ATimerOfZeroStillClamps) {
    EXPECT_EQ(Amount("Clamped"), 2);
    Hold("Clamped", 10);
    SetTime(1000);
    EXPECT_EQ(Amount("Clamped"), 4);
    EXPECT_EQ(Manager.GetTimeToNextChange("Clamped"), -1);
}

// One row: Held is stored at time 0 and the item is read at time At.
struct LongAbsence {
    const char* Item;
    std::int32_t Held;
    double At;
    std::int32_t Expected;
};

// The 25-day row is just past the 32-bit limit: 2160000 seconds times 1000 is 2.16e9, against a
// maximum of about 2.147e9. Hunger runs the other way and stops at Min 0. Ticket has no Max, so it
// ends at the largest 32-bit value. An infinite time counts as enough to fill Energy, while a time
// that is not a number leaves the 2 held as they are.
TEST_F(TransactionEngine, RegenerationNeverWrapsAfterMonths) {
    // 1000 per second for 90 days is 7.8e9: a 32-bit product would wrap
    // negative and read the full item as empty.
    const LongAbsence table[] = {
        {"Stamina", 50000, 90 * Day, 50000},
        {"Stamina", 0, 90 * Day, 50000},
        {"Stamina", 0, 25 * Day, 50000},
        {"Hunger", 100000, 90 * Day, 0},
        // Beyond the 32-bit range of seconds (about 68 years).
        {"Ticket", 5, 3.0e9, std::numeric_limits<std::int32_t>::max()},
        {"Energy", 2, std::numeric_limits<double>::infinity(), 5},
        {"Energy", 2, std::nan(""), 2},
    };
    for (const auto& row : table) {
        // Stamina and Energy occur in several rows, so the stack is set again with time 0 before
        // each read.
        Hold(row.Item, row.Held, 0);
        Root->SetLastUpdateTime(row.At);
        EXPECT_EQ(Manager.GetItemAmount(row.Item, 0, row.At), row.Expected) << row.Item << " at " << row.At;
    }
}

TEST_F(TransactionEngine, AFullItemStaysFullAcrossAChangeAfterMonths) {
    Hold("Stamina", 50000, 0);
    SetTime(90 * Day);
    ASSERT_NE(Manager.ExecuteTransaction("Stamina", false, true, 1), nullptr);
    // This reads 49999 only if the change also moved the last update to now. With time 0 still
    // stored, 90 days of steps would fill the item again at once.
    EXPECT_EQ(Amount("Stamina"), 49999);
    SetTime(90 * Day + 1);
    // One second adds 1000 to 49999, and Max cuts the sum to 50000.
    EXPECT_EQ(Amount("Stamina"), 50000);
}

// ---- buy ---------------------------------------------------------------------

TEST_F(TransactionEngine, BuyingFromTheStartAmountStoresAStackAndPays) {
    Hold("Gem", 15);
    Root->SetSaveCount(6);
    SetTime(120);
    // No stack exists yet; the 3 comes from StartAmount in the definition.
    EXPECT_EQ(Amount("Key"), 3);
    auto t = Manager.ExecuteTransaction("Key", true, false, 1);
    ASSERT_NE(t, nullptr);
    // The first stored stack has to take the start amount in: 3 + 1 = 4. Storing just the bought
    // unit would lose the three the player already saw.
    EXPECT_EQ(Stack("Key")->Amount, 4);
    EXPECT_EQ(Amount("Gem"), 5);
    // The save count of 6 appears as 7, the number of the save still to come. 120 is the time set
    // above, and 12|Default is the definitions version followed by its bucket.
    EXPECT_EQ(t->ToString(), "Key-1-120-7-12|Default-1-");
    EXPECT_FALSE(t->LeagueCampaignHashId.has_value());
    ASSERT_EQ(Model->LoggedTransactions.size(), 1u);
    EXPECT_EQ(Model->LoggedTransactions[0], t);
    EXPECT_TRUE(Manager.IsWaitingForSave());
    EXPECT_EQ(Tracking.Provider->Calls(), (std::vector<std::string>{"Transaction Key buy=1 consume=0 amount=1"}));
}

// 5 Gem do not cover the price of 10. A refusal is a null result with an error in the log, and it
// leaves no logged transaction, no request to save and no tracking call.
TEST_F(TransactionEngine, ABuyThatCannotBePaidChangesNothing) {
    Hold("Gem", 5);
    EXPECT_EQ(Manager.ExecuteTransaction("Key", true, false, 1), nullptr);
    EXPECT_TRUE(Log.Contains(LogLevel::Error, "Amount to small to buy item: Gem"));
    EXPECT_EQ(Amount("Gem"), 5);
    EXPECT_EQ(Amount("Key"), 3);
    EXPECT_TRUE(Model->LoggedTransactions.empty());
    EXPECT_FALSE(Manager.IsWaitingForSave());
    EXPECT_TRUE(Tracking.Provider->Calls().empty());
}

// Two units would cost 20 Gem and only 5 are held, so the purchase passes only because the
// LeagueResult property waives the price.
TEST_F(TransactionEngine, ALeagueResultIsBoughtForFree) {
    Hold("Gem", 5);
    ASSERT_NE(Manager.ExecuteTransaction("LeagueBox", true, false, 2), nullptr);
    EXPECT_EQ(Amount("Gem"), 5);
    EXPECT_EQ(Amount("LeagueBox"), 2);
}

// The buy step alone would succeed: 20 of the 25 Gem are paid and 2 Pack arrive. The consume step
// then asks for 2 * 2 = 4 and fails, which must undo the finished buy as well. The empty event
// list shows that gains are not announced before the whole execution has succeeded.
TEST_F(TransactionEngine, ARefusedConsumeAfterABuyGivesThePriceBack) {
    Hold("Gem", 25);
    WatchEvents();
    // Two bought units, but two units of "consume all" ask for twice the stack.
    EXPECT_EQ(Manager.ExecuteTransaction("Pack", true, true, 2), nullptr);
    EXPECT_TRUE(Log.Contains(LogLevel::Error, "No item to consume: Pack"));
    EXPECT_EQ(Amount("Gem"), 25);
    EXPECT_EQ(Amount("Pack"), 0);
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(Model->LoggedTransactions.empty());
}

// ---- consume -----------------------------------------------------------------

TEST_F(TransactionEngine, ConsumeAllTakesTheWholeStackPerUnit) {
    Hold("Bag", 7);
    EXPECT_EQ(Manager.ExecuteTransaction("Bag", false, true, 2), nullptr);  // asks for 14
    EXPECT_EQ(Amount("Bag"), 7);
    // The refused attempt left the 7 in place, so one unit now means 7 and empties the stack.
    ASSERT_NE(Manager.ExecuteTransaction("Bag", false, true, 1), nullptr);
    EXPECT_EQ(Amount("Bag"), 0);
}

TEST_F(TransactionEngine, AConsumeOfNothingIsRefused) {
    EXPECT_EQ(Manager.ExecuteTransaction("Gem", false, true, 1), nullptr);
    EXPECT_TRUE(Log.Contains(LogLevel::Error, "No item to consume: Gem"));
}

// Chest has a price and grants, but with both switches off neither is applied. The execution still
// counts as a success and is logged, which LeagueScoring relies on to run transactions without any
// stock.
TEST_F(TransactionEngine, NeitherBuyNorConsumeOnlyLogs) {
    Hold("Gem", 3);
    auto t = Manager.ExecuteTransaction("Chest", false, false, 1);
    ASSERT_NE(t, nullptr);
    // Flags is 0 when neither step is asked for and 3 when both are.
    EXPECT_EQ(t->Flags, 0);
    EXPECT_EQ(Amount("Gem"), 3);
    EXPECT_EQ(Amount("Coin"), 0);
    EXPECT_EQ(Model->LoggedTransactions.size(), 1u);
}

// An id without a definition is an error of the caller and raises, unlike a lack of stock or
// money, which returns null or false. The lookup has to come before the first write, so that no
// stack is left behind under the unknown id.
TEST_F(TransactionEngine, AnUnknownIdRaisesBeforeAnythingChanges) {
    EXPECT_THROW(Manager.ExecuteTransaction("Nope", true, true, 1), pryl::KeyNotFoundError);
    EXPECT_THROW(Manager.GetItemAmount("Nope"), pryl::KeyNotFoundError);
    EXPECT_THROW(Manager.changeItemAmount("Nope", 1, 0), pryl::KeyNotFoundError);
    EXPECT_FALSE(Model->Items().Contains("Nope"));
    EXPECT_TRUE(Model->LoggedTransactions.empty());
}

// ---- grants --------------------------------------------------------------------

TEST_F(TransactionEngine, ResultTakesThePlaceOfTheFirstListedGrant) {
    Hold("Chest", 1);
    ASSERT_NE(Manager.ExecuteTransaction("Chest", false, true, 1), nullptr);
    // Result is used instead of the first entry of Results, so the 99 Gem there are never granted.
    // The later entries still apply: Key goes from 3 to 4, and Gem gets 2.
    EXPECT_EQ(Amount("Coin"), 100);
    EXPECT_EQ(Amount("Key"), 4);
    EXPECT_EQ(Amount("Gem"), 2);
    EXPECT_EQ(Amount("Chest"), 0);
}

TEST_F(TransactionEngine, BuyAndConsumeOfSeveralUnitsMultipliesEverything) {
    Hold("Gem", 30);
    auto t = Manager.ExecuteTransaction("Chest", true, true, 2);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Flags, 3);
    // Two units cost 2 * 10 and grant 2 * 2 from the last entry, which leaves 14. Key gains 2 on
    // its start amount of 3.
    EXPECT_EQ(Amount("Gem"), 30 - 20 + 4);
    EXPECT_EQ(Amount("Coin"), 200);
    EXPECT_EQ(Amount("Key"), 5);
    EXPECT_EQ(Amount("Chest"), 0);
}

// The null entry ends the list instead of being skipped, so the Gem listed after it is not
// granted.
TEST_F(TransactionEngine, GrantsEndAtANullEntry) {
    Hold("ShortChest", 1);
    ASSERT_NE(Manager.ExecuteTransaction("ShortChest", false, true, 1), nullptr);
    EXPECT_EQ(Amount("Coin"), 1);
    EXPECT_EQ(Amount("Gem"), 0);
}

// Coin and Key are granted before the -1000 Gem fails against the 15 held. By then the chest has
// been consumed too, so the undo has to cover three items.
TEST_F(TransactionEngine, AFailingGrantUndoesTheWholeExecution) {
    Hold("Gem", 15);
    Hold("BadChest", 1);
    WatchEvents();
    EXPECT_EQ(Manager.ExecuteTransaction("BadChest", false, true, 1), nullptr);
    EXPECT_TRUE(Log.Contains(LogLevel::Error, "Item reward failed: BadChest"));
    EXPECT_EQ(Amount("Coin"), 0);
    EXPECT_EQ(Amount("Key"), 3);
    // The undo must remove the stack the grant created rather than write 3 into it; the read of 3
    // above comes from the start amount again.
    EXPECT_FALSE(Model->Items().Contains("Key"));
    EXPECT_EQ(Amount("BadChest"), 1);
    EXPECT_EQ(Amount("Gem"), 15);

    // Bought and opened at once: the price comes back too.
    EXPECT_EQ(Manager.ExecuteTransaction("BadChest", true, true, 1), nullptr);
    // The price of 10 had been paid by the time the grant failed, so 5 would remain without the
    // undo.
    EXPECT_EQ(Amount("Gem"), 15);
    EXPECT_EQ(Amount("BadChest"), 1);
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(Model->LoggedTransactions.empty());
    EXPECT_TRUE(Tracking.Provider->Calls().empty());
}

// The unknown id comes second in the grant list and is met only after 5 Coin were granted and the
// box was consumed. The exception reaches the caller, but the undo has to run on that path as
// well.
TEST_F(TransactionEngine, AGrantOfAnUnknownItemRaisesAndUndoesWhatWasGranted) {
    Hold("GhostChest", 1);
    EXPECT_THROW(Manager.ExecuteTransaction("GhostChest", false, true, 1), pryl::KeyNotFoundError);
    EXPECT_EQ(Amount("Coin"), 0);
    EXPECT_EQ(Amount("GhostChest"), 1);
    EXPECT_TRUE(Model->LoggedTransactions.empty());
}

TEST_F(TransactionEngine, TheAnnouncementTokenGrantFollowsTheLatestStartedAnnouncement) {
    Hold("EventBox", 3);
    ASSERT_NE(Manager.ExecuteTransaction("EventBox", false, true, 1), nullptr);  // none runs: skipped
    EXPECT_EQ(Amount("Coin"), 5);

    OrderedEnds ends;
    // The source looks into ends at each question, so the later calls of ends.Set take effect
    // without installing it again. An announcement without an entry gets 0, which counts as not
    // running.
    Manager.PromoEndSource = [&ends](const pryl::SerializedSaveType&, const std::string& id) {
        return ends.Get(id, 0.0);
    };
    ends.Set("SpringAnnouncement", 500);
    ends.Set("WinterAnnouncement", 800);
    // Of two running announcements the one with the greater end is chosen, here 800 over 500.
    EXPECT_EQ(Manager.GetActiveEventAnnouncementToken(), "WinterToken");
    ASSERT_NE(Manager.ExecuteTransaction("EventBox", false, true, 1), nullptr);
    // The entry in EventBox names a placeholder, and the unit is credited to the token of the
    // chosen announcement instead.
    EXPECT_EQ(Amount("WinterToken"), 1);
    ends.Set("WinterAnnouncement", 500);  // equal ends: the earlier one in merged order
    EXPECT_EQ(Manager.GetActiveEventAnnouncementToken(), "SpringToken");
    ends.Set("SpringAnnouncement", 0);
    ends.Set("WinterAnnouncement", 0);
    EXPECT_EQ(Manager.GetActiveEventAnnouncementToken(), std::nullopt);
}

// ---- tag resets ------------------------------------------------------------------

TEST_F(TransactionEngine, AResultTagSetsEveryTaggedItem) {
    Hold("DailyA", 3);
    Hold("ResetDaily", 1);
    ASSERT_NE(Manager.ExecuteTransaction("ResetDaily", false, true, 1), nullptr);
    // The value is set, not subtracted, so the 3 held by DailyA and the empty DailyB both end at
    // 0.
    EXPECT_EQ(Amount("DailyA"), 0);
    EXPECT_EQ(Amount("DailyB"), 0);
    EXPECT_EQ(Amount("ResetDaily"), 0);
}

// -1 is a number but not a valid amount, and "zero" is not a number at all. Both fail after the
// unit was consumed, so that unit has to come back along with the amounts of the tagged items.
TEST_F(TransactionEngine, ARefusedResultTagUndoesTheTaggedItemsToo) {
    for (const char* id : {"LowerDaily", "BrokenReset"}) {
        // Emptied so that the message found below belongs to this pass.
        Log.Clear();
        Hold("DailyA", 3);
        Hold(id, 1);
        EXPECT_EQ(Manager.ExecuteTransaction(id, false, true, 1), nullptr) << id;
        EXPECT_TRUE(Log.Contains(LogLevel::Error, std::string("Applying ResultTag failed: ") + id)) << id;
        EXPECT_EQ(Amount("DailyA"), 3) << id;
        EXPECT_EQ(Amount(id), 1) << id;
    }
}

// ---- changes and their bonuses -------------------------------------------------

TEST_F(TransactionEngine, BonusPropertiesRaiseChangesOfEitherSign) {
    Hold("Percent", 50);
    Hold("Coin", 5);
    WatchEvents();
    EXPECT_TRUE(Manager.changeItemAmount("Boosted", 3, 0));
    // The 1.5 is cut to 1, so 3 + 1 = 4 are added.
    EXPECT_EQ(Amount("Boosted"), 4);  // 3 * 50 / 100 = 1
    Hold("Boosted", 10);
    EXPECT_TRUE(Manager.changeItemAmount("Boosted", -3, 0));
    // The bonus of a loss is cut toward zero as well: -3 gets -1, and 10 - 4 = 6. Rounding down
    // would take 5 and leave 5.
    EXPECT_EQ(Amount("Boosted"), 6);
    EXPECT_TRUE(Manager.changeItemAmount("Flat", 2, 0));
    EXPECT_EQ(Amount("Flat"), 7);
    // The 5 Coin do not soften a loss. Added to -8 they would make it -3, which the 7 held could
    // pay.
    EXPECT_FALSE(Manager.changeItemAmount("Flat", -8, 0));
    EXPECT_TRUE(Manager.changeItemAmount("Gem", 0, 0));
    // Only gains of at least one unit are announced, with their bonus.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Boosted+4", "Flat+7"}));
}

TEST_F(TransactionEngine, AutoApplyConvertsTheWholeStack) {
    WatchEvents();
    EXPECT_TRUE(Manager.changeItemAmount("CoinPack", 2, 0));
    EXPECT_EQ(Amount("CoinPack"), 0);
    EXPECT_EQ(Amount("Coin"), 20);
    Hold("CoinPack", 1);
    EXPECT_TRUE(Manager.changeItemAmount("CoinPack", 2, 0));
    // The pack already held is converted along with the two new ones: 3 * 10 on top of 20. The
    // events below keep the two apart, with CoinPack+2 for the gain and Coin+30 for the
    // conversion.
    EXPECT_EQ(Amount("Coin"), 50);
    EXPECT_EQ(Events(), (std::vector<std::string>{"CoinPack+2", "Coin+20", "CoinPack+2", "Coin+30"}));
}

TEST_F(TransactionEngine, AnAutoApplyLoopStopsWithoutLosingUnits) {
    EXPECT_TRUE(Manager.changeItemAmount("LoopA", 2, 0));
    EXPECT_TRUE(Log.Contains(LogLevel::Error, "AutoApply loop stopped at item: LoopA"));
    // Each conversion is one to one, so only the sum is fixed. Which of the two items holds the
    // units depends on where the loop is stopped.
    EXPECT_EQ(Amount("LoopA") + Amount("LoopB"), 2);
    EXPECT_TRUE(Manager.changeItemAmount("Self", 1, 0));
    // An item that results in itself is converted once, 1 to 2. Applying it again would double it
    // each time.
    EXPECT_EQ(Amount("Self"), 2);
}

// ---- transaction log -----------------------------------------------------------

TEST_F(TransactionEngine, TheVersionNamesTheDefinitionsBucket) {
    // The bucket prices Key at 1 instead of 10. The single Gem held below is enough only if the
    // definitions of bucket B are the ones in use.
    Define(R"({"Key":{"Cost":{"Type":"Gem","Amount":1}}})", "B");
    Model->Base = std::make_shared<pryl::IdentData>();
    Model->Base->UserBucket = "B";
    Hold("Gem", 1);
    auto t = Manager.ExecuteTransaction("Key", true, false, 1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->DefinitionVersion, "12|B");
}

// Answers with whatever the test puts in its fields. A null Campaign or Objective means there is
// none, and Throws affects the question for the campaign but not the one for the objective.
class FakeLeague : public kaz::LeagueManager {
public:
    std::shared_ptr<kaz::KazCampaign> Campaign;
    std::shared_ptr<kaz::LeagueObjectiveDefinition> Objective;
    bool Throws = false;
    std::shared_ptr<kaz::KazCampaign> CurrentCampaign() const override {
        if (Throws) throw std::runtime_error("league offline");
        return Campaign;
    }
    std::shared_ptr<kaz::LeagueObjectiveDefinition> GetLeagueObjectiveDefinition() const override {
        return Objective;
    }
    std::shared_ptr<kaz::LeagueGroupDefinition> GetLeagueGroupDefinition() const override { return nullptr; }
};

// Expected has more than two outcomes. It is nullopt when the objective gives the transaction's
// tags no score. It holds a value when the execution scores, or when this cannot be found out,
// even if no campaign can be named.
struct LeagueCase {
    const char* Name;
    bool HasLeague;
    const char* ScoreTag;  // nullptr: no objective
    bool HasCampaign;
    bool Throws;
    const char* Transaction;
    std::optional<std::string> Expected;
};

class LeagueScoring : public TransactionEngine, public ::testing::WithParamInterface<LeagueCase> {};

TEST_P(LeagueScoring, NamesTheLeagueCampaignTheExecutionScoresIn) {
    const auto& c = GetParam();
    if (c.HasLeague) {
        auto league = std::make_shared<FakeLeague>();
        if (c.ScoreTag) {
            league->Objective = std::make_shared<kaz::LeagueObjectiveDefinition>();
            // Scored carries the tags Quest and Score, and one tag with a score is enough.
            league->Objective->scoreForTags.Set(c.ScoreTag, 10);
        }
        if (c.HasCampaign) {
            league->Campaign = std::make_shared<kaz::KazCampaign>();
            league->Campaign->campaignHashId = "L1";
        }
        league->Throws = c.Throws;
        Manager.SetLeagueManager(league);
    } else {
        // Takes away the manager the fixture installed, to run without any league client.
        Manager.SetLeagueManager(nullptr);
    }
    // With neither buy nor consume the transaction needs no stock and is still logged, so just the
    // league lookup varies. The result must be non-null even when the league throws.
    auto t = Manager.ExecuteTransaction(c.Transaction, false, false, 1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->LeagueCampaignHashId, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeagueScoring,
    ::testing::Values(LeagueCase{"Scores", true, "Score", true, false, "Scored", "L1"},
                      LeagueCase{"OtherTag", true, "Build", true, false, "Scored", std::nullopt},
                      LeagueCase{"NoTags", true, "Score", true, false, "Gem", std::nullopt},
                      LeagueCase{"NoObjective", true, nullptr, true, false, "Scored", std::nullopt},
                      LeagueCase{"NoCampaign", true, "Score", false, false, "Scored", ""},
                      LeagueCase{"LeagueFails", true, "Score", true, true, "Scored", ""},
                      LeagueCase{"NoLeagueClient", false, nullptr, false, false, "Scored", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// Uses a bare engine without the fixture. With no data loaded the questions get neutral answers,
// whereas an unknown id raises once definitions are there.
TEST(TransactionEngineWithoutData, ReadsZeroAndRefusesChanges) {
    pryl::TransactionEngine manager;
    EXPECT_EQ(manager.GetItemAmount("Gem"), 0);
    EXPECT_FALSE(manager.changeItemAmount("Gem", 1, 0));
    EXPECT_EQ(manager.GetTimeToNextChange("Gem"), -1);
    EXPECT_FALSE(manager.ContainsTransactionDefinition("Gem"));
    EXPECT_EQ(manager.GetActiveEventAnnouncementToken(), std::nullopt);
}

}  // namespace
