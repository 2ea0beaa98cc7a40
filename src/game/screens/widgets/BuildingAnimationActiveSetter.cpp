/*
 * Switches a building's animations by its lock state: find() looks up the animation object and the
 * building's model, and Update applies the state each frame, searching again while either is
 * missing.
 */
#include "game/screens/widgets/BuildingAnimationActiveSetter.h"

#include "engine/GameObject.h"
#include "engine/binding/ContextHolder.h"
#include "game/screens/BuildingContext.h"

namespace qel::display {

void BuildingAnimationActiveSetter::find() {
    if (!animations)
        if (engine::GameObject* parent = gameObject().Parent()) {
            animations = parent->FindChild("Animations");
            // Hidden as soon as found, so nothing shows before a model has said the building is
            // unlocked.
            if (animations) animations->SetActive(false);
        }
    // Held weakly, so a dropped model counts as missing; a context of another kind casts to null
    // and the search goes on.
    if (building.expired())
        if (auto* holder = gameObject().GetComponentInParent<engine::binding::ContextHolder>())
            building = std::dynamic_pointer_cast<BuildingContext>(holder->Context());
}

void BuildingAnimationActiveSetter::Start() { find(); }

void BuildingAnimationActiveSetter::Update(float) {
    if (!animations || building.expired()) find();
    if (!animations || animations->Destroyed()) return;
    const auto model = building.lock();
    // Without a model the animations stay off.
    animations->SetActive(model && !model->IsLocked.Get());
}

}  // namespace qel::display
