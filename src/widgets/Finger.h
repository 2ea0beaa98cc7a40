#pragma once
// The tutorial's pointing finger, hidden when the scene starts.
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace pryl {

class Finger : public engine::Component {
public:
    static constexpr float LERP_SPEED = 10;

    void Start() override { gameObject().SetActive(false); }

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }
};

}  // namespace pryl
