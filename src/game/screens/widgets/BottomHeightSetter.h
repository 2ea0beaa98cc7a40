#pragma once
// Gives its object the height that is left of Parent below Top and Center
// (size deltas; its width kept), every frame.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace qel::display {

class BottomHeightSetter : public engine::Component {
public:
    engine::RectTransform* Parent = nullptr;
    engine::RectTransform* Top = nullptr;
    engine::RectTransform* Center = nullptr;

    void Update(float) override {
        auto* own = gameObject().GetComponent<engine::RectTransform>();
        if (!own || !Parent || !Top || !Center) return;
        own->SizeDelta = {own->SizeDelta.x, Parent->SizeDelta.y - (Top->SizeDelta.y + Center->SizeDelta.y)};
    }

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }
};

}  // namespace qel::display
