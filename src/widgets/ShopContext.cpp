/*
 * Creates both section models in the constructor, so neither property is empty afterwards.
 */
#include "widgets/ShopContext.h"

namespace pryl {

ShopContext::ShopContext(GameContext* gameContext, IAPBoxContext::ResourceDefinitions premiumResourceDefinition)
    : Root(gameContext) {
    IapBox = std::make_shared<IAPBoxContext>(gameContext, std::move(premiumResourceDefinition), 0.0);
    Offerwall = std::make_shared<OfferwallContext>();
}

// Pure virtual in the class, yet it needs this body because every derived destructor calls it.
ShopContext::~ShopContext() = default;

}  // namespace pryl
