#pragma once
// An icon that flies from the middle of the screen to the display of what
// was gained (the shop's premium counter, the inventory in the shop, the
// inventory, the money), for each new bound item feedback: a pool copy shows
// the feedback, pops up (elastic), flies there in 1 s while shrinking away,
// and goes back to the pool 1.7 s after the change.
//
// The four displays are the scene objects "PremiumPosition",
// "InShopInventoryPosition", "InventoryPosition" and "MoneyPosition", read
// once at Start; without Pool, the pool of "ItemFeedbackPool" is used.
#include <memory>
#include <optional>

#include "engine/Geometry.h"
#include "engine/binding/ValueSetter.h"
#include "game/screens/ItemFeedbackContext.h"
#include "widgets/FeedbackRandom.h"

namespace pryl {
class TextPool;
}

namespace qel::display {

class ItemFeedbackAnimation : public engine::binding::ValueSetter<std::shared_ptr<ItemFeedbackContext>> {
public:
    pryl::TextPool* Pool = nullptr;
    pryl::FeedbackRandom Random;

    void Start() override;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const std::shared_ptr<ItemFeedbackContext>& feedback) override;

private:
    // Shop, InventoryInShop, Inventory, Money; none where the scene lacks the object.
    std::optional<engine::Vector3> anchors[4];
};

}  // namespace qel::display
