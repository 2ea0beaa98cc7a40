#pragma once
// Recording fakes of the analytics-side SDKs: the app-analytics SDK's events,
// the social SDK and the attribution SDK. Each records its calls as text
// lines; TrackingSdksInstalled puts fresh ones in the SDK slots for a
// fixture's life and the null defaults back at its end.
//
// Line forms:
//   analytics  "Event <name>", "Event <name> a=\"text\" n=5 v=0.5d", "UserId <id>",
//              "UserProperty <key>=<value>", "Collection <0|1>",
//              "Consent AnalyticsStorage=Granted AdStorage=Denied ..."
//   social     "Init", "ActivateApp", "AutoLog <0|1>", "AdvertiserIdCollection <0|1>",
//              "AdvertiserTracking <0|1>", "DataProcessing [LDU] <country> <state>",
//              "AppEvent <name> {json}", "AppEvent <name> value=<v> {json}",
//              "Purchase <amount> <currency> {json}"
//   attribution "Init <key>", "OptOutParams imei", "OptOut", "Connect", "GetDeeplink",
//              "Transaction <product> <currency> <quantity> <price>"
// Numbers are written with at most 4 decimals.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/AnalyticsSdk.h"
#include "sdk/AttributionSdk.h"
#include "sdk/SocialSdk.h"
#include "support/ScriptedReply.h"

namespace testsupport {

// A recorder of lines, safe from any thread.
class CallLog {
public:
    std::vector<std::string> Lines() const;
    // The lines that start with prefix.
    std::vector<std::string> Starting(const std::string& prefix) const;
    void Clear();
    void Add(std::string line);

private:
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

class RecordingAnalyticsSdk : public sdk::AnalyticsSdk {
public:
    CallLog Calls;

    void CheckAndFixDependencies(DependencyCallback done) override;
    void SetUserId(const std::string& id) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<sdk::AnalyticsParameter>& parameters) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetConsent(const sdk::AnalyticsConsent& consent) override;
};

class FakeSocialSdk : public sdk::SocialSdk {
public:
    enum class StartMode { Ready, Fails, Later };
    // How Init answers: at once and started, at once and not started, or when
    // FinishStart() is called.
    StartMode Start = StartMode::Ready;
    bool Ready = false;
    CallLog Calls;

    // Answers the held Init (started or not); false when none is held.
    bool FinishStart(bool started = true);

    bool IsInitialized() const override { return Ready; }
    void Init(std::function<void()> onInitialized) override;
    void ActivateApp() override;
    void SetAutoLogAppEventsEnabled(bool enabled) override;
    void SetAdvertiserIDCollectionEnabled(bool enabled) override;
    void SetAdvertiserTrackingEnabled(bool enabled) override;
    void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) override;
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                     const sdk::SocialParameters& parameters) override;
    void LogPurchase(float amount, const std::string& currency, const sdk::SocialParameters& parameters) override;

    // The sign-in side. A login that is not cancelled and carries a token logs the user in.
    struct GraphAnswer {
        std::optional<std::string> Error;
        std::string Body;
    };
    bool LoggedIn = false;
    ScriptedReply<std::optional<std::string>> Refresh{std::optional<std::string>("fb-access-2")};
    ScriptedReply<sdk::SocialLoginResult> Login{sdk::SocialLoginResult{false, std::nullopt, "fb-access-1"}};
    ScriptedReply<GraphAnswer> Graph{GraphAnswer{std::nullopt, R"({"first_name":"Ann","token_for_business":"biz-1"})"}};
    bool IsLoggedIn() const override { return Ready && LoggedIn; }
    void RefreshCurrentAccessToken(std::function<void(const std::optional<std::string>&)> done) override;
    void LogInWithReadPermissions(std::function<void(const sdk::SocialLoginResult&)> done) override;
    void GraphRequest(const std::string& query,
                      std::function<void(const std::optional<std::string>&, const std::string&)> done) override;
    void LogOut() override;

private:
    std::function<void()> heldStart;
};

class FakeAttributionSdk : public sdk::AttributionSdk {
public:
    CallLog Calls;
    // Answers the held deferred deep-link request; false when none is held.
    bool AnswerDeeplink(const sdk::AttributionData& data);

    void Init(const std::string& apiKey) override;
    void OptOutParams(const std::vector<std::string>& parameters) override;
    void OptOut() override;
    void Connect() override;
    void GetDeeplink(DeeplinkCallback callback) override;
    void Transaction(const std::string& productId, const std::string& currencyCode, int quantity,
                     double unitPrice) override;

private:
    DeeplinkCallback heldDeeplink;
};

// Fresh fakes in the analytics, social and attribution slots while it lives.
struct TrackingSdksInstalled {
    TrackingSdksInstalled();
    ~TrackingSdksInstalled();
    TrackingSdksInstalled(const TrackingSdksInstalled&) = delete;
    TrackingSdksInstalled& operator=(const TrackingSdksInstalled&) = delete;

    std::shared_ptr<RecordingAnalyticsSdk> Analytics = std::make_shared<RecordingAnalyticsSdk>();
    std::shared_ptr<FakeSocialSdk> Social = std::make_shared<FakeSocialSdk>();
    std::shared_ptr<FakeAttributionSdk> Attribution = std::make_shared<FakeAttributionSdk>();
};

}  // namespace testsupport
