#pragma once
// The game's reads of its remote configuration, in one place.
//
// Remote numbers are checked where they are read: a value that is not finite
// or lies outside the range the caller allows (a price multiplier of 0, a
// boost strength of 0 that would divide a cycle time into infinity) is
// replaced by the local default of "Consts", and when that is no better, by
// the caller's fallback. A replaced value is logged once per key and value.
//
// (The boost mode, the remote flag "GlobalSpeedBoost", has its one query in
// QelBonusManager::GlobalSpeedBoostMode.)
#include <limits>
#include <string_view>

namespace qel {

class GameConfig {
public:
    // The values a remote number may take.
    struct Range {
        double Min = -std::numeric_limits<double>::infinity();
        double Max = std::numeric_limits<double>::infinity();
        // Min itself is not allowed (a factor or divisor that must not be 0).
        bool MinExclusive = false;

        bool Allows(double value) const;
        static Range Any() { return {}; }
        static Range Positive() { return {0.0, std::numeric_limits<double>::infinity(), true}; }
        static Range NonNegative() { return {0.0, std::numeric_limits<double>::infinity(), false}; }
    };

    // Constants::GetRemoteDouble(key, newUser, sendEvent), checked against
    // `range`; see above for what replaces a value outside it.
    static double RemoteNumber(std::string_view key, Range range, double fallback, bool newUser = false,
                               bool sendEvent = true);

    // Speed factor of a running building or route ad boost (> 0; 2 when
    // neither the remote value nor the local default is usable).
    static double CycleBoostStrength();

    static constexpr double DefaultCycleBoostStrength = 2.0;
};

}  // namespace qel
