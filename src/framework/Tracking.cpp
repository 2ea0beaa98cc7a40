/*
 * Passes tracking calls on to a list of registered providers and keeps the running totals behind
 * the derived events. Plain calls go straight through forEachProvider, while ad revenue, rewarded
 * videos, purchases and daily play first update counters in the settings and report when a
 * threshold is passed. Providers, referrer, listener and step index sit in one state behind a
 * mutex and last for the run, whereas the counters persist in the settings. The mutex is not
 * recursive, so callbacks run on copies taken under the lock, after it is released. Revenue units
 * pile up in the settings until SendNextTenCentRevenue hands them out one at a time.
 */
#include "framework/Tracking.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Numerics.h"
#include "engine/ResetRegistry.h"
#include "engine/Settings.h"
#include "framework/Constants.h"
#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"
#include "framework/PrylMain.h"
#include "framework/TembricTime.h"

namespace pryl {

namespace {

// Divides a clock reading into day numbers and bounds the first day: 0 up to but not including
// 86400.
constexpr double SecondsPerDay = 86400.0;

// What lasts for one run only. Each access outside this struct takes the mutex first, and no
// provider or listener is called while it is held.
struct FacadeState {
    std::mutex mutex;
    std::vector<std::shared_ptr<TrackingProvider>> providers;
    std::optional<std::string> currentReferrer;
    std::function<void(const std::string&)> conversionListener;
    // Index of the next first-day step; rebuilt from the stored play time on
    // the first report of a run.
    std::size_t firstDayTimeIndex = 0;
    // False until the index has been matched to the stored play time, which happens once per run
    // and only on the first day.
    bool firstDayIndexKnown = false;
};

// A function-local static is built on the first call, so code running during static initialization
// can already use it.
FacadeState& state() {
    static FacadeState s;
    return s;
}

// Providers() returns a copy of the list, so a provider may call back into Tracking without a
// deadlock, and the copied shared pointers keep each one alive even if the list is cleared
// meanwhile. The try block sits inside the loop: one failing provider is logged and the next ones
// still get the call.
template <class Call>
void forEachProvider(Call call) {
    for (auto& provider : Tracking::Providers()) {
        try {
            call(*provider);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Tracking Error: ") + e.what());
        } catch (...) {
            engine::Log::Error("Tracking Error: unknown failure");
        }
    }
}

engine::Settings& prefs() { return engine::Settings::Main(); }

// The attribution hook; a failing listener never reaches the caller.
void conversionValueEvent(const std::string& name) {
    // Copied under the lock and called outside it, so the listener may itself use Tracking, even
    // to replace itself.
    std::function<void(const std::string&)> listener;
    {
        std::lock_guard lock(state().mutex);
        listener = state().conversionListener;
    }
    if (!listener) return;
    try {
        listener(name);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Tracking Error: ") + e.what());
    }
}

// Remote values are read as the current fetched ones and never reported.
double remoteDouble(const char* key) { return Constants::Instance().GetRemoteDouble(key, true, false); }
std::int64_t remoteLong(const char* key) { return Constants::Instance().GetRemoteLong(key, true, false); }

constexpr std::int32_t bit(ActivationComponent c) { return static_cast<std::int32_t>(c); }

// Adds one bit to the stored activation bits and reports the milestones this completes. A bit that
// is already stored ends the call at once, so callers may repeat it freely.
void setActivationComponent(ActivationComponent component) {
    const std::int32_t oldBits = prefs().GetInt(Tracking::ACTIVATION_COMPONENT_KEY, 0);
    if ((oldBits & bit(component)) != 0) return;
    const std::int32_t newBits = oldBits | bit(component);
    // True only for the change that completes a mask, whatever order the bits arrive in. Going
    // from 1 to 3 reaches mask 3 but not 7; going from 5 to 7 reaches both 3 and 7 in the same
    // call.
    auto reached = [&](std::int32_t mask) { return (oldBits & mask) != mask && (newBits & mask) == mask; };

    if (reached(bit(ActivationComponent::TutorialCompleted))) {
        forEachProvider([](TrackingProvider& p) { p.TrackTutorialCompleted(); });
        conversionValueEvent("tutorial_complete");
    }
    if (reached(3)) {
        forEachProvider([](TrackingProvider& p) { p.TrackUserActivated(); });
        conversionValueEvent("generate_lead");
    }
    if (reached(7)) forEachProvider([](TrackingProvider& p) { p.TrackActivatedUserRetained(); });
    if (reached(31)) forEachProvider([](TrackingProvider& p) { p.TrackActivatedUserHooked(); });
    // Saved after the reports. A provider that throws does not prevent this, since forEachProvider
    // catches it.
    prefs().SetInt(Tracking::ACTIVATION_COMPONENT_KEY, newBits);
}

void addTenCentUnits(std::int32_t units) {
    if (units <= 0) return;
    // Added in 64 bits and capped at the largest 32-bit value, so a full counter stays full
    // instead of wrapping to a negative one.
    const std::int64_t total = static_cast<std::int64_t>(prefs().GetInt(Tracking::TEN_CENT_REVENUE_KEY, 0)) + units;
    prefs().SetInt(Tracking::TEN_CENT_REVENUE_KEY,
                   static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max())));
}

