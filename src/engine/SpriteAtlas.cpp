/*
 * Builds new sprite objects on every call, so handles from two calls differ even for the same
 * stored sprite.
 */
#include "engine/SpriteAtlas.h"

namespace engine {

std::vector<SpriteHandle> SpriteAtlas::GetSprites() const {
    std::vector<SpriteHandle> copies;
    for (const auto& s : sprites) {
        if (!s) continue;
        auto copy = std::make_shared<Sprite>(*s);
        copy->Name += "(Clone)";
        copies.push_back(std::move(copy));
    }
    return copies;
}

}  // namespace engine
