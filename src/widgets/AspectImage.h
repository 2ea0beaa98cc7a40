#pragma once
// An image whose preferred layout size is its sprite's pixel size times a
// layout scale factor; without a sprite, the explicit size when one is set.
// The factor starts at 0, so until someone sets it an image with a sprite
// asks for no room.
#include "engine/Image.h"

namespace pryl {

class AspectImage : public engine::Image {
public:
    float Width = 0;
    float Height = 0;

    void SetScaleFactor(float factor) { layoutScaleFactor = factor; }

    float PreferredWidth() const override {
        if (Picture) return Picture->PixelRect.width * layoutScaleFactor;
        return Width != 0 ? Width : engine::Image::PreferredWidth();
    }
    float PreferredHeight() const override {
        if (Picture) return Picture->PixelRect.height * layoutScaleFactor;
        return Height != 0 ? Height : engine::Image::PreferredHeight();
    }

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }

private:
    float layoutScaleFactor = 0;
};

}  // namespace pryl
