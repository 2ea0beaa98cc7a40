#pragma once
// A source of rewarded video ads (and the offer wall, which shares the ad
// SDK). The platform manager holds one and is the only one that asks it.
//
// A request ends in exactly one call of its AdShownCallback: after the
// reward, after the wait that follows a close without reward, or on the
// error path. A request replaced by a newer one before it ended is never
// answered; the newer one is.
#include <optional>
#include <string>

#include "framework/IPlatformManager.h"

namespace pryl {

// AdShownCallback: IPlatformManager's.

class IAdProvider {
public:
    virtual ~IAdProvider() = default;

    // A rewarded ad is loaded.
    virtual bool IsAdAvailable() const = 0;
    // An ad can be shown now for that placement.
    virtual bool IsAdAvailableForPlacement(const std::optional<std::string>& placement) const = 0;
    virtual bool IsOfferWallAvailable() const = 0;
    // Under the default placement.
    virtual void ShowAd(AdShownCallback callback) = 0;
    virtual void ShowAd(AdShownCallback callback, const std::optional<std::string>& placement) = 0;
    virtual void OpenOfferWall() = 0;
    virtual void FetchOfferWallRewards() = 0;
};

}  // namespace pryl
