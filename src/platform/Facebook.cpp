#include "platform/Facebook.h"

namespace pryl {

void Facebook::TrackEvent(const std::string& eventId) {
    std::lock_guard lock(mutex);
    pendingEvents.push_back(eventId);
    if (pendingEvents.size() > MaxPendingEvents) pendingEvents.pop_front();
}

void Facebook::TrackEvent(const std::string& eventId, const TrackingParameters&) { TrackEvent(eventId); }

std::size_t Facebook::PendingEvents() const {
    std::lock_guard lock(mutex);
    return pendingEvents.size();
}

}  // namespace pryl
