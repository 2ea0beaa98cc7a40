// Store purchases between the platform manager and the phone store: the
// product is granted only through its transaction, confirmed with the store
// only after the cloud save, and every store order is granted exactly once,
// whether the store reports it twice, after a failed save, or after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Settings.h"
#include "framework/AppManagers.h"
#include "framework/SaveSchedule.h"
#include "framework/TransactionEngine.h"
#include "framework/GenericPopupContext.h"
#include "platform/MobileIAPProvider.h"
#include "platform/PlatformManager.h"
#include "platform/PurchaseOrderLedger.h"
#include "framework/Tracking.h"
#include "framework/TrackingProvider.h"
#include "sdk/Services.h"
#include "sdk/TaskThreads.h"
#include "support/FakeStoreSdk.h"
#include "support/StartupHarness.h"

namespace {

namespace fs = std::filesystem;
using pryl::GameLoadingState;
using pryl::MobileIAPProvider;
using testsupport::FakeStoreSdk;
using testsupport::ReplyMode;
using testsupport::StartupHarness;

// Two definitions share the SKU "gems_small" (a sale price of the same store product).
constexpr const char* StoreDefinitions = R"({
  "Gem": {}, "Coin": {"Cost": {"Type": "Gem", "Amount": 0}}, "RLM": {}, "Premium": {},
  "GemsSmall": {"Cost": {"Type": "RLM", "Amount": -99}, "Result": {"Type": "Premium", "Amount": 100},
                "Properties": {"SKU": "gems_small"}},
  "GemsSmallSale": {"Cost": {"Type": "RLM", "Amount": -99}, "Result": {"Type": "Premium", "Amount": 150},
                    "Properties": {"SKU": "gems_small"}},
  "GemsBig": {"Cost": {"Type": "RLM", "Amount": -499}, "Result": {"Type": "Premium", "Amount": 600},
              "Properties": {"SKU": "gems_big"}}
})";

// One reported validation, kept so a test can compare the product name, currency and cents that
// analytics received.
struct Validation {
    bool Success = false;
    std::string ProductName;
    std::string Currency;
    std::int32_t ValueInCent = 0;
};

// Hears the purchase reports of the analytics facade.
class PurchaseTracking : public pryl::TrackingProvider {
public:
    std::vector<Validation> Validations;
    std::vector<std::string> Clicks;

    void TrackException(const std::string&, const std::exception*) override {}
    void TrackEvent(const std::string&) override {}
    void TrackEvent(const std::string&, const pryl::TrackingParameters&) override {}
    void TrackTransaction(const std::string&, bool, bool, std::int32_t) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void TrackClickIAPButton(const std::string& transactionId, const std::string&) override {
        Clicks.push_back(transactionId);
    }
    void TrackPurchaseValidationDone(bool success, const std::string& productName, const std::string& currency,
                                     std::int32_t valueInCent, const std::string&) override {
        Validations.push_back({success, productName, currency, valueInCent});
    }
};

// What the buyer's callback was told. Purchase means the goods were granted, Validation that the
// save which counts succeeded, so true with false is possible: granted, but the cloud save failed.
// The default comparison lets tests check whole lists, and with them the number of answers.
struct Answer {
    bool Purchase = false;
    bool Validation = false;
    std::optional<std::string> OrderId;
    bool operator==(const Answer&) const = default;
};

// Runs the real purchase path against a fake store. The store belongs to the fixture and not to
// the harness, so its orders and confirmations outlast a restart of the program.
class StorePurchases : public ::testing::Test {
protected:
    StorePurchases() { MakeHarness(); }
    // The harness goes first and its background work is waited for before the store is taken out,
    // so no running task loses the store it is using. The attribution hooks capture locals of the
    // test body by reference and must not reach the next test. Removal takes an error code because
    // a destructor should not throw.
    ~StorePurchases() override {
        h.reset();
        sdk::TaskThreads::WaitIdle(5.0);
        sdk::Services::SetStore(nullptr);
        MobileIAPProvider::Attribution() = {};
        std::error_code ec;
        if (!backup.empty()) fs::remove_all(backup, ec);
    }

    // Definitions can still be replaced between this call and Start. The recorder is new each
    // time, so after a restart it holds reports of the second run alone.
    void MakeHarness() {
        h = std::make_unique<StartupHarness>();
        h->Definitions = StoreDefinitions;
        sdk::Services::SetStore(store);
        tracking = std::make_shared<PurchaseTracking>();
        pryl::Tracking::AddTrackingProvider(tracking);
    }

    // The numeric price with its currency and the display text are separate inputs. They differ on
    // purpose here, euros against a dollar sign, so a test can tell which of them a result came
    // from.
    void CatalogueProducts() {
        store->AddProduct("gems_small", "Small gems", "EUR", 1.19, "$1.19");
        store->AddProduct("gems_big", "Big gems", "EUR", 4.99, "$4.99");
    }

