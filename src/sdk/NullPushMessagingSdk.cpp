/*
 * Keeps a mutex-guarded list of listeners but sends them no event; dependency and token requests
 * are answered inside the call, without the lock.
 */
#include "sdk/NullPushMessagingSdk.h"

#include <algorithm>

namespace sdk {

void NullPushMessagingSdk::AddListener(std::shared_ptr<PushMessagingListener> listener) {
    if (!listener) return;
    std::lock_guard lock(mutex);
    listeners.push_back(std::move(listener));
}

void NullPushMessagingSdk::RemoveListener(const std::shared_ptr<PushMessagingListener>& listener) {
    std::lock_guard lock(mutex);
    // Removes every entry for this listener; an unknown one changes nothing.
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void NullPushMessagingSdk::CheckDependencies(DependencyCallback done) {
    if (done) done(false);
}

void NullPushMessagingSdk::GetTokenAsync(TokenCallback done) {
    // No token is the answer for a fetch that did not complete.
    if (done) done(std::nullopt);
}

std::size_t NullPushMessagingSdk::Listeners() const {
    std::lock_guard lock(mutex);
    return listeners.size();
}

}  // namespace sdk
