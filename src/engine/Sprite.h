#pragma once
// Pictures. Nothing is drawn here: a texture is a named page of a size, a
// sprite a named rectangle of a texture. Code holds them by handle and
// compares handles by identity.
#include <memory>
#include <string>

#include "engine/Geometry.h"

namespace engine {

struct Texture {
    std::string Name;
    int Width = 0;
    int Height = 0;
};

struct Sprite {
    std::string Name;
    std::shared_ptr<const Texture> Page;
    // Pixels on the page.
    Rect PixelRect;
    // The rectangle on the page as fractions (left, bottom, right, top).
    Vector4 OuterUV() const {
        if (!Page || Page->Width <= 0 || Page->Height <= 0) return {0, 0, 1, 1};
        const float w = static_cast<float>(Page->Width), h = static_cast<float>(Page->Height);
        return {PixelRect.x / w, PixelRect.y / h, (PixelRect.x + PixelRect.width) / w,
                (PixelRect.y + PixelRect.height) / h};
    }
};

using TextureHandle = std::shared_ptr<const Texture>;
using SpriteHandle = std::shared_ptr<const Sprite>;

// A sprite on a page of its own, of the given pixel size.
inline SpriteHandle MakeSprite(std::string name, int width = 64, int height = 64) {
    auto page = std::make_shared<Texture>(Texture{name, width, height});
    return std::make_shared<Sprite>(
        Sprite{std::move(name), page, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}});
}

}  // namespace engine
