#pragma once
// A scriptable link service: the launch URL, links the running app receives
// (Receive), and the social SDK's deferred link, which answers through
// ScriptedReply once Ready is set.
#include <atomic>

#include "sdk/NullAppLinkSdk.h"
#include "support/ScriptedReply.h"

namespace testsupport {

class FakeAppLinkSdk : public sdk::NullAppLinkSdk {
public:
    std::atomic<bool> Ready{false};
    ScriptedReply<sdk::DeferredAppLink> Deferred{sdk::DeferredAppLink{}};

    bool DeferredLinkServiceReady() const override { return Ready.load(); }
    void FetchDeferredAppLink(DeferredCallback done) override { Deferred.Reply(std::move(done)); }
};

}  // namespace testsupport
