// Definition lookup across the network's transaction campaign, the player's
// user bucket and "Default".
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "framework/KeyNotFoundError.h"

namespace {

using economytest::EconomyTest;
using economytest::ParseDefinitions;
using CampaignList = pryl::CampaignTransactionDefinitionManager::CampaignList;

// Both overloads reduce a result to its ids in their given order, so the tests can check order and
// content in one comparison.
std::vector<std::string> ids(const pryl::TransactionDefinitions& defs) { return defs.Keys(); }

std::vector<std::string> ids(const std::vector<std::shared_ptr<pryl::TransactionDefinition>>& defs) {
    std::vector<std::string> out;
    for (auto& d : defs) out.push_back(d->Id());
    return out;
}

// Gives the lookups two loaded buckets to choose from. "Default" has Gem, Coin and Chest; "B" has
// a cheaper Chest and BucketOnly, an id that "Default" lacks.
class DefinitionLookup : public EconomyTest {
protected:
    DefinitionLookup() {
        Define(R"({"Gem":{"Tags":["Currency"]},"Coin":{"Tags":["Currency"]},"Chest":{"Cost":{"Type":"Gem","Amount":10}}})");
        Define(R"({"Chest":{"Cost":{"Type":"Gem","Amount":8}},"BucketOnly":{"Tags":["Currency"]}})", "B");
        // Both sources are static and capture this object, so they must not outlive it; the base
        // fixture's destructor clears them. They read the members at each call, which lets a test
        // change the time or the campaigns between two lookups.
        kaz::KazCampaign::NowSource = [this] { return now; };
        pryl::CampaignTransactionDefinitionManager::CampaignListSource = [this] { return &campaigns; };
    }

    // An empty optional stands for a player whose bucket is not known. The identity is replaced as
    // a whole, so nothing is left from an earlier call.
    void InBucket(std::optional<std::string> bucket) {
        Model->Base = std::make_shared<pryl::IdentData>();
        Model->Base->UserBucket = std::move(bucket);
    }

    std::shared_ptr<kaz::KazCampaign> AddCampaign(std::string hash, std::int64_t start, std::int64_t end,
                                                  const std::string& definitions,
                                                  std::string type = "TransactionDefinition") {
        auto c = std::make_shared<kaz::KazCampaign>();
        c->campaignHashId = std::move(hash);
        c->startTime = start;
        c->endTime = end;
        c->campaignType = std::move(type);
        c->transactionData = std::make_shared<kaz::KazTransactionDefinitions>();
        // An empty text leaves transactions unset, which is not the same as an empty set of
        // definitions.
        if (!definitions.empty()) {
            pryl::TransactionDefinitions raw;
            EXPECT_TRUE(engine::json::TryParse(definitions, raw));
            // The records go in as parsed, without ids or bucket filled in, so a test that reads a
            // UserBucket from them shows that the lookup normalised them.
            c->transactionData->transactions = raw;
        }
        campaigns.push_back(c);
        return c;
    }

