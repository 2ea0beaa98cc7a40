#pragma once
// Keeps every direct child of its object active.
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace qel::display {

class SingleChildrenActiveSetter : public engine::Component {
public:
    void Update(float) override {
        for (engine::GameObject* child : gameObject().Children())
            if (!child->ActiveSelf()) child->SetActive(true);
    }

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }
};

}  // namespace qel::display
