#pragma once
// One priority group of the transport popup's priority tab: its storage rows
// ordered by sell price (highest first, equal prices in the order they came)
// and the share of the route's last trip that its products make up.
//
// Owned by the zone's priority model, which must outlive it. A row belongs
// to one group at a time; the group holds it.
#include <memory>
#include <string>

#include "engine/binding/Collection.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace qel {
class TransportRoute;
}

namespace qel::display {

class StorageProductContext;
class TransportPriorityContext;

class TransportPriorityCategoryContext : public pryl::UpdatedContext {
public:
    using Rows = engine::binding::Collection<std::shared_ptr<StorageProductContext>>;

    TransportPriorityCategoryContext(std::string title, TransportPriorityContext* parentContext, int priority);
    ~TransportPriorityCategoryContext() override;

    // Localisation key of the group's title.
    engine::binding::Property<std::string> Title{this, "Title"};
    // Each re-sort rebuilds the bound list (cleared, then filled in order).
    Rows StoredProducts{this, "StoredProducts"};
    engine::binding::Property<double> TransportPercent{this, "TransportPercent", 0.0};

    // 0 for the low group, 1 for the high group.
    int Priority = 0;
    // Copied from the owner each tick; the rows read it.
    std::shared_ptr<qel::TransportRoute> Route;

    void AddProduct(std::shared_ptr<StorageProductContext> product);
    // Answers the row it removed (null when the group did not hold it).
    std::shared_ptr<StorageProductContext> RemoveProduct(const StorageProductContext* product);
    // Stable by sell price, highest first.
    void RefreshSorting();
    void Update(float elapsed) override;

    bool HasProduct(const std::string& productId) const;

private:
    TransportPriorityContext* parentContext;
};

}  // namespace qel::display
