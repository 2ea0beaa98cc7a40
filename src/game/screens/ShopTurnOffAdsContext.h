#pragma once
// The remove-ads row of the shop tab: the real-money product "TurnOffAds",
// with its store price (read once, when the row is made) and VIP points.
//
// OnBuy: "Clicked_IAP" is reported; without a ready store the "No Internet"
// message shows and nothing starts. Otherwise the loading indicator covers
// the purchase; when the store reports the purchase or its validation as a
// success, the confirmation shows and the root's remove-ads state turns
// bought ("TurnOffAdsItemBought"). The answer reaches the root's state even
// when this row has been replaced meanwhile.
#include <memory>
#include <string>

#include "engine/binding/Property.h"
#include "game/screens/TurnOffAdsContext.h"
#include "widgets/TransactionItemContext.h"

namespace qel::display {

class QelGameContext;

class ShopTurnOffAdsContext : public pryl::TransactionItemContext {
public:
    explicit ShopTurnOffAdsContext(QelGameContext* gameContext);
    ~ShopTurnOffAdsContext() override;

    engine::binding::Property<std::shared_ptr<TurnOffAdsContext>> TurnOffAds{this, "TurnOffAds"};
    engine::binding::Property<std::string> Description{this, "Description"};
    engine::binding::Property<std::string> PriceRLMString{this, "PriceRLMString"};
    engine::binding::Property<double> VipPoints{this, "VipPoints", 0.0};

    void OnBuy() override;

private:
    QelGameContext* gameContext;
};

}  // namespace qel::display
