/*
 * Takes promotions from remote configuration text. getPromos parses the definition strings into a
 * list cached per configuration version; checkForNewPromo walks it in order, lets shouldShowPromo
 * and passesConditions turn a definition's flags into a duration, and starts the first that fits.
 * Two clocks are in play: user-time definitions count on the save's LastUpdateTime, network-time
 * ones on nowToUnixTime, and only a duration passes from either into the recorded end.
 */
#include "framework/PromotionManagerRemoteConfig.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Numerics.h"
#include "engine/Text.h"
#include "framework/Constants.h"
#include "framework/TransactionEngine.h"
#include "framework/SerializedSaveType.h"

namespace pryl {

namespace {

// Compared with the save's LastUpdateTime, not the wall clock: 3 days of 86400 seconds make
// 259200.
constexpr double Min3dSeconds = 259200;
constexpr double Min7dSeconds = 604800;
constexpr double FifteenMinutes = 900;

bool remoteFlag(std::string_view key) { return Constants::Instance().GetRemoteBool(key, true, false); }

}  // namespace

const std::vector<std::string> PromotionManagerRemoteConfig::EMPTY_ARRAY;

std::optional<PromotionManagerRemoteConfig::PromoDefinition> PromotionManagerRemoteConfig::createDefinitionFromString(
    std::string_view text) {
    const auto fields = engine::Split(text, '-');
    PromoDefinition definition;
    // The field count is tested first so that the indexing stays in range. As '-' is the
    // separator, a name with a dash or a negative number gives too many fields, and the entry is
    // refused.
    const bool read = fields.size() == 4 && engine::num::TryParseInvariant(fields[0], definition.PromoStart) &&
                      engine::num::TryParseInvariant(fields[1], definition.PromoEnd) && !fields[2].empty() &&
                      engine::num::TryParseUInt64(fields[3], definition.Flags);
    if (!read) {
        engine::Log::Warning("Promotion definition is not start-end-name-flags: \"" + std::string(text) + "\"");
        return std::nullopt;
    }
    definition.PromoName = fields[2];
    // Only network-time values are already in seconds; the others are minutes, so 10 and 60 become
    // 600 and 3600.
    if (!definition.FlagIsNetworkTime()) {
        definition.PromoStart *= 60;
        definition.PromoEnd *= 60;
    }
    if (!std::isfinite(definition.PromoStart) || !std::isfinite(definition.PromoEnd)) {
        engine::Log::Warning("Promotion definition out of range: \"" + std::string(text) + "\"");
        return std::nullopt;
    }
    return definition;
}

const std::vector<PromotionManagerRemoteConfig::PromoDefinition>& PromotionManagerRemoteConfig::getPromos() {
    const int version = Constants::Instance().Version();
    // The returned reference holds until a call under another version replaces the list.
    if (version == constantsVersion) return userPromos;
    std::vector<PromoDefinition> promos;
    // Two levels of names: this key lists further keys, and each of those holds comma-separated
    // definitions. A key without text is skipped, and an empty outcome is cached like any other.
    if (auto keys = remoteText("PromoDefinitions")) {
        for (const auto& key : engine::Split(*keys, ',')) {
            if (key.empty()) continue;
            auto strings = remoteText(key);
            if (!strings) continue;
            for (const auto& entry : engine::Split(*strings, ','))
                if (auto definition = createDefinitionFromString(entry)) promos.push_back(std::move(*definition));
        }
    }
    userPromos = std::move(promos);
    constantsVersion = version;
    return userPromos;
}

bool PromotionManagerRemoteConfig::passesConditions(const SerializedSaveType& saveType,
                                                    const PromoDefinition& definition) const {
    const double time = saveType.LastUpdateTime();
    if (definition.FlagOnlyOnce() && HadPromo(saveType, definition.PromoName)) return false;
    if (definition.FlagOnlyNeverPaid() && itemAmount("RLM") != 0) return false;
    if (definition.FlagOnlyPaid() && itemAmount("RLM") == 0) return false;
    if (definition.FlagMin3d() && time < Min3dSeconds) return false;
    if (definition.FlagMin7d() && time < Min7dSeconds) return false;
    // For this test PromoStart is a pause after the latest recorded end, not a point in time: with
    // 1800 seconds and an end at 10000, the promotion can't start before 11800.
    if (definition.FlagIsTimeSinceLastPromo() && time < getEndOfLastPromo(saveType) + definition.PromoStart)
        return false;
    if (definition.FlagOnlyWillSpend() && !remoteFlag("WillSpend")) return false;
    if (definition.FlagOnlyWillChurn() && !remoteFlag("WillChurn")) return false;
    return true;
}

// The answer is a duration in seconds, and 0 or less means not eligible. With neither the duration
// nor the fifteen-minute flag, a user-time window from 600 to 3600 gives 2600 at save time 1000
// and -400 at 4000, which the caller refuses. User time wins when both clock flags are set.
double PromotionManagerRemoteConfig::shouldShowPromo(const SerializedSaveType& saveType,
                                                     const PromoDefinition& definition) const {
    // An unknown name must be refused here: startPromo would answer none for it, and
    // checkForNewPromo would return that instead of trying the next definition.
    if (!isKnownTransaction(definition.PromoName)) return 0;
    if (!passesConditions(saveType, definition)) return 0;
    const double time = saveType.LastUpdateTime();
    if (definition.FlagIsUserTime()) {
        if (time < definition.PromoStart) return 0;
        if (definition.FlagEndIsDuration()) return definition.PromoEnd;
        if (definition.FlagDuration15Min()) return FifteenMinutes;
        return definition.PromoEnd - time;
    }
    if (definition.FlagIsNetworkTime()) {
        const double now = static_cast<double>(nowToUnixTime());
        if (definition.PromoStart > now || definition.PromoEnd < now) return 0;
        if (definition.FlagDuration15Min()) return FifteenMinutes;
        return definition.PromoEnd - now;
    }
    return 0;
}

std::optional<std::string> PromotionManagerRemoteConfig::checkForNewPromo(SerializedSaveType& saveType,
                                                                          std::string_view promoProperty) {
    // A copy: starting executes a transaction, which could refresh the list.
    const auto promos = getPromos();
    for (const auto& definition : promos) {
        const double eligible = shouldShowPromo(saveType, definition);
        if (eligible <= 0 || !hasProperty(definition.PromoName, promoProperty)) continue;
        engine::Log::Info("Start promo " + definition.PromoName + " with duration " +
                          engine::num::FormatInvariant(eligible));
        return startPromo(saveType, definition.PromoName, saveType.LastUpdateTime() + eligible);
    }
    return std::nullopt;
}

// Without a campaign id, trackActivePromoEvent sends no network events for these promotions.
std::optional<std::string> PromotionManagerRemoteConfig::getCampaignId(std::string_view) { return std::nullopt; }

double PromotionManagerRemoteConfig::GetTimeToPromoStart(const SerializedSaveType& saveType,
                                                         std::string_view promoName) {
    const double time = saveType.LastUpdateTime();
    for (const auto& definition : getPromos()) {
        if (definition.PromoName != promoName) continue;
        if (!passesConditions(saveType, definition)) return 0;
        // A window that is already open falls through to later entries of the same name. With
        // user-time starts 600 and 5000 at save time 1000, the first is passed and the second
        // gives 4000.
        if (definition.FlagIsUserTime() && time < definition.PromoStart) return definition.PromoStart - time;
        const double now = static_cast<double>(nowToUnixTime());
        if (definition.FlagIsNetworkTime() && now < definition.PromoStart) return definition.PromoStart - now;
    }
    return 0;
}

std::optional<std::string> PromotionManagerRemoteConfig::GetFirstPromoWithoutTransaction() {
    // Before the definitions are loaded every name would look unknown.
    auto* data = dataManager();
    if (!data || !data->CurrentData) return std::nullopt;
    for (const auto& definition : getPromos())
        if (!isKnownTransaction(definition.PromoName)) return definition.PromoName;
    return std::nullopt;
}

}  // namespace pryl
