#pragma once
// Puts a copy of Template under its object when the scene starts; a
// rectangle copy fills its anchors at scale 1.
#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace qel::display {

class TemplatePlaceholder : public engine::Component {
public:
    engine::GameObject* Template = nullptr;

    void Start() override;

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }
};

}  // namespace qel::display