    // Registered, cloud save on, a time source, the store's products fetched.
    // Without cloud save, or unregistered (a guest), nothing is uploaded.
    void Start(bool catalogue = true, bool cloudSave = true, bool registered = true) {
        // The catalogue must be filled before the game starts, because the provider fetches
        // products during start-up. Tests that pass false set up their own products or expect the
        // store to stay closed.
        if (catalogue) CatalogueProducts();
        h->UseTimeServer();
        h->Remote.CloudSave = cloudSave;
        if (registered) h->Platform.Register("u1", "token1");
        h->Network.SetReady(true);
        h->StartMain();
        // An ASSERT returns from the function it stands in, here Start and not the calling test.
        ASSERT_TRUE(h->StepUntilState(GameLoadingState::RUNNING));
        ASSERT_TRUE(h->WaitForTrustedClock());
        // The device's first sync (it has no save yet) is over.
        const bool uploads = cloudSave && registered;
        // Waiting for the first upload keeps it from being mistaken for the save of a purchase;
        // the tests that hold uploads rely on finding exactly one pending. After a restart, or
        // when nothing is uploaded, no first upload is expected and idle saving is enough.
        ASSERT_TRUE(h->StepUntil(
            [&] {
                return !Saving().SaveInProgress() && !Data().IsWaitingForSave() &&
                       (restarted || !uploads || !h->Remote.Uploads.empty());
            },
            300));
        if (catalogue) {
            ASSERT_TRUE(h->StepUntil([&] { return Platform().GetPurchaseProviderInitialized(); }, 60));
        }
        Settle();
    }

