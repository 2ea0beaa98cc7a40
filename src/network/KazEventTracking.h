#pragma once
// What the network's event tracking does beside sending an event:
//
// - The remote allow-list "TrackedKazEvents" (names separated by ",", white
//   space around each trimmed): while it holds anything but white space,
//   only events named in it (exact, case-sensitive) go to the back end. It is
//   read for every event and parsed again only when its text changed.
// - When the remote flag "RevenueClientFBTrackingDeduplicated" is set and the
//   social SDK has started, "purchase_validated" and "ad_revenue" with a
//   revenue above 0 are also reported to the social SDK, under the event id
//   of the copy sent to the back end, so the two can be matched.
//
// State of the process, main thread only; Reset() forgets it (tests).
#include <string>

#include "engine/OrderedMap.h"
#include "framework/kaz/KazTrackingEvent.h"

namespace kaz {

class KazEventTracking {
public:
    static constexpr const char* TrackedEventsKey = "TrackedKazEvents";
    static constexpr const char* DeduplicatedKey = "RevenueClientFBTrackingDeduplicated";
    static constexpr const char* PlatformShareKey = "RevenueClientFBTrackingPlatformShare";

    // Whether the event goes to the back end; logs the skip when it does not.
    static bool IsTrackable(const std::string& eventName);
    // The social copy of a revenue event (see above); nothing for other events.
    static void DuplicateRevenue(const KazTrackingEvent& event);

    static const engine::OrderedMap<std::string, bool>& TrackableEvents() { return currentTrackableEvents; }
    static void Reset();

private:
    static inline std::string currentRawEventList;
    static inline engine::OrderedMap<std::string, bool> currentTrackableEvents;
};

}  // namespace kaz
