// The consent flow: the purposes stored by the consent SDK become the flags
// that ads and analytics honour; form time-outs, re-opening the options, the
// privacy text, the support mail and the do-not-sell test.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Codecs.h"
#include "engine/Device.h"
#include "engine/Localization.h"
#include "engine/Settings.h"
#include "framework/MainThreadDispatcher.h"
#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"
#include "framework/Transaction.h"
#include "platform/AdvertisingIdHelper.h"
#include "platform/GppDecoder.h"
#include "platform/PrivacyHelper.h"
#include "framework/Tracking.h"
#include "sdk/ConsentSdk.h"
#include "support/FrameHarness.h"
#include "support/PlatformDoubles.h"
#include "support/SdkFakes.h"
#include "support/StartupHarness.h"
#include "support/TempProfile.h"

namespace {

using pryl::PrivacyHelper;
using testsupport::ReplyMode;

// Consent state and the provider list are reached through static calls, so they outlive a test and
// are cleared on both sides of it. A test seeds the settings with Store, scripts the fake SDK,
// then calls GetPrivacyOption, which starts the flow and returns nothing until it has ended.
// Scripts have to be in place before that first call, since an immediate reply can finish the flow
// inside it.
class Consent : public ::testing::Test {
protected:
    Consent() {
        PrivacyHelper::Reset();
        pryl::Tracking::ClearTrackingProviders();
        pryl::Tracking::AddTrackingProvider(analytics);
    }
    ~Consent() override {
        PrivacyHelper::Reset();
        pryl::Tracking::ClearTrackingProviders();
    }

    // What the SDK keeps: gdprApplies -1 and purposes nullopt mean not stored.
    static void Store(int gdprApplies, const std::optional<std::string>& purposes) {
        auto& prefs = engine::Settings::Shared();
        // A value that should not be stored has its key deleted rather than skipped, because table
        // tests call this repeatedly in one profile and the previous row's value would otherwise
        // still count.
        if (gdprApplies < 0) prefs.DeleteKey(sdk::ConsentSdk::GdprAppliesKey);
        else prefs.SetInt(sdk::ConsentSdk::GdprAppliesKey, gdprApplies);
        if (purposes) prefs.SetString(sdk::ConsentSdk::PurposeConsentsKey, *purposes);
        else prefs.DeleteKey(sdk::ConsentSdk::PurposeConsentsKey);
    }
    std::string LastConsent() const {
        std::string last;
        // Each match overwrites the one before, so the latest call wins; with no match the result
        // stays empty. Calls of earlier rows stay in the recording, so a row whose flow made no
        // SetConsent call would show the flags of the row before it.
        for (const auto& call : analytics->Calls())
            if (call.starts_with("SetConsent")) last = call;
        return last;
    }

