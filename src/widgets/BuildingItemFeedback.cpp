/*
 * Hands each collection the binding delivers to RisingText, together with the pool.
 */
#include "widgets/BuildingItemFeedback.h"

#include "widgets/RisingText.h"

namespace pryl {

void BuildingItemFeedback::OnValueChanged(const std::shared_ptr<engine::binding::Context>& products) {
    RisingText::Play(pool, products);
}

}  // namespace pryl
