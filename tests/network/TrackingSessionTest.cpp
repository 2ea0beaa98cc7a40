// Event tracking to the network back end: the remote allow-list, the
// tracking session, and the social copy of revenue events under the same
// event id.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FakeKazEnvironment.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "network/KazDataProvider.h"
#include "network/KazEventTracking.h"
#include "framework/kaz/KazTrackingEvent.h"
#include "support/FrameHarness.h"
#include "support/LoopbackServer.h"
#include "support/TrackingSdkFakes.h"

namespace {

using namespace std::chrono_literals;
using kaz::KazAttributes;

// Runs a real KazDataProvider against a loopback server. The base address, the timeout, the parsed
// allow-list and the tracking session are static, so SetUp puts them in a known state and TearDown
// clears them for the tests that follow.
class TrackingSession : public ::testing::Test {
protected:
    void SetUp() override {
        kaz::KazDataProvider::SetBaseAddress(Server.Url("/live"));
        kaz::KazDataProvider::SetRequestTimeoutSeconds(5);
        Server.Answer("POST", "/live/trackevent", testsupport::ScriptedAnswer{.Status = 200, .Body = "ok"});
        Provider = &Frames.Engine().CreateGameObject("Kaz").AddComponent<kaz::KazDataProvider>();
        kaz::KazEventTracking::Reset();
        kaz::KazTrackingEvent::ResetSession();
    }
    void TearDown() override {
        // Clears the address while the server still exists, as the members are destroyed after
        // TearDown; a later test would otherwise start with the old one.
        kaz::KazDataProvider::SetBaseAddress("");
        kaz::KazDataProvider::SetRequestTimeoutSeconds(0);
        kaz::KazEventTracking::Reset();
        kaz::KazTrackingEvent::ResetSession();
    }

    // Tracks each event; answers the event types the back end received, sorted
    // (requests sent together may arrive in any order).
    std::vector<std::string> Track(const std::vector<std::pair<std::string, KazAttributes>>& events) {
        // The server keeps the requests of the whole test, so this call looks just at those from
        // this index onwards.
        const std::size_t before = Server.Requests("POST", "/live/trackevent").size();
        // The allow-list is applied when the routine starts, before its first wait.
        const std::size_t skippedBefore = log.Count("Skipping.");
        for (const auto& [name, attributes] : events)
            Frames.Engine().StartRoutine(Provider->TrackEvent("kaz-1", "qel", name, attributes));
        // Skipped events send no request and must not be waited for. Four events of which two are
        // skipped give started = 2, so the wait ends at before + 2 requests.
        const std::size_t started = events.size() - (log.Count("Skipping.") - skippedBefore);
        const auto end = std::chrono::steady_clock::now() + 3000ms;
        while (std::chrono::steady_clock::now() < end &&
               Server.Requests("POST", "/live/trackevent").size() < before + started) {
            Frames.Step();
            std::this_thread::sleep_for(1ms);
        }
        // Steps on after the expected count, so that a request too many can still arrive and show
        // up in the result, and the routines can take in their answers.
        for (int i = 0; i < 20; ++i) {
            Frames.Step();
            std::this_thread::sleep_for(1ms);
        }
        std::vector<std::string> types;
        const auto requests = Server.Requests("POST", "/live/trackevent");
        for (std::size_t i = before; i < requests.size(); ++i) {
            const auto body = engine::json::Parse(requests[i].Body);
            // A body that cannot be parsed becomes "?" and fails the caller's comparison; a
            // missing eventType makes at() throw.
            types.push_back(body ? body->at("eventType").get<std::string>() : "?");
        }
        std::sort(types.begin(), types.end());
        return types;
    }
    // Callers spell out the vector type, so that a braced list of names picks this overload and
    // not the one with attributes.
    std::vector<std::string> Track(const std::vector<std::string>& names) {
        std::vector<std::pair<std::string, KazAttributes>> events;
        for (const auto& n : names) events.emplace_back(n, KazAttributes{});
        return Track(events);
    }
    // The event id the back end received last.
    std::string LastEventId() {
        // back() needs at least one request, so a Track call that sent something has to come
        // first.
        const auto body = engine::json::Parse(Server.Requests("POST", "/live/trackevent").back().Body);
        return body ? body->at("eventId").get<std::string>() : "";
    }