    testsupport::TempProfile profile;
    testsupport::FrameHarness frames;
    testsupport::FakeSdks sdks;
    std::shared_ptr<testsupport::RecordingAnalyticsProvider> analytics =
        std::make_shared<testsupport::RecordingAnalyticsProvider>();
};

// Purposes are counted from 1 and string positions from 0. In 1011001000 the ones are purposes 1,
// 3, 4 and 7: purpose 1 gives the two storage flags, 3 and 4 together give ad personalisation, and
// 7 adds user data, hence 1 1 1 1. Without 4, as in 1010000000, the last flag and
// PersonalizationConsent are cleared but AnalyticsConsent stays set.
TEST_F(Consent, StoredPurposesBecomeTheConsentFlags) {
    struct Case {
        const char* name;
        int gdprApplies;
        std::optional<std::string> purposes;
        bool updateFails;
        // analytics storage, ad storage, user data, ad personalisation
        const char* consent;
        bool analyticsConsent;
        bool personalizationConsent;
    };
    // The rows also pin the length rule: 100000 is still read, with position 6 counted as not
    // given, while the five ones of 11111 grant nothing. A GDPR flag of 0 overrides stored zeros,
    // yet with a failed update and nothing stored it grants nothing.
    const std::vector<Case> cases = {
        {"no GDPR data at all: nothing granted", -1, std::nullopt, false, "SetConsent 0 0 0 0", false, false},
        {"no GDPR flag: the stored purposes decide", -1, "1011000000", false, "SetConsent 1 1 0 1", true, true},
        {"GDPR does not apply, whatever is stored", 0, "0000000000", false, "SetConsent 1 1 1 1", true, true},
        {"GDPR does not apply, update error, nothing stored", 0, std::nullopt, true, "SetConsent 0 0 0 0", false,
         false},
        {"purposes 1, 3 and 4 only", 1, "1011000000", false, "SetConsent 1 1 0 1", true, true},
        {"purpose 7 too", 1, "1011001000", false, "SetConsent 1 1 1 1", true, true},
        {"six characters: no position 6", 1, "100000", false, "SetConsent 1 1 0 0", true, false},
        {"purpose 3 without 4", 1, "1010000000", false, "SetConsent 1 1 0 0", true, false},
        {"shorter than six: all zeros", 1, "11111", false, "SetConsent 0 0 0 0", false, false},
        {"GDPR applies, nothing chosen", 1, std::nullopt, false, "SetConsent 0 0 0 0", false, false},
        {"update error keeps what is stored", 1, "1111111111", true, "SetConsent 1 1 1 1", true, true},
    };
    for (const auto& c : cases) {
        // The flow runs once until it is reset, so without this a later row would get the outcome
        // of the first one.
        PrivacyHelper::Reset();
        Store(c.gdprApplies, c.purposes);
        if (c.updateFails) sdks.Consent->Update.Script(ReplyMode::Now, {sdk::ConsentStatus::Unknown, "no network"});
        else sdks.Consent->Update.Script(ReplyMode::Now, {sdk::ConsentStatus::NotRequired, std::nullopt});

        // The option is the same in each row, even where nothing is granted: it tells that the
        // flow is over, and the consent itself is in the flags.
        EXPECT_EQ(PrivacyHelper::GetPrivacyOption(), std::optional<std::string>("tailored")) << c.name;
        EXPECT_EQ(LastConsent(), c.consent) << c.name;
        EXPECT_EQ(PrivacyHelper::AnalyticsConsent.load(), c.analyticsConsent) << c.name;
        EXPECT_EQ(PrivacyHelper::PersonalizationConsent.load(), c.personalizationConsent) << c.name;
        EXPECT_FALSE(PrivacyHelper::SetDoNotSell.load()) << c.name;
    }
}

// The flags are computed in memory. ConsentDataMissing is asked after the flow has ended, so a
// computed purpose string written to the settings would change its answer, and the start-up would
// take the player's open choice as made.
TEST_F(Consent, TheComputedPurposesAreNotWrittenBack) {
    Store(1, "");
    ASSERT_TRUE(PrivacyHelper::GetPrivacyOption());
    // The start-up still sees that the player has not chosen.
    EXPECT_TRUE(PrivacyHelper::ConsentDataMissing());
    EXPECT_EQ(engine::Settings::Shared().GetString(sdk::ConsentSdk::PurposeConsentsKey, "x"), "");
}

TEST_F(Consent, TheFlowWaitsForTheRequiredFormAndAnswersFromOtherThreadsOnTheMainThread) {
    Store(-1, std::nullopt);
    // Required makes the flow go on to the form. Both replies come from another thread, and the
    // flags at the end can come from the form's choice alone, as nothing was stored before.
    sdks.Consent->Update.Script(ReplyMode::FromThread, {sdk::ConsentStatus::Required, std::nullopt});
    sdks.Consent->Form.Script(ReplyMode::FromThread);
    sdks.Consent->SetChoiceInForm(testsupport::ConsentChoice{true, "1000000000"});
    frames.Engine().CreateGameObject("Dispatcher").AddComponent<pryl::MainThreadDispatcher>();
    EXPECT_FALSE(PrivacyHelper::GetPrivacyOption());
    // The real sleep gives the SDK's threads time to answer, which stepped frames alone do not.
    // The limit of 500 rounds turns a flow that hangs into the failed assertion after the loop.
    for (int i = 0; i < 500 && !PrivacyHelper::GetPrivacyOption(); ++i) {
        // Nothing is decided on the SDK's thread: the flags change in a frame.
        EXPECT_EQ(LastConsent(), "");
        frames.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(PrivacyHelper::GetPrivacyOption());
    EXPECT_EQ(sdks.Consent->FormsShown(), 1);
    EXPECT_EQ(LastConsent(), "SetConsent 1 1 0 0");
}

TEST_F(Consent, AnUpdateWithoutAnswerEndsTheFlowAtItsDeadlineAndALateAnswerIsIgnored) {
    for (const auto& [stored, consent] : {std::pair<const char*, const char*>{"1011000000", "SetConsent 1 1 0 1"},
                                          {"", "SetConsent 0 0 0 0"}}) {
        SCOPED_TRACE(stored);
        PrivacyHelper::Reset();
        Store(1, std::string(stored));
        sdks.Consent->Update.Script(ReplyMode::Later, {sdk::ConsentStatus::Required, std::nullopt});
        EXPECT_FALSE(PrivacyHelper::GetPrivacyOption());
        // This span stops half a second before the deadline and the next one ends half a second
        // after it, so the test does not depend on the exact frame.
        frames.Seconds(PrivacyHelper::ConsentUpdateDeadlineSeconds - 0.5);
        EXPECT_FALSE(PrivacyHelper::GetPrivacyOption());
        frames.Seconds(1.0);
        EXPECT_EQ(PrivacyHelper::GetPrivacyOption(), std::optional<std::string>("tailored"));
        EXPECT_EQ(LastConsent(), consent) << "what is stored, nothing more";
        // The fake counts over both rounds, so the late reply is judged by the difference. Its
        // status is Required, which would show a form in a running flow, and two frames pass to
        // let any queued work run.
        const int forms = sdks.Consent->FormsShown();
        EXPECT_TRUE(sdks.Consent->Update.DeliverNext());
        frames.Step(2);
        EXPECT_EQ(sdks.Consent->FormsShown(), forms) << "the late answer shows no form mid-game";
    }
}

// Reset does not clear the fake's counter, so the numbers add up: the first update and its
// follow-up make 2, the repeated question adds none, and the failed update after the reset adds
// one without a follow-up, which makes 3.
TEST_F(Consent, AnObtainedConsentIsFollowedByOneMoreUpdateOnlyWithoutError) {
    sdks.Consent->Update.Script(ReplyMode::Now, {sdk::ConsentStatus::Obtained, std::nullopt});
    ASSERT_TRUE(PrivacyHelper::GetPrivacyOption());
    EXPECT_EQ(sdks.Consent->Update.Calls(), 2);
    ASSERT_TRUE(PrivacyHelper::GetPrivacyOption());
    EXPECT_EQ(sdks.Consent->Update.Calls(), 2) << "the flow runs once per run";

    PrivacyHelper::Reset();
    sdks.Consent->Update.Script(ReplyMode::Now, {sdk::ConsentStatus::Unknown, "offline"});
    ASSERT_TRUE(PrivacyHelper::GetPrivacyOption());
    EXPECT_EQ(sdks.Consent->Update.Calls(), 3);
}

// Counted from the first form at 0 s: none is added by 1.9 s, the second is there at 2.1 s and the
// third at 4.2 s. That is three forms but two retries, as WebViewRetryCount leaves out the first
// showing.
TEST_F(Consent, AFormThatTimesOutIsShownTwiceMoreTwoSecondsApartThenTheFlowEnds) {
    Store(1, "1111111111");
    sdks.Consent->Update.Script(ReplyMode::Now, {sdk::ConsentStatus::Required, std::nullopt});
    sdks.Consent->Form.Script(ReplyMode::Now, std::string("Web view timed out"));
    EXPECT_FALSE(PrivacyHelper::GetPrivacyOption());
    EXPECT_EQ(sdks.Consent->FormsShown(), 1);

    frames.Seconds(1.9);
    EXPECT_EQ(sdks.Consent->FormsShown(), 1);
    frames.Seconds(0.2);
    EXPECT_EQ(sdks.Consent->FormsShown(), 2);
    EXPECT_FALSE(PrivacyHelper::GetPrivacyOption());
    frames.Seconds(2.1);
    EXPECT_EQ(sdks.Consent->FormsShown(), 3);
    EXPECT_EQ(PrivacyHelper::WebViewRetryCount(), 2);
    // The third time-out ends the flow like any error, with what is stored.
    EXPECT_TRUE(PrivacyHelper::GetPrivacyOption());
    EXPECT_EQ(LastConsent(), "SetConsent 1 1 1 1");
    frames.Seconds(3);
    EXPECT_EQ(sdks.Consent->FormsShown(), 3);
}

TEST_F(Consent, OnlyTheNullSelectionReopensTheOptionsAndItsEndRecomputesTheFlags) {
    Store(1, "0000000000");
    ASSERT_TRUE(PrivacyHelper::GetPrivacyOption());
    ASSERT_FALSE(PrivacyHelper::AnalyticsConsent.load());

    // The choice is set before the two calls that must do nothing, so a form opened by one of them
    // would also change the flags. The last call passes no id at all, and the flags are recomputed
    // before it returns, without a frame.
    sdks.Consent->SetChoiceInForm(testsupport::ConsentChoice{true, "1111111111"});
    PrivacyHelper::SelectPrivacyOption(std::string("PrivacyTailored"), std::nullopt);
    PrivacyHelper::SelectPrivacyOption(std::nullopt, std::string("PrivacyDeclined"));
    EXPECT_EQ(sdks.Consent->FormsShown(), 0);
    EXPECT_FALSE(PrivacyHelper::AnalyticsConsent.load());

    PrivacyHelper::SelectPrivacyOption(std::nullopt, std::nullopt);
    EXPECT_EQ(sdks.Consent->FormsShown(), 1);
    EXPECT_TRUE(PrivacyHelper::AnalyticsConsent.load());
    EXPECT_EQ(LastConsent(), "SetConsent 1 1 1 1");
}

TEST_F(Consent, TheOptionsScreenOffersThePrivacyOptionsOnlyWhenTheSdkRequiresIt) {
    EXPECT_FALSE(PrivacyHelper::PlayerNeedsToConfirmNativePermission());
    sdks.Consent->OptionsRequirement = sdk::PrivacyOptionsRequirement::Required;
    EXPECT_TRUE(PrivacyHelper::PlayerNeedsToConfirmNativePermission());
}

// The answer of the tracking-authorisation prompt (reached through the
// consent SDK's prompt; this platform never shows one): the status, one
// event, and the privacy option's items and preference.
TEST(TrackingAuthorization, TheAnswerSelectsThePrivacyOption) {
    struct Case {
        const char* Name;
        int Status;
        std::optional<std::string> Authorized, Declined;  // the ids asked with
        std::int32_t TailoredHeld, DeclinedHeld;
        const char* Event;
        std::vector<std::string> Executed;
        std::optional<std::string> Option;
        std::int32_t TailoredAfter, DeclinedAfter;
    };
    // Status 3 is the one that counts as authorised here. With 1 tailored and 2 declined held,
    // nothing is bought, since the tailored item is there already, and both declined ones go in
    // one transaction. On denial the consume comes before the buy. Without a declined id both
    // items are still consumed and no option is left.
    const std::vector<Case> cases = {
        {"authorised, nothing held", 3, "PrivacyTailored", "PrivacyDeclined", 0, 0, "IOSAfterTailoredAuthorized",
         {"buy PrivacyTailored 1"}, "tailored", 1, 0},
        {"authorised, both held", 3, "PrivacyTailored", "PrivacyDeclined", 1, 2, "IOSAfterTailoredAuthorized",
         {"consume PrivacyDeclined 2"}, "tailored", 1, 0},
        {"denied, tailored held", 2, "PrivacyTailored", "PrivacyDeclined", 1, 0, "IOSAfterTailoredDenied",
         {"consume PrivacyTailored 1", "buy PrivacyDeclined 1"}, "native", 0, 1},
        {"not determined counts as denied", 0, "PrivacyTailored", "PrivacyDeclined", 0, 0, "IOSAfterTailoredDenied",
         {"buy PrivacyDeclined 1"}, "native", 0, 1},
        {"denied without a declined id", 1, "PrivacyTailored", std::nullopt, 1, 1, "IOSAfterTailoredDenied",
         {"consume PrivacyTailored 1", "consume PrivacyDeclined 1"}, std::nullopt, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        PrivacyHelper::Reset();
        testsupport::StartupHarness h;
        // Costs of zero let each item be bought without holding any Gem. The Privacy property of
        // the item that stays is the option text the rows expect: tailored for one, native for the
        // other.
        h.Definitions = R"({"Gem": {}, "Coin": {"Cost": {"Type": "Gem", "Amount": 0}},
            "PrivacyTailored": {"Cost": {"Type": "Gem", "Amount": 0}, "Properties": {"Privacy": "tailored"}},
            "PrivacyDeclined": {"Cost": {"Type": "Gem", "Amount": 0}, "Properties": {"Privacy": "native"}}})";
        h.Network.SetReady(true);
        h.StartMain();
        ASSERT_TRUE(h.StepUntilState(pryl::GameLoadingState::RUNNING));
        auto& data = *pryl::AppTransactions();
        if (c.TailoredHeld > 0) {
            ASSERT_TRUE(data.ExecuteTransaction("PrivacyTailored", true, false, c.TailoredHeld));
        }
        if (c.DeclinedHeld > 0) {
            ASSERT_TRUE(data.ExecuteTransaction("PrivacyDeclined", true, false, c.DeclinedHeld));
        }
        auto& prefs = engine::Settings::Main();
        // An older value is planted so that the last row shows the key being deleted, and the
        // others show it being replaced.
        prefs.SetString(PrivacyHelper::PrivacyOptionKey, "earlier");
        // The holdings above are set up by real transactions, so both marks are taken after them
        // and the checks look just at what the answer caused.
        const std::size_t logged = data.CurrentData->LoggedTransactions.size();
        const std::size_t reported = h.Tracking.Provider->Calls().size();

        PrivacyHelper::SelectPrivacyOption(c.Authorized, c.Declined);
        ASSERT_EQ(h.Sdks.Consent->TrackingPrompt.Pending(), 1u) << "the prompt is asked";
        EXPECT_EQ(h.Sdks.Consent->FormsShown(), 0);
        ASSERT_TRUE(h.Sdks.Consent->TrackingPrompt.DeliverNext(c.Status));

        // The fallback -1 is no status of the table, so a key that was not written fails even in
        // the row with status 0.
        EXPECT_EQ(prefs.GetInt(PrivacyHelper::IOS14ConsentStatusKey, -1), c.Status);
        std::vector<std::string> events;
        const auto calls = h.Tracking.Provider->Calls();
        for (std::size_t i = reported; i < calls.size(); ++i)
            if (calls[i].starts_with("Event IOSAfter")) events.push_back(calls[i]);
        EXPECT_EQ(events, std::vector<std::string>{std::string("Event ") + c.Event});
        std::vector<std::string> executed;
        const auto& log = data.CurrentData->LoggedTransactions;
        for (std::size_t i = logged; i < log.size(); ++i)
            executed.push_back(std::string(log[i]->IsBuy() ? "buy " : "consume ") + log[i]->TransactionId.value_or("") +
                               " " + std::to_string(log[i]->Amount));
        EXPECT_EQ(executed, c.Executed);
        EXPECT_EQ(prefs.HasKey(PrivacyHelper::PrivacyOptionKey), c.Option.has_value());
        if (c.Option) {
            EXPECT_EQ(prefs.GetString(PrivacyHelper::PrivacyOptionKey, ""), *c.Option);
        }
        EXPECT_EQ(data.GetItemAmount("PrivacyTailored"), c.TailoredAfter);
        EXPECT_EQ(data.GetItemAmount("PrivacyDeclined"), c.DeclinedAfter);
    }
}

TEST(ConsentInTheGame, AConsentChangeRefetchesTheAdvertisingId) {
    testsupport::StartupHarness h;
    h.Network.SetReady(true);
    h.StartMain();
    ASSERT_TRUE(h.StepUntilState(pryl::GameLoadingState::RUNNING));
    // The fetcher is replaced after the start-up has finished, so this id reaches the platform
    // through a new fetch set off by the selection.
    pryl::AdvertisingIdHelper::SetFetcher([] { return std::string("ad-after-consent"); });
    PrivacyHelper::SelectPrivacyOption(std::nullopt, std::nullopt);
    EXPECT_EQ(h.Platform.AdvertisingId(), std::optional<std::string>("ad-after-consent"));
    // The fetcher is static and would serve later tests too, so it is taken out again.
    pryl::AdvertisingIdHelper::SetFetcher(nullptr);
}

class PrivacyTexts : public Consent {
protected:
    PrivacyTexts() { engine::Device::Reset(); }
    void UsePhrases(const std::string& table) {
        // The overrides go in before the reset, so the phrases are loaded from this table
        // afterwards and not kept from an earlier test.
        engine::Assets::Override("Localization/Languages", R"(["English"])");
        engine::Assets::Override("Localization/English", table);
        engine::Localization::Instance().Reset();
    }
    ~PrivacyTexts() override {
        // The order matters: with the overrides gone first, the reset localisation cannot load the
        // test's table again.
        engine::Assets::ClearOverrides();
        engine::Localization::Instance().Reset();
        engine::Application::Reset();
    }
};

TEST_F(PrivacyTexts, ThePrivacyListIndentsDescriptionsAndLinksToTheProcessor) {
    // A part is looked up under its own name, with Description and with Link added. Stats has just
    // a description, so its id serves as the name; Plain has none of the three and gets neither
    // colon nor indent. The web marker goes to Ads alone, the one part with a link.
    UsePhrases(R"({"Ads": "Ad partner", "AdsDescription": "Shows videos", "AdsLink": "ads.example.org/privacy",
                   "PrivacyRedirectToWebVersion": "[web]", "PrivacyOpenProcessorPolicy": "[policy]",
                   "PrivacyWebLinkHeader": "See our site", "StatsDescription": "Counts sessions"})");
    const std::vector<std::string> parts = {"Ads", "Plain", "Stats"};
    EXPECT_EQ(PrivacyHelper::BuildPrivacyString(parts, 35),
              "Ad partner: <indent=35%>Shows videos[web]</indent><br><br>"
              "Plain<br><br>"
              "Stats: <indent=35%>Counts sessions</indent><br><br>"
              "See our site<br>");
    // With the third argument true the marker becomes a real link, for which the bare address gets
    // an http prefix, and the closing line about the site is left out.
    EXPECT_EQ(PrivacyHelper::BuildPrivacyString({"Ads"}, 30, true),
              "Ad partner: <indent=30%>Shows videos <a href=\"http://ads.example.org/privacy\" "
              "target=\"_blank\">[policy]</a></indent><br><br>");
}

