#pragma once
// Puts a bound sprite on an image. With no sprite the image turns fully
// transparent (its alpha is remembered); with a sprite again the remembered
// alpha comes back, so a missing picture shows as nothing, not as a blank
// rectangle.
#include "engine/Sprite.h"
#include "engine/binding/ValueSetter.h"

namespace engine {
class Image;
}

namespace pryl {

class ImageSpriteSetter : public engine::binding::ValueSetter<engine::SpriteHandle> {
public:
    // The image; the one on this object when unset.
    engine::Image* Target = nullptr;

protected:
    void OnValueChanged(const engine::SpriteHandle& sprite) override;

private:
    float alpha = 1;
};

}  // namespace pryl
