// The JSON forms of the economy records and the normalising of loaded definitions.
#include <gtest/gtest.h>

#include <cmath>

#include "EconomyFixture.h"
#include "engine/Json.h"
#include "framework/IdentData.h"
#include "framework/SaveTransferObject.h"
#include "framework/Transaction.h"
#include "framework/TransactionDefinition.h"

namespace {

using economytest::ParseDefinitions;
using economytest::TestRoot;
using engine::json::Dump;
using engine::json::ToJson;
using pryl::TransactionDefinition;

// The input lists Amount before StartAmount, but the output puts StartAmount first, because the
// order comes from the record and not from the loaded text. Unset members are written as null and
// not left out, except Properties, which becomes an empty object.
TEST(TransactionDefinitionJson, WritesEveryMemberInOrderWithNulls) {
    auto defs = ParseDefinitions(R"({"Key": {"Cost": {"Type": "Gem", "Amount": 10, "StartAmount": 3}}})", "Default");
    EXPECT_EQ(Dump(ToJson(*defs.At("Key"))),
              R"({"TransactionId":"Key","UserBucket":"Default",)"
              R"("Cost":{"Type":"Gem","StartAmount":3,"LastUpdate":0.0,"Amount":10},)"
              R"("Result":null,"Results":null,"RandomResults":null,"ChangeOverTime":null,"Tags":null,"Properties":{}})");
}

TEST(TransactionDefinitionJson, WritesResultsRandomResultsAndRegeneration) {
    auto defs = ParseDefinitions(R"({"Box": {
        "Result": {"Type": "Coin", "Amount": 5},
        "Results": [{"Type": "Coin", "Amount": 1}, null],
        "RandomResults": [{"Chances": [{"Type": "Gem", "Amount": 2, "Chance": 1, "NormalizedChance": 7}]},
                          {"Tags": {"Fruit": 1}, "Amount": 3}],
        "ChangeOverTime": {"Amount": 1, "Timer": 60},
        "Tags": ["Loot"], "Properties": {"SKU": "box"}}})",
                                 "Default");
    // Several values here are not in the input. The definition has no Cost, so normalising adds
    // one with Amount 1 and no Type. The written NormalizedChance of 7 gives way to 1/1 = 1.0. Min
    // and Max take their defaults, with Max at the largest 32-bit signed integer. The null inside
    // Results stays in its place, so positions in the list do not shift.
    EXPECT_EQ(Dump(ToJson(*defs.At("Box"))),
              R"({"TransactionId":"Box","UserBucket":"Default",)"
              R"("Cost":{"Type":null,"StartAmount":0,"LastUpdate":0.0,"Amount":1},)"
              R"("Result":{"Type":"Coin","LastUpdate":0.0,"Amount":5},)"
              R"("Results":[{"Type":"Coin","LastUpdate":0.0,"Amount":1},null],)"
              R"("RandomResults":[)"
              R"({"Tags":null,"Chances":[{"NormalizedChance":1.0,"Chance":1.0,"Type":"Gem","LastUpdate":0.0,"Amount":2}],)"
              R"("Type":null,"LastUpdate":0.0,"Amount":0},)"
              R"({"Tags":{"Fruit":1.0},"Chances":null,"Type":null,"LastUpdate":0.0,"Amount":3}],)"
              R"("ChangeOverTime":{"Amount":1,"Timer":60,"Min":0,"Max":2147483647},)"
              R"("Tags":["Loot"],"Properties":{"SKU":"box"}})");
}

TEST(TransactionJson, WritesFlagsAsReadOnlyBooleansAndReadsThemBack) {
    // The two true arguments become Flags 3: buying counts 1 and consuming counts 2. The last
    // argument is the Amount, which the JSON writes after Info.
    pryl::Transaction t("Chest", 120.5, 8, "12|Default", std::nullopt, true, true, 1);
    t.Info = "Gem:5";
    const std::string text = Dump(ToJson(t));
    EXPECT_EQ(text, R"({"TransactionId":"Chest","Timestamp":120.5,"SaveCount":8,"DefinitionVersion":"12|Default",)"
                    R"("LeagueCampaignHashId":null,"Info":"Gem:5","Amount":1,"Flags":3,"IsBuy":true,"IsConsume":true})");

    // Comparing the two dumps checks each written member at once, so a new member is covered as
    // soon as it appears in the JSON.
    pryl::Transaction back;
    ASSERT_TRUE(engine::json::TryParse(text, back));
    EXPECT_EQ(Dump(ToJson(back)), text);
    // The booleans are derived: a text that contradicts them keeps its Flags.
    ASSERT_TRUE(engine::json::TryParse(R"({"Flags":2,"IsBuy":true})", back));
    // The record still held Flags 3 from the round trip. The new text sets it to 2, the consume
    // part alone, so IsBuy turns false although the text says true.
    EXPECT_FALSE(back.IsBuy());
    EXPECT_TRUE(back.IsConsume());
}

