#pragma once
// Turns downloaded picture bytes into a texture. Nothing is drawn here, so
// only the picture's header is read: a PNG's or a JPEG's size. Anything else
// (an error page, a truncated or oversized picture) gives no texture.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/Sprite.h"

namespace engine {

class TextureDecoder {
public:
    // Larger downloads are refused unread.
    static constexpr std::size_t MaxBytes = 16u << 20;
    // Sides above this many pixels are refused.
    static constexpr int MaxSide = 16384;

    // The texture, named `name`; null when the bytes are not a picture.
    static TextureHandle Decode(std::string_view bytes, std::string name);
};

}  // namespace engine
