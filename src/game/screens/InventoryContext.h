#pragma once
// The inventory tab of the shop popup: owned boosts, timewarps and character
// packs, each in its own section, and the framework's new-item badge (which
// counts only boosts, timewarps and inventory packs).
//
// The inventory refreshes its sections for every item the data manager adds
// (after the badge has counted it); the shop refreshes a section after a
// purchase or a use, the daily reward after a claim. It listens while it
// lives: a holder's inventory that the root has replaced goes, and with it
// its listener (the holder's Discard stops it at once). The holder ticks it
// every frame (the timewarp headers).
#include <memory>
#include <string>

#include "engine/Signal.h"
#include "engine/binding/Property.h"
#include "game/screens/InventoryBoostCategoryContext.h"
#include "game/screens/InventoryCharacterBundleCategory.h"
#include "game/screens/InventoryTimewarpCategoryContext.h"
#include "widgets/InventoryContext.h"

namespace qel::display {

class QelGameContext;

class InventoryContext : public pryl::InventoryContext {
public:
    explicit InventoryContext(QelGameContext* gameContext);

    engine::binding::Property<std::shared_ptr<InventoryBoostCategoryContext>> Boosts{this, "Boosts"};
    engine::binding::Property<std::shared_ptr<InventoryTimewarpCategoryContext>> Timewarps{this, "Timewarps"};
    engine::binding::Property<std::shared_ptr<InventoryCharacterBundleCategory>> CharacterBundles{this,
                                                                                                  "CharacterBundles"};

    // The inventory of the root's current shop holder, or null.
    static std::shared_ptr<InventoryContext> OfCurrentHolder(const QelGameContext* root);

    void RefreshInventory();
    void Update(float elapsed);
    bool IsItemInvisible(const std::string& itemType) const override;
    // Its holder is discarded (someone may still hold it): neither the badge
    // nor the sections follow item additions from now on.
    void StopListening();

private:
    engine::Connection itemAdded;
};

}  // namespace qel::display