TEST(TransactionText, JoinsItsValuesWithDashes) {
    pryl::Transaction t("Chest", 100, 3, "12|Default", std::string("L1"), true, false, 2);
    // The order is id, amount, timestamp, save count, definition version, flags and info. The
    // league hash "L1" was given but does not appear. Flags is 1, since only buying is set, and
    // the unset Info leaves a dash at the end. The whole timestamp has no decimals here, while the
    // JSON forms write such numbers as 0.0.
    EXPECT_EQ(t.ToString(), "Chest-2-100-3-12|Default-1-");
    t.Info = "Gem:5|Coin:1";
    t.Timestamp = 0.25;
    EXPECT_EQ(t.ToString(), "Chest-2-0.25-3-12|Default-1-Gem:5|Coin:1");
}

TEST(InventoryJson, HoldsOnlyLastUpdateAndAmountAndTakesTheTypeFromTheKey) {
    pryl::Inventory inventory;
    // The entry names no type, so its key is the sole source. Writing the type out as well would
    // change the form of the save, which the last check guards against.
    ASSERT_TRUE(engine::json::TryParse(R"({"Premium":{"LastUpdate":0.0,"Amount":5}})", inventory));
    pryl::DataModel model;
    model.SetItems(inventory);
    const auto& item = model.Items().At("Premium");
    EXPECT_EQ(item->Type, "Premium");
    EXPECT_EQ(item->Amount, 5);
    EXPECT_EQ(Dump(ToJson(model.Items())), R"({"Premium":{"LastUpdate":0.0,"Amount":5}})");
}

