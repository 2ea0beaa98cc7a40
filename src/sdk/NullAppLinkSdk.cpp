/*
 * Hands links from the host to the registered handlers and keeps the launch URL apart from them:
 * setting it calls no handler. One mutex guards both, and it is released whenever a handler runs.
 */
#include "sdk/NullAppLinkSdk.h"

#include <algorithm>

namespace sdk {

std::optional<std::string> NullAppLinkSdk::LaunchUrl() const {
    std::lock_guard lock(mutex);
    return launchUrl;
}

void NullAppLinkSdk::AddLinkHandler(std::shared_ptr<LinkHandler> handler) {
    if (!handler) return;
    std::lock_guard lock(mutex);
    handlers.push_back(std::move(handler));
}

void NullAppLinkSdk::RemoveLinkHandler(const std::shared_ptr<LinkHandler>& handler) {
    std::lock_guard lock(mutex);
    handlers.erase(std::remove(handlers.begin(), handlers.end(), handler), handlers.end());
}

void NullAppLinkSdk::FetchDeferredAppLink(DeferredCallback done) {
    if (done) done(DeferredAppLink{});
}

void NullAppLinkSdk::SetLaunchUrl(std::optional<std::string> url) {
    std::lock_guard lock(mutex);
    launchUrl = std::move(url);
}

void NullAppLinkSdk::Receive(const std::string& url) {
    // The copy keeps the iteration valid and the handlers alive while they add or remove handlers.
    // One added during the round first sees the next link.
    std::vector<std::shared_ptr<LinkHandler>> copy;
    {
        std::lock_guard lock(mutex);
        copy = handlers;
    }
    // A handler removed by an earlier one in this round still gets this link
    // only if it is still registered.
    for (const auto& handler : copy) {
        bool registered;
        {
            std::lock_guard lock(mutex);
            registered = std::find(handlers.begin(), handlers.end(), handler) != handlers.end();
        }
        // The lock is released by now, so the handler may call back into this object.
        if (registered && *handler) (*handler)(url);
    }
}

}  // namespace sdk