    // A restart of the program on the same profile: the settings and the
    // save files are what the first run left on disk.
    void Restart() {
        // Settings are flushed and background writes finished before the copy, otherwise the
        // second run would start from an incomplete profile.
        engine::Settings::FlushAll();
        sdk::TaskThreads::WaitIdle(5.0);
        // The seed and the address of the fixture keep the directories of tests running side by
        // side apart.
        backup = fs::temp_directory_path() / ("store-restart-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                              "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        // The copy below has no overwrite option and would fail on files already present.
        fs::remove_all(backup);
        // Taken while the first harness still holds its profile, because the next step destroys
        // it.
        fs::copy(h->Profile.Root(), backup, fs::copy_options::recursive);
        h.reset();
        sdk::TaskThreads::WaitIdle(5.0);
        auto previous = store;
        MakeHarness();
        sdk::Services::SetStore(previous);
        // The new harness has a profile of its own, so files it already wrote are replaced. Reopen
        // comes after the copy, so that the settings are read from the restored files.
        fs::copy(backup, h->Profile.Root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        h->Profile.Reopen();
        answers.clear();
        // Tells Start not to wait for a first upload.
        restarted = true;
    }

    // These look their object up on every call, because Restart replaces the whole harness. A
    // reference kept from before a restart would dangle.
    pryl::TransactionEngine& Data() { return *pryl::AppTransactions(); }
    pryl::SaveSchedule& Saving() { return *pryl::AppSaveSchedule(); }
    pryl::PlatformManager& Platform() { return h->Platform; }
    MobileIAPProvider& Provider() { return *h->App.GetComponent<MobileIAPProvider>(); }
    int Premium() { return Data().GetItemAmount("Premium"); }

    // Answers are appended, so a callback that fires twice shows up as a second entry. A refused
    // purchase may answer before Buy returns, which is why some tests check answers without
    // settling.
    void Buy(const std::string& transactionId) {
        Platform().Purchase(transactionId, [this](bool purchase, bool validation, const std::optional<std::string>& id) {
            answers.push_back({purchase, validation, id});
        });
    }
    // Lets events from store threads arrive and the frames handle them.
    void Settle(int frames = 4) {
        for (int i = 0; i < 3; ++i) {
            sdk::TaskThreads::WaitIdle(5.0);
            h->Step(frames);
        }
    }
    // Matches part of a line, so "IAP_RECOVERED" also finds an entry that goes on with the
    // product's title.
    bool InfoShown(const std::string& type) const {
        return h->Log.Contains(engine::LogLevel::Warning, "Info " + type);
    }

    std::shared_ptr<FakeStoreSdk> store = std::make_shared<FakeStoreSdk>();
    std::unique_ptr<StartupHarness> h;
    std::shared_ptr<PurchaseTracking> tracking;
    std::vector<Answer> answers;
    fs::path backup;
    bool restarted = false;
};

// ---- buying -------------------------------------------------------------------------------

TEST_F(StorePurchases, PurchaseGrantsThroughItsTransactionAndIsConfirmedOnlyAfterTheCloudSave) {
    Start();
    store->EventMode = ReplyMode::FromThread;
    // Holding the upload opens the gap between grant and confirmation, so the state in between can
    // be checked.
    h->Remote.HoldUploads = true;
    const int rlmBefore = Data().GetItemAmount("RLM");
    Buy("GemsSmall");
    // Written during the call, before any frame runs, so the bought definition is known even if
    // the program ends before the store answers.
    EXPECT_EQ(engine::Settings::Main().GetString(MobileIAPProvider::LAST_PURCHASE_KEY, ""), "GemsSmall");
    Settle();

    EXPECT_EQ(Premium(), 100) << "the goods are granted when the store reports the payment";
    // The cost is an amount of -99, so paying it raises the RLM count by 99.
    EXPECT_EQ(Data().GetItemAmount("RLM") - rlmBefore, 99) << "the real money spent is counted in cents";
    EXPECT_TRUE(store->Confirmed().empty()) << "not confirmed before the cloud save answered";
    EXPECT_TRUE(answers.empty());
    ASSERT_EQ(h->Remote.PendingUploads(), 1u);

    // The single upload answer releases the confirmation, the callback and the removal of the
    // last-purchase key.
    ASSERT_TRUE(h->Remote.AnswerUpload());
    Settle();
    ASSERT_EQ(store->Confirmed().size(), 1u);
    const std::string order = store->Confirmed()[0];
    EXPECT_EQ(answers, (std::vector<Answer>{{true, true, order}}));
    EXPECT_FALSE(engine::Settings::Main().HasKey(MobileIAPProvider::LAST_PURCHASE_KEY));
    EXPECT_TRUE(h->Log.Contains("ConfirmPurchase: " + order + " Small gems"));
    EXPECT_EQ(tracking->Clicks, std::vector<std::string>{"GemsSmall"});
    ASSERT_EQ(tracking->Validations.size(), 1u);
    EXPECT_TRUE(tracking->Validations[0].Success);
    EXPECT_EQ(tracking->Validations[0].ProductName, "GemsSmall");
    EXPECT_EQ(tracking->Validations[0].Currency, "EUR");
    EXPECT_FALSE(h->Network.SlotReports.empty()) << "the network hears that the game changed";
    // Checks every line logged since the harness was built, start-up included.
    for (const auto& line : h->Log.Lines())
        EXPECT_EQ(line.Text.find("receipt-secret"), std::string::npos) << "a receipt reached the log: " << line.Text;
    // More frames after the end must not grant a second time.
    Settle();
    EXPECT_EQ(Premium(), 100);
}

// Two figures with different sources: the unit price is the store's price without VAT, the revenue
// comes from the cost in the definition.
TEST_F(StorePurchases, NetPriceAndRevenueReachAttributionOnlyWhenValidated) {
    // Set before Start so the rate is there when the game reads its configuration.
    h->RemoteConfig.Fake->SetServerValue("VATPercent", "19");
    std::vector<double> unitPrices, revenues;
    MobileIAPProvider::Attribution().Purchase = [&](const std::string&, const std::string&, int, double net) {
        unitPrices.push_back(net);
    };
    MobileIAPProvider::Attribution().AddIapRevenue = [&](double revenue, const std::string&) {
        revenues.push_back(revenue);
    };
    Start();
    Buy("GemsSmall");
    Settle();
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_EQ(unitPrices.size(), 1u);
    EXPECT_NEAR(unitPrices[0], 1.0, 1e-9) << "1.19 with 19 % VAT is 1.00 net";
    ASSERT_EQ(tracking->Validations.size(), 1u);
    // The same net price in cents: 1.19 / 1.19 = 1.00, so 100 and not 119.
    EXPECT_EQ(tracking->Validations[0].ValueInCent, 100);
    ASSERT_EQ(revenues.size(), 1u);
    // 99 cents from the definition times 0.65 gives 0.6435; the store's 1.19 plays no part.
    EXPECT_NEAR(revenues[0], 0.99 * 0.65, 1e-9);

    // The second purchase is granted but its save fails, so both lists must stay at one entry.
    h->Remote.UploadError = "Code 500: down";
    Buy("GemsBig");
    Settle();
    EXPECT_EQ(unitPrices.size(), 1u) << "an unvalidated purchase is not reported to attribution";
    EXPECT_EQ(revenues.size(), 1u);
}

// Outcome is what the store does with the purchase, Log the line that shows the failure came from
// the expected place.
struct FailedPurchaseCase {
    const char* Name;
    FakeStoreSdk::Outcome Outcome;
    const char* TransactionId;
    const char* Log;
};

class FailedPurchase : public StorePurchases, public ::testing::WithParamInterface<FailedPurchaseCase> {};

// Whatever the reason, a failed purchase must leave nothing behind: no goods, no confirmation, no
// last-purchase key and no purchase in progress. A leftover of the last kind would block the shop,
// so a normal purchase follows.
TEST_P(FailedPurchase, EndsWithOneFailedAnswerAndGrantsNothing) {
    const auto& c = GetParam();
    Start();
    store->NextPurchase = c.Outcome;
    store->EventMode = ReplyMode::FromThread;
    Buy(c.TransactionId);
    Settle();
    EXPECT_EQ(answers, (std::vector<Answer>{{false, false, std::nullopt}}));
    EXPECT_EQ(Premium(), 0);
    EXPECT_TRUE(store->Confirmed().empty());
    EXPECT_FALSE(engine::Settings::Main().HasKey(MobileIAPProvider::LAST_PURCHASE_KEY));
    EXPECT_TRUE(h->Log.Contains(c.Log));
    EXPECT_FALSE(Provider().PurchaseInProgress());

    // The next purchase is not blocked.
    store->NextPurchase = FakeStoreSdk::Outcome::Pay;
    answers.clear();
    Buy("GemsSmall");
    Settle();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].Purchase && answers[0].Validation);
}