// Videos needed for one ten-cent unit at the remote CPM (US dollars per 1000 ads).
std::int32_t adsPerTenCents() {
    const double cpm = remoteDouble("CPM");
    // 0 means "unknown"; a negative or broken value is no better.
    if (!std::isfinite(cpm) || cpm <= 0) return 100;
    // One ad earns cpm / 1000 dollars. At a CPM of 8 that is 0.008, and 0.1 / 0.008 = 12.5 rounds
    // up to 13 videos.
    const double needed = std::ceil(0.1 / (cpm / 1000.0));
    if (!(needed >= 1)) return 1;
    // A tiny CPM gives a huge or even infinite quotient, which must be capped before the cast
    // because converting it to 32 bits would be undefined.
    return needed > 1e9 ? 1000000000 : static_cast<std::int32_t>(needed);
}

// Pads with zeros, so 90 becomes "0090" and 1200 stays "1200". The step event names, and the
// comparisons with them, depend on this form.
std::string fourDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", value);
    return text;
}

// Takes the state as an argument and does not lock: the caller must already hold the mutex.
std::string referrerOf(const FacadeState& s) { return s.currentReferrer.value_or("None"); }

}  // namespace

// Play-time marks in three spacings: by 10 up to 60, by 30 up to 300, by 60 up to 1800, 40 in all.
// They must stay ascending, because the first-day index walks them in order and stops at the first
// one not yet passed.
const std::vector<int>& Tracking::FIRST_DAY_TRACKING_STEPS() {
    static const std::vector<int> steps = [] {
        std::vector<int> s = {0, 10, 20, 30, 40, 50, 60};
        for (int t = 90; t <= 300; t += 30) s.push_back(t);
        for (int t = 360; t <= 1800; t += 60) s.push_back(t);
        return s;
    }();
    return steps;
}

void Tracking::AddTrackingProvider(std::shared_ptr<TrackingProvider> provider) {
    if (!provider) return;
    std::lock_guard lock(state().mutex);
    state().providers.push_back(std::move(provider));
}

// Resets the whole run state, not just the providers. The counters in the settings are left alone,
// so the step index is rebuilt from the stored play time afterwards.
void Tracking::ClearTrackingProviders() {
    std::lock_guard lock(state().mutex);
    state().providers.clear();
    state().currentReferrer.reset();
    state().conversionListener = nullptr;
    state().firstDayTimeIndex = 0;
    state().firstDayIndexKnown = false;
}

std::vector<std::shared_ptr<TrackingProvider>> Tracking::Providers() {
    std::lock_guard lock(state().mutex);
    return state().providers;
}

void Tracking::SetConversionValueListener(std::function<void(const std::string&)> listener) {
    std::lock_guard lock(state().mutex);
    state().conversionListener = std::move(listener);
}

void Tracking::SetUserId(const std::string& userId) {
    forEachProvider([&](TrackingProvider& p) { p.SetUserId(userId); });
}

void Tracking::SetConsent(bool analyticsStorage, bool adStorage, bool userData, bool adPersonalization) {
    forEachProvider(
        [&](TrackingProvider& p) { p.SetConsent(analyticsStorage, adStorage, userData, adPersonalization); });
}

void Tracking::TrackException(const std::string& message, const std::exception* e) {
    forEachProvider([&](TrackingProvider& p) { p.TrackException(message, e); });
}

