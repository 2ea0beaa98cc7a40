#pragma once
// The ad-mediation SDK of a headless, offline run: it initialises at once and
// never has an ad. A load fails at once with "no fill" (204); a show without
// an ad fails to display. Nothing is ever paid.
#include <memory>
#include <mutex>
#include <vector>

#include "sdk/AdMediationSdk.h"

namespace sdk {

class NullAdMediationSdk : public AdMediationSdk {
public:
    static constexpr int NoFillCode = 204;

    void AddListener(std::shared_ptr<AdMediationListener> listener) override;
    void RemoveListener(const std::shared_ptr<AdMediationListener>& listener) override;
    void SetHasUserConsent(bool) override {}
    void SetDoNotSell(bool) override {}
    void SetUserId(const std::string&) override {}
    void Initialize() override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string&) const override { return false; }
    void ShowRewardedAd(const std::string& adUnitId, const std::optional<std::string>& placement) override;

private:
    std::vector<std::shared_ptr<AdMediationListener>> snapshot() const;

    mutable std::mutex mutex;
    std::vector<std::shared_ptr<AdMediationListener>> listeners;
};

}  // namespace sdk