// The unknown transaction uses the paying outcome, so its failure can come from nothing but the
// missing definition.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, FailedPurchase,
    ::testing::Values(FailedPurchaseCase{"Cancelled", FakeStoreSdk::Outcome::Cancel, "GemsSmall",
                                         "Purchase failed: Cancelled by the player (UserCancelled)"},
                      FailedPurchaseCase{"Declined", FakeStoreSdk::Outcome::Fail, "GemsBig",
                                         "Purchase failed: Payment declined (PaymentDeclined)"},
                      FailedPurchaseCase{"UnknownTransaction", FakeStoreSdk::Outcome::Pay, "NoSuchPack",
                                         "no transaction definition for the product NoSuchPack"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A definition whose SKU the store does not know must not hold up the rest of the shop.
TEST_F(StorePurchases, ProductTheStoreDidNotDeliverCannotBeBought) {
    store->AddProduct("gems_small", "Small gems", "EUR", 1.19, "$1.19");  // no "gems_big"
    Start(false);
    // Start does not wait for the provider when the catalogue is left to the test, so the wait is
    // done here.
    ASSERT_TRUE(h->StepUntil([&] { return Platform().GetPurchaseProviderInitialized(); }, 60));
    h->Step(30);
    EXPECT_TRUE(Platform().GetPurchaseProviderInitialized()) << "one missing product leaves the others on sale";
    EXPECT_GT(store->PurchaseFetches(), 0) << "pending orders of the others are still completed";
    Buy("GemsBig");
    // Checked without settling: the refusal comes during the call, and the store's purchase list
    // stays empty.
    EXPECT_EQ(answers, (std::vector<Answer>{{false, false, std::nullopt}}));
    EXPECT_TRUE(h->Log.Contains("Product not yet loaded from store, cannot purchase: gems_big"));
    EXPECT_TRUE(store->Purchases().empty());
    Buy("GemsSmall");
    Settle();
    EXPECT_EQ(Premium(), 100);
}

TEST_F(StorePurchases, TheOfflineStoreFailsEveryPurchaseCleanly) {
    // Replaces the fake before the game starts, so the provider never gets a connection in this
    // test.
    sdk::Services::SetStore(nullptr);  // the null store of a headless run
    Start(false);
    h->Step(30);
    EXPECT_FALSE(Platform().GetPurchaseProviderInitialized());
    Buy("GemsSmall");
    EXPECT_EQ(answers, (std::vector<Answer>{{false, false, std::nullopt}}));
    EXPECT_EQ(Premium(), 0);
    // The flag says whether the text is a price. With neither store nor cached text it is false.
    EXPECT_EQ(Platform().GetAsRealMoneyString("GemsSmall"), (std::pair<std::string, bool>{"No Internet", false}));
    EXPECT_GT(Provider().InitRetryDelay(), 0.0f) << "an unreachable store is not asked every frame";
    // Asked again and again, the same failure is told once.
    const float pause = Provider().InitRetryDelay();
    // At 30 frames a second this spans three pauses and one second more, enough for several
    // further attempts, while the log count must stay at one.
    h->Step(static_cast<int>(pause * 30 * 3 + 30));
    EXPECT_EQ(h->Log.Count("MobileIAPProvider: connecting to the store failed"), 1u);
}

// The provider carries one purchase at a time. The risk is the second callback replacing the
// first, so each purchase writes to its own list.
TEST_F(StorePurchases, SecondPurchaseWhileOneRunsIsRefusedWithoutTakingTheFirstAnswer) {
    Start();
    // The store takes the purchase and then stays silent, which leaves it open while the second
    // one arrives.
    store->NextPurchase = FakeStoreSdk::Outcome::Hold;
    std::vector<Answer> first;
    Platform().Purchase("GemsSmall", [&](bool p, bool v, const std::optional<std::string>& id) {
        first.push_back({p, v, id});
    });
    Buy("GemsBig");
    EXPECT_EQ(answers, (std::vector<Answer>{{false, false, std::nullopt}}));
    EXPECT_EQ(store->Purchases(), std::vector<std::string>{"gems_small"});

    ASSERT_EQ(store->PendingOrders().size(), 0u);
    // Holding created no order, so the payment is played by hand. It must reach the first callback
    // with its own order id.
    store->EmitPending(store->AddPendingOrder("gems_small", "GPA.held"));
    Settle();
    EXPECT_EQ(first, (std::vector<Answer>{{true, true, std::string("GPA.held")}}));
    EXPECT_EQ(Premium(), 100);
}

// ---- each order once ------------------------------------------------------------------------

TEST_F(StorePurchases, SamePendingOrderReportedTwiceIsGrantedOnce) {
    Start();
    h->Remote.HoldUploads = true;
    store->NextPurchase = FakeStoreSdk::Outcome::Hold;
    Buy("GemsSmall");
    const auto order = store->AddPendingOrder("gems_small", "GPA.twice");
    // Both events arrive while the save is still held, so the order is granted and not yet
    // confirmed when the repeat is seen.
    store->EmitPending(order);
    store->EmitPending(order);
    Settle();
    EXPECT_EQ(Premium(), 100);
    ASSERT_TRUE(h->Remote.AnswerUpload());
    Settle();
    EXPECT_EQ(answers, (std::vector<Answer>{{true, true, std::string("GPA.twice")}}));

    // Delivered again after it was confirmed: confirmed again, not granted,
    // and a fetch of purchases does not queue it.
    store->EmitPending(order);
    Settle();
    EXPECT_EQ(Premium(), 100);
    EXPECT_EQ(store->Confirmed(), (std::vector<std::string>{"GPA.twice", "GPA.twice"}));
    EXPECT_TRUE(h->Log.Contains("OnPurchasePending skipping already-confirmed transaction: GPA.twice"));
}

// The grant comes before the save, so a failed upload leaves goods with the player and an open
// order at the store. Recovery has to finish the order by saving and confirming, not by granting.
TEST_F(StorePurchases, OrderWhoseCloudSaveFailedIsCompletedByRecoveryWithoutASecondGrant) {
    Start();
    h->Remote.UploadError = "Code 500: Internal Server Error";
    Buy("GemsSmall");
    Settle();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].Purchase);
    EXPECT_FALSE(answers[0].Validation) << "the player holds the goods, the save did not reach the cloud";
    EXPECT_EQ(Premium(), 100);
    EXPECT_TRUE(store->Confirmed().empty());
    EXPECT_EQ(store->PendingOrders().size(), 1u);

    // Back in the foreground with the back end answering again.
    h->Remote.UploadError = std::nullopt;
    // False means the program resumes. That starts the recovery, which finds the order marked as
    // granted and repeats the save.
    Provider().OnApplicationPause(false);
    Settle();
    EXPECT_EQ(Premium(), 100);
    EXPECT_EQ(store->Confirmed().size(), 1u);
    EXPECT_TRUE(store->PendingOrders().empty());
    EXPECT_TRUE(h->Log.Contains("Order already granted, saving again"));
    EXPECT_TRUE(InfoShown("IAP_RECOVERED")) << "the recovered purchase is announced";
}

