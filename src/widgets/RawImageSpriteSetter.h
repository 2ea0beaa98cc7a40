#pragma once
// Puts the whole texture of a bound sprite (for an atlas sprite, its whole
// page) on a raw image, or nothing.
#include "engine/Sprite.h"
#include "engine/binding/ValueSetter.h"

namespace engine {
class RawImage;
}

namespace pryl {

class RawImageSpriteSetter : public engine::binding::ValueSetter<engine::SpriteHandle> {
public:
    engine::RawImage* Target = nullptr;

protected:
    void OnValueChanged(const engine::SpriteHandle& sprite) override;
};

}  // namespace pryl