    // Campaign times in the tests are chosen around this value. A campaign runs from its start up
    // to, but not including, its end.
    std::int64_t now = 1000;
    CampaignList campaigns;
};

TEST_F(DefinitionLookup, DefaultOnlyForPlayersWithoutAUsableBucket) {
    // "Unloaded" is a bucket for which no definitions exist. It must fall back to "Default" just
    // like a player without a bucket.
    for (auto bucket : {std::optional<std::string>("Default"), std::optional<std::string>("Unloaded"),
                        std::optional<std::string>()}) {
        InBucket(bucket);
        EXPECT_EQ(Model->GetTransactionDefinition("Chest")->Cost->Amount, 10) << bucket.value_or("null");
        EXPECT_EQ(Model->GetTransactionDefinition("Chest")->UserBucket, "Default");
    }
    // Without any identity the lookup still has to work. BucketOnly then raises an error, because
    // it exists only in "B" and this player is not in that bucket.
    Model->Base.reset();
    EXPECT_EQ(Model->GetTransactionDefinition("Chest")->Cost->Amount, 10);
    EXPECT_THROW(Model->GetTransactionDefinition("BucketOnly"), pryl::KeyNotFoundError);
}

TEST_F(DefinitionLookup, AUserBucketOverridesOnlyIdsThatDefaultDefines) {
    InBucket("B");
    EXPECT_EQ(Model->GetTransactionDefinition("Chest")->Cost->Amount, 8);
    EXPECT_EQ(Model->GetTransactionDefinition("Chest")->UserBucket, "B");
    // An id only the bucket has: found by id, but not contained and not merged.
    EXPECT_EQ(Model->GetTransactionDefinition("BucketOnly")->UserBucket, "B");
    EXPECT_FALSE(Model->ContainsTransactionDefinition("BucketOnly"));
    auto merged = Model->GetMergedDefinitions();
    // The order is that of "Default", with the bucket's Chest put in the old one's place.
    EXPECT_EQ(ids(merged), (std::vector<std::string>{"Gem", "Coin", "Chest"}));
    EXPECT_EQ(merged.At("Chest")->Cost->Amount, 8);
    // BucketOnly has the tag too, but tag searches leave it out just as the merge does.
    EXPECT_EQ(ids(Model->GetTransactionDefinitionsWithTag("Currency")), (std::vector<std::string>{"Gem", "Coin"}));
}

TEST_F(DefinitionLookup, AnActiveCampaignWinsEverywhereAndAddsItsNewIdsLast) {
    InBucket("B");
    AddCampaign("h1", 900, 2000,
                R"({"Coin":{"Tags":["Sale"],"Properties":{"IsPromoEffect":""}},"SaleChest":{"Tags":["Currency"]}})");
    auto coin = Model->GetTransactionDefinition("Coin");
    // The hash becomes part of the bucket name, so a record shows which campaign it came from.
    EXPECT_EQ(coin->UserBucket, "KazCampaign#h1");
    EXPECT_TRUE(Model->ContainsTransactionDefinition("SaleChest"));
    EXPECT_EQ(ids(Model->GetMergedDefinitions()), (std::vector<std::string>{"Gem", "Coin", "Chest", "SaleChest"}));
    // Coin drops out because the campaign replaces the whole record: its version has only the tag
    // Sale, and the Currency tag from "Default" is not carried over.
    EXPECT_EQ(ids(Model->GetTransactionDefinitionsWithTag("Currency")),
              (std::vector<std::string>{"Gem", "SaleChest"}));
    // One matching tag is enough; no definition has the tag "Nothing".
    EXPECT_EQ(ids(Model->GetTransactionDefinitionsWithTags({"Sale", "Nothing"})), (std::vector<std::string>{"Coin"}));
    EXPECT_EQ(ids(Model->GetTransactionDefinitionsWithProperty("IsPromoEffect")), (std::vector<std::string>{"Coin"}));
    // The campaign's record is normalised in place: the same object every time.
    EXPECT_EQ(Model->GetTransactionDefinition("Coin"), coin);
    EXPECT_EQ(campaigns[0]->transactionData->transactions->At("Coin"), coin);
}

struct InactiveCase {
    const char* Name;
    const char* Hash;
    std::int64_t Start, End;
    // When false, the campaign is added with its transactions unset.
    bool WithTransactions;
    const char* Type;
};

// The base already derives from the gtest test class, so the parameter comes in through the
// interface. TestWithParam would bring in that class a second time.
class InactiveCampaign : public DefinitionLookup, public ::testing::WithParamInterface<InactiveCase> {};

TEST_P(InactiveCampaign, ContributesNothing) {
    const auto& c = GetParam();
    AddCampaign(c.Hash, c.Start, c.End, c.WithTransactions ? R"({"SaleChest":{}})" : "", c.Type);
    // Containment, lookup and merge are all checked, since an inactive campaign must be ignored by
    // each of them.
    EXPECT_FALSE(Model->ContainsTransactionDefinition("SaleChest"));
    EXPECT_THROW(Model->GetTransactionDefinition("SaleChest"), pryl::KeyNotFoundError);
    EXPECT_EQ(ids(Model->GetMergedDefinitions()), (std::vector<std::string>{"Gem", "Coin", "Chest"}));
}

// Each case breaks one condition of an otherwise active campaign. With the time at 1000, a start
// of 1001 is still ahead and an end of 1000 has already passed. A hash of blanks counts as none.
INSTANTIATE_TEST_SUITE_P(Cases, InactiveCampaign,
                         ::testing::Values(InactiveCase{"BlankHash", "  ", 900, 2000, true, "TransactionDefinition"},
                                           InactiveCase{"NoTransactions", "h", 900, 2000, false,
                                                        "TransactionDefinition"},
                                           InactiveCase{"NotStarted", "h", 1001, 2000, true, "TransactionDefinition"},
                                           InactiveCase{"EndedNow", "h", 900, 1000, true, "TransactionDefinition"},
                                           InactiveCase{"OtherKind", "h", 900, 2000, true, "Promo"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DefinitionLookup, TheLaterStartWinsAndTheNetworksListKeepsItsOrder) {
    AddCampaign("early", 100, 2000, R"({"Coin":{"Cost":{"Amount":1}}})");
    AddCampaign("late", 500, 2000, R"({"Coin":{"Cost":{"Amount":2}}})");
    AddCampaign("ended", 800, 900, R"({"Coin":{"Cost":{"Amount":3}}})");
    // "ended" has the latest start, 800, but its end of 900 lies before 1000, so it is out. Of the
    // other two, 500 beats 100 although "late" comes second in the list.
    EXPECT_EQ(Model->GetTransactionDefinition("Coin")->UserBucket, "KazCampaign#late");
    // Leagues and popups read the list in the back end's order.
    EXPECT_EQ(*campaigns[0]->campaignHashId, "early");
    EXPECT_EQ(*campaigns[1]->campaignHashId, "late");
    EXPECT_EQ(*campaigns[2]->campaignHashId, "ended");
    // The campaign ends: the next lookup sees "Default" again.
    now = 2000;
    // Both remaining campaigns end at exactly 2000. Nothing from the earlier lookup may be kept,
    // or Coin would still show the campaign's record.
    EXPECT_EQ(Model->GetTransactionDefinition("Coin")->UserBucket, "Default");
}

TEST_F(DefinitionLookup, CaseMattersInIds) {
    EXPECT_TRUE(Model->ContainsTransactionDefinition("Gem"));
    EXPECT_FALSE(Model->ContainsTransactionDefinition("gem"));
}

TEST(DefinitionLookupBeforeLoad, ContainmentAnswersFalseAndLookupsRaise) {
    pryl::DataModel model;
    EXPECT_FALSE(model.TransactionsReady());
    // Asking whether an id exists is allowed before the definitions are loaded and simply gives
    // false. Calls that must return something have nothing to give and throw.
    EXPECT_FALSE(model.ContainsTransactionDefinition("Gem"));
    EXPECT_THROW(model.GetTransactionDefinition("Gem"), pryl::KeyNotFoundError);
    EXPECT_THROW(model.GetMergedDefinitions(), pryl::KeyNotFoundError);
    pryl::TransactionDefinitionBuckets buckets;
    buckets.Set("Default", ParseDefinitions(R"({"Gem":{}})", "Default"));
    // Setting the buckets is what makes the model ready. It has no player identity here, so Gem is
    // found through "Default".
    model.SetTransactionDefinitions(buckets);
    EXPECT_TRUE(model.TransactionsReady());
    EXPECT_TRUE(model.ContainsTransactionDefinition("Gem"));
}

TEST(MergeTransactionDefinitions, ReplacesInPlaceAndAppendsNewIds) {
    auto a = ParseDefinitions(R"({"A":{},"B":{},"C":{}})", "Default");
    auto b = ParseDefinitions(R"({"D":{},"B":{}})", "X");
    auto merged = pryl::DataModel::MergeTransactionDefinitions(&a, &b);
    // B keeps its second place although b lists it after D, and D goes to the end as a new id.
    EXPECT_EQ(ids(merged), (std::vector<std::string>{"A", "B", "C", "D"}));
    // The pointers are compared: the merged dictionary shares its records with the inputs, so
    // changing one through the result changes it for the source too.
    EXPECT_EQ(merged.At("B"), b.At("B"));
    EXPECT_EQ(a.At("B")->UserBucket, "Default");  // the old dictionary is not changed
    // Either side may be null and counts as empty. With only b given, the result has b's own
    // order.
    EXPECT_TRUE(pryl::DataModel::MergeTransactionDefinitions(nullptr, nullptr).empty());
    EXPECT_EQ(ids(pryl::DataModel::MergeTransactionDefinitions(nullptr, &b)), (std::vector<std::string>{"D", "B"}));
}

}  // namespace
