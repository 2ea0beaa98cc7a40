#pragma once
// One stored product of a zone in the storage and priority view of the
// transport popup: the stored amount, the sell price with the currency
// bonuses and the zone's trading-post factor, and the product's transport
// priority (1 high, loaded first; 0 low). A tap on the row shows its
// priority buttons for 10 s; a priority change hides them.
//
// Built by the zone's priority screen model, one per stored product, and
// living as long as it. The zone, group and priority model must outlive the
// row (the priority model owns its groups and rows; the zone owns it).
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "game/screens/ProductContext.h"

namespace qel::display {

class TransportPriorityCategoryContext;
class TransportPriorityContext;
class ZoneContext;

class StorageProductContext : public ProductContext {
public:
    // Seconds the priority buttons stay up after a tap on the row.
    static constexpr float ButtonDisplayTime = 10.0f;

    // A product without a saved priority gets priority 0 stored at once.
    StorageProductContext(std::string productId, double amount, ZoneContext* parentContext,
                          TransportPriorityCategoryContext* category, TransportPriorityContext* priorityContext);

    engine::binding::Property<int> Priority{this, "Priority", 0};
    engine::binding::Property<double> MultipliedPrice{this, "MultipliedPrice", 0.0};
    engine::binding::Property<bool> ButtonsDisplayed{this, "ButtonsDisplayed", false};

    engine::binding::Command ChangePriorityCommand{this, "ChangePriority", [this] { ChangePriority(); }};
    engine::binding::Command SetButtonTimerCommand{this, "SetButtonTimer", [this] { SetButtonTimer(); }};
    engine::binding::Command ResetButtonsCommand{this, "ResetButtons", [this] { ResetButtons(); }};

    // What the zone's outgoing route carried of this product on its last
    // completed trip; 0 without a route.
    double TransportedAmount = 0;

    void Update(float elapsed) override;
    // Stores the other priority in the zone and moves the row to the other group.
    void ChangePriority();
    void SetButtonTimer() { buttonDisplayTimer = ButtonDisplayTime; }
    void ResetButtons();
    // The group that holds the row.
    TransportPriorityCategoryContext* Category() const { return category; }

private:
    float buttonDisplayTimer = 0;
    ZoneContext* parentContext;
    TransportPriorityCategoryContext* category;
    TransportPriorityContext* priorityContext;
};

}  // namespace qel::display
