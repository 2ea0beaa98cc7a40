/*
 * Turns calls to the analytics, social and attribution SDKs into text lines in a CallLog, whose
 * mutex lets one thread add while another reads. Answers come from the scripted Refresh, Login and
 * Graph replies, or from held callbacks that FinishStart and AnswerDeeplink release. A
 * TrackingSdksInstalled object registers the three fakes with sdk::Services for its lifetime, so
 * it has to exist before the code under test looks them up.
 */
#include "support/TrackingSdkFakes.h"

#include <cmath>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/Numerics.h"
#include "sdk/Services.h"

namespace testsupport {

namespace {

// Four decimals hide the noise of widening a float: 0.99f becomes about 0.9900000095 as a double
// and is rounded back to 0.99.
std::string roundedNumber(double value) { return engine::num::FormatInvariant(engine::num::RoundHalfEven(value, 4)); }
std::string onOff(bool value) { return value ? "1" : "0"; }
std::string parametersJson(const sdk::SocialParameters& parameters) {
    return engine::json::Dump(engine::json::ToJson(parameters));
}

}  // namespace

std::vector<std::string> CallLog::Lines() const {
    std::lock_guard lock(mutex);
    // Returns a copy made under the lock, so a caller can walk it while other threads go on adding
    // lines.
    return lines;
}

std::vector<std::string> CallLog::Starting(const std::string& prefix) const {
    std::vector<std::string> out;
    // Filters a copy, so the lock is not held during the search. A line matches only when the
    // prefix stands at its very start, and an empty prefix matches every line.
    for (const auto& line : Lines())
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

void CallLog::Clear() {
    std::lock_guard lock(mutex);
    lines.clear();
}

void CallLog::Add(std::string line) {
    std::lock_guard lock(mutex);
    lines.push_back(std::move(line));
}

// ---- analytics --------------------------------------------------------------------------------

void RecordingAnalyticsSdk::CheckAndFixDependencies(DependencyCallback done) {
    if (done) done(sdk::DependencyCheckResult{sdk::DependencyStatus::Available, std::nullopt});
}

void RecordingAnalyticsSdk::SetUserId(const std::string& id) { Calls.Add("UserId " + id); }

void RecordingAnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
    Calls.Add("UserProperty " + name + "=" + value);
}

void RecordingAnalyticsSdk::LogEvent(const std::string& name) { Calls.Add("Event " + name); }

void RecordingAnalyticsSdk::LogEvent(const std::string& name, const std::vector<sdk::AnalyticsParameter>& parameters) {
    std::string line = "Event " + name;
    for (const auto& p : parameters) {
        line += " " + p.Name + "=";
        // The value's type stays visible in the line: the string 3 is written as "3" in quotes,
        // the integer as 3, and the double 0.5 as 0.5d. A test therefore notices when a parameter
        // is sent with the wrong type.
        std::visit(
            [&line](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) line += "\"" + v + "\"";
                else if constexpr (std::is_same_v<T, double>) line += roundedNumber(v) + "d";
                else line += std::to_string(v);
            },
            p.Value);
    }
    Calls.Add(std::move(line));
}

void RecordingAnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) { Calls.Add("Collection " + onOff(enabled)); }

void RecordingAnalyticsSdk::SetConsent(const sdk::AnalyticsConsent& consent) {
    std::string line = "Consent";
    for (const auto& [type, status] : consent) line.append(" ").append(engine::EnumName(type)).append("=").append(engine::EnumName(status));
    Calls.Add(std::move(line));
}

// ---- social -------------------------------------------------------------------------------------

bool FakeSocialSdk::FinishStart(bool started) {
    // False means that no start is being held, and Ready is then left as it was.
    if (!heldStart) return false;
    Ready = started;
    // Ready is set before this call so the callback can read the outcome. The held callback is
    // emptied first, so an Init made from inside it can be held in its turn.
    std::exchange(heldStart, nullptr)();
    return true;
}

void FakeSocialSdk::Init(std::function<void()> onInitialized) {
    Calls.Add("Init");
    // Ready and Fails both go on to run the callback, which takes no result, so the caller learns
    // of a failure only from Ready. Later returns early and leaves Ready untouched until
    // FinishStart.
    switch (Start) {
        case StartMode::Ready: Ready = true; break;
        case StartMode::Fails: Ready = false; break;
        case StartMode::Later: heldStart = std::move(onInitialized); return;
    }
    if (onInitialized) onInitialized();
}

