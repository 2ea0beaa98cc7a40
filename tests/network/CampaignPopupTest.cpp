// The network's campaign popup inside a running start-up: the choice of the
// campaign, website mode and its address, single-components mode with its
// pictures from a loopback server, the bundle's rows and texts, buying for
// each cost type, the video bundle, opening by itself once, the campaign's
// end, and the popup going away while its pictures are on their way.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FakeKazBackend.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "framework/AppManagers.h"
#include "framework/SaveSchedule.h"
#include "framework/TransactionEngine.h"
#include "framework/GameContext.h"
#include "framework/GenericPopupContext.h"
#include "framework/PromotionFacade.h"
#include "framework/ResourceDefinition.h"
#include "framework/TransactionDefinition.h"
#include "framework/VideoRewardManager.h"
#include "framework/kaz/KazCampaign.h"
#include "framework/kaz/KazCampaignPayloads.h"
#include "network/FakeKazEnvironment.h"
#include "network/KazPopupContext.h"
#include "platform/IAdProvider.h"
#include "sdk/Services.h"
#include "sdk/TaskThreads.h"
#include "support/FakeStoreSdk.h"
#include "support/LoopbackServer.h"
#include "support/StartupHarness.h"
#include "widgets/PopupViewHost.h"

namespace {

using kaz::KazPopupContext;
using kaz::KazPopupItemContext;
using testsupport::FakeStoreSdk;
using testsupport::StartupHarness;

std::string Png(std::uint32_t width, std::uint32_t height) {
    return kazbackend::FakeKazBackend::PicturePng(width, height);
}

// The fixed moment the campaigns are laid out around. It also appears in figures in an expected
// log text, so the two must change together.
constexpr std::int64_t Now = 1'700'000'000;

// Item and bundle table for the start-up. The bundles differ in cost type and in what their
// results resolve to: Hidden is defined here, but the lookup in Make has no icon for it, while the
// Unknown of BundleOdd is not defined at all. BundleFreeRefused asks for one Free instead of none,
// so that its transaction is turned down.
constexpr const char* Definitions = R"({
  "Gem": {}, "RLM": {}, "Free": {}, "Video": {}, "Premium": {},
  "AdsViewed": {"Cost": {"Type": "Gem", "Amount": 0}},
  "Coin": {"Cost": {"Type": "Gem", "Amount": 0}},
  "SpeedBoost": {"Cost": {"Type": "Gem", "Amount": 0}, "Tags": ["Boost"], "Result": {"Type": "Gem", "Amount": 3600}},
  "Warp": {"Cost": {"Type": "Gem", "Amount": 0}, "Tags": ["TimeWarp"], "Results": [{"Type": "Gem", "Amount": 7200}]},
  "Hidden": {"Cost": {"Type": "Gem", "Amount": 0}},
  "BundleRlm": {"Cost": {"Type": "RLM", "Amount": -499}, "Properties": {"SKU": "bundle499"},
                "Results": [{"Type": "Coin", "Amount": 5}, {"Type": "SpeedBoost", "Amount": 1},
                            {"Type": "Hidden", "Amount": 1}]},
  "BundleOdd": {"Cost": {"Type": "Free", "Amount": 0},
                "Results": [{"Type": "Unknown", "Amount": 1}, {"Type": "Hidden", "Amount": 1}]},
  "BundlePremium": {"Cost": {"Type": "Premium", "Amount": 50}, "Results": [{"Type": "Coin", "Amount": 7}]},
  "BundleFree": {"Cost": {"Type": "Free", "Amount": 0}, "Results": [{"Type": "Coin", "Amount": 3}]},
  "BundleFreeRefused": {"Cost": {"Type": "Free", "Amount": 1}, "Results": [{"Type": "Coin", "Amount": 3}]},
  "BundleVideo": {"Cost": {"Type": "Video", "Amount": 0}, "Results": [{"Type": "Coin", "Amount": 4}]},
  "BundleGem": {"Cost": {"Type": "Gem", "Amount": 1}, "Results": [{"Type": "Coin", "Amount": 4}]},
  "BundleToken": {"Cost": {"Type": "Free", "Amount": 0},
                  "Results": [{"Type": "ActiveEventAnnouncementToken", "Amount": 1}]}
})";

// An ad provider that shows nothing: it keeps the callback, and the test decides when the video
// ends and whether it counted as watched. An empty Pending therefore proves that no ad was asked
// for.
class ScriptedAds : public pryl::IAdProvider {
public:
    bool Available = true;
    pryl::AdShownCallback Pending;
    bool IsAdAvailable() const override { return Available; }
    bool IsAdAvailableForPlacement(const std::optional<std::string>&) const override { return Available; }
    bool IsOfferWallAvailable() const override { return false; }
    void ShowAd(pryl::AdShownCallback callback) override { Pending = std::move(callback); }
    void ShowAd(pryl::AdShownCallback callback, const std::optional<std::string>&) override {
        Pending = std::move(callback);
    }
    void OpenOfferWall() override {}
    void FetchOfferWallRewards() override {}
    // Empties Pending before running the callback, so a callback that asks for another ad does not
    // have its new request wiped out. It needs a pending request, which the tests assert first.
    void Answer(bool success) { std::exchange(Pending, nullptr)(success); }
};

// A global, because the clock function installed in Start captures nothing. Tests move it to let a
// campaign run out.
std::atomic<std::int64_t> clockNow{Now};

