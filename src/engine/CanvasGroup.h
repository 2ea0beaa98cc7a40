#pragma once
// Fades and blocks a whole interface subtree at once.
#include "engine/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float Alpha = 1;
    bool Interactable = true;
    bool BlocksRaycasts = true;

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }
};

}  // namespace engine
