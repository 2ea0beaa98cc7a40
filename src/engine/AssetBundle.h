#pragma once
// A packed set of assets under one name: pictures, sounds and texts, each
// under its asset path ("Assets/Items/Ship/Music.mp3").
//
// A bundle travels as a JSON text (this engine's bundle file):
//   {"assets": [{"path": "Assets/Icons-Coin.png", "type": "sprite", "width": 64, "height": 64},
//               {"path": "Assets/Items/Ship/Music.mp3", "type": "audio", "length": 12.5},
//               {"path": "Assets/Items/Ship/Info.txt", "type": "text", "text": "..."}]}
// Read reports a text that is no bundle (not JSON, no asset list, an entry
// without a path or with an unknown type) as nullopt with the reason; it
// reads at most MaxBytes and MaxAssets. Unload drops every asset.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/AudioClip.h"
#include "engine/OrderedMap.h"
#include "engine/Sprite.h"

namespace engine {

class AssetBundle {
public:
    static constexpr std::size_t MaxBytes = 16u * 1024u * 1024u;
    static constexpr std::size_t MaxAssets = 10000;

    static std::shared_ptr<AssetBundle> Read(std::string_view bytes, std::string* error = nullptr);

    bool Contains(std::string_view path) const;
    SpriteHandle LoadSprite(std::string_view path) const;
    AudioClipHandle LoadAudioClip(std::string_view path) const;
    std::optional<std::string> LoadText(std::string_view path) const;

    void AddSprite(const std::string& path, SpriteHandle sprite) { sprites.Set(path, std::move(sprite)); }
    void AddAudioClip(const std::string& path, AudioClipHandle clip) { clips.Set(path, std::move(clip)); }
    void AddText(const std::string& path, std::string text) { texts.Set(path, std::move(text)); }

    void Unload();
    bool Unloaded() const { return unloaded; }

private:
    OrderedMap<std::string, SpriteHandle> sprites;
    OrderedMap<std::string, AudioClipHandle> clips;
    OrderedMap<std::string, std::string> texts;
    bool unloaded = false;
};

}  // namespace engine
