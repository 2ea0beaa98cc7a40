#pragma once
// Links that bring the player into the app: the URL the app was started with,
// links the running app receives, and the deferred link that the social
// network's SDK remembers from the ad that led to the install. Every URL here
// comes from outside the app and is untrusted text. Link events come on the
// main thread; the deferred fetch may answer on any thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Json.h"

namespace sdk {

// The social SDK's answer to the deferred fetch.
struct DeferredAppLink {
    // The link itself, when the SDK gives it directly.
    std::optional<std::string> Url;
    // Otherwise its result map: "target_url" (text) or "extras" (a JSON text).
    engine::Json Result = engine::Json::object();
    // Set when the fetch failed.
    std::optional<std::string> Error;
};

class AppLinkSdk {
public:
    using LinkHandler = std::function<void(const std::string& url)>;
    using DeferredCallback = std::function<void(const DeferredAppLink&)>;

    virtual ~AppLinkSdk() = default;

    // The link that started the app; none when it was started another way.
    virtual std::optional<std::string> LaunchUrl() const = 0;
    // Links the running app receives. A handler removed is never called again.
    virtual void AddLinkHandler(std::shared_ptr<LinkHandler> handler) = 0;
    virtual void RemoveLinkHandler(const std::shared_ptr<LinkHandler>& handler) = 0;
    // The social SDK has started (it starts only once the player allowed ads).
    virtual bool DeferredLinkServiceReady() const = 0;
    // Asks the social SDK for the deferred link; `done` once.
    virtual void FetchDeferredAppLink(DeferredCallback done) = 0;
};

}  // namespace sdk
