/*
 * Keeps the registered listeners behind one mutex. A send copies the list under the lock, then
 * calls each listener with the lock released. The fixture registers both fakes with the services
 * when built, and on destruction waits for running tasks before it clears the two slots.
 */
#include "support/FakePushMessagingSdk.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "sdk/Services.h"
#include "sdk/TaskThreads.h"

namespace testsupport {

void FakePushMessagingSdk::AddListener(std::shared_ptr<sdk::PushMessagingListener> listener) {
    std::lock_guard lock(mutex);
    listeners.push_back(std::move(listener));
}

void FakePushMessagingSdk::RemoveListener(const std::shared_ptr<sdk::PushMessagingListener>& listener) {
    std::lock_guard lock(mutex);
    // Takes out every equal pointer, so a listener added twice is gone after one call.
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

// The copy lets a listener add or remove listeners inside its callback, where a held non-recursive
// mutex would deadlock.
std::vector<std::shared_ptr<sdk::PushMessagingListener>> FakePushMessagingSdk::snapshot() const {
    std::lock_guard lock(mutex);
    return listeners;
}

void FakePushMessagingSdk::SendToken(const std::string& token) {
    for (const auto& l : snapshot()) l->OnTokenReceived(token);
}

void FakePushMessagingSdk::SendMessage(const sdk::PushMessage& message) {
    for (const auto& l : snapshot()) l->OnMessageReceived(message);
}

std::size_t FakePushMessagingSdk::Listeners() const {
    std::lock_guard lock(mutex);
    return listeners.size();
}

PushSdkFakes::PushSdkFakes() {
    sdk::Services::SetPush(Push);
    sdk::Services::SetAppLinks(Links);
}

PushSdkFakes::~PushSdkFakes() {
    if (!sdk::TaskThreads::WaitIdle(5.0)) ADD_FAILURE() << "an SDK task is still running after 5 s";
    sdk::Services::SetPush(nullptr);
    sdk::Services::SetAppLinks(nullptr);
}

}  // namespace testsupport
