#pragma once
// Pictures. Nothing is drawn here: a texture is a named page of a size, a
// sprite a named rectangle of a texture with how it is placed (pivot, pixels
// per unit) and, for a sliced sprite, its borders. Code holds them by handle
// and compares handles by identity.
#include <memory>
#include <string>

#include "engine/Geometry.h"

namespace engine {

struct Texture {
    std::string Name;
    int Width = 0;
    int Height = 0;
};

// How a sprite's mesh is built: the whole rectangle, or tight around the picture.
enum class SpriteMeshType { FullRect = 0, Tight = 1 };

struct Sprite {
    std::string Name;
    std::shared_ptr<const Texture> Page;
    // Pixels on the page.
    Rect PixelRect;
    // As fractions of the rectangle; (0, 0) is the bottom-left corner.
    Vector2 Pivot{0.5f, 0.5f};
    float PixelsPerUnit = 100;
    // Pixels around the mesh.
    unsigned Extrude = 0;
    SpriteMeshType MeshType = SpriteMeshType::Tight;
    // Nine-slice borders in pixels: left, bottom, right, top; all 0 for a plain sprite.
    Vector4 Border{};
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

// A sprite over the rectangle of a texture (the texture's name); null without texture.
inline SpriteHandle CreateSprite(TextureHandle texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                                 unsigned extrude = 0, SpriteMeshType meshType = SpriteMeshType::Tight,
                                 Vector4 border = {}) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->Name = texture->Name;
    sprite->Page = std::move(texture);
    sprite->PixelRect = rect;
    sprite->Pivot = pivot;
    sprite->PixelsPerUnit = pixelsPerUnit;
    sprite->Extrude = extrude;
    sprite->MeshType = meshType;
    sprite->Border = border;
    return sprite;
}

}  // namespace engine