// Runs the popup inside a complete start-up. The constructor prepares the harness, store and
// pictures; a test then calls Start, builds popups with Make, and reads what they reported from
// Loaded, Feedback, ShopAsked and Opened. Pictures come over a real connection, so tests that need
// them wait with Load.
class CampaignPopups : public ::testing::Test {
protected:
    CampaignPopups() {
        // Put back for every test, since the clock is a global that an earlier test may have
        // moved.
        clockNow = Now;
        env.RemoteStrings.Set("GamePrefix", "QEL");
        h = std::make_unique<StartupHarness>();
        h->Definitions = Definitions;
        sdk::Services::SetStore(store);
        store->AddProduct("bundle499", "Bundle", "USD", 4.99, "$4.99");
        pryl::PopupViewHost::AddFrameworkPopups(h->Popups);
        for (const char* name : {"/background.png", "/frame.png", "/time.png", "/button.png", "/icon.png", "/panel.png"})
            pictures.Answer("GET", name, {.Body = Png(128, 64), .ContentType = "image/png"});
        // Two ways for a picture to fail: this address delivers text that is no picture, the next
        // one is not found.
        pictures.Answer("GET", "/error-page.png", {.Body = "<html>not here</html>", .ContentType = "text/html"});
        pictures.Answer("GET", "/missing.png", {.Status = 404, .Body = "no"});
    }
    ~CampaignPopups() override {
        // The order matters. Popups hold a raw pointer to root, so they go first, then root, then
        // the harness. The task threads must be idle before the store is taken away, and the
        // remaining lines reset static state that would otherwise reach the next test.
        popupsMade.clear();
        pryl::GameContext::Network() = {};
        root.reset();
        h.reset();
        sdk::TaskThreads::WaitIdle(5.0);
        sdk::Services::SetStore(nullptr);
        kaz::KazCampaign::NowSource = nullptr;
        engine::Resources::Clear();
    }

    // Kept out of the constructor because fatal assertions need a function returning void.
    // Platform, ads and network are set before StartMain, so the start-up finds them in place.
    void Start() {
        h->UseTimeServer();
        h->Remote.CloudSave = true;
        h->Platform.Register("u1", "token1");
        h->Platform.SetAdProvider(&ads);
        h->Network.SetReady(true);
        h->StartMain();
        ASSERT_TRUE(h->StepUntilState(pryl::GameLoadingState::RUNNING));
        ASSERT_TRUE(h->WaitForTrustedClock());
        // Waits until the start-up's own saving is over: none running, none queued, and at least
        // one upload made. Otherwise it could still be going on while a test acts.
        ASSERT_TRUE(h->StepUntil(
            [&] { return !Saving().SaveInProgress() && !Data().IsWaitingForSave() && !h->Remote.Uploads.empty(); }, 300));
        ASSERT_TRUE(h->StepUntil([&] { return h->Platform.GetPurchaseProviderInitialized(); }, 60));
        // The root context is made last, over a running app; Make passes it to each popup as a raw
        // pointer.
        root = std::make_shared<pryl::GameContext>();
        root->SetPopupManager(&h->Popups);
        // The campaign clock; after the start-up, which resets it.
        kaz::KazCampaign::NowSource = [] { return clockNow.load(); };
    }
    pryl::TransactionEngine& Data() { return *pryl::AppTransactions(); }
    pryl::SaveSchedule& Saving() { return *pryl::AppSaveSchedule(); }
    pryl::PromotionFacade& Promotions() { return *pryl::PromotionFacade::Instance(); }

    // A payload of single components with every picture on the loopback server.
    std::shared_ptr<kaz::KazPopup> Components(const std::string& bundle) {
        // Names six pictures in all, a number the request count in the first test relies on.
        // Settings and payload are new on each call, so a test can change a flag or an address
        // without touching another campaign.
        auto popup = std::make_shared<kaz::KazPopup>();
        popup->settings = std::make_shared<kaz::KazPopupSettings>();
        popup->title = "Summer sale";
        popup->saleBadgeText = "-50%";
        popup->bundleReference = bundle;
        popup->backgroundImage = pictures.Url("/background.png");
        popup->frameImage = pictures.Url("/frame.png");
        popup->timeLeftImage = pictures.Url("/time.png");
        popup->buttonImage = pictures.Url("/button.png");
        popup->buttonIcon = pictures.Url("/icon.png");
        popup->iconPanelImage = pictures.Url("/panel.png");
        return popup;
    }
    static std::shared_ptr<kaz::KazCampaign> Campaign(const std::string& hash, std::shared_ptr<kaz::KazPopup> popup,
                                                      std::int64_t startIn = -60, std::int64_t endIn = 3600) {
        // By default the campaign began a minute ago and ends in an hour. Times are counted from
        // the constant Now, not from the movable clock. The id is the hash with "id-" in front, so
        // a mix-up of the two shows in the promo checks.
        auto campaign = std::make_shared<kaz::KazCampaign>();
        campaign->campaignHashId = hash;
        campaign->campaignid = "id-" + hash;
        campaign->campaignType = "Popup";
        campaign->popupData = std::move(popup);
        campaign->startTime = Now + startIn;
        campaign->endTime = Now + endIn;
        return campaign;
    }

    std::shared_ptr<KazPopupContext> Make(KazPopupContext::Campaigns campaigns, bool customOpen = false) {
        // The constructor already chooses the campaign and may call back, so Loaded can have
        // entries by the time Make returns. Payload changes and remote strings must therefore be
        // in place before the call.
        auto popup = std::make_shared<KazPopupContext>(
            root.get(), std::move(campaigns),
            [](const std::string& id) -> std::shared_ptr<pryl::ResourceDefinition> {
                if (id == "Coin") return std::make_shared<pryl::ResourceDefinition>(pryl::ResourceDefinition{"IconCoin", "CoinTitle", "", ""});
                if (id == "SpeedBoost") return std::make_shared<pryl::ResourceDefinition>(pryl::ResourceDefinition{"IconBoost", "BoostTitle", "", ""});
                if (id == "Premium") return std::make_shared<pryl::ResourceDefinition>(pryl::ResourceDefinition{"IconPremium", "", "", "FontPremium"});
                return nullptr;
            },
            [this](bool loaded) { Loaded.push_back(loaded); },
            [this](const pryl::TransactionDefinition& d) { Feedback.push_back(d.Id()); },
            [this](int amount) { ShopAsked.push_back(amount); }, nullptr,
            customOpen ? std::function<void()>([this] { ++Opened; }) : nullptr, nullptr);
        // Keeps each popup alive until the destructor, even when the test has dropped its own
        // pointer. A test about a popup going away has to clear this list too.
        popupsMade.push_back(popup);
        return popup;
    }
    // Frames with a moment of real time between them, until the popup's loading is over.
    bool Load(KazPopupContext& popup) {
        // Ends on the first report or on an error, so a true result does not mean the popup is
        // ready. Reports from an earlier popup would end it at once, hence the Loaded.clear()
        // calls in the tests.
        return h->StepUntilAnswered([&] { return !Loaded.empty() || popup.IsError; }, 5.0);
    }
    int Amount(const std::string& id) { return Data().GetItemAmount(id); }
    // Store answers come from task threads.
    void Settle() {
        // Several rounds, because an answer handled in a frame can start another task, whose own
        // answer again needs frames.
        for (int i = 0; i < 3; ++i) {
            sdk::TaskThreads::WaitIdle(5.0);
            h->Step(4);
        }
    }