TEST(InventoryJson, DropsEntriesWithoutContent) {
    // The sink is created before the parse, so a warning is caught whether parsing or SetItems
    // writes it.
    engine::CapturingLogSink log;
    pryl::Inventory inventory;
    ASSERT_TRUE(engine::json::TryParse(R"({"Gem":null,"Coin":{"Amount":2}})", inventory));
    pryl::DataModel model;
    model.SetItems(inventory);
    // A null entry must not survive as a key with an empty pointer, because callers go straight
    // through At, as the Coin check does. Coin gives no LastUpdate and is still accepted.
    EXPECT_FALSE(model.Items().Contains("Gem"));
    EXPECT_EQ(model.Items().At("Coin")->Amount, 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Gem"));
}

TEST(IdentDataJson, WritesNullsForUnsetTexts) {
    pryl::IdentData ident;
    ident.UserId = "u1";
    ident.UserBucket = "B";
    ident.CreationTime = 1700000000;
    // Seven texts are part of this form and the five left unset are still written, so a reader
    // finds the same members each time. CreationTime is a whole number and gets no decimal point.
    EXPECT_EQ(Dump(ToJson(ident)),
              R"({"PushToken":null,"AuthToken":null,"UserId":"u1","IdentId":null,"GameId":null,"UserBucket":"B",)"
              R"("Platform":null,"TransactionVersion":null,"CreationTime":1700000000})");
}

TEST(SaveTransferObjectJson, HasMetaAndWrapper) {
    pryl::SaveTransferObject transfer;
    transfer.Wrapper = "H4sI";
    // Meta is written although nothing was set in it. Wrapper is a plain text here, while in the
    // core data of the tests below it is an object.
    EXPECT_EQ(Dump(ToJson(transfer)), R"({"Meta":{"Hash":null,"Error":null,"RealTimediff":0.0},"Wrapper":"H4sI"})");
}

TEST(CoreDataJson, WritesTheWrapperValuesInsideAndAtTheTopLevel) {
    TestRoot root;
    root.Game().Level = 4;
    root.SetSaveCount(7);
    root.SetLastUpdateTime(3600.5);
    root.SetVersion("1.4.12");
    root.PastPromotions().Set("SummerSale", 7200);
    root.ProgressPromoStartTimes().Set("Level10", 1767225600);

    // One string serves both places, so the test fails if the copy inside the wrapper and the one
    // at the top level ever differ. Promotion times in PastPromotions are floating point (7200.0),
    // while the start times are whole numbers.
    const std::string values =
        R"("SaveCount":7,"LastUpdateTime":3600.5,"Version":"1.4.12","PastPromotions":{"SummerSale":7200.0},)"
        R"("ProgressPromoStartTimes":{"Level10":1767225600})";
    // Apart from Level, the Game members are the defaults of a new save. Level belongs to the
    // derived test save and follows the members of its base.
    const std::string expected =
        R"({"Meta":{"Hash":null,"Error":null,"RealTimediff":0.0},"Wrapper":{"Game":{"Language":"English",)"
        R"("MusicEnabled":true,"SoundEnabled":true,"ConfirmationEnabled":true,"EventRewards":[],"EventAnnounced":"",)"
        R"("EventRunning":"","EventJoined":"","EventUnlocked":false,"NewItemInInventory":false,"NewItems":{},)"
        R"("OfferWallEventIds":[],"Level":4},)" +
        values + "}," + values + "}";
    const std::string text = Dump(ToJson(root));
    EXPECT_EQ(text, expected);

    // Reading into a second root proves that the text alone carries the state. SaveCount is read
    // through the Wrapper at the end, to show that the value arrives there and not just at the top
    // level.
    TestRoot back;
    ASSERT_TRUE(engine::json::TryParse(text, back));
    EXPECT_EQ(Dump(ToJson(back)), text);
    EXPECT_EQ(back.Game().Level, 4);
    EXPECT_EQ(back.Wrapper->SaveCount(), 7);
}

TEST(CoreDataJson, ANewRootWritesNullVersionAndEmptyDictionaries) {
    TestRoot root;
    const std::string text = Dump(root.WriteJson());
    // Searching for a part keeps this test independent of the Game defaults. The unset Version is
    // null, but the untouched dictionaries are empty objects, so a reader need not handle null for
    // them.
    EXPECT_NE(text.find(R"("SaveCount":0,"LastUpdateTime":0.0,"Version":null,"PastPromotions":{},)"
                        R"("ProgressPromoStartTimes":{}})"),
              std::string::npos)
        << text;
}

TEST(CoreDataJson, TheTopLevelCopiesWinOverTheWrapper) {
    TestRoot root;
    ASSERT_TRUE(engine::json::TryParse(
        R"({"Wrapper":{"Game":{"Level":2},"SaveCount":3,"LastUpdateTime":10.0,"Version":"a"},"SaveCount":5})", root));
    // The top level says 5 and the wrapper 3, so 5 wins, and the wrapper itself must report it
    // too. LastUpdateTime and Version are missing at the top level and keep the wrapper's 10.0 and
    // "a": a missing copy must not reset a value.
    EXPECT_EQ(root.SaveCount(), 5);
    EXPECT_EQ(root.Wrapper->SaveCount(), 5);
    EXPECT_EQ(root.LastUpdateTime(), 10.0);
    EXPECT_EQ(root.Version(), "a");
    EXPECT_EQ(root.Game().Level, 2);
}

TEST(CoreDataJson, NullWrapperOrGameKeepsAUsableRoot) {
    TestRoot root;
    // A null in the text must not leave a null pointer behind, since Game() and Wrapper are used
    // without a check throughout these tests. The same root then takes a second text, where
    // SaveCount is still read beside a null Game.
    ASSERT_TRUE(engine::json::TryParse(R"({"Wrapper":null})", root));
    ASSERT_NE(root.Wrapper, nullptr);
    ASSERT_TRUE(engine::json::TryParse(R"({"Wrapper":{"Game":null,"SaveCount":1}})", root));
    ASSERT_NE(root.Wrapper->Game, nullptr);
    EXPECT_EQ(root.SaveCount(), 1);
}

TEST(CoreDataJson, AWrongTypeIsAnErrorNamingTheMember) {
    TestRoot root;
    std::string error;
    // Parsing reports failure through its result and puts the reason into the optional text. The
    // name of the member has to be in it, or a broken save could not be traced to the value at
    // fault.
    EXPECT_FALSE(engine::json::TryParse(R"({"Wrapper":{"Game":{"Level":"high"}}})", root, &error));
    EXPECT_NE(error.find("Level"), std::string::npos) << error;
}

// ---- normalising ------------------------------------------------------------

struct ChanceCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* Name;
    // A JSON array, pasted as it is into the definition text that the test builds.
    const char* Chances;
    // One share for each chance, in the order of the array.
    std::vector<float> Expected;
};

class ChanceNormalising : public ::testing::TestWithParam<ChanceCase> {};

TEST_P(ChanceNormalising, DividesEachChanceByTheSingleSum) {
    const auto& c = GetParam();
    auto defs = ParseDefinitions(std::string(R"({"Box":{"RandomResults":[{"Chances":)") + c.Chances + "}]}}",
                                 "Default");
    const auto& chances = *defs.At("Box")->RandomResults->at(0)->Chances;
    // This stops the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(chances.size(), c.Expected.size());
    for (size_t i = 0; i < chances.size(); ++i) {
        // Dividing by a sum of zero would give NaN. The float comparison would fail on it as well,
        // but this check names the cause.
        EXPECT_FALSE(std::isnan(chances[i]->NormalizedChance));
        EXPECT_FLOAT_EQ(chances[i]->NormalizedChance, c.Expected[i]) << i;
    }
}

