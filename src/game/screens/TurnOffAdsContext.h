#pragma once
// The remove-ads purchase state: bought when the item "TurnOffAdsItem" was
// owned when this was made, or the purchase has succeeded since. While it is
// bought, every rewarded-video offer of the game screens grants its reward at
// once. Nobody ticks it.
//
// Least form: the purchase itself comes with the shop.
#include <string>

#include "engine/binding/Context.h"
#include "engine/binding/Property.h"

namespace qel::display {

class TurnOffAdsContext : public engine::binding::Context {
public:
    static constexpr const char* ItemId = "TurnOffAdsItem";

    TurnOffAdsContext();

    engine::binding::Property<std::string> TransactionId{this, "TransactionId", "TurnOffAds"};
    engine::binding::Property<bool> Available{this, "Available", true};
    engine::binding::Property<bool> PromoClicked{this, "PromoClicked", false};
    engine::binding::Property<bool> Bought{this, "Bought", false};
};

}  // namespace qel::display
