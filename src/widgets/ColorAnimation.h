#pragma once
// A colour pulse of a graphic while the component is enabled: with DontLoop
// once from color1 to color2, else from the current colour to color2 and back
// for ever. Linear, or easing in along a circle. Disabled, the pulse stops
// and the graphic shows color1.
#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Tween.h"

namespace engine {
class Graphic;
}

namespace pryl {

class ColorAnimation : public engine::Component {
public:
    // The graphic; the one on this object when unset.
    engine::Graphic* TargetImage = nullptr;
    float Duration = 0.5f;
    engine::Color color1{1, 1, 1, 1};
    engine::Color color2{0, 1, 0, 1};
    bool Linear = false;
    bool DontLoop = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

private:
    engine::Graphic* target() const;
    void begin();
    // One leg of the pulse, there (from -> to) or back; the next leg follows.
    void leg(engine::Color from, engine::Color to, bool back);

    engine::TweenHandle running;
};

}  // namespace pryl