// Chances 1, 1, 2 add up to 4 and give 0.25, 0.25, 0.5. Chances 3 and 1 give 0.75 and 0.25,
// whatever shares the text claimed. When the sum is 0, each share is 0, so no entry can be drawn
// by its share.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChanceNormalising,
    ::testing::Values(
        ChanceCase{"OneOneTwo", R"([{"Chance":1},{"Chance":1},{"Chance":2}])", {0.25f, 0.25f, 0.5f}},
        ChanceCase{"WrittenNormalisedIsReplaced",
                   R"([{"Chance":3,"NormalizedChance":0.9},{"Chance":1,"NormalizedChance":0.9}])", {0.75f, 0.25f}},
        ChanceCase{"ZeroSumHasNoUsableChance", R"([{"Chance":0},{"Chance":0}])", {0.0f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DefinitionNormalising, TagWeightsBecomeSharesInTheirOrder) {
    auto defs = ParseDefinitions(R"({"Box":{"RandomResults":[{"Tags":{"Veg":3,"Fruit":1}}]}})", "Default");
    const auto& tags = *defs.At("Box")->RandomResults->at(0)->Tags;
    // The keys keep the order of the text and are not sorted, which would put Fruit first. The
    // shares replace the weights in the same dictionary: 3 of 4 and 1 of 4.
    EXPECT_EQ(tags.Keys(), (std::vector<std::string>{"Veg", "Fruit"}));
    EXPECT_FLOAT_EQ(tags.At("Veg"), 0.75f);
    EXPECT_FLOAT_EQ(tags.At("Fruit"), 0.25f);
}

TEST(DefinitionNormalising, TwiceGivesTheSameChancesAndWeights) {
    auto defs = ParseDefinitions(R"({"Box":{"RandomResults":[{"Chances":[{"Chance":1},{"Chance":2}]},
                                                             {"Tags":{"A":1,"B":2,"C":4}}]}})",
                                 "Default");
    // The sums 3 and 7 give shares that binary floats cannot hold exactly, so a second pass that
    // shifted a value by rounding would show up in the text. Tag weights are the delicate part, as
    // their shares overwrite the written numbers and the second pass starts from those shares.
    const std::string once = Dump(ToJson(*defs.At("Box")));
    auto again = pryl::CampaignTransactionDefinitionManager::CreateTransactionDefinitions(defs, "Default");
    EXPECT_EQ(again.At("Box"), defs.At("Box"));  // normalised in place, not copied
    EXPECT_EQ(Dump(ToJson(*again.At("Box"))), once);
}

TEST(DefinitionNormalising, FillsIdBucketAndDefaultCost) {
    auto defs = ParseDefinitions(R"({"Gem":{"TransactionId":"Other","UserBucket":"X"}})", "  ");
    const auto& gem = *defs.At("Gem");
    // The dictionary key beats the TransactionId in the text. The bucket passed in decides as
    // well: a blank one turns into "Default" and not into the written "X".
    EXPECT_EQ(gem.TransactionId, "Gem");
    EXPECT_EQ(gem.UserBucket, "Default");
    // Lookups elsewhere read Cost without a null check, so a definition without one gets a cost of
    // amount 1 and no type.
    ASSERT_NE(gem.Cost, nullptr);
    EXPECT_EQ(gem.Cost->Amount, 1);
    EXPECT_EQ(gem.Cost->StartAmount, 0);
    EXPECT_FALSE(gem.Cost->Type.has_value());
    EXPECT_EQ(ParseDefinitions(R"({"Gem":{}})", "B").At("Gem")->UserBucket, "B");
}

TEST(DefinitionNormalising, ARandomResultWithoutChancesOrTagsAndNullEntriesDoNotFailTheLoad) {
    engine::CapturingLogSink log;
    // One bad entry must not cost the player the others. The null definition is dropped with a
    // warning that names it, while Box stays although its random results hold an empty record and
    // a null.
    auto defs = ParseDefinitions(R"({"Box":{"RandomResults":[{}, null]}, "Broken": null, "Gem": {}})", "Default");
    EXPECT_TRUE(defs.Contains("Box"));
    EXPECT_TRUE(defs.Contains("Gem"));
    EXPECT_FALSE(defs.Contains("Broken"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Broken"));
}

}  // namespace
