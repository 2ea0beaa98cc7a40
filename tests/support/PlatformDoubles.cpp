/*
 * Test doubles that turn platform activity into something a test can read back. Restarts are only
 * noted as pending until the next frame's update wipes the stored settings, registrations wait in
 * a queue until the test answers them, and analytics reports are flattened to text lines. The
 * analytics methods build their line first and hand it to one locked append, so the list keeps the
 * order in which the reports got the lock.
 */
#include "support/PlatformDoubles.h"

#include "engine/Json.h"
#include "engine/Numerics.h"
#include "engine/Settings.h"

namespace testsupport {

// The restart methods only set a flag, so the code that asked still sees its settings until this
// runs. Two requests before one frame cause a single wipe: NewGames 1 and UserSwitches 1 give
// Wipes 1.
void PlatformStubMain::Update(float) {
    if (!wipePending) return;
    wipePending = false;
    ++Wipes;
    auto& settings = engine::Settings::Main();
    // Must be read before DeleteAll, which would take this value with the rest.
    const std::string known = settings.GetString(pryl::PlatformManager::KNOWN_USER_IDS, "");
    settings.DeleteAll();
    // When no ids were stored, the key stays absent instead of coming back as an empty string.
    if (!known.empty()) settings.SetString(pryl::PlatformManager::KNOWN_USER_IDS, known);
}

bool ScriptedPlatformManager::AnswerRegistration(std::optional<std::string> userId, std::optional<std::string> token) {
    if (PendingRegistrations.empty()) return false;
    // The callback leaves the queue before it runs, so one that registers again or answers another
    // request finds only unanswered entries there.
    auto done = std::move(PendingRegistrations.front());
    PendingRegistrations.pop_front();
    done(userId, token);
    return true;
}

engine::OrderedMap<std::string, std::string> FakeAuthProvider::getPlayerPrefValues() const {
    engine::OrderedMap<std::string, std::string> values;
    auto& settings = engine::Settings::Main();
    // A key that was never stored gives an empty map, not an entry with an empty value.
    if (settings.HasKey(prefKey)) values.Set(prefKey, settings.GetString(prefKey));
    return values;
}

namespace {
std::string flag(bool b) { return b ? "1" : "0"; }
std::string number(double v) { return engine::num::FormatInvariant(v); }
}  // namespace

// Returns a copy made under the lock, so a test can walk it while other threads go on recording.
std::vector<std::string> RecordingAnalyticsProvider::Calls() const {
    std::lock_guard lock(mutex);
    return calls;
}

void RecordingAnalyticsProvider::Clear() {
    std::lock_guard lock(mutex);
    calls.clear();
}

// The mutex is not recursive, so callers must not hold it here.
void RecordingAnalyticsProvider::record(std::string line) {
    std::lock_guard lock(mutex);
    calls.push_back(std::move(line));
}

void RecordingAnalyticsProvider::SetUserId(const std::string& id) { record("SetUserId " + id); }
void RecordingAnalyticsProvider::SetConsent(bool a, bool s, bool u, bool p) {
    // The flags keep the interface's order: analytics storage, ad storage, user data, ad
    // personalization.
    record("SetConsent " + flag(a) + " " + flag(s) + " " + flag(u) + " " + flag(p));
}
void RecordingAnalyticsProvider::TrackException(const std::string& message, const std::exception*) {
    // Only the message is recorded; the exception pointer is never read, so null is fine.
    record("Exception " + message);
}
void RecordingAnalyticsProvider::TrackEvent(const std::string& eventId) { record("Event " + eventId); }
void RecordingAnalyticsProvider::TrackEvent(const std::string& eventId, const pryl::TrackingParameters& parameters) {
    // The parameters follow the id as JSON, which sets this line apart from the overload without
    // them.
    record("Event " + eventId + " " + engine::json::Dump(engine::json::ToJson(parameters)));
}
void RecordingAnalyticsProvider::TrackLinearProgress(const std::string& lastStep) { record("LinearProgress " + lastStep); }
void RecordingAnalyticsProvider::TrackTransaction(const std::string& id, bool buy, bool consume, std::int32_t amount) {
    record("Transaction " + id + " " + flag(buy) + " " + flag(consume) + " " + std::to_string(amount));
}
void RecordingAnalyticsProvider::TrackAdRevenueTransaction(std::int32_t cents) {
    record("AdRevenue " + std::to_string(cents));
}
void RecordingAnalyticsProvider::TrackAdRevenueAggregationByCountTransaction(float usd) {
    // Widening a float exposes its error: 0.3f becomes about 0.300000012, and rounding to four
    // decimals brings the text back to 0.3.
    record("AdRevenueByCount " + number(engine::num::RoundHalfEven(usd, 4)));
}
void RecordingAnalyticsProvider::TrackAdRevenueAggregationByCentTransaction(float usd) {
    record("AdRevenueByCent " + number(engine::num::RoundHalfEven(usd, 4)));
}
void RecordingAnalyticsProvider::TrackRewardedVideo(const std::string& placement) { record("RewardedVideo " + placement); }
void RecordingAnalyticsProvider::TrackOpenedStore(const std::string& referrer) { record("OpenedStore " + referrer); }
void RecordingAnalyticsProvider::TrackClickIAPButton(const std::string& id, const std::string& referrer) {
    record("ClickIAPButton " + id + " " + referrer);
}
void RecordingAnalyticsProvider::TrackPurchaseFlowFinished(bool success, const std::string& referrer) {
    record("PurchaseFlowFinished " + flag(success) + " " + referrer);
}
void RecordingAnalyticsProvider::TrackPurchaseValidationDone(bool success, const std::string& id,
                                                             const std::string& currency, std::int32_t valueInCent,
                                                             const std::string& referrer) {
    // Success comes first, ahead of the id: true, "p1", "EUR", 499, "shop" gives
    // "PurchaseValidationDone 1 p1 EUR 499 shop".
    record("PurchaseValidationDone " + flag(success) + " " + id + " " + currency + " " + std::to_string(valueInCent) +
           " " + referrer);
}
void RecordingAnalyticsProvider::TrackTutorialCompleted() { record("TutorialCompleted"); }
void RecordingAnalyticsProvider::TrackUserActivated() { record("UserActivated"); }
void RecordingAnalyticsProvider::TrackActivatedUserRetained() { record("ActivatedUserRetained"); }
void RecordingAnalyticsProvider::TrackActivatedUserHooked() { record("ActivatedUserHooked"); }
void RecordingAnalyticsProvider::SetUserProperty(const std::string& key, const std::string& value) {
    record("UserProperty " + key + "=" + value);
}

}  // namespace testsupport
