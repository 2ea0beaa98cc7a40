#pragma once
// A scriptable push-messaging service: the dependency check and the token
// fetch answer through ScriptedReply (at once, later, or from a task thread),
// and a test sends tokens and messages to the listeners as the service would
// (SendToken / SendMessage, on the calling thread).
//
//   testsupport::PushSdkFakes fakes;   // installed now, removed at the end
//   fakes.Push->Token.Script(ReplyMode::Later, std::string("tok"));
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sdk/PushMessagingSdk.h"
#include "support/FakeAppLinkSdk.h"
#include "support/ScriptedReply.h"

namespace testsupport {

class FakePushMessagingSdk : public sdk::PushMessagingSdk {
public:
    ScriptedReply<bool> Dependencies{true};
    ScriptedReply<std::optional<std::string>> Token{std::optional<std::string>("push-token-1")};

    void AddListener(std::shared_ptr<sdk::PushMessagingListener> listener) override;
    void RemoveListener(const std::shared_ptr<sdk::PushMessagingListener>& listener) override;
    void SetTokenRegistrationOnInitEnabled(bool enabled) override { registrationOnInit.store(enabled); }
    void CheckDependencies(DependencyCallback done) override { Dependencies.Reply(std::move(done)); }
    void GetTokenAsync(TokenCallback done) override { Token.Reply(std::move(done)); }

    void SendToken(const std::string& token);
    void SendMessage(const sdk::PushMessage& message);
    std::size_t Listeners() const;
    bool TokenRegistrationOnInit() const { return registrationOnInit.load(); }

private:
    std::vector<std::shared_ptr<sdk::PushMessagingListener>> snapshot() const;

    mutable std::mutex mutex;
    std::vector<std::shared_ptr<sdk::PushMessagingListener>> listeners;
    std::atomic<bool> registrationOnInit{false};
};

// Installs a fake push service and a fake link service for the fixture's
// life; waits for SDK tasks before removing them.
class PushSdkFakes {
public:
    PushSdkFakes();
    ~PushSdkFakes();
    PushSdkFakes(const PushSdkFakes&) = delete;
    PushSdkFakes& operator=(const PushSdkFakes&) = delete;

    std::shared_ptr<FakePushMessagingSdk> Push = std::make_shared<FakePushMessagingSdk>();
    std::shared_ptr<FakeAppLinkSdk> Links = std::make_shared<FakeAppLinkSdk>();
};

}  // namespace testsupport