void Tracking::TrackEvent(const std::string& eventId) {
    forEachProvider([&](TrackingProvider& p) { p.TrackEvent(eventId); });
}

void Tracking::TrackEvent(const std::string& eventId, const TrackingParameters& parameters) {
    forEachProvider([&](TrackingProvider& p) { p.TrackEvent(eventId, parameters); });
}

void Tracking::TrackLinearProgress(const std::string& lastStep) {
    forEachProvider([&](TrackingProvider& p) { p.TrackLinearProgress(lastStep); });
}

void Tracking::TrackTransaction(const std::string& transactionId, bool buy, bool consume, std::int32_t amount) {
    forEachProvider([&](TrackingProvider& p) { p.TrackTransaction(transactionId, buy, consume, amount); });
}

void Tracking::TrackAdRevenueTransaction(float adRevenue) {
    // Must come before the sums: a NaN or infinity added to the stored lifetime revenue would
    // spoil every later difference.
    if (!std::isfinite(adRevenue)) {
        engine::Log::Warning("Tracking::TrackAdRevenueTransaction ignores a revenue that is not a number");
        return;
    }
    auto& p = prefs();
    const std::int32_t adCount = p.GetInt(AD_COUNT_KEY, 0) + 1;
    const float ltv = p.GetFloat(AD_REVENUE_LTV_KEY, 0.0f) + adRevenue;
    p.SetInt(AD_COUNT_KEY, adCount);
    p.SetFloat(AD_REVENUE_LTV_KEY, ltv);

    const std::int64_t countThreshold = remoteLong("AdRevenueAggregationCountThreshold");
    const std::int64_t centThreshold = remoteLong("AdRevenueAggregationCentThreshold");
    const std::int64_t transactionCentThreshold = remoteLong("AdRevenueTransactionCentThreshold");

    // The check for a positive threshold switches this report off at 0 and also avoids a division
    // by zero. With a threshold of 10, ads 10, 20 and 30 each report the revenue since the
    // previous such report.
    if (countThreshold > 0 && adCount % countThreshold == 0) {
        const float sinceLast = ltv - p.GetFloat(LAST_AD_COUNT_REVENUE_KEY, 0.0f);
        forEachProvider([&](TrackingProvider& tp) { tp.TrackAdRevenueAggregationByCountTransaction(sinceLast); });
        p.SetFloat(LAST_AD_COUNT_REVENUE_KEY, ltv);
        conversionValueEvent("ad_revenue_aggregation_by_count");
    }

    // Has its own baseline, separate from the one by count, so neither report shortens the other's
    // sum. With a threshold of 25 it fires once 0.25 has gathered, sends the full difference and
    // starts again from the current total.
    const float diff = ltv - p.GetFloat(LAST_AD_CENT_REVENUE_KEY, 0.0f);
    if (diff >= static_cast<float>(centThreshold) / 100.0f) {
        forEachProvider([&](TrackingProvider& tp) { tp.TrackAdRevenueAggregationByCentTransaction(diff); });
        p.SetFloat(LAST_AD_CENT_REVENUE_KEY, ltv);
    }

    const float centsExact = adRevenue * 100.0f;
    const double rounded = engine::num::RoundHalfEven(static_cast<double>(centsExact));
    // Limited to the 32-bit range before the cast. A very large finite revenue can overflow to
    // infinity when multiplied by 100, and this catches that as well.
    const std::int32_t cents =
        rounded >= std::numeric_limits<std::int32_t>::max()   ? std::numeric_limits<std::int32_t>::max()
        : rounded <= std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::min()
                                                               : static_cast<std::int32_t>(rounded);
    if (cents >= transactionCentThreshold) forEachProvider([&](TrackingProvider& tp) { tp.TrackAdRevenueTransaction(cents); });
}

void Tracking::TrackRewardedVideo(const std::string& placement) {
    forEachProvider([&](TrackingProvider& p) { p.TrackRewardedVideo(placement); });
    const std::int32_t needed = adsPerTenCents();
    std::int32_t count = prefs().GetInt(ADS_PLAYED_KEY, 0) + 1;
    // At most one unit per video, with the rest carried over. If the needed number drops to 13
    // while 50 are stored, the next video makes 51, adds one unit and leaves 38.
    if (count >= needed) {
        addTenCentUnits(1);
        count -= needed;
    }
    prefs().SetInt(ADS_PLAYED_KEY, count);
    setActivationComponent(ActivationComponent::VideoWatched);
    if (count >= 10) setActivationComponent(ActivationComponent::TenVideosWatched);
}

