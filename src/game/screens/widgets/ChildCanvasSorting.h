#pragma once
// Draws the children of a list front to back: its own canvas's sorting order
// is the order of the nearest canvas at or above it (taken when it is made,
// enabled and started) minus its place among its siblings, every frame.
#include "engine/Component.h"

namespace engine {
class Canvas;
}

namespace qel::display {

class ChildCanvasSorting : public engine::Component {
public:
    engine::Canvas* OwnCanvas = nullptr;

    void Awake() override { takeBase(); }
    void OnEnable() override { takeBase(); }
    void Start() override { takeBase(); }
    void Update(float deltaTime) override;

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }

private:
    void takeBase();
    int baseOrder = 0;
};

}  // namespace qel::display
