#pragma once
// The premium purchase box (popup "IapBox"): how much premium currency the
// player needs and has. The root makes it on the first ToggleIapShop and
// keeps it.
//
// Least form: the purchase rows and the offer wall come with the shop; until
// then the box shows the two amounts.
#include <memory>

#include "engine/OrderedMap.h"
#include "engine/binding/Context.h"
#include "engine/binding/Property.h"
#include "framework/ResourceDefinition.h"

namespace qel::display {

class QelGameContext;

class IapBoxContext : public engine::binding::Context {
public:
    static constexpr const char* PopupName = "IapBox";

    IapBoxContext(QelGameContext* gameContext, const engine::OrderedMap<std::string, pryl::ResourceDefinition>& resources,
                  double neededCurrency);

    engine::binding::Property<double> NeededAmount{this, "NeededAmount", 0.0};
    engine::binding::Property<double> CurrentAmount{this, "CurrentAmount", 0.0};

    // CurrentAmount = the item amount of "Premium" (and the prices, with the rows).
    void UpdatePrices();

private:
    QelGameContext* gameContext;
};

}  // namespace qel::display