void Tracking::TrackOpenedStore() {
    // Read once before the loop, so all providers get the same referrer even if one of them
    // changes it.
    const std::string referrer = Referrer();
    forEachProvider([&](TrackingProvider& p) { p.TrackOpenedStore(referrer); });
}

void Tracking::TrackClickIAPButton(const std::string& transactionId) {
    const std::string referrer = Referrer();
    forEachProvider([&](TrackingProvider& p) { p.TrackClickIAPButton(transactionId, referrer); });
}

void Tracking::TrackPurchaseFlowFinished(bool success) {
    const std::string referrer = Referrer();
    forEachProvider([&](TrackingProvider& p) { p.TrackPurchaseFlowFinished(success, referrer); });
}

void Tracking::TrackPurchaseValidationDone(bool success, const std::string& sku,
                                           const std::optional<std::string>& transactionId,
                                           const std::string& productName, const std::string& currency,
                                           std::int32_t valueInCent) {
    const std::string referrer = Referrer();
    forEachProvider([&](TrackingProvider& p) {
        p.TrackPurchaseValidationDone(success, productName, currency, valueInCent, referrer);
    });
    // The sku and the transaction id travel only in this generic event; the provider call above
    // does not carry them. The revenue is in whole currency units, so 499 cents become 4.99.
    if (success) {
        TrackingParameters parameters;
        parameters.Set("currency", currency);
        parameters.Set("revenue", static_cast<double>(valueInCent) * 0.01);
        parameters.Set("sku", sku);
        parameters.Set("transactionId", transactionId.value_or("undefined"));
        TrackEvent("purchase_validated", parameters);
    }

    // A failed validation comes back through recovery and is reported again:
    // the revenue counts once, with the validation that succeeds.
    if (!success) return;
    // The units follow the price of the definition, whatever the store said.
    auto* data = AppTransactions();
    std::shared_ptr<TransactionDefinition> definition;
    if (data && data->ContainsTransactionDefinition(productName)) definition = data->GetTransactionDefinition(productName);
    if (definition && definition->Cost && definition->Cost->Type == "RLM" && definition->Cost->Amount < 0) {
        // One unit per 20 of the cost, rounded down: -500 gives 25 units, and -19 gives 0, which
        // addTenCentUnits ignores. Widening before the negation keeps the smallest 32-bit value
        // from overflowing.
        addTenCentUnits(static_cast<std::int32_t>(-static_cast<std::int64_t>(definition->Cost->Amount) / 20));
    } else {
        engine::Log::Warning("No RLM cost in IAP transaction!");
    }
}

void Tracking::SetUserProperty(const std::string& key, const std::string& value) {
    forEachProvider([&](TrackingProvider& p) { p.SetUserProperty(key, value); });
}

void Tracking::TrackTutorialCompleted() { setActivationComponent(ActivationComponent::TutorialCompleted); }

// An empty optional clears the referrer, which is then reported as "None".
void Tracking::SetNewReferrer(const std::optional<std::string>& productOrPromo) {
    std::lock_guard lock(state().mutex);
    state().currentReferrer = productOrPromo;
}

std::string Tracking::Referrer() {
    std::lock_guard lock(state().mutex);
    return referrerOf(state());
}

// Sends one pending unit per call, so a backlog of 3 takes three calls. With nothing pending it
// does nothing.
void Tracking::SendNextTenCentRevenue() {
    auto& settings = prefs();
    if (!settings.HasKey(TEN_CENT_REVENUE_KEY)) return;
    const std::int32_t pending = settings.GetInt(TEN_CENT_REVENUE_KEY, 0);
    if (pending <= 0) return;
    TrackEvent("TenCentRevenue");
    settings.SetInt(TEN_CENT_REVENUE_KEY, pending - 1);
}