    testsupport::FakeKazEnvironment env;
    ScriptedAds ads;
    testsupport::LoopbackServer pictures;
    std::shared_ptr<FakeStoreSdk> store = std::make_shared<FakeStoreSdk>();
    std::unique_ptr<StartupHarness> h;
    std::shared_ptr<pryl::GameContext> root;
    std::vector<std::shared_ptr<KazPopupContext>> popupsMade;
    std::vector<bool> Loaded;
    std::vector<std::string> Feedback;
    std::vector<int> ShopAsked;
    int Opened = 0;
};

// ---- the choice of the campaign ----------------------------------------------------------

TEST_F(CampaignPopups, LaterRunningCampaignIsShownAndOnlyItIsSetUp) {
    Start();
    auto first = Components("BundleFree");
    auto second = Components("BundlePremium");
    second->title = "Second";
    // Start Now - 600 and end Now + 0, so the end equals the present moment. It stands between two
    // running campaigns, which shows that it is skipped and does not stop the search.
    auto ended = Campaign("ended", Components("BundleFree"), -600, 0);  // its end is now: not chosen
    auto popup = Make({Campaign("first", first), ended, Campaign("second", second)});

    ASSERT_TRUE(popup->ActiveCampaign);
    EXPECT_EQ(popup->ActiveCampaign->campaignHashId, "second");
    EXPECT_TRUE(KazPopupContext::IsPopupCampaignActive({ended})) << "the end itself still counts as running";
    EXPECT_TRUE(h->Log.Contains("KAZ popup without active campaign! unixTimeNow=1700000000 "
                                "campaign.startTime=1699999400 campaign.endTime=1700000000"));
    ASSERT_TRUE(Load(*popup));
    EXPECT_EQ(Loaded, std::vector<bool>{true}) << "one set-up, one download, one notification";
    EXPECT_EQ(popup->Title.Get(), "Second");
    EXPECT_EQ(pictures.Requests().size(), 6u) << "the pictures of one campaign only";
    EXPECT_EQ(popup->RewardId(), "KazPopupPromo:second");
}

TEST_F(CampaignPopups, WithoutRunningCampaignNothingLoadsAndEveryFrameSaysNo) {
    Start();
    // Starts 60 seconds from now, so it is neither running nor over. Each of the two updates below
    // reports false, giving two entries.
    auto popup = Make({Campaign("later", Components("BundleFree"), 60, 3600)});
    EXPECT_FALSE(popup->ActiveCampaign);
    popup->Update(0.1f);
    popup->Update(0.1f);
    EXPECT_EQ(Loaded, (std::vector<bool>{false, false}));
    EXPECT_FALSE(popup->TimeLeft.Get());
    EXPECT_TRUE(pictures.Requests().empty());
}

TEST_F(CampaignPopups, CopyIsBuiltAgainFromTheSameArguments) {
    Start();
    auto popup = Make({Campaign("copy", Components("BundleFree"))});
    ASSERT_TRUE(Load(*popup));
    Loaded.clear();
    // The copy chooses its campaign and fetches its pictures anew instead of sharing the finished
    // ones. Loaded was cleared just before, so the single entry expected below is the copy's own.
    auto copy = std::make_shared<KazPopupContext>(*popup);
    // The copy holds the same pointer to root, so it too must be gone before root is.
    popupsMade.push_back(copy);
    EXPECT_EQ(copy->ActiveCampaign, popup->ActiveCampaign);
    EXPECT_FALSE(copy->IsReadyToPopup.Get()) << "its own pictures are still on their way";
    ASSERT_TRUE(Load(*copy));
    EXPECT_EQ(Loaded, std::vector<bool>{true}) << "the owner's loaded callback hears from the copy";
    EXPECT_TRUE(copy->IsFrameActive.Get());
    // The owner's feedback callback was copied along with the other arguments, so a purchase in
    // the copy reaches the same list.
    copy->Collect.Invoke();
    EXPECT_EQ(Feedback, std::vector<std::string>{"BundleFree"});
}

// ---- website mode -------------------------------------------------------------------------

