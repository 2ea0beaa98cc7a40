#pragma once
// The network's engagement events (news, promotions, push messages); the
// event name is the member's name.
#include "engine/JsonFwd.h"

namespace kaz {

enum class EngagementTrackingType {
    news_shown = 0,
    news_clicked = 1,
    promo_started = 2,
    promo_shown = 3,
    promo_consumed = 4,
    push_clicked = 5,
    push_opened = 6,
};

}  // namespace kaz

JSON_ENUM_NAMES(kaz::EngagementTrackingType, news_shown, news_clicked, promo_started, promo_shown, promo_consumed,
                push_clicked, push_opened)
