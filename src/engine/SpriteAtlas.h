#pragma once
// A packed set of sprites under one name. As the engine's atlases do, it
// hands out copies of its sprites whose names end in "(Clone)".
#include <string>
#include <vector>

#include "engine/Sprite.h"

namespace engine {

class SpriteAtlas {
public:
    explicit SpriteAtlas(std::string name) : name(std::move(name)) {}

    const std::string& Name() const { return name; }
    void Add(SpriteHandle sprite) { sprites.push_back(std::move(sprite)); }
    // Copies of all its sprites, in the atlas's order.
    std::vector<SpriteHandle> GetSprites() const;

private:
    std::string name;
    std::vector<SpriteHandle> sprites;
};

}  // namespace engine
