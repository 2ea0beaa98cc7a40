#pragma once
// One product with an amount and its sell price: a row of the goods
// feedback, and the base of the factory's product rows and the storage rows.
//
// The design record is copied at construction (a reload of the tables
// replaces them, and storage rows live as long as their zone). An id the
// design does not have is logged and leaves the row blank (no name, price 0).
#include <string>

#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/ProductDefinition.h"

namespace qel::display {

class ProductContext : public pryl::UpdatedContext {
public:
    ProductContext(std::string productId, double amount);
    ~ProductContext() override = default;

    // Localisation key of the product.
    engine::binding::Property<std::string> Title{this, "Title"};
    engine::binding::Property<std::string> Icon{this, "Icon"};
    // Icon character for text rendering; the game leaves it empty.
    engine::binding::Property<std::string> FontIcon{this, "FontIcon"};
    engine::binding::Property<double> Amount{this, "Amount", 0.0};
    // The design's sell price per unit.
    engine::binding::Property<double> Price{this, "Price", 0.0};

    std::string ProductId;
    // The product's design record (PRODUCTS[ProductId]).
    const qel::ProductDefinition& ProductDefinition() const { return productDefinition; }

    void Update(float) override {}

private:
    qel::ProductDefinition productDefinition;
};

}  // namespace qel::display
