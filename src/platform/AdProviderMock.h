#pragma once
// An ad provider that never has an ad: every request fails at once, inside
// the call. Nothing in the game creates it; it stands in for the real
// provider where no ad SDK may run.
#include "platform/IAdProvider.h"

namespace pryl {

class AdProviderMock : public IAdProvider {
public:
    bool IsAdAvailable() const override { return false; }
    bool IsAdAvailableForPlacement(const std::optional<std::string>&) const override { return false; }
    bool IsOfferWallAvailable() const override { return false; }
    void ShowAd(AdShownCallback callback) override {
        if (callback) callback(false);
    }
    void ShowAd(AdShownCallback callback, const std::optional<std::string>&) override {
        if (callback) callback(false);
    }
    void OpenOfferWall() override {}
    void FetchOfferWallRewards() override {}
};

}  // namespace pryl
