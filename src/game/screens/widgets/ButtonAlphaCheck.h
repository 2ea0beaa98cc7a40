#pragma once
// Lets an image take clicks only where its picture is at least half opaque.
#include "engine/Component.h"
#include "engine/Image.h"

namespace qel::display {

class ButtonAlphaCheck : public engine::Component {
public:
    static constexpr float MinimumAlpha = 0.5f;

    engine::Image* image = nullptr;

    void Awake() override { apply(); }
    void OnEnable() override { apply(); }
    void Start() override { apply(); }

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }

private:
    void apply() {
        if (image) image->AlphaHitTestMinimumThreshold = MinimumAlpha;
    }
};

}  // namespace qel::display