TEST_F(CampaignPopups, WebsiteAddressGetsTheIdsEscapedAndTheAdIdOnlyWithConsent) {
    Start();
    struct Case {
        const char* Name;
        std::optional<std::string> UserId;
        std::optional<std::string> AdId;
        bool Consent;
        const char* Url;
    };
    // Without consent, or with an empty ad id, the address carries 0000; without a network user
    // the h value is empty. In the last case the user id itself contains [USER_ID]: it must come
    // out as %5BUSER_ID%5D and not be filled in as a second placeholder.
    const Case cases[] = {
        {"all ids", "kaz-1", "ad-7", true, "https://promo.example/p?h=kaz-1&u=47651&a=ad-7&o=wall-3"},
        {"no consent", "kaz-1", "ad-7", false, "https://promo.example/p?h=kaz-1&u=47651&a=0000&o=wall-3"},
        {"empty ad id", "kaz-1", "", true, "https://promo.example/p?h=kaz-1&u=47651&a=0000&o=wall-3"},
        {"no network user", std::nullopt, "ad-7", true, "https://promo.example/p?h=&u=47651&a=ad-7&o=wall-3"},
        {"values escaped", "a&b=[USER_ID]", "x y", true,
         "https://promo.example/p?h=a%26b%3D%5BUSER_ID%5D&u=47651&a=x%20y&o=wall-3"},
    };
    env.RemoteStrings.Set("RevUOfferwallId", "wall-3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starts each case without a user, so the one from the case before cannot leak into "no
        // network user".
        env.User = nullptr;
        if (c.UserId) {
            env.User = std::make_shared<kaz::KazUser>();
            env.User->id = *c.UserId;
        }
        env.Advertising = c.AdId;
        env.Consent = c.Consent;
        auto payload = std::make_shared<kaz::KazPopup>();
        payload->promoURL = "https://promo.example/p?h=[VESKHUB_ID]&u=[USER_ID]&a=[AD_ID]&o=[OW_ID]";
        payload->backgroundImage = pictures.Url("/background.png");  // the page wins
        Loaded.clear();
        auto popup = Make({Campaign("web", payload)});
        EXPECT_EQ(popup->WebViewUrl.Get(), c.Url);
        EXPECT_TRUE(popup->IsWebsiteActive.Get());
        EXPECT_FALSE(popup->IsSingleComponentsActive.Get());
        EXPECT_EQ(Loaded, std::vector<bool>{true}) << "a page is ready at once";
        EXPECT_TRUE(popup->IsReadyToPopup.Get());
    }
    // The payload named a background picture as well. A few frames give a mistaken download the
    // time to reach the server before its request list is checked.
    h->Step(3);
    EXPECT_TRUE(pictures.Requests().empty());
}

// ---- single components ------------------------------------------------------------------

TEST_F(CampaignPopups, RealMoneyBundleIsReadyOnceItsPicturesHaveArrived) {
    Start();
    // The texts, rows and active flags checked first are there straight after construction, with
    // no frame stepped. What depends on pictures, such as the frame and the sprites, is checked
    // again after Load.
    auto popup = Make({Campaign("rlm", Components("BundleRlm"))});
    EXPECT_TRUE(popup->IsSingleComponentsActive.Get());
    EXPECT_TRUE(Loaded.empty()) << "the pictures are still on their way";
    EXPECT_FALSE(popup->IsFrameActive.Get());
    // The store's text $4.99 is split at the point: 4 stays at full size and 99 is raised.
    EXPECT_EQ(popup->ButtonText.Get(), "$4<sup><size=+4>99</size></sup>") << "the store's price";
    EXPECT_TRUE(popup->IsInternetConnection);
    EXPECT_EQ(popup->VipPointsNumber.Get(), "+49");
    EXPECT_EQ(popup->VipPoints.Get(), "+49<sprite name=\"VipPoints\">");
    EXPECT_TRUE(popup->IsVipPointsActive.Get() && popup->IsButtonActive.Get() && popup->IsBundleActive.Get());
    EXPECT_TRUE(popup->IsTitleActive.Get() && popup->IsSaleBadgeActive.Get() && popup->IsTimeLeftActive.Get());
    EXPECT_FALSE(popup->IsAdPromo.Get());
    // The default campaign ends 3600 seconds after Now, and the clock still stands at Now.
    EXPECT_EQ(popup->TimeLeft.Get(), "1h");

    // Rows: the item without icon is left out.
    ASSERT_EQ(popup->Bundle.size(), 2u);
    EXPECT_EQ(popup->Bundle[0]->Image.Get(), "IconCoin");
    EXPECT_EQ(popup->Bundle[0]->Amount.Get(), 5);
    EXPECT_EQ(popup->Bundle[0]->Title.Get(), "CoinTitle");
    EXPECT_EQ(popup->Bundle[1]->Title.Get(), "BoostTitle") << "this game names a boost without its duration";

    ASSERT_TRUE(Load(*popup));
    EXPECT_EQ(Loaded, std::vector<bool>{true});
    EXPECT_TRUE(popup->IsReadyToPopup.Get());
    EXPECT_TRUE(popup->IsFrameActive.Get()) << "the frame shows once its picture is there";
    const auto background = popup->BackgroundSprite.Get();
    ASSERT_TRUE(background);
    // The sprite covers the whole served picture, 128 by 64.
    EXPECT_EQ(background->PixelRect, (engine::Rect{0, 0, 128, 64}));
    EXPECT_EQ(background->Pivot, (engine::Vector2{0, 0}));
    EXPECT_EQ(background->PixelsPerUnit, 100);
    const auto button = popup->ButtonSprite.Get();
    ASSERT_TRUE(button);
    // Resolution and border of the button belong to the prefix QEL set in the constructor; the
    // test of the game prefixes covers other values.
    EXPECT_EQ(button->PixelsPerUnit, 200);
    EXPECT_EQ(button->Border, (engine::Vector4{56, 56, 56, 56}));
    EXPECT_EQ(button->MeshType, engine::SpriteMeshType::FullRect);
    EXPECT_EQ(button->Extrude, 1u);
    ASSERT_TRUE(popup->IconPanelSprite);
    EXPECT_EQ(popup->IconPanelSprite->Border, (engine::Vector4{}));
    // The rows receive the panel sprite in a frame after the download, not at the moment it
    // arrives.
    h->Step();
    EXPECT_EQ(popup->Bundle[0]->IconPanelSprite.Get(), popup->IconPanelSprite) << "rows take the icon panel";
}

