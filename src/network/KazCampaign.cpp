/*
 * Answers what kind a campaign is and whether its time window is open. The overloads without an
 * argument pass Now() to those that take a time, so a replaced NowSource reaches both window
 * checks.
 */
#include "network/KazCampaign.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Numerics.h"

namespace kaz {

namespace {
// Adds the local offset to UTC: 1000 with an offset of 3600 gives 4600. Without an engine a fresh
// system clock is used.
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

// The type name alone is not enough; callers can rely on the payload being there when this is
// true.
bool KazCampaign::IsTransactionDefinition() const {
    return engine::EqualsIgnoreCase(campaignType, "TransactionDefinition") && transactionData != nullptr;
}

bool KazCampaign::IsPromo() const { return engine::EqualsIgnoreCase(campaignType, "Promo") && promoData != nullptr; }

bool KazCampaign::IsPopup() const { return engine::EqualsIgnoreCase(campaignType, "Popup") && !popupData.is_null(); }

bool KazCampaign::IsActive() const { return IsActive(Now()); }

bool KazCampaign::IsActive(std::int64_t now) const { return startTime <= now && now < endTime; }

std::int64_t KazCampaign::RemainingTime() const { return RemainingTime(Now()); }

// For a window from 100 to 200, 150 gives 50, while 99 and 201 give 0. At 200 the result is also
// 0, and IsActive is already false.
std::int64_t KazCampaign::RemainingTime(std::int64_t now) const {
    return (startTime <= now && now <= endTime) ? endTime - now : 0;
}

}  // namespace kaz
