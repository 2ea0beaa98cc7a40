#pragma once
// The priority tab of the transport popup: the zone's stored products in a
// high group (loaded first by the zone's outgoing route) and a low group,
// each with its share of what the route carried on its last trip.
//
// One per zone screen model, built by it and ticked every frame by the
// transport popup's model (whether or not the tab is shown). Rows are only
// ever added: a product that leaves the storage keeps its row. The zone must
// outlive this model.
#include <memory>
#include <string>

#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/screens/TransportPriorityCategoryContext.h"

namespace qel {
class TransportRoute;
}

namespace qel::display {

class StorageProductContext;
class ZoneContext;

class TransportPriorityContext : public pryl::UpdatedContext {
public:
    static constexpr const char* LowTitle = "TransportPopupPrioLow";
    static constexpr const char* HighTitle = "TransportPopupPrioHigh";

    // Builds both groups with a row per stored product.
    explicit TransportPriorityContext(ZoneContext* zone);
    ~TransportPriorityContext() override;

    engine::binding::Property<std::shared_ptr<TransportPriorityCategoryContext>> LowPrio{this, "LowPrio"};
    engine::binding::Property<std::shared_ptr<TransportPriorityCategoryContext>> HighPrio{this, "HighPrio"};

    // What the route carried on its last trip, summed; 0 without a route.
    double TransportedProducts = 0;
    // The zone's saved outgoing route as the popup shows it, or null.
    std::shared_ptr<qel::TransportRoute> Route;

    // Adds rows for newly stored products, then ticks the high and the low group.
    void Update(float elapsed) override;
    void RefreshSortings();
    // `priority` is the row's current one: not 0 moves it to the low group,
    // 0 to the high group. Answers the group that now holds it.
    TransportPriorityCategoryContext* SwitchPriorityCategory(StorageProductContext* product, int priority);

    ZoneContext* Zone() const { return zone; }

private:
    // Adds rows for stored products that their group lacks; true when one was added.
    bool addMissingRows();
    void addRow(const std::string& productId, double amount, int priority);

    ZoneContext* zone;
};

}  // namespace qel::display
