#include "game/screens/TransportPriorityContext.h"

#include <utility>
#include <vector>

#include "game/TransportRoute.h"
#include "game/Zone.h"
#include "game/screens/StorageProductContext.h"
#include "game/screens/ZoneContext.h"

namespace qel::display {

namespace {

using Entries = std::vector<std::pair<std::string, double>>;

// The storage as it is now: building a row may write the zone's priorities
// (and so recompute its transports), which must not disturb the walk.
Entries storageOf(const ZoneContext* zone) {
    Entries entries;
    if (!zone) return entries;
    for (const auto& [id, amount] : zone->LocalStorage()) entries.emplace_back(id, amount);
    return entries;
}

int savedPriority(const ZoneContext* zone, const std::string& productId) {
    const qel::Zone* saved = zone ? zone->Zone() : nullptr;
    return saved ? saved->ProductPriority.Get(productId, 0) : 0;
}

}  // namespace

TransportPriorityContext::TransportPriorityContext(ZoneContext* zone) : zone(zone) {
    LowPrio = std::make_shared<TransportPriorityCategoryContext>(LowTitle, this, 0);
    HighPrio = std::make_shared<TransportPriorityCategoryContext>(HighTitle, this, 1);
    for (const auto& [id, amount] : storageOf(zone)) addRow(id, amount, savedPriority(zone, id));
    RefreshSortings();
}

TransportPriorityContext::~TransportPriorityContext() = default;

void TransportPriorityContext::addRow(const std::string& productId, double amount, int priority) {
    const auto& group = priority != 0 ? HighPrio.Get() : LowPrio.Get();
    auto row = std::make_shared<StorageProductContext>(productId, amount, zone, group.get(), this);
    group->AddProduct(row);
    // A saved value of 2 or more reads as high; the toggle stores 0 and moves the row to low.
    if (priority > 1) row->ChangePriority();
}

bool TransportPriorityContext::addMissingRows() {
    bool added = false;
    for (const auto& [id, amount] : storageOf(zone)) {
        // One row per product: a product is never listed in both groups.
        if (HighPrio.Get()->HasProduct(id) || LowPrio.Get()->HasProduct(id)) continue;
        addRow(id, amount, savedPriority(zone, id));
        added = true;
    }
    return added;
}

void TransportPriorityContext::Update(float elapsed) {
    const auto& routeContext = zone ? zone->TransportRoute.Get() : nullptr;
    Route = routeContext ? routeContext->SaveRoute : nullptr;
    TransportedProducts = 0;
    if (Route)
        for (const auto& [id, amount] : Route->LastTransportProducts) TransportedProducts += amount;
    if (addMissingRows()) RefreshSortings();
    HighPrio.Get()->Update(elapsed);
    LowPrio.Get()->Update(elapsed);
}

void TransportPriorityContext::RefreshSortings() {
    LowPrio.Get()->RefreshSorting();
    HighPrio.Get()->RefreshSorting();
}

TransportPriorityCategoryContext* TransportPriorityContext::SwitchPriorityCategory(StorageProductContext* product,
                                                                                   int priority) {
    auto& low = *LowPrio.Get();
    auto& high = *HighPrio.Get();
    TransportPriorityCategoryContext& from = priority != 0 ? high : low;
    TransportPriorityCategoryContext& to = priority != 0 ? low : high;
    // A row the source group does not hold is left where it is (never listed twice).
    if (auto row = from.RemoveProduct(product)) to.AddProduct(std::move(row));
    RefreshSortings();
    return &to;
}

}  // namespace qel::display
