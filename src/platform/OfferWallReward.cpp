/*
 * Turns one JSON record of the offer wall into a reward that can be booked, or into a refusal with
 * a text that says why. The checks run one after another and the first that fails ends the call,
 * so reason is written only on a refusal. Text members are read leniently, as empty when they are
 * unusable; the amount and the owner are checked strictly.
 */
#include "platform/OfferWallReward.h"

#include <cmath>
#include <limits>

#include "engine/Json.h"

namespace pryl {

namespace {

// Blanks inside the text stay: " ab c\n" has first 1 and last 4, so 4 characters, "ab c", are
// kept. Text of blanks alone becomes empty.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A member of another type reads as empty, like a missing one, so a numeric EventId ends in "no
// EventId" instead of an exception from get.
std::string textOr(const engine::Json& record, const char* name) {
    const auto it = record.find(name);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::optional<OfferWallReward> OfferWallReward::Read(const engine::Json& record, const std::string& playerId,
                                                     std::string& reason) {
    if (!record.is_object()) {
        reason = "not an object";
        return std::nullopt;
    }
    OfferWallReward reward;
    reward.EventId = textOr(record, "EventId");
    reward.UserId = textOr(record, "UserId");
    reward.Timestamp = textOr(record, "Timestamp");
    reward.ItemName = textOr(record, "ItemName");
    if (reward.EventId.empty()) {
        reason = "no EventId";
        return std::nullopt;
    }
    const auto amount = record.find("Rewards");
    std::optional<std::int64_t> whole;
    if (amount != record.end()) {
        if (amount->is_number_integer()) {
            // Compared while still unsigned, because a value above 2^63-1 would not keep its value
            // as a signed one.
            if (amount->is_number_unsigned()) {
                const auto value = amount->get<std::uint64_t>();
                if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                    whole = static_cast<std::int64_t>(value);
            } else {
                whole = amount->get<std::int64_t>();
            }
        } else if (amount->is_number_float()) {
            // 5.0 is taken as 5; 5.5 leaves whole empty and is refused below.
            const double value = amount->get<double>();
            // Range-checked before the conversion.
            if (std::isfinite(value) && value == std::floor(value) && value >= 1 &&
                value <= std::numeric_limits<std::int32_t>::max())
                whole = static_cast<std::int64_t>(value);
        }
    }
    // Signed integers reach this point unchecked, so 0 and -3 are refused here, and the cast to 32
    // bits below cannot lose anything.
    if (!whole || *whole < 1 || *whole > std::numeric_limits<std::int32_t>::max()) {
        reason = "Rewards is not a whole number of at least 1";
        return std::nullopt;
    }
    reward.Rewards = static_cast<std::int32_t>(*whole);
    // The empty test comes first so that a blank UserId does not match a blank playerId.
    if (trimmed(reward.UserId).empty() || trimmed(reward.UserId) != trimmed(playerId)) {
        reason = "the reward is not this player's";
        return std::nullopt;
    }
    // A missing Claimed counts as unclaimed; one that is present must be the bool false, so null
    // or the text "false" refuses the record.
    if (const auto claimed = record.find("Claimed"); claimed != record.end()) {
        if (!claimed->is_boolean() || claimed->get<bool>()) {
            reason = "the reward is claimed already";
            return std::nullopt;
        }
    }
    return reward;
}

}  // namespace pryl
