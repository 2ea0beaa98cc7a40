#pragma once
// The push-messaging service: a registration token for this device, and the
// messages the back end sends to it. Token and message events may come on the
// service's own thread; listeners only store what they are given there.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/OrderedMap.h"

namespace sdk {

struct PushMessage {
    // The sender (a project id); for the log only.
    std::string From;
    // The message's data as the back end sent it: untrusted text.
    engine::OrderedMap<std::string, std::string> Data;
};

class PushMessagingListener {
public:
    virtual ~PushMessagingListener() = default;
    virtual void OnTokenReceived(const std::string& token) = 0;
    virtual void OnMessageReceived(const PushMessage& message) = 0;
};

class PushMessagingSdk {
public:
    using DependencyCallback = std::function<void(bool available)>;
    // The token, or none when the fetch did not complete.
    using TokenCallback = std::function<void(const std::optional<std::string>& token)>;

    virtual ~PushMessagingSdk() = default;

    // Listeners are held by shared_ptr: one removed while an event is on its
    // way is still alive for that event.
    virtual void AddListener(std::shared_ptr<PushMessagingListener> listener) = 0;
    virtual void RemoveListener(const std::shared_ptr<PushMessagingListener>& listener) = 0;
    // Registers the token with the back end whenever the app starts.
    virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
    // Checks (and repairs) what the service needs on the device; `done` once.
    virtual void CheckDependencies(DependencyCallback done) = 0;
    // Asks for the registration token; `done` once.
    virtual void GetTokenAsync(TokenCallback done) = 0;
};

}  // namespace sdk
