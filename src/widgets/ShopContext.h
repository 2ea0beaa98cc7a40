#pragma once
// Base of a game's shop screen model: the premium top-up section (a box
// that lacks nothing) and the offer-wall tile. The game's shop ticks both.
#include <memory>

#include "engine/binding/Context.h"
#include "engine/binding/Property.h"
#include "widgets/IAPBoxContext.h"
#include "widgets/OfferwallContext.h"

namespace pryl {

class GameContext;

class ShopContext : public engine::binding::Context {
public:
    ~ShopContext() override = 0;

    engine::binding::Property<std::shared_ptr<IAPBoxContext>> IapBox{this, "IapBox"};
    engine::binding::Property<std::shared_ptr<OfferwallContext>> Offerwall{this, "Offerwall"};

protected:
    ShopContext(GameContext* gameContext, IAPBoxContext::ResourceDefinitions premiumResourceDefinition);

    // The root screen model (not owned).
    GameContext* Root = nullptr;
};

}  // namespace pryl
