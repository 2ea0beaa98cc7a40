#pragma once
// The premium top-up box: one row per premium pack ("PremiumTier1" to
// "PremiumTier6"; the first left out under the remote flag
// "HidePremiumTier1"), the premium the player holds and, when opened for a
// purchase that lacked premium, the amount missing. Ticked by its owner
// (the shop tab, or the root's popup "IapBox"), which ticks every row.
//
// A missing pack definition or resource definition is a configuration fault:
// the constructor throws KeyNotFoundError.
#include <memory>
#include <string>

#include "engine/OrderedMap.h"
#include "engine/Signal.h"
#include "engine/binding/Collection.h"
#include "engine/binding/Property.h"
#include "framework/ResourceDefinition.h"
#include "framework/UpdatedContext.h"
#include "widgets/IAPContext.h"

namespace pryl {

class GameContext;

class IAPBoxContext : public UpdatedContext {
public:
    using ResourceDefinitions = engine::OrderedMap<std::string, ResourceDefinition>;
    // Raised with the transaction id when a row's confirmation popup closes.
    using OnBoughtDelegate = engine::Signal<const std::string&>;

    // gameContext: the root screen model (not owned; it outlives the box).
    IAPBoxContext(GameContext* gameContext, ResourceDefinitions resourceDefinitions, double neededCurrency);

    engine::binding::Property<std::string> Title{this, "Title"};
    engine::binding::Property<std::string> ResourceIcon{this, "ResourceIcon"};
    engine::binding::Property<double> CurrentAmount{this, "CurrentAmount", 0.0};
    engine::binding::Property<double> NeededAmount{this, "NeededAmount", 0.0};
    engine::binding::Property<std::string> Text{this, "Text"};
    engine::binding::Collection<std::shared_ptr<IAPContext>> Iaps{this, "Iaps"};
    engine::binding::Property<bool> BackAvailable{this, "BackAvailable", false};
    engine::binding::Property<bool> PremiumSaleAvailable{this, "PremiumSaleAvailable", false};
    engine::binding::Property<std::string> PremiumSaleAmount{this, "PremiumSaleAmount"};
    engine::binding::Property<std::string> PremiumSaleName{this, "PremiumSaleName"};
    engine::binding::Property<std::string> PremiumSaleTimeLeft{this, "PremiumSaleTimeLeft"};

    OnBoughtDelegate BoughtDelegate;

    void UpdatePrices();
    void Update(float elapsed) override;

    GameContext* Root() const { return gameContext; }

private:
    GameContext* gameContext;
    ResourceDefinitions resourceDefinitions;
};

}  // namespace pryl
