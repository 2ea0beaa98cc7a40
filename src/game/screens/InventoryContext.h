#pragma once
// The inventory tab of the popup "IapShop": what the player owns and can use,
// with the framework's new-item badge (kept in the save).
//
// The sections (boosts, timewarps, character packs) plug in here; until they
// do, the tab shows the badge alone. Ticked by its holder each frame.
#include <memory>

#include "widgets/InventoryContext.h"

namespace qel::display {

class QelGameContext;

class InventoryContext : public pryl::InventoryContext {
public:
    // gameContext: the root screen model (not owned; may be null).
    explicit InventoryContext(QelGameContext* gameContext);
    ~InventoryContext() override;

    void Update(float elapsed);

protected:
    QelGameContext* gameContext;
};

}  // namespace qel::display
