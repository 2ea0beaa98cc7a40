/*
 * Holds the rows of one priority group, sorts and ticks them, and turns their transported amounts
 * into the group's share of the last trip. TransportPriorityContext drives it: it moves a row by
 * removing it from one group and adding it to the other, then re-sorts both. It also sums
 * TransportedProducts before it ticks the groups, because Update here divides by that total.
 */
#include "game/screens/TransportPriorityCategoryContext.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/TransportRoute.h"
#include "game/screens/StorageProductContext.h"
#include "game/screens/TransportPriorityContext.h"

namespace qel::display {

TransportPriorityCategoryContext::TransportPriorityCategoryContext(std::string title,
                                                                   TransportPriorityContext* parentContext,
                                                                   int priority)
    : Priority(priority), parentContext(parentContext) {
    Title = std::move(title);
}

TransportPriorityCategoryContext::~TransportPriorityCategoryContext() = default;

// Null rows are dropped here because sorting and Update dereference each row unchecked. The row
// goes to the end of the list until the next RefreshSorting.
void TransportPriorityCategoryContext::AddProduct(std::shared_ptr<StorageProductContext> product) {
    if (product) StoredProducts.Add(std::move(product));
}

std::shared_ptr<StorageProductContext> TransportPriorityCategoryContext::RemoveProduct(
    const StorageProductContext* product) {
    for (size_t i = 0; i < StoredProducts.size(); ++i) {
        if (StoredProducts[i].get() != product) continue;
        // The pointer is copied before the removal, so the row stays alive while it passes to the
        // other group.
        auto row = StoredProducts[i];
        StoredProducts.RemoveAt(i);
        return row;
    }
    return nullptr;
}

bool TransportPriorityCategoryContext::HasProduct(const std::string& productId) const {
    return std::any_of(StoredProducts.begin(), StoredProducts.end(),
                       [&](const auto& row) { return row && row->ProductId == productId; });
}

void TransportPriorityCategoryContext::RefreshSorting() {
    std::vector<std::shared_ptr<StorageProductContext>> rows = StoredProducts.Items();
    // Rows priced 5, 9, 5 become 9, 5, 5 with the two fives in their former order. A later price
    // change does not reorder them until this runs again.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a->Price.Get() > b->Price.Get(); });
    // Rebuilt whole, as a new list would be for the bound view.
    StoredProducts.Clear();
    for (auto& row : rows) StoredProducts.Add(std::move(row));
}

void TransportPriorityCategoryContext::Update(float elapsed) {
    // Set before the rows are ticked, since they read it.
    Route = parentContext ? parentContext->Route : nullptr;
    double sum = 0;
    // A copy: a row's update never changes the groups, but stay safe if one does.
    const std::vector<std::shared_ptr<StorageProductContext>> rows = StoredProducts.Items();
    for (const auto& row : rows) {
        row->Update(elapsed);
        sum += row->TransportedAmount;
    }
    const double total = parentContext ? parentContext->TransportedProducts : 0.0;
    // Rows that carried 30 and 10 of a total of 80 give 0.5; a total of 0 gives 0 instead of a
    // division by zero.
    TransportPercent = total > 0 ? sum / total : 0.0;
}

}  // namespace qel::display
