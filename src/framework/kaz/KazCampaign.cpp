/*
 * Tells which kind a campaign is and where a moment lies in its time window. The overloads without
 * an argument take the moment from Now() and pass it on; HasStarted rests on TimeToStart, and
 * IsActive on RemainingTime. NowSource is shared by all campaigns, and the reset registered at the
 * end clears it.
 */
#include "framework/kaz/KazCampaign.h"

#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/ResetRegistry.h"

namespace kaz {

namespace {
// Shifts UTC to local time: 1000 with an offset of 3600 gives 4600. Without an engine a temporary
// system clock is read instead.
std::int64_t localWallClockNow() {
    auto* engine = engine::Engine::Instance();
    if (!engine) {
        engine::SystemClock clock;
        return static_cast<std::int64_t>(std::llround(clock.UtcNowSeconds())) + clock.LocalUtcOffsetSeconds();
    }
    const auto& clock = engine->GetClock();
    return static_cast<std::int64_t>(std::llround(clock.UtcNowSeconds())) + clock.LocalUtcOffsetSeconds();
}
}  // namespace

std::function<std::int64_t()> KazCampaign::NowSource;

std::int64_t KazCampaign::Now() { return NowSource ? NowSource() : localWallClockNow(); }

bool KazCampaign::isType(CapmaignTypes type) const {
    // A missing type matches no kind.
    return campaignType && engine::EqualsIgnoreCase(*campaignType, engine::EnumName(type));
}

bool KazCampaign::IsNews() const { return isType(CapmaignTypes::News) && newsData != nullptr; }
bool KazCampaign::IsPromo() const { return isType(CapmaignTypes::Promo) && promoData != nullptr; }
bool KazCampaign::IsPopup() const { return isType(CapmaignTypes::Popup) && popupData != nullptr; }
bool KazCampaign::IsTransactionDefinition() const {
    return isType(CapmaignTypes::TransactionDefinition) && transactionData != nullptr;
}
bool KazCampaign::IsRankEvent() const { return isType(CapmaignTypes::RankEvent) && rankEvent != nullptr; }
bool KazCampaign::IsLeague() const { return isType(CapmaignTypes::League) && league != nullptr; }
bool KazCampaign::IsBattlepass() const { return isType(CapmaignTypes::Battlepass) && battlepass != nullptr; }

double KazCampaign::TimeToStart() const { return TimeToStart(Now()); }
// In doubles: a start time from the wire can be anything, INT64_MIN included.
double KazCampaign::TimeToStart(std::int64_t now) const {
    return static_cast<double>(startTime) - static_cast<double>(now);
}
bool KazCampaign::HasStarted() const { return HasStarted(Now()); }
// Ignores the end, so it stays true after endTime, when IsActive is false.
bool KazCampaign::HasStarted(std::int64_t now) const { return TimeToStart(now) <= 0; }

bool KazCampaign::IsActive() const { return IsActive(Now()); }
// For a window of 100 to 200, 199 is active with 1 second left; at 200 nothing remains, so it is
// over.
bool KazCampaign::IsActive(std::int64_t now) const { return RemainingTime(now) > 0; }

std::int64_t KazCampaign::RemainingTime() const { return RemainingTime(Now()); }
std::int64_t KazCampaign::RemainingTime(std::int64_t now) const {
    if (startTime > now || now > endTime) return 0;
    // endTime - now, which fits unless now is far below 0.
    std::int64_t remaining = 0;
    // The check above rules out a negative difference, so an overflow can only be upward: now = -2
    // with the largest endTime gives the maximum.
    return __builtin_sub_overflow(endTime, now, &remaining) ? std::numeric_limits<std::int64_t>::max() : remaining;
}

}  // namespace kaz

namespace {
// Back to a fresh run's state (tests, between cases).
const bool registeredKazCampaignReset = engine::ResetRegistry::Add("KazCampaign.NowSource", [] { kaz::KazCampaign::NowSource = nullptr; });
}  // namespace