TEST_F(PrivacyTexts, TheSupportMailCarriesTheBodyThenTheDeviceBlock) {
    struct Case {
        std::optional<std::string> email;
        const char* to;
    };
    for (const auto& c : {Case{std::nullopt, "support@tembric.com"}, Case{"me@example.org", "me@example.org"}}) {
        engine::Application::ClearRecorded();
        PrivacyHelper::SendEmailToSupport("Hello there", "Line one<br>Line two & more", c.email);
        const auto recorded = engine::Application::Recorded();
        ASSERT_EQ(recorded.size(), 1u);
        // The br tag becomes a line break before encoding, so it shows as %0A. The ampersand in
        // the body has to be encoded as well, since a bare one would end the body field; the
        // parsed mail below shows that it survives.
        EXPECT_TRUE(recorded[0].Value.starts_with(std::string("mailto:") + c.to + "?body=Line%20one%0ALine%20two"))
            << recorded[0].Value;
        EXPECT_TRUE(recorded[0].Value.ends_with("&subject=Hello%20there")) << recorded[0].Value;
        const auto mail = engine::Application::ParseMailto(recorded[0].Value);
        ASSERT_TRUE(mail);
        EXPECT_EQ(mail->To, c.to);
        EXPECT_EQ(mail->Subject, "Hello there");
        EXPECT_TRUE(mail->Body.starts_with("Line one\nLine two & more\n" + std::string(48, '-') + "\n")) << mail->Body;
        for (const char* line : {"\nAppVer: ", "\nUserId: ", "\nIdentIds: ", "\nVeskHubId: ", "\nAdditionalIDs: ",
                                 "\nScreen: 1080x2400, dpi 420, scaling 1, safeArea (x:0.00, y:0.00, width:1080.00, "
                                 "height:2400.00)\n",
                                 "\nLang: ", "\nSystem: ", "\nDevice: "})
            EXPECT_NE(mail->Body.find(line), std::string::npos) << line;
        EXPECT_EQ(mail->Body.find("AdvertisingId"), std::string::npos) << "no line without an advertising id";
    }
}