void FakeSocialSdk::ActivateApp() { Calls.Add("ActivateApp"); }
void FakeSocialSdk::SetAutoLogAppEventsEnabled(bool enabled) { Calls.Add("AutoLog " + onOff(enabled)); }
void FakeSocialSdk::SetAdvertiserIDCollectionEnabled(bool enabled) { Calls.Add("AdvertiserIdCollection " + onOff(enabled)); }
void FakeSocialSdk::SetAdvertiserTrackingEnabled(bool enabled) { Calls.Add("AdvertiserTracking " + onOff(enabled)); }

void FakeSocialSdk::SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) {
    std::string list;
    // The comma goes in only once the list has text: options A and B give [A,B], and no options
    // give [].
    for (const auto& o : options) list += (list.empty() ? "" : ",") + o;
    Calls.Add("DataProcessing [" + list + "] " + std::to_string(country) + " " + std::to_string(state));
}

void FakeSocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                const sdk::SocialParameters& parameters) {
    // Without a valueToSum the "value=" part is left out altogether, so a missing value and a
    // value of 0 give different lines.
    Calls.Add("AppEvent " + name + (valueToSum ? " value=" + roundedNumber(*valueToSum) : "") + " " + parametersJson(parameters));
}

void FakeSocialSdk::LogPurchase(float amount, const std::string& currency, const sdk::SocialParameters& parameters) {
    Calls.Add("Purchase " + roundedNumber(amount) + " " + currency + " " + parametersJson(parameters));
}

void FakeSocialSdk::RefreshCurrentAccessToken(std::function<void(const std::optional<std::string>&)> done) {
    Calls.Add("RefreshAccessToken");
    Refresh.Reply(std::move(done));
}

void FakeSocialSdk::LogInWithReadPermissions(std::function<void(const sdk::SocialLoginResult&)> done) {
    Calls.Add("LogIn");
    Login.Reply([this, done = std::move(done)](const sdk::SocialLoginResult& result) {
        // LoggedIn is set before done runs, so the callback already sees the new state. A result
        // that is cancelled, has an error or lacks a token leaves LoggedIn as it was, even if it
        // was true.
        if (!result.Cancelled && !result.Error && result.AccessToken) LoggedIn = true;
        if (done) done(result);
    });
}

void FakeSocialSdk::GraphRequest(const std::string& query,
                                 std::function<void(const std::optional<std::string>&, const std::string&)> done) {
    Calls.Add("Graph " + query);
    Graph.Reply([done = std::move(done)](const GraphAnswer& answer) {
        if (done) done(answer.Error, answer.Body);
    });
}

void FakeSocialSdk::LogOut() {
    Calls.Add("LogOut");
    LoggedIn = false;
}

// ---- attribution ----------------------------------------------------------------------------------

bool FakeAttributionSdk::AnswerDeeplink(const sdk::AttributionData& data) {
    if (!heldDeeplink) return false;
    // The callback is taken out before it runs, so each GetDeeplink is answered at most once, and
    // one requested from inside the callback is kept for the next answer.
    std::exchange(heldDeeplink, nullptr)(data);
    return true;
}

void FakeAttributionSdk::Init(const std::string& apiKey) { Calls.Add("Init " + apiKey); }

void FakeAttributionSdk::OptOutParams(const std::vector<std::string>& parameters) {
    std::string line = "OptOutParams";
    for (const auto& p : parameters) line += " " + p;
    Calls.Add(std::move(line));
}

void FakeAttributionSdk::OptOut() { Calls.Add("OptOut"); }
void FakeAttributionSdk::Connect() { Calls.Add("Connect"); }

void FakeAttributionSdk::GetDeeplink(DeeplinkCallback callback) {
    Calls.Add("GetDeeplink");
    // Only one callback is held: a second request before the answer replaces the first, which then
    // never gets one.
    heldDeeplink = std::move(callback);
}

void FakeAttributionSdk::Transaction(const std::string& productId, const std::string& currencyCode, int quantity,
                                     double unitPrice) {
    Calls.Add("Transaction " + productId + " " + currencyCode + " " + std::to_string(quantity) + " " + roundedNumber(unitPrice));
}

// ---- installation ---------------------------------------------------------------------------------

TrackingSdksInstalled::TrackingSdksInstalled() {
    sdk::Services::SetAnalytics(Analytics);
    sdk::Services::SetSocial(Social);
    sdk::Services::SetAttribution(Attribution);
}

TrackingSdksInstalled::~TrackingSdksInstalled() {
    // The services are set to null, not back to what was installed before, so installations of
    // these fakes should not be nested: the inner one's end would also remove the outer one's.
    sdk::Services::SetAnalytics(nullptr);
    sdk::Services::SetSocial(nullptr);
    sdk::Services::SetAttribution(nullptr);
}

}  // namespace testsupport
