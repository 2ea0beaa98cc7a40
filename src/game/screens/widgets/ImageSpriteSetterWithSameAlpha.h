#pragma once
// Puts a bound sprite on an image and keeps its colour; no sprite makes the
// image transparent (red, green and blue kept). Unlike the kit's sprite
// setter, a sprite coming back does not restore the alpha.
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/binding/ValueSetter.h"

namespace qel::display {

namespace Skyloft {

class ImageSpriteSetterWithSameAlpha : public engine::binding::ValueSetter<engine::SpriteHandle> {
public:
    engine::Image* Target = nullptr;

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const engine::SpriteHandle& sprite) override {
        if (!Target) return;
        Target->Picture = sprite;
        if (!sprite) Target->Tint.a = 0;
    }
};

}  // namespace Skyloft

}  // namespace qel::display