TEST_F(CampaignPopups, ButtonAndVipTextsByCostType) {
    Start();
    struct Case {
        const char* Bundle;
        std::optional<std::string> Button;
        bool AdPromo;
        bool Error;
    };
    // Button text and error are independent. BundleToken and BundleOdd cost nothing, so the button
    // reads "Free", but they end up without a row, and that is an error. For BundleGem and
    // NoSuchBundle there is no text either.
    const Case cases[] = {
        {"BundlePremium", "<sprite name=\"FontPremium\">50", false, false},
        {"BundleFree", "Free", false, false},
        {"BundleVideo", "Watch video", true, false},  // the text of the key "Video"
        {"BundleGem", std::nullopt, false, true},      // a cost type a popup cannot sell
        {"NoSuchBundle", std::nullopt, false, true},   // no definition
        {"BundleToken", "Free", false, true},          // no event announcement: no row
        {"BundleOdd", "Free", false, true},            // an unknown item and one without icon: no row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Bundle);
        Loaded.clear();
        auto popup = Make({Campaign(c.Bundle, Components(c.Bundle))});
        EXPECT_EQ(popup->ButtonText.Get(), c.Button);
        EXPECT_FALSE(popup->VipPoints.Get()) << "only real money gives VIP points";
        EXPECT_FALSE(popup->IsVipPointsActive.Get());
        EXPECT_EQ(popup->IsAdPromo.Get(), c.AdPromo);
        EXPECT_EQ(popup->IsError, c.Error);
        ASSERT_TRUE(Load(*popup));
        // For a faulty bundle IsError is set by the constructor, so Load returns before anything
        // was reported. This second wait lets the false arrive.
        h->StepUntilAnswered([&] { return !Loaded.empty(); }, 5.0);
        EXPECT_EQ(Loaded, std::vector<bool>{!c.Error});
    }
}

