#pragma once
// The pictures (sprites and textures) and sounds built into the application, by name. The host and
// tests register what the game ships; lookups by a name that is not there
// give nothing. Names are keys only, never paths on the device. Main thread
// only; Clear empties the registry (tests).
#include <string>
#include <string_view>

#include "engine/AudioClip.h"
#include "engine/Sprite.h"

namespace engine {

class Resources {
public:
    static void AddSprite(const std::string& name, SpriteHandle sprite);
    static SpriteHandle LoadSprite(std::string_view name);
    static void AddTexture(const std::string& name, TextureHandle texture);
    static TextureHandle LoadTexture(std::string_view name);
    static void AddAudioClip(const std::string& name, AudioClipHandle clip);
    // A clip of that name, made for it.
    static void AddAudioClip(const std::string& name);
    static AudioClipHandle LoadAudioClip(std::string_view name);
    // How many loads were asked (sprites and clips), for tests of caching.
    static int Loads();
    static void Clear();
};

}  // namespace engine
