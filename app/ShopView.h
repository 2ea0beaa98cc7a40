#pragma once
// The shop popups on the text screen: "IapShop" (its tabs with their locks,
// and the tab that is selected: the shop's rows with their prices and the
// taps that buy them, or the inventory's rows with their amounts and the
// taps that use them) and "IapBox" (the premium the player has and needs,
// and the premium packs that the store sells).
//
//     tabs: shop (selected; tap IapShop.ToggleShop)  inventory (tap IapShop.ToggleInventory)  ...
//     premium packs (real money, through the store): 100 premium $1.99 (tap IapShop.Shop.IapBox.Iaps.0.OnClick)
//     Boosts 0: MoneyBoost1h  30 premium  (tap IapShop.Shop.Boosts.0.OnBuy)
#include <sstream>
#include <string>

namespace engine::binding {
class Context;
}

namespace qel::host {

class ShopView {
public:
    // Writes the popup's lines and answers true when the model is a shop popup's.
    static bool Render(std::ostringstream& out, const std::string& popup, const engine::binding::Context& model);
};

}  // namespace qel::host
