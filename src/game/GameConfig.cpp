#include "game/GameConfig.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/Numerics.h"
#include "engine/OrderedMap.h"
#include "engine/ResetRegistry.h"
#include "framework/Constants.h"

namespace qel {

namespace {

// The last replaced value reported per key, so a value read every frame is
// reported once, and again only when it changes.
engine::OrderedMap<std::string, std::string>& reported() {
    static engine::OrderedMap<std::string, std::string> keys;
    return keys;
}

void reportReplaced(std::string_view key, double value, double used) {
    std::string text = engine::num::FormatInvariant(value);
    std::string k(key);
    if (const auto* last = reported().Find(k); last && *last == text) return;
    reported().Set(k, text);
    engine::Log::Warning("Remote value " + k + " = " + text + " is out of range; using " +
                         engine::num::FormatInvariant(used));
}

}  // namespace

bool GameConfig::Range::Allows(double value) const {
    if (!std::isfinite(value)) return false;
    if (MinExclusive ? value <= Min : value < Min) return false;
    return value <= Max;
}

double GameConfig::RemoteNumber(std::string_view key, Range range, double fallback, bool newUser, bool sendEvent) {
    auto& constants = pryl::Constants::Instance();
    double value = constants.GetRemoteDouble(key, newUser, sendEvent);
    if (range.Allows(value)) return value;

    double used = fallback;
    if (auto local = constants.GetLocal(key)) {
        double parsed = 0;
        if (engine::num::TryParseInvariant(*local, parsed) && range.Allows(parsed)) used = parsed;
    }
    reportReplaced(key, value, used);
    return used;
}

double GameConfig::CycleBoostStrength() {
    return RemoteNumber("CycleBoostStrength", Range::Positive(), DefaultCycleBoostStrength);
}

}  // namespace qel

namespace {
// Replaced remote values are reported again in a fresh run (tests, between cases).
const bool registeredGameConfigReset =
    engine::ResetRegistry::Add("GameConfig.Reported", [] { qel::reported().Clear(); });
}  // namespace
