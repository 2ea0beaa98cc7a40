#pragma once
// An interface picture that shows a whole texture.
#include "engine/Graphic.h"
#include "engine/Sprite.h"

namespace engine {

class RawImage : public Graphic {
public:
    TextureHandle Picture;

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }
};

}  // namespace engine
