#pragma once
// An interface picture: a sprite (or none), tinted, optionally filled only
// partly (FillAmount, 0 to 1).
#include "engine/Graphic.h"
#include "engine/Sprite.h"

namespace engine {

class Image : public Graphic {
public:
    SpriteHandle Picture;
    float FillAmount = 1;
    // Clicks count only where the picture's alpha is at least this.
    float AlphaHitTestMinimumThreshold = 0;

    // The size the layout asks for: the sprite's pixel size, or 0.
    virtual float PreferredWidth() const { return Picture ? Picture->PixelRect.width : 0.0f; }
    virtual float PreferredHeight() const { return Picture ? Picture->PixelRect.height : 0.0f; }

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }
};

}  // namespace engine
