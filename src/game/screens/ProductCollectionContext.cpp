/*
 * Fills the bound list of product rows once, leaving out null entries.
 */
#include "game/screens/ProductCollectionContext.h"

#include <utility>

namespace qel::display {

ProductCollectionContext::ProductCollectionContext(std::vector<std::shared_ptr<ProductContext>> products,
                                                   bool anySold) {
    // Moves each pointer out of the by-value vector, keeping the order.
    for (auto& product : products)
        if (product) Products.Add(std::move(product));
    AnySold = anySold;
}

}  // namespace qel::display