TEST(GppDecoder, TheUsNationalSectionDecidesDoNotSell) {
    // Byte 2 of the section with the sale opt-out notice (bits 7-6) and the
    // opt-out (bits 5-4) fields.
    const auto section = [](unsigned char byte2) {
        // Three bytes make four Base64 characters without padding. Plus and slash are then swapped
        // for minus and underscore, the URL form of the alphabet; the padding loop would matter
        // for other lengths.
        std::string b64 = engine::Base64Encode(std::string{'\x01', '\x02', static_cast<char>(byte2)});
        for (auto& c : b64) {
            if (c == '+') c = '-';
            else if (c == '/') c = '_';
        }
        while (!b64.empty() && b64.back() == '=') b64.pop_back();
        return b64;
    };
    struct Case {
        std::optional<std::string> ids;
        std::optional<std::string> gpp;
        bool respect;
    };
    // The place of 7 in the id list picks the element after the header: for 2,7 it is the second
    // one, so x is passed over. In bits, 0x40 is 01 00 0000, a notice of 1, and 0x10 is 00 01
    // 0000, an opt-out of 1; either is enough. 0xA0 is 10 10 0000, both 2, which is not. Absent or
    // unreadable data gives false.
    const std::vector<Case> cases = {
        {"7", "HDR~" + section(0x40), true},          // notice field = 1
        {"7", "HDR~" + section(0x10), true},          // opt-out field = 1
        {"7", "HDR~" + section(0x80), false},         // notice field = 2
        {"7", "HDR~" + section(0xA0), false},         // both 2
        {"2,7", "HDR~x~" + section(0x50), true},      // second section
        {"2,8", "HDR~" + section(0x50) + "~x", false},  // no US national section
        {"7", "HDR", false},                          // no element for it
        {"7", "HDR~!!!!", false},                     // not Base64
        {"7", "HDR~AQ", false},                       // fewer than 3 bytes
        {std::nullopt, "HDR~" + section(0x40), false},
        {"7", std::nullopt, false},
        {"", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pryl::GppDecoder::ShouldRespectDoNotSell(c.ids, c.gpp), c.respect)
            << c.ids.value_or("null") << " " << c.gpp.value_or("null");
}

}  // namespace