// As before, but the knowledge that the order was granted must now come from disk instead of
// memory.
TEST_F(StorePurchases, RestartAfterAFailedCloudSaveDoesNotGrantTheOrderAgain) {
    Start();
    h->Remote.UploadError = "Code 500: Internal Server Error";
    Buy("GemsBig");
    Settle();
    ASSERT_EQ(Premium(), 600);
    ASSERT_EQ(store->PendingOrders().size(), 1u);

    // The upload error was set on the old harness and goes with it, so the back end of the second
    // run answers normally.
    Restart();
    Start(false);
    // Nothing resumes or restores here; recovery at start has to complete the order by itself.
    ASSERT_TRUE(h->StepUntil([&] { return store->PendingOrders().empty(); }, 120));
    Settle();
    EXPECT_EQ(Premium(), 600) << "the saved goods are kept and not granted twice";
    EXPECT_EQ(store->Confirmed().size(), 1u);
}

// Where the order's end can go wrong: what confirms it, what counts its
// revenue, its value in cents.

struct SaveCase {
    const char* Name;
    bool CloudSave;
    bool Registered;
    std::optional<std::string> UploadError;
    bool Confirmed;
    // Lets the test framework print a failing case by its name instead of its raw bytes.
    friend void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.Name; }
};

class OrderSave : public StorePurchases, public ::testing::WithParamInterface<SaveCase> {};

// Which save counts depends on the player. With cloud save on and a registered player it is the
// upload; with cloud save off, or for a guest, nothing is uploaded and the order must still be
// confirmed.
TEST_P(OrderSave, ConfirmsTheOrderOnceTheSaveThatCountsHoldsTheGrant) {
    const auto& c = GetParam();
    Start(true, c.CloudSave, c.Registered);
    // Set after Start, so the first sync of the device still succeeds and the error meets the
    // purchase alone.
    h->Remote.UploadError = c.UploadError;
    Buy("GemsSmall");
    Settle();
    EXPECT_EQ(Premium(), 100);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].Purchase);
    EXPECT_EQ(answers[0].Validation, c.Confirmed);
    EXPECT_EQ(store->Confirmed().size(), c.Confirmed ? 1u : 0u)
        << "an order the store never sees confirmed is refunded while the player keeps the goods";
    // The store's side must agree: an order is either confirmed or still pending for recovery.
    EXPECT_EQ(store->PendingOrders().empty(), c.Confirmed);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, OrderSave,
    ::testing::Values(SaveCase{"Cloud", true, true, std::nullopt, true},
                      SaveCase{"CloudSaveOff", false, true, std::nullopt, true},
                      SaveCase{"GuestWithoutCloud", true, false, std::nullopt, true},
                      // The cloud is there but failed: recovery completes the order later.
                      SaveCase{"UploadFailed", true, true, std::string("Code 500: down"), false}),
    [](const auto& info) { return std::string(info.param.Name); });

// The parameter is the number of saves that fail before one succeeds.
class RevenueOfAnOrder : public StorePurchases, public ::testing::WithParamInterface<int> {};