    engine::CapturingLogSink log;
    testsupport::LoopbackServer Server;
    testsupport::FakeKazEnvironment Env;
    testsupport::TrackingSdksInstalled Sdks;
    testsupport::FrameHarness Frames;
    kaz::KazDataProvider* Provider = nullptr;
};

// ---- allow-list ------------------------------------------------------------------------------

TEST_F(TrackingSession, TheAllowListLetsOnlyItsExactNamesThrough) {
    // The blanks around the names are cut off, while case counts: News_Shown is skipped although
    // news_shown is listed.
    Env.RemoteStrings.Set("TrackedKazEvents", "  news_shown ,  ad_revenue ");
    const auto sent = Track(std::vector<std::string>{"ad_revenue", "promo_shown", "news_shown", "News_Shown"});
    EXPECT_EQ(sent, (std::vector<std::string>{"ad_revenue", "news_shown"}));
    EXPECT_TRUE(log.Contains("Event promo_shown is not in the trackable events list. Skipping."));
    EXPECT_TRUE(log.Contains("Event News_Shown is not in the trackable events list. Skipping."));
    // Parsed once for all four events.
    EXPECT_EQ(log.Count("Updated trackable events list: news_shown, ad_revenue"), 1u);

    // A changed text is parsed again; a name listed twice counts once.
    Env.RemoteStrings.Set("TrackedKazEvents", "promo_shown,promo_shown");
    // news_shown was let through before, so its absence here shows that the new list replaces the
    // old one and is not added to it.
    EXPECT_EQ(Track(std::vector<std::string>{"promo_shown", "news_shown"}), (std::vector<std::string>{"promo_shown"}));
    EXPECT_EQ(kaz::KazEventTracking::TrackableEvents().size(), 1u);
    EXPECT_TRUE(log.Contains("Updated trackable events list: promo_shown"));
}

TEST_F(TrackingSession, AnEmptyOrBlankAllowListSendsEverything) {
    // A list of nothing but blanks counts as no list, not as a list that lets nothing through; the
    // same holds for the removed key further down.
    for (const char* list : {"", "   ", "\t"}) {
        SCOPED_TRACE(std::string("list '") + list + "'");
        Env.RemoteStrings.Set("TrackedKazEvents", list);
        EXPECT_EQ(Track(std::vector<std::string>{"promo_shown", "AnyEvent"}),
                  (std::vector<std::string>{"AnyEvent", "promo_shown"}));
    }
    Env.RemoteStrings.Remove(std::string("TrackedKazEvents"));
    EXPECT_EQ(Track(std::vector<std::string>{"news_clicked"}), (std::vector<std::string>{"news_clicked"}));
    EXPECT_FALSE(log.Contains("Skipping."));
}

// ---- sessions --------------------------------------------------------------------------------

TEST_F(TrackingSession, EventsUpToHalfAnHourApartShareASessionAndALongerGapStartsOne) {
    // Building a KazTrackingEvent is what moves the session on, so the clock has to be set before
    // the constructor runs.
    const auto event = [&](double realtime) {
        Env.Realtime = realtime;
        return kaz::KazTrackingEvent("kaz-1", "qel", "e", std::nullopt);
    };
    const auto count = [&] { return Env.Prefs.GetInt(kaz::KazTrackingEvent::SessionCountKey, 0); };
    // Starting from 4 shows that the stored count is carried on and not begun again at 1.
    Env.Prefs.SetInt(kaz::KazTrackingEvent::SessionCountKey, 4);

    const auto first = event(10);
    ASSERT_TRUE(first.sessionId);
    EXPECT_EQ(count(), 5);  // the first event of a run starts a session
    // 1810 - 10 is exactly 1800 s, which still belongs to the session. The next event comes 3610.5
    // - 1810 = 1800.5 s later and starts a new one.
    const auto exactly = event(1810);
    EXPECT_EQ(exactly.sessionId, first.sessionId);
    EXPECT_EQ(count(), 5);
    const auto later = event(3610.5);
    EXPECT_NE(later.sessionId, first.sessionId);
    EXPECT_EQ(count(), 6);
    EXPECT_NE(later.eventId, exactly.eventId);

    // A new run (the statics forgotten) starts a session at once.
    kaz::KazTrackingEvent::ResetSession();
    // Half a second after the last event, so the gap cannot be the cause of the new session. The
    // count in the preferences outlives the reset and goes from 6 to 7.
    const auto restarted = event(3611);
    EXPECT_NE(restarted.sessionId, later.sessionId);
    EXPECT_EQ(count(), 7);
}

TEST_F(TrackingSession, ASkippedEventTakesNoPartInTheSession) {
    Env.RemoteStrings.Set("TrackedKazEvents", "news_shown");
    Env.Realtime = 10;
    Track(std::vector<std::string>{"news_shown"});
    const auto session = kaz::KazTrackingEvent::CurrentSessionId();
    // This is 1990 s after the first event, more than half an hour: had the skipped event been
    // counted, the session id would change and the count would be 2.
    Env.Realtime = 2000;
    Track(std::vector<std::string>{"promo_shown"});
    EXPECT_EQ(kaz::KazTrackingEvent::CurrentSessionId(), session);
    EXPECT_EQ(Env.Prefs.GetInt(kaz::KazTrackingEvent::SessionCountKey, 0), 1);
}

// ---- revenue copy to the social SDK ----------------------------------------------------------

KazAttributes Purchase(std::optional<double> revenue, const char* currency, const char* sku) {
    KazAttributes a;
    // A null argument leaves its attribute out altogether, which lets the tests reach the defaults
    // for currency and product.
    if (currency) a.Set("currency", currency);
    if (revenue) a.Set("revenue", *revenue);
    if (sku) a.Set("sku", sku);
    a.Set("transactionId", "GPA.77");
    return a;
}

KazAttributes AdRevenue(double revenue, const char* placement) {
    KazAttributes a;
    a.Set("placement", placement);
    a.Set("revenue", revenue);
    return a;
}

TEST_F(TrackingSession, APurchaseGoesToTheSocialSdkLessThePlatformShareUnderTheSameEventId) {
    Env.RemoteBools.Set("RevenueClientFBTrackingDeduplicated", true);
    Env.RemoteStrings.Set("RevenueClientFBTrackingPlatformShare", "0.3");
    Sdks.Social->Ready = true;

    // The amount passed on is 9.99 * (1 - 0.3) = 6.993, and without a sku the content id reads
    // undefined. The event id is read back from the request the back end got, so both sides are
    // compared on the same id.
    ASSERT_EQ(Track({{"purchase_validated", Purchase(9.99, "EUR", nullptr)}}),
              (std::vector<std::string>{"purchase_validated"}));
    const std::string id = LastEventId();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(Sdks.Social->Calls.Lines(),
              (std::vector<std::string>{
                  "Purchase 6.993 EUR {\"eventID\":\"" + id + "\",\"fb_event_id\":\"" + id +
                  R"(","ContentID":"undefined","fb_content_id":"undefined","ContentType":"iap","fb_content_type":"iap","OrderID":"GPA.77","fb_order_id":"GPA.77"})"}));

    // No currency: US dollars; no platform share: the whole revenue.
    Sdks.Social->Calls.Clear();
    Env.RemoteStrings.Remove(std::string("RevenueClientFBTrackingPlatformShare"));
    Track({{"purchase_validated", Purchase(1.5, nullptr, "gems_100")}});
    ASSERT_EQ(Sdks.Social->Calls.Lines().size(), 1u);
    EXPECT_EQ(Sdks.Social->Calls.Lines()[0].rfind("Purchase 1.5 USD {", 0), 0u);
    EXPECT_NE(Sdks.Social->Calls.Lines()[0].find(R"("ContentID":"gems_100")"), std::string::npos);
}

TEST_F(TrackingSession, AnAdImpressionGoesToTheSocialSdkAsAValuedAppEvent) {
    Env.RemoteBools.Set("RevenueClientFBTrackingDeduplicated", true);
    Sdks.Social->Ready = true;
    // AdRevenue sets no currency, so USD is filled in, and the placement serves as the content id.
    Track({{"ad_revenue", AdRevenue(0.0125, "ShopVideo")}});
    const std::string id = LastEventId();
    EXPECT_EQ(Sdks.Social->Calls.Lines(),
              (std::vector<std::string>{
                  "AppEvent AdImpression value=0.0125 {\"eventID\":\"" + id + "\",\"fb_event_id\":\"" + id +
                  R"(","Currency":"USD","fb_currency":"USD","ContentID":"ShopVideo","fb_content_id":"ShopVideo","ContentType":"ads","fb_content_type":"ads"})"}));
}

TEST_F(TrackingSession, NoSocialCopyWithoutRevenueFlagOrStartedSdkButTheBackEndStillGetsTheEvent) {
    struct Case {
        const char* name;
        bool flag;
        bool sdkReady;
        std::string event;
        KazAttributes attributes;
    };
    // Each row breaks one condition for the copy: revenue above zero, the flag, the started SDK,
    // or being one of the two revenue events.
    const std::vector<Case> cases = {
        {"ad revenue of 0", true, true, "ad_revenue", AdRevenue(0, "ShopVideo")},
        {"negative purchase", true, true, "purchase_validated", Purchase(-2, "USD", "x")},
        {"purchase without revenue", true, true, "purchase_validated", Purchase(std::nullopt, "USD", "x")},
        {"flag off", false, true, "purchase_validated", Purchase(4.99, "USD", "x")},
        {"social SDK not started", true, false, "ad_revenue", AdRevenue(0.02, "ShopVideo")},
        {"another event with revenue", true, true, "iap_clicked", Purchase(4.99, "USD", "x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Flag, SDK state and recorded calls outlast a round, so they are set again for each case.
        Env.RemoteBools.Set("RevenueClientFBTrackingDeduplicated", c.flag);
        Sdks.Social->Ready = c.sdkReady;
        Sdks.Social->Calls.Clear();
        EXPECT_EQ(Track({{c.event, c.attributes}}), (std::vector<std::string>{c.event}));
        EXPECT_TRUE(Sdks.Social->Calls.Lines().empty());
    }
}

}  // namespace
