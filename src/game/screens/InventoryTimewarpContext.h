#pragma once
// An owned timewarp in the inventory, with the same header and duration as
// the shop's timewarp row. Using it asks in "UseItem" (main world only) and
// then applies the shop's timewarp use.
#include <cstdint>
#include <string>

#include "engine/binding/Property.h"
#include "widgets/InventoryItemContext.h"

namespace qel::display {

class InventoryCategoryContext;
class QelGameContext;

class InventoryTimewarpContext : public pryl::InventoryItemContext {
public:
    InventoryTimewarpContext(InventoryCategoryContext* category, QelGameContext* root, const std::string& title,
                             const std::string& icon, std::int32_t amount, const std::string& transactionId);

    engine::binding::Property<std::string> TimeString{this, "TimeString"};
    engine::binding::Property<std::string> Header{this, "Header"};

    void OnUse() override;
    void Update(float elapsed);

private:
    QelGameContext* root;
    float seconds;
};

}  // namespace qel::display
