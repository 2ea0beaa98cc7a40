#pragma once
// The social network's SDK: its start, its privacy switches, app events and
// purchase events (the analytics side), and the player's login (the sign-in
// side: login with read permissions, access-token refresh, graph requests,
// log-out). Login answers come on the main thread, each call answered once.
//
// Init's answer may come inside the call or later; it says nothing by itself:
// the caller asks IsInitialized() when it arrives. Calls come from the main
// thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/JsonFwd.h"
#include "engine/OrderedMap.h"

namespace sdk {

// Event parameters by name: texts and numbers.
using SocialParameters = engine::OrderedMap<std::string, engine::Json>;

// The answer of a login: cancelled by the player, failed (Error), or the
// access token of the logged-in user.
struct SocialLoginResult {
    bool Cancelled = false;
    std::optional<std::string> Error;
    std::optional<std::string> AccessToken;
};

class SocialSdk {
public:
    virtual ~SocialSdk() = default;

    virtual bool IsInitialized() const = 0;
    // Starts the SDK; onInitialized is called once when the start has ended.
    virtual void Init(std::function<void()> onInitialized) = 0;
    // The app came to the foreground (counts an app activation).
    virtual void ActivateApp() = 0;

    virtual void SetAutoLogAppEventsEnabled(bool enabled) = 0;
    virtual void SetAdvertiserIDCollectionEnabled(bool enabled) = 0;
    virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
    // Empty options: no limitation. {"LDU"} with country and state 0: limited
    // data use, the SDK picks the region.
    virtual void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) = 0;

    // valueToSum: none for a plain count.
    virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                             const SocialParameters& parameters) = 0;
    virtual void LogPurchase(float amount, const std::string& currency, const SocialParameters& parameters) = 0;

    // A user is logged in (never before the SDK is started).
    virtual bool IsLoggedIn() const = 0;
    // The refreshed access token of the logged-in user; none when it failed.
    virtual void RefreshCurrentAccessToken(std::function<void(const std::optional<std::string>& token)> done) = 0;
    virtual void LogInWithReadPermissions(std::function<void(const SocialLoginResult& result)> done) = 0;
    // GET of a graph path with its query; the answer's JSON text, or an error.
    virtual void GraphRequest(const std::string& query,
                              std::function<void(const std::optional<std::string>& error, const std::string& body)>
                                  done) = 0;
    virtual void LogOut() = 0;
};

}  // namespace sdk