// Meant to be called repeatedly: each call adds the last frame's time to the first-day play time,
// then checks whether a new day has begun. The first part prefers the TembricTime clock, while the
// day number always comes from the argument.
void Tracking::UpdateFirstAndUniqueDayTracking(double lastUpdateTime) {
    auto& p = prefs();
    const auto& steps = FIRST_DAY_TRACKING_STEPS();
    const double trustedNow = TembricTime::HasInstance() ? TembricTime::Instance().timeInSeconds() : lastUpdateTime;
    const bool firstDay = trustedNow < SecondsPerDay;

    // First-day play time: at most one step per call.
    std::optional<std::string> stepEvent;
    {
        std::lock_guard lock(state().mutex);
        auto& s = state();
        if (!s.firstDayIndexKnown && firstDay) {
            // Steps reported in earlier runs are not repeated.
            if (!p.HasKey(FIRST_DAY_ELAPSED_TIME_KEY)) p.SetFloat(FIRST_DAY_ELAPSED_TIME_KEY, 0.0f);
            // Steps strictly below the stored time are skipped: with 25 stored, 0, 10 and 20 are
            // passed over and 30 is next.
            const float stored = p.GetFloat(FIRST_DAY_ELAPSED_TIME_KEY, 0.0f);
            while (s.firstDayTimeIndex < steps.size() && steps[s.firstDayTimeIndex] < stored) ++s.firstDayTimeIndex;
            s.firstDayIndexKnown = true;
        }
        // Once the last step is reported, or the first day is over, the play time is no longer
        // added to.
        if (firstDay && s.firstDayTimeIndex < steps.size()) {
            const int step = steps[s.firstDayTimeIndex];
            const float elapsed = p.GetFloat(FIRST_DAY_ELAPSED_TIME_KEY, 0.0f);
            const auto* engine = engine::Engine::Instance();
            const float dt = engine ? engine->UnscaledDeltaTime() : 0.0f;
            // The comparison is strict, so step 0 needs some time to have passed. Without an
            // engine the added time is 0.
            if (elapsed + dt > static_cast<float>(step)) {
                stepEvent = "FirstSessionStep" + fourDigits(step);
                ++s.firstDayTimeIndex;
            }
            p.SetFloat(FIRST_DAY_ELAPSED_TIME_KEY, elapsed + dt);
        }
    }
    // Reported only after the lock is released, because TrackEvent takes the same mutex to copy
    // the provider list.
    if (stepEvent) {
        TrackEvent(*stepEvent);
        engine::Log::Info("FirstDayTracking " + *stepEvent);
        if (*stepEvent == "FirstSessionStep1200" || *stepEvent == "FirstSessionStep1800")
            conversionValueEvent(*stepEvent);
    }

    // Later days with play. A reading that is no time at all counts no day.
    if (!std::isfinite(lastUpdateTime) || lastUpdateTime < 0) return;
    // A reading of 200000 is day 2. Day 0 never counts, because the stored day defaults to 0 and
    // the check below returns.
    const double dayValue = std::floor(lastUpdateTime / SecondsPerDay);
    const std::int32_t day = dayValue >= std::numeric_limits<std::int32_t>::max()
                                 ? std::numeric_limits<std::int32_t>::max()
                                 : static_cast<std::int32_t>(dayValue);
    // Only a higher day number goes on, so further calls on the same day, or a clock set back,
    // count nothing.
    if (p.GetInt(CURRENT_UNIQUE_DAY_KEY, 0) >= day) return;
    engine::Log::Info("UniqueDayTracking " + std::to_string(day));
    p.SetInt(CURRENT_UNIQUE_DAY_KEY, day);
    TrackEvent("NextUniqueDay");
    // Counts days with play, not days elapsed: a jump from day 1 to day 5 adds one.
    const std::int32_t daysPlayed = p.GetInt(DAYS_PLAYED_KEY, 0) + 1;
    p.SetInt(DAYS_PLAYED_KEY, daysPlayed);
    const std::string name = "DaysPlayed" + std::to_string(daysPlayed);
    TrackEvent(name);
    engine::Log::Info("DaysPlayedTracking " + name);
    // The first day is not in the count, so 1 stands for the second day played and 4 for the
    // fifth. Later days repeat these calls without effect, as the bits are already stored.
    if (daysPlayed >= 1) setActivationComponent(ActivationComponent::SecondDay);
    if (daysPlayed >= 4) setActivationComponent(ActivationComponent::FifthDay);
}

}  // namespace pryl

namespace {
// Back to a fresh run's state (tests, between cases).
const bool registeredTrackingReset = engine::ResetRegistry::Add("Tracking", [] { pryl::Tracking::ClearTrackingProviders(); });
}  // namespace
