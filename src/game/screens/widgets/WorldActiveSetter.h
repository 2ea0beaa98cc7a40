/*
 * Reads the world model from Holder every frame and sets each listed object active exactly when
 * its name equals the world id, so a change of world needs no notification.
 */
#pragma once
// Shows, of the objects it lists, the one named after the bound world.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/binding/ContextHolder.h"
#include "game/screens/WorldContext.h"

namespace qel::display {

class WorldActiveSetter : public engine::Component {
public:
    engine::binding::ContextHolder* Holder = nullptr;
    std::vector<engine::GameObject*> Children;

    void Update(float) override {
        const auto* world = Holder ? dynamic_cast<const WorldContext*>(Holder->Context().get()) : nullptr;
        // Without a holder or a world model the objects keep their last state.
        if (!world) return;
        for (engine::GameObject* child : Children)
            if (child) child->SetActive(child->Name() == world->WorldId.Get());
    }

    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<WorldActiveSetter>();
        copy->Holder = Holder;
        copy->Children = Children;
        return copy;
    }
};

}  // namespace qel::display
