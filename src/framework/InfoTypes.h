#pragma once
// The kinds of info popup. Each kind's texts are the localisation keys
// <name>_Header and <name>_Text; the analytics event of a shown info is the
// name in lower case. 4 is not used.
#include "engine/JsonFwd.h"

namespace pryl {

enum class InfoTypes : int {
    VIDEO_FAILED = 0,
    CLOUD_SYNC_FAILED = 1,
    CLOUD_SYNC_REQUIRED = 2,
    IAP_FAILED = 3,
    IAP_RECOVERED = 5,
    IAP_RECOVERY_DONE = 6,
    GAMECENTER_FAILED = 7,
    HIDE_INFO = 8,
};

}  // namespace pryl

JSON_ENUM_NAMES(pryl::InfoTypes, VIDEO_FAILED, CLOUD_SYNC_FAILED, CLOUD_SYNC_REQUIRED, IAP_FAILED, IAP_RECOVERED,
                IAP_RECOVERY_DONE, GAMECENTER_FAILED, HIDE_INFO)