// Each attempt reports a validation, but the money may count at one of them only. With two
// failures the purchase fails to save, the first resume fails, the second succeeds: three
// validations, one revenue.
TEST_P(RevenueOfAnOrder, IsReportedOnceWhateverTheFailedSavesBefore) {
    const int failedSaves = GetParam();
    std::vector<double> revenues;
    MobileIAPProvider::Attribution().AddIapRevenue = [&](double revenue, const std::string&) {
        revenues.push_back(revenue);
    };
    Start();
    h->Remote.UploadError = "Code 500: down";
    // The first round buys; later rounds resume the program, which retries the same order.
    for (int attempt = 0; attempt < failedSaves; ++attempt) {
        if (attempt == 0) Buy("GemsSmall");
        else Provider().OnApplicationPause(false);  // back in the foreground: recovery saves again
        Settle();
    }
    h->Remote.UploadError = std::nullopt;
    // Without earlier failures the purchase itself has to happen here; otherwise this resume is
    // the attempt that succeeds.
    if (failedSaves == 0) Buy("GemsSmall");
    else Provider().OnApplicationPause(false);
    Settle();

    ASSERT_EQ(store->Confirmed().size(), 1u);
    EXPECT_EQ(Premium(), 100);
    ASSERT_EQ(tracking->Validations.size(), static_cast<std::size_t>(failedSaves + 1)) << "every outcome is told";
    EXPECT_TRUE(tracking->Validations.back().Success);
    // Integer division gives 4. Counting the price again on a retry would raise the stored number
    // above that.
    EXPECT_EQ(engine::Settings::Main().GetInt(pryl::Tracking::TEN_CENT_REVENUE_KEY, 0), 99 / 20)
        << "the price counts once in the revenue units";
    EXPECT_EQ(revenues.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(FailedSaves, RevenueOfAnOrder, ::testing::Values(0, 1, 2));

// Prices arrive as doubles, and many have no exact binary form. No VAT rate is set, so the
// expected cents are the full price.
TEST_F(StorePurchases, ValueOfAPurchaseIsRoundedToWholeCents) {
    struct Case {
        const char* Sku;
        double Price;
        std::int32_t Cents;
    };
    // 19.99 * 100 comes out just below 1999, so cutting off would give 1998. 1.005 * 100 comes out
    // just below 100.5, so plain rounding would give 100 where 101 is expected.
    const Case cases[] = {{"p099", 0.99, 99}, {"p1005", 1.005, 101}, {"p1999", 19.99, 1999}, {"p9999", 99.99, 9999}};
    std::string definitions = R"({"Gem": {}, "RLM": {}, "Premium": {})";
    for (const Case& c : cases) {
        // Each SKU doubles as the name of its definition, so Buy can take it directly. The leading
        // comma continues the object opened above, whose closing brace is added after the loop.
        definitions += std::string(R"(, ")") + c.Sku + R"(": {"Cost": {"Type": "RLM", "Amount": -99}, )" +
                       R"("Result": {"Type": "Premium", "Amount": 1}, "Properties": {"SKU": ")" + c.Sku + R"("}})";
        store->AddProduct(c.Sku, c.Sku, "USD", c.Price, "$" + std::to_string(c.Price));
    }
    h->Definitions = definitions + "}";
    Start(false);
    ASSERT_TRUE(h->StepUntil([&] { return Platform().GetPurchaseProviderInitialized(); }, 60));
    for (const Case& c : cases) {
        // Cleared per price so that entry 0 belongs to this purchase.
        tracking->Validations.clear();
        Buy(c.Sku);
        Settle();
        ASSERT_EQ(tracking->Validations.size(), 1u) << c.Sku;
        EXPECT_EQ(tracking->Validations[0].ValueInCent, c.Cents) << c.Price;
    }
}

// A SKU is chosen by the store's catalogue (and campaigns): as the name of
// its cached price it must not overwrite a setting of the game.
class CollidingSku : public StorePurchases, public ::testing::WithParamInterface<const char*> {};

// The price text is cached when a price is asked for. Written under the bare SKU, it would replace
// the game's own value of that name, and losing the record of granted orders would grant the pack
// again.
TEST_P(CollidingSku, LeavesTheSettingOfTheSameNameAloneAndTheOrderGrantedOnce) {
    const std::string sku = GetParam();
    h->Definitions = R"({"Gem": {}, "RLM": {}, "Premium": {},
        "Pack": {"Cost": {"Type": "RLM", "Amount": -199}, "Result": {"Type": "Premium", "Amount": 100},
                 "Properties": {"SKU": ")" + sku + R"("}}})";
    store->AddProduct(sku, "Pack", "USD", 1.99, "$1.99");
    Start(false);
    ASSERT_TRUE(h->StepUntil([&] { return Platform().GetPurchaseProviderInitialized(); }, 60));
    // The failed upload leaves the order granted but unconfirmed, the state in which that record
    // is needed.
    h->Remote.UploadError = "Code 500: down";
    Buy("Pack");
    Settle();
    ASSERT_EQ(Premium(), 100);
    ASSERT_TRUE(engine::Settings::Main().HasKey(sku)) << "the game keeps a setting of this name";
    const std::string kept = engine::Settings::Main().GetString(sku, "");

    // Asking for the price triggers the caching; the setting is compared with its earlier value
    // right after.
    EXPECT_EQ(Platform().GetAsRealMoneyString("Pack").first, "$1<sup><size=+4>99</size></sup>");
    EXPECT_EQ(engine::Settings::Main().GetString(sku, ""), kept);

    h->Remote.UploadError = std::nullopt;
    Provider().OnApplicationPause(false);
    Settle();
    EXPECT_EQ(store->Confirmed().size(), 1u);
    // A second grant during the recovery would show as 200.
    EXPECT_EQ(Premium(), 100) << "the unconfirmed order is granted once";
}

INSTANTIATE_TEST_SUITE_P(Settings, CollidingSku, ::testing::Values("PurchaseOrderLedger", "LastSync"));

// The order exists before the program starts, as if paid in an earlier run, and no purchase
// callback is waiting for it. The announcement is how the player learns of it.
TEST_F(StorePurchases, PendingOrderAtStartIsRecoveredAndAnnounced) {
    store->AddPendingOrder("gems_big", "GPA.from-before");
    Start();
    ASSERT_TRUE(h->StepUntil([&] { return !store->Confirmed().empty(); }, 120));
    Settle();
    EXPECT_EQ(Premium(), 600);
    EXPECT_EQ(store->Confirmed(), std::vector<std::string>{"GPA.from-before"});
    EXPECT_FALSE(store->ProcessPendingOnFetch()) << "pending orders are left to the game";
    EXPECT_TRUE(h->Log.Contains("Queueing pending order for recovery: GPA.from-before, gems_big"));
    // The text names the product by the store's title, not by its definition.
    EXPECT_TRUE(InfoShown("IAP_RECOVERED: Big gems"));
}

// The store reports an order by SKU, and "gems_small" fits two definitions. The last-purchase key
// written by Buy is what tells them apart after a restart.
TEST_F(StorePurchases, CrashBetweenPaymentAndGrantRecoversTheDefinitionThatWasBought) {
    Start();
    store->NextPurchase = FakeStoreSdk::Outcome::Hold;
    Buy("GemsSmallSale");  // shares its SKU with "GemsSmall"
    ASSERT_EQ(Premium(), 0);
    // Added to the store without an event, so the first run does not learn of the payment.
    store->AddPendingOrder("gems_small", "GPA.paid");  // paid, the app died before it heard

    Restart();
    Start();
    ASSERT_TRUE(h->StepUntil([&] { return !store->Confirmed().empty(); }, 120));
    Settle();
    // Choosing by SKU alone could give the 100 of "GemsSmall" instead.
    EXPECT_EQ(Premium(), 150) << "the pref names the sale definition that was bought";
    EXPECT_FALSE(engine::Settings::Main().HasKey(MobileIAPProvider::LAST_PURCHASE_KEY));
}

// Three definitions name two SKUs, so the store is asked for two products. While the program runs,
// the definition passed to Buy decides the amount: 150, then 100 more.
TEST_F(StorePurchases, SameSkuTwiceIsOneProductAndEachDefinitionGrantsItself) {
    Start();
    EXPECT_EQ(Provider().Products().size(), 2u);
    Buy("GemsSmallSale");
    Settle();
    EXPECT_EQ(Premium(), 150);
    Buy("GemsSmall");
    Settle();
    EXPECT_EQ(Premium(), 250);
}

// ---- restore -----------------------------------------------------------------------------------

TEST_F(StorePurchases, RestoreRecoversPendingOrdersAndReportsWhenDone) {
    Start();
    // Added after start-up, so the recovery at start has not seen it and the restore must find it.
    store->AddPendingOrder("gems_small", "GPA.restored");
    Platform().RestorePurchases();
    EXPECT_EQ(store->Restores(), 1);
    EXPECT_TRUE(h->Log.Contains("Retrieve IAPs triggered by user"));
    Settle();
    EXPECT_EQ(Premium(), 100);
    EXPECT_EQ(store->Confirmed(), std::vector<std::string>{"GPA.restored"});
    EXPECT_TRUE(h->Log.Contains("Recovery queue empty"));
    EXPECT_TRUE(InfoShown("IAP_RECOVERY_DONE"));
}

// A running restore and a purchase do not mix: the restore is begun again, the purchase never
// reaches the store, and the buyer gets a failed answer instead of waiting.
TEST_F(StorePurchases, PurchaseDuringARestoreRestartsTheRestoreAndAnswersAtOnce) {
    Start();
    // Store events are held back, which keeps the first restore open while Buy is called.
    store->EventMode = ReplyMode::Later;
    Platform().RestorePurchases();
    Buy("GemsSmall");
    EXPECT_EQ(store->Restores(), 2);
    EXPECT_TRUE(store->Purchases().empty());
    EXPECT_EQ(answers, (std::vector<Answer>{{false, false, std::nullopt}})) << "the shop's waiting indicator goes off";
    // Switched before the held events go out, so events that follow from them arrive at once and
    // the restore can finish.
    store->EventMode = ReplyMode::Now;
    store->DeliverEvents();
    Settle();
    EXPECT_TRUE(InfoShown("IAP_RECOVERY_DONE"));
}

// ---- the store link ------------------------------------------------------------------------------

TEST_F(StorePurchases, LostConnectionStartsAgainAfterTenSeconds) {
    Start();
    const int fetches = store->ProductFetches();
    store->EmitDisconnected("Service disconnected");
    h->Step(2);
    EXPECT_FALSE(Platform().GetPurchaseProviderInitialized());
    h->Step(9 * 30);
    EXPECT_EQ(store->ProductFetches(), fetches);
    h->Step(2 * 30);
    EXPECT_GT(store->ProductFetches(), fetches);
    EXPECT_TRUE(Platform().GetPurchaseProviderInitialized());
}

// Six failures use up the first fetch and its five retries; the seventh fetch succeeds, but comes
// only after the long pause.
TEST_F(StorePurchases, ProductFetchIsTriedFiveTimesMoreThenAgainAfterThirtySeconds) {
    store->FailProductFetches = 6;
    // Filled by hand because Start would otherwise wait for an initialised provider, which this
    // test delays on purpose.
    CatalogueProducts();
    Start(false);
    ASSERT_TRUE(h->StepUntil(
        [&] { return h->Log.Contains(engine::LogLevel::Warning, "all 5 product fetch retries failed"); }, 60));
    EXPECT_EQ(store->ProductFetches(), 6);
    EXPECT_FALSE(Platform().GetPurchaseProviderInitialized());
    // The remaining time, read just after the last failure. Stepping to one second before its end
    // must bring no fetch; three seconds more go past it.
    const float pause = Provider().InitRetryDelay();
    EXPECT_NEAR(pause, 30.0f, 1.0f);
    h->Step(static_cast<int>((pause - 1) * 30));
    EXPECT_EQ(store->ProductFetches(), 6);
    h->Step(3 * 30);
    EXPECT_TRUE(Platform().GetPurchaseProviderInitialized());
}

// With no SKU in the definitions there is nothing to ask the store for, so no fetch is made and a
// purchase is refused during the call.
TEST_F(StorePurchases, WithoutAnyProductEveryPurchaseFails) {
    h->Definitions = StartupHarness::DefaultDefinitions;
    Start(false);
    h->Step(10);
    EXPECT_TRUE(Provider().Products().empty());
    EXPECT_EQ(store->ProductFetches(), 0);
    Platform().Purchase("Coin", [this](bool p, bool v, const std::optional<std::string>& id) {
        answers.push_back({p, v, id});
    });
    EXPECT_EQ(answers, (std::vector<Answer>{{false, false, std::nullopt}}));
}

// ---- prices ------------------------------------------------------------------------------------------

TEST(StorePriceText, CentsBecomeASuperscript) {
    struct Case {
        const char* In;
        const char* Out;
    };
    for (const Case& c : {Case{"$4.99", "$4<sup><size=+4>99</size></sup>"},
                          Case{"$0.99", "$0<sup><size=+4>99</size></sup>"}, Case{"$5.00", "$5"},
                          Case{"4,00 €", "4 €"}, Case{"4,99 €", "4<sup><size=+4>99</size></sup> €"},
                          Case{"¥600", "¥600"}, Case{"¥1,200", "¥1,200"}, Case{"", ""}, Case{"Free", "Free"}})
        EXPECT_EQ(MobileIAPProvider::FormatPriceText(c.In), c.Out) << c.In;
}

// The first run shows one price and so caches it; the second has no store and can show just what
// was cached.
TEST_F(StorePurchases, PriceTextsComeFromTheStoreAndAreCachedForOfflineRuns) {
    Start();
    EXPECT_EQ(Platform().GetAsRealMoneyString("GemsBig"),
              (std::pair<std::string, bool>{"$4<sup><size=+4>99</size></sup>", true}));
    EXPECT_EQ(engine::Settings::Main().GetString(std::string(MobileIAPProvider::PRICE_TEXT_KEY_PREFIX) + "gems_big", ""),
              "$4<sup><size=+4>99</size></sup>");
    EXPECT_FALSE(engine::Settings::Main().HasKey("gems_big")) << "the SKU alone names no setting";
    // Prices are given in millionths of the currency unit: 4.99 becomes 4990000.
    EXPECT_EQ(Platform().GetPrice("GemsBig"), 4990000);
    EXPECT_EQ(Platform().GetCurrency("GemsBig"), "EUR");
    // 4.99 - 1.19 is 3.80, shown without the last zero. This call uses the price of "GemsSmall"
    // but does not cache its text, as the offline run below shows.
    EXPECT_EQ(Platform().GetAsRealMoneyDiffString("GemsSmall", "GemsBig"), "$3.8");

    // Offline later: the cached text still shows as a price.
    Restart();
    // Placed between the two steps because Restart installs the fake store again and Start would
    // connect to it.
    sdk::Services::SetStore(nullptr);
    Start(false);
    // The flag is true for a cached text too, so a caller cannot tell from it whether the store is
    // reachable.
    EXPECT_EQ(Platform().GetAsRealMoneyString("GemsBig"),
              (std::pair<std::string, bool>{"$4<sup><size=+4>99</size></sup>", true}));
    EXPECT_EQ(Platform().GetAsRealMoneyString("GemsSmall"), (std::pair<std::string, bool>{"No Internet", false}))
        << "a price never shown has no cached text";
    // The cache holds display text, not numbers. Offline the price is therefore 0, the currency
    // falls back to USD, and no difference can be worked out.
    EXPECT_EQ(Platform().GetPrice("GemsBig"), 0);
    EXPECT_EQ(Platform().GetCurrency("GemsBig"), "USD");
    EXPECT_EQ(Platform().GetAsRealMoneyDiffString("GemsSmall", "GemsBig"), "ERROR");
}

}  // namespace
