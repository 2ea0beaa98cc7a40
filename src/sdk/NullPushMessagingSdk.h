#pragma once
// Push messaging of a headless device: there is no push service, so the
// dependency check answers "not available" at once and no token or message
// ever comes.
#include <atomic>
#include <mutex>
#include <vector>

#include "sdk/PushMessagingSdk.h"

namespace sdk {

class NullPushMessagingSdk : public PushMessagingSdk {
public:
    void AddListener(std::shared_ptr<PushMessagingListener> listener) override;
    void RemoveListener(const std::shared_ptr<PushMessagingListener>& listener) override;
    void SetTokenRegistrationOnInitEnabled(bool enabled) override { registrationOnInit.store(enabled); }
    void CheckDependencies(DependencyCallback done) override;
    void GetTokenAsync(TokenCallback done) override;

    std::size_t Listeners() const;
    bool TokenRegistrationOnInit() const { return registrationOnInit.load(); }

private:
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<PushMessagingListener>> listeners;
    std::atomic<bool> registrationOnInit{false};
};

}  // namespace sdk