TEST_F(CampaignPopups, MissingPicturesKeepThePopupFromEverShowing) {
    Start();
    struct Case {
        const char* Name;
        // A plain function pointer, which lambdas without captures convert to; that is why the
        // server is handed in as an argument.
        void (*Change)(kaz::KazPopup&, const testsupport::LoopbackServer&);
        bool Ready;
    };
    const Case cases[] = {
        {"background not found",
         [](kaz::KazPopup& p, const testsupport::LoopbackServer& s) { p.backgroundImage = s.Url("/missing.png"); },
         false},
        {"time-left picture is an error page",
         [](kaz::KazPopup& p, const testsupport::LoopbackServer& s) { p.timeLeftImage = s.Url("/error-page.png"); },
         false},
        {"named frame fails",
         [](kaz::KazPopup& p, const testsupport::LoopbackServer& s) { p.frameImage = s.Url("/missing.png"); }, false},
        {"no button picture", [](kaz::KazPopup& p, const testsupport::LoopbackServer&) { p.buttonImage = " "; },
         false},
        {"no server", [](kaz::KazPopup& p, const testsupport::LoopbackServer&) { p.buttonImage = "http://127.0.0.1:1/b.png"; },
         false},
        {"no frame named", [](kaz::KazPopup& p, const testsupport::LoopbackServer&) { p.frameImage.reset(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Loaded.clear();
        // Cleared per case, or the failure message of an earlier case would satisfy the log check
        // below.
        h->Log.Clear();
        auto payload = Components("BundleFree");
        // The payload has to be changed before Make, which starts the downloads.
        c.Change(*payload, pictures);
        auto popup = Make({Campaign("pictures", payload)});
        ASSERT_TRUE(h->StepUntilAnswered([&] { return !Loaded.empty() || popup->IsError; }, 5.0));
        h->Step(3);
        EXPECT_EQ(popup->IsReadyToPopup.Get(), c.Ready);
        // A failed picture reports nothing at all, neither true nor false, whereas a faulty bundle
        // reports false. The frame is the optional one: left unnamed it does no harm, but named
        // and not found it blocks the popup.
        EXPECT_EQ(Loaded, c.Ready ? std::vector<bool>{true} : std::vector<bool>{});
        // A blank address is left out of this check; the message is expected for pictures that
        // were named and failed.
        if (!c.Ready && std::string(c.Name) != "no button picture") {
            EXPECT_TRUE(h->Log.Contains(" could't be loaded."));
        }
        if (c.Ready) {
            EXPECT_FALSE(popup->IsFrameActive.Get());
        }
    }
}

TEST_F(CampaignPopups, ButtonPictureOfAnUnknownGamePrefixGivesNoSprite) {
    Start();
    struct Case {
        const char* Prefix;
        bool Ready;
        float PixelsPerUnit;
        engine::Vector4 Panel;
    };
    // Each known prefix has its own slicing: WOM takes 100 pixels per unit and a panel border of
    // 37, YOT 300 and no border. The lower-case "qel" shows that case counts: it matches no game,
    // so no sprite is made and the popup is not ready.
    for (const Case& c : {Case{"WOM", true, 100, {37, 37, 37, 37}}, Case{"YOT", true, 300, {}},
                          Case{"qel", false, 0, {}}}) {
        SCOPED_TRACE(c.Prefix);
        env.RemoteStrings.Set("GamePrefix", c.Prefix);
        Loaded.clear();
        auto popup = Make({Campaign(c.Prefix, Components("BundleFree"))});
        ASSERT_TRUE(Load(*popup));
        EXPECT_EQ(popup->IsReadyToPopup.Get(), c.Ready);
        // Without a sprite there is nothing to look at, and following the pointers below would
        // fail.
        if (!c.Ready) continue;
        EXPECT_EQ(popup->ButtonSprite.Get()->PixelsPerUnit, c.PixelsPerUnit);
        EXPECT_EQ(popup->IconPanelSprite->Border, c.Panel);
    }
}

TEST_F(CampaignPopups, LocalPicturesAreBuiltInTexturesAndNamesAreOnlyKeys) {
    Start();
    engine::Resources::AddTexture("Banner", std::make_shared<engine::Texture>(engine::Texture{"Banner", 300, 100}));
    auto payload = Components("BundleFree");
    // The part between the first and the second colon is the key; what follows is dropped, so this
    // and "local:Banner" find the same texture.
    payload->backgroundImage = "local:Banner:ignored";
    payload->buttonImage = "local:Banner";
    // The text looks like a path but is used as a key among the built-in textures. It finds none,
    // so the popup gets its usual picture error.
    payload->timeLeftImage = "local:../../etc/passwd";  // a key no picture has
    auto popup = Make({Campaign("local", payload)});
    ASSERT_TRUE(Load(*popup));
    ASSERT_TRUE(popup->BackgroundSprite.Get());
    // The width of 300 identifies the built-in texture, since the pictures on the server are 128
    // wide.
    EXPECT_EQ(popup->BackgroundSprite.Get()->Page->Width, 300);
    EXPECT_EQ(popup->ButtonSprite.Get()->PixelsPerUnit, 200) << "a local texture is sliced like a downloaded one";
    EXPECT_FALSE(popup->TimeLeftSprite.Get());
    EXPECT_TRUE(popup->IsError);
    EXPECT_TRUE(h->Log.Contains("Image for local:../../etc/passwd could't be loaded."));
}

TEST_F(CampaignPopups, OneTimeOfferTakenBeforeSaysNoAtOnceAndFetchesNothing) {
    Start();
    // Recorded under the hash "once", the same one the campaign below carries, before the popup is
    // built. The refusal then comes from the constructor, ahead of any download.
    Promotions().ConsumePromo("id-once", true, "once");
    auto payload = Components("BundleFree");
    payload->settings->justOneTimeAvailable = true;
    auto popup = Make({Campaign("once", payload)});
    EXPECT_EQ(Loaded, std::vector<bool>{false});
    h->Step(5);
    EXPECT_TRUE(pictures.Requests().empty());
    EXPECT_FALSE(popup->IsSingleComponentsActive.Get());
}

// ---- taking the offer ----------------------------------------------------------------------

TEST_F(CampaignPopups, PremiumBundleAsksTheShopForTheFullPriceWhenShort) {
    Start();
    // 30 against a price of 50. The shop is asked for the full 50, not for the missing 20, and
    // neither the balance nor the promotion record changes.
    ASSERT_TRUE(Data().changeItemAmount("Premium", 30, 0));
    auto popup = Make({Campaign("premium", Components("BundlePremium"))});
    popup->Collect.Invoke();
    EXPECT_EQ(ShopAsked, std::vector<int>{50});
    EXPECT_EQ(Amount("Premium"), 30);
    EXPECT_EQ(Amount("Coin"), 0);
    EXPECT_FALSE(Promotions().HadPromo("premium"));

    // Adds to the balance: 30 + 40 = 70, and after paying 50 there are 20 left. The same popup is
    // used again, so the refused tap must not have locked it.
    ASSERT_TRUE(Data().changeItemAmount("Premium", 40, 0));
    popup->Collect.Invoke();
    EXPECT_EQ(Amount("Premium"), 20);
    EXPECT_EQ(Amount("Coin"), 7);
    EXPECT_EQ(Feedback, std::vector<std::string>{"BundlePremium"});
    EXPECT_TRUE(Promotions().HadPromo("premium"));
}

TEST_F(CampaignPopups, RefusedFreeTransactionLeavesTheOfferOpen) {
    Start();
    auto payload = Components("BundleFreeRefused");
    payload->settings->justOneTimeAvailable = true;
    auto popup = Make({Campaign("refused", payload)});
    // The transaction is turned down, so none of the effects of a purchase may follow: no coins,
    // no feedback, no record. For a one-time offer such a record would close it for good.
    popup->Collect.Invoke();
    EXPECT_EQ(Amount("Coin"), 0);
    EXPECT_TRUE(Feedback.empty());
    EXPECT_FALSE(Promotions().HadPromo("refused"));
    EXPECT_TRUE(Loaded.empty()) << "the offer has not been taken";
}

TEST_F(CampaignPopups, OneTimeFreeOfferIsTakenOnceWhateverTheTaps) {
    Start();
    auto payload = Components("BundleFree");
    payload->settings->justOneTimeAvailable = true;
    auto popup = Make({Campaign("free", payload)});
    // Two taps with no frame between them, as from a quick double tap. The bundle holds 3 coins,
    // so an amount of 6 would mean that both had counted.
    popup->Collect.Invoke();
    popup->Collect.Invoke();
    EXPECT_EQ(Amount("Coin"), 3);
    EXPECT_EQ(Feedback, std::vector<std::string>{"BundleFree"});
    EXPECT_TRUE(Promotions().HadPromo("free"));
    EXPECT_EQ(Loaded, std::vector<bool>{false}) << "a taken one-time offer is no longer shown";
}

TEST_F(CampaignPopups, RealMoneyBundleIsRecordedWhenThePurchaseAnswers) {
    Start();
    auto popup = Make({Campaign("rlm", Components("BundleRlm"))});
    // First the player cancels, then the same popup is tried again with a payment that goes
    // through. The loading state must end in both cases, since the answer comes later from another
    // thread.
    store->NextPurchase = FakeStoreSdk::Outcome::Cancel;
    popup->Collect.Invoke();
    EXPECT_TRUE(root->IsLoading.Get());
    Settle();
    EXPECT_FALSE(root->IsLoading.Get());
    EXPECT_TRUE(h->Popups.IsTopPopup(std::string(pryl::GenericPopupContext::PopupName)));
    auto failure = std::dynamic_pointer_cast<pryl::GenericPopupContext>(
        h->Popups.PopupContext(pryl::GenericPopupContext::PopupName));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Title.Get(), "IAP_FAILED_Header");
    EXPECT_FALSE(Promotions().HadPromo("rlm"));
    // The failure popup is closed before the second attempt, which then starts with it out of the
    // way.
    failure->ClosePopup.Invoke();

    store->NextPurchase = FakeStoreSdk::Outcome::Pay;
    popup->Collect.Invoke();
    Settle();
    EXPECT_FALSE(root->IsLoading.Get());
    EXPECT_EQ(Feedback, std::vector<std::string>{"BundleRlm"});
    EXPECT_TRUE(Promotions().HadPromo("rlm"));
    EXPECT_EQ(Amount("Coin"), 5) << "the purchase side grants the bundle";
}

// ---- the video bundle ------------------------------------------------------------------

TEST_F(CampaignPopups, VideoBundleIsGrantedOnlyAfterAVideoOfThisPopup) {
    Start();
    auto popup = Make({Campaign("video", Components("BundleVideo"))});
    // A second popup, built after the first, catches a video result that goes to the latest popup
    // instead of the one whose PlayAd was used.
    auto other = Make({Campaign("other", Components("BundleFree"))});  // built later
    popup->Collect.Invoke();
    EXPECT_EQ(Amount("Coin"), 0) << "a tap alone pays no video bundle";

    popup->PlayAd.Invoke();
    ASSERT_TRUE(ads.Pending);
    // A video that was not watched to its end grants nothing, but it must leave the popup able to
    // start another.
    ads.Answer(false);
    h->Step();
    EXPECT_EQ(Amount("Coin"), 0);

    popup->PlayAd.Invoke();
    ASSERT_TRUE(ads.Pending);
    ads.Answer(true);
    h->Step();
    EXPECT_EQ(Amount("Coin"), 4) << "the video ends in the popup that started it";
    EXPECT_EQ(Feedback, std::vector<std::string>{"BundleVideo"});
    EXPECT_TRUE(Promotions().HadPromo("video"));
    EXPECT_FALSE(Promotions().HadPromo("other"));

    // The coins stay at 4, not 8: the finished video was used up by the first grant, and a tap
    // does not grant again.
    popup->Collect.Invoke();
    EXPECT_EQ(Amount("Coin"), 4) << "one video, one bundle";
}

TEST_F(CampaignPopups, NoVideoAvailableStartsNothing) {
    Start();
    ads.Available = false;
    auto popup = Make({Campaign("video", Components("BundleVideo"))});
    // Availability is read during an update, so one is needed before the flag can be checked.
    popup->Update(0.1f);
    EXPECT_FALSE(popup->AdAvailable.Get());
    popup->PlayAd.Invoke();
    EXPECT_FALSE(ads.Pending);
}

// ---- opening by itself, the end -----------------------------------------------------

TEST_F(CampaignPopups, OpensByItselfOncePerCampaignWithoutReportingAConsumption) {
    Start();
    auto payload = Components("BundleFree");
    payload->settings->openPopupAfterGameStarted = true;
    auto popup = Make({Campaign("auto", payload)}, true);
    // The pictures are not loaded yet. This early update must neither open the popup nor use up
    // its single opening.
    popup->Update(0.1f);
    EXPECT_EQ(Opened, 0) << "not before it is ready";
    ASSERT_TRUE(Load(*popup));
    // Only the calls added from here on matter, as the start-up has already made reports and
    // tracking calls of its own.
    const auto reportsBefore = h->Network.Reports.size();
    const auto callsBefore = h->Tracking.Provider->Calls().size();
    popup->Update(0.1f);
    popup->Update(0.1f);
    EXPECT_EQ(Opened, 1);
    // The opening is recorded under a key of its own, the hash "auto" with "DirectPopup" added, so
    // the offer under "auto" can still be taken.
    EXPECT_TRUE(Promotions().HadPromo("autoDirectPopup"));
    EXPECT_FALSE(Promotions().HadPromo("auto")) << "the offer itself is still open";
    EXPECT_EQ(h->Network.Reports.size(), reportsBefore) << "no consumption reported";
    for (std::size_t i = callsBefore; i < h->Tracking.Provider->Calls().size(); ++i)
        EXPECT_EQ(h->Tracking.Provider->Calls()[i].find("ConsumePromo"), std::string::npos);

    Loaded.clear();
    // A new popup for the same campaign does not open again, because the memory lies in the
    // promotion record and not in the popup object.
    auto again = Make({Campaign("auto", payload)}, true);
    ASSERT_TRUE(Load(*again));
    again->Update(0.1f);
    EXPECT_EQ(Opened, 1) << "once per campaign and save";
}

TEST_F(CampaignPopups, EndedCampaignSaysNoEveryFrameAndLogsOnce) {
    Start();
    auto popup = Make({Campaign("ending", Components("BundleFree"), -60, 10)});
    ASSERT_TRUE(Load(*popup));
    ASSERT_TRUE(popup->IsReadyToPopup.Get());
    EXPECT_TRUE(popup->IsTimeLeftActive.Get());
    // Exactly the end time. The popup treats this moment as over, although IsPopupCampaignActive
    // still counts it as running. Each of the three updates reports false, after the one true from
    // loading.
    clockNow = Now + 10;
    for (int i = 0; i < 3; ++i) popup->Update(0.1f);
    EXPECT_EQ(Loaded, (std::vector<bool>{true, false, false, false}));
    EXPECT_FALSE(popup->IsReadyToPopup.Get());
    EXPECT_FALSE(popup->TimeLeft.Get());
    EXPECT_FALSE(popup->IsTimeLeftActive.Get());
    EXPECT_EQ(h->Log.Count("KAZ campaign ended"), 1u);
}

TEST_F(CampaignPopups, PopupGoneWhilePicturesAreOnTheirWayStopsItsRoutines) {
    Start();
    // The answer is held back for 300 milliseconds, so the popup is certain to be waiting for it
    // when it is destroyed.
    pictures.Answer("GET", "/slow.png", {.Body = Png(8, 8), .Delay = std::chrono::milliseconds(300)});
    auto payload = Components("BundleFree");
    payload->backgroundImage = pictures.Url("/slow.png");
    auto& engine = *engine::Engine::Instance();
    // The running app has routines of its own, so the check compares with this number instead of
    // zero.
    const auto before = engine.RunningRoutines();
    {
        auto popup = Make({Campaign("slow", payload)});
        h->Step(2);
        EXPECT_GT(engine.RunningRoutines(), before);
        // Drops the list's share; the local pointer is the last one and goes at the closing brace.
        // The routines must have stopped right there, with no further frame.
        popupsMade.clear();
    }
    EXPECT_EQ(engine.RunningRoutines(), before);
    // Longer than the delay of 300, so the late answer arrives with the popup already gone. The
    // frames after it would deliver a callback that had been left behind.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    h->Step(3);
    EXPECT_TRUE(Loaded.empty());
}

TEST_F(CampaignPopups, RunningPromotionsGetCampaignPopupsThatOpenAndCloseThroughTheRoot) {
    Start();
    pryl::PopupViewHost::AddPopup(h->Popups, {.Name = "KazPopupProgress", .Path = "KazPopupProgress"});
    // Makes the root build these popups itself when the running promotions change. They do not
    // come from Make, so the fixture's callbacks hear nothing and the checks go by amounts,
    // records and the popup manager.
    KazPopupContext::InstallPromotionPopups();
    const pryl::GameContext::Campaigns promos = {Campaign("promo-a", Components("BundleFree")),
                                                 Campaign("promo-b", Components("BundlePremium"))};
    // Gives one popup for each campaign, in the same order, whereas a single popup given both
    // would show just the later one.
    root->OnRunningPromosChanged(&promos);
    ASSERT_EQ(root->RunningPromos.size(), 2u);
    auto popup = std::dynamic_pointer_cast<KazPopupContext>(root->RunningPromos[0]);
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->ActiveCampaign);
    EXPECT_EQ(popup->ActiveCampaign->campaignHashId, "promo-a") << "one campaign each";
    popup->OpenKazPopup.Invoke();
    EXPECT_TRUE(h->Popups.IsTopPopup(std::string("KazPopupProgress")));
    // A successful purchase also closes the view that OpenKazPopup put on top.
    popup->Collect.Invoke();
    EXPECT_FALSE(h->Popups.IsAnyPopup("KazPopupProgress"));
    EXPECT_EQ(Amount("Coin"), 3);
    EXPECT_TRUE(Promotions().HadPromo("promo-a"));
}

// ---- rows ------------------------------------------------------------------------------

// Phrase tables of one language while it lives.
struct Phrases {
    // The overrides are set before the reset, so that the reset localization works from them. The
    // destructor does the same in reverse: overrides away, then a reset, so no phrase survives
    // into another test.
    explicit Phrases(const std::string& englishTable) {
        engine::Assets::Override("Localization/Languages", R"(["English"])");
        engine::Assets::Override("Localization/English", englishTable);
        engine::Localization::Instance().Reset();
    }
    ~Phrases() {
        engine::Assets::ClearOverrides();
        engine::Localization::Instance().Reset();
    }
};

// Needs no start-up: kind and title follow from the definition, the resource, the game prefix and
// the phrase table, so a plain test with a fake environment is enough.
TEST(CampaignPopupRows, TitleByKindAndGamePrefix) {
    testsupport::FakeKazEnvironment env;
    Phrases phrases(R"({"TIMEWARP_TITLE": "Warp {0}", "Speed": "Speedy"})");
    // Builds a definition from JSON in the way the game's tables are written. The text must be
    // valid, since the parse result is used unchecked.
    const auto definition = [](const char* json) {
        auto d = std::make_shared<pryl::TransactionDefinition>(
            engine::json::FromJson<pryl::TransactionDefinition>(*engine::json::Parse(json)));
        return d;
    };
    // Its title "Speed" is a phrase key, shown as "Speedy". Cases without a resource fall back to
    // the transaction id.
    const pryl::ResourceDefinition titled{"Icon", "Speed", "", ""};
    struct Case {
        const char* Prefix;
        const char* Json;
        bool Resource;
        KazPopupItemContext::ItemType Type;
        const char* Title;
    };
    // Under KEP a boost of 3600 seconds reads "1h Speedy", under QEL just "Speedy". A time warp of
    // 120 puts "2min" into the {0} of its phrase and does not use the resource title. With both
    // Pod and Boost as tags the result is a special offer, so the Boost tag does not decide there.
    const Case cases[] = {
        {"QEL", R"({"TransactionId": "B", "Tags": ["Boost"], "Result": {"Type": "X", "Amount": 3600}})", true,
         KazPopupItemContext::ItemType::Boost, "Speedy"},
        {"KEP", R"({"TransactionId": "B", "Tags": ["Boost"], "Result": {"Type": "X", "Amount": 3600}})", true,
         KazPopupItemContext::ItemType::Boost, "1h Speedy"},
        {"KEP", R"({"TransactionId": "B", "Tags": ["Boost"]})", false, KazPopupItemContext::ItemType::Boost, "B"},
        {"QEL", R"({"TransactionId": "W", "Tags": ["TimeWarp"], "Results": [{"Type": "X", "Amount": 120}]})", true,
         KazPopupItemContext::ItemType::TimeWarp, "Warp 2min"},
        {"QEL", R"({"TransactionId": "P", "Tags": ["Pod", "Boost"]})", false,
         KazPopupItemContext::ItemType::SpecialOffer, "P"},
        {"QEL", R"({"TransactionId": "E", "Tags": ["InstantEvolve"]})", true,
         KazPopupItemContext::ItemType::InstantEvolve, "Speedy"},
        {"QEL", R"({"TransactionId": "N"})", false, KazPopupItemContext::ItemType::SpecialOffer, "N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Json);
        env.RemoteStrings.Set("GamePrefix", c.Prefix);
        const auto d = definition(c.Json);
        // The kind found here is passed on to GetTitle, so a wrong kind would usually spoil the
        // title as well; checking it first shows which step went wrong.
        const auto type = KazPopupItemContext::GetItemType(*d);
        EXPECT_EQ(type, c.Type);
        EXPECT_EQ(KazPopupItemContext::GetTitle(*d, type, c.Resource ? &titled : nullptr), c.Title);
    }
}

}  // namespace
