#pragma once
// The social SDK of a headless, offline run: it starts at once (inside Init)
// and sends nothing anywhere; nobody is ever logged in, and a login fails at once.
#include <atomic>

#include "sdk/SocialSdk.h"

namespace sdk {

class NullSocialSdk : public SocialSdk {
public:
    bool IsInitialized() const override { return initialized.load(); }
    void Init(std::function<void()> onInitialized) override;
    void ActivateApp() override {}
    void SetAutoLogAppEventsEnabled(bool) override {}
    void SetAdvertiserIDCollectionEnabled(bool) override {}
    void SetAdvertiserTrackingEnabled(bool) override {}
    void SetDataProcessingOptions(const std::vector<std::string>&, int, int) override {}
    void LogAppEvent(const std::string&, std::optional<float>, const SocialParameters&) override {}
    void LogPurchase(float, const std::string&, const SocialParameters&) override {}
    bool IsLoggedIn() const override { return false; }
    void RefreshCurrentAccessToken(std::function<void(const std::optional<std::string>&)> done) override;
    void LogInWithReadPermissions(std::function<void(const SocialLoginResult&)> done) override;
    void GraphRequest(const std::string& query,
                      std::function<void(const std::optional<std::string>&, const std::string&)> done) override;
    void LogOut() override {}

private:
    std::atomic<bool> initialized{false};
};

}  // namespace sdk
