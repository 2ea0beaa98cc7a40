#pragma once
// A list of product rows: the payload of the finished-goods feedback of the
// building panel and the manual factory. Set once at construction.
#include <memory>
#include <vector>

#include "engine/binding/Collection.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/screens/ProductContext.h"

namespace qel::display {

class ProductCollectionContext : public pryl::UpdatedContext {
public:
    // The game always passes anySold false.
    ProductCollectionContext(std::vector<std::shared_ptr<ProductContext>> products, bool anySold);

    engine::binding::Collection<std::shared_ptr<ProductContext>> Products{this, "Products"};
    engine::binding::Property<bool> AnySold{this, "AnySold", false};

    void Update(float) override {}
};

}  // namespace qel::display
