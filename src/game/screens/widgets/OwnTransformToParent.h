#pragma once
// Puts its object at the anchors' centre at 200 x 200 units when the scene starts.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace qel::display {

class OwnTransformToParent : public engine::Component {
public:
    void Start() override {
        if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) {
            rect->SetAnchoredPosition({0, 0});
            rect->SizeDelta = {200, 200};
        }
    }

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }
};

}  // namespace qel::display
