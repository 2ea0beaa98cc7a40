#pragma once
// Links on a headless device: the app is never started by a link and no link
// arrives unless the host hands one in (Receive), and there is no social SDK,
// so the deferred-link service never becomes ready.
#include <mutex>
#include <vector>

#include "sdk/AppLinkSdk.h"

namespace sdk {

class NullAppLinkSdk : public AppLinkSdk {
public:
    std::optional<std::string> LaunchUrl() const override;
    void AddLinkHandler(std::shared_ptr<LinkHandler> handler) override;
    void RemoveLinkHandler(const std::shared_ptr<LinkHandler>& handler) override;
    bool DeferredLinkServiceReady() const override { return false; }
    void FetchDeferredAppLink(DeferredCallback done) override;

    // The host's way to start the app by a link (before the managers start)
    // or to hand the running app one (main thread).
    void SetLaunchUrl(std::optional<std::string> url);
    void Receive(const std::string& url);

private:
    mutable std::mutex mutex;
    std::optional<std::string> launchUrl;
    std::vector<std::shared_ptr<LinkHandler>> handlers;
};

}  // namespace sdk
