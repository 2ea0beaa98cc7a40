#pragma once
// The network's engagement events of a promotion; the event name is the
// member's name.
#include "engine/Json.h"

namespace kaz {

enum class EngagementTrackingType { promo_started, promo_shown, promo_consumed };

}  // namespace kaz

JSON_ENUM_NAMES(kaz::EngagementTrackingType, promo_started, promo_shown, promo_consumed)
