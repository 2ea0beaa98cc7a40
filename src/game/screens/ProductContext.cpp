/*
 * Builds a product row by copying the design record and publishing its fields as bound properties.
 */
#include "game/screens/ProductContext.h"

#include <utility>

#include "engine/Log.h"
#include "game/Definitions.h"

namespace qel::display {

ProductContext::ProductContext(std::string productId, double amount) : ProductId(std::move(productId)) {
    // Looks up the member, as the parameter has already been moved from.
    if (const auto* definition = Definitions::PRODUCTS.Find(ProductId))
        productDefinition = *definition;
    else
        engine::Log::Warning("Product " + Quote(ProductId) + " is not in the design");
    Title = productDefinition.LocaKey;
    Icon = productDefinition.Icon;
    Amount = amount;
    Price = productDefinition.SellPrice;
}

}  // namespace qel::display
