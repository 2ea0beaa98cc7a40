#pragma once
// The remove-ads state, made once by the root screen model. Bought when the
// item "TurnOffAdsItem" was owned when this was made, or the purchase has
// succeeded since (ShopTurnOffAdsContext); it never turns false in a run.
// While it is bought, every rewarded-video offer of the game grants its
// reward at once without a video. Nobody ticks it.
//
// OnClickPromo (the remove-ads promotion's button) notes the tap and opens
// the shop tab through the active world, as the world's shop button does.
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Context.h"
#include "engine/binding/Property.h"

namespace qel::display {

class WorldMapRoot;

class TurnOffAdsContext : public engine::binding::Context {
public:
    static constexpr const char* TransactionId = "TurnOffAds";
    static constexpr const char* ItemId = "TurnOffAdsItem";

    // root: the root screen model whose active world opens the shop; may be null.
    explicit TurnOffAdsContext(WorldMapRoot* root = nullptr);

    engine::binding::Property<bool> Available{this, "Available", true};
    engine::binding::Property<bool> Bought{this, "Bought", false};
    engine::binding::Property<bool> PromoClicked{this, "PromoClicked", false};

    engine::binding::Command OnClickPromoCommand{this, "OnClickPromo", [this] { OnClickPromo(); }};

    void OnClickPromo();

private:
    WorldMapRoot* root;
};

}  // namespace qel::display
