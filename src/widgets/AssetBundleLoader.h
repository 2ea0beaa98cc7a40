#pragma once
// Turns picture, sound and text names into assets: the sprites of the
// scene's atlases, indexed under path keys when a loader starts
// ("Assets/<atlas name without "Atlas">-<sprite name>.png"; the first sprite
// of a key keeps it), and the assets of downloaded asset bundles.
//
// The lookups are static and live for the whole run, across scenes;
// AssetsVersion rises each time a download replaces a loaded bundle of the
// same name, so sprite loaders load again. Names are lookup keys only: a
// bundle's name is a key of the bundle map and of the bundle cache, and a
// streaming-assets path that could leave the streaming-assets folder is
// refused. Reset forgets everything (tests, a new game).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"

namespace engine {
class AssetBundle;
class Engine;
class SpriteAtlas;
}  // namespace engine

namespace pryl {

class AssetBundleLoader : public engine::Component {
public:
    enum class LocationType { StreamingAssets = 0, Remote = 1 };

    std::vector<std::shared_ptr<const engine::SpriteAtlas>> SpriteSheets;

    static engine::SpriteHandle LoadSprite(std::string_view path);
    static engine::AudioClipHandle LoadAudioClip(std::string_view path);
    static std::optional<std::string> LoadTextAsset(std::string_view path);

    // Starts loading a bundle; false, doing nothing, while a bundle of that
    // name is still loading (and for a streaming-assets path that is refused).
    // `hash`: the version as hexadecimal text, or empty for a plain download.
    bool AddAssetBundle(const std::string& bundleName, LocationType locationType, const std::string& bundlePath,
                        const std::string& hash, std::uint32_t crc);

    static bool AreAllBundlesLoaded();
    static int AssetsVersion();
    static bool IsLoaded(std::string_view bundleName);

    static void Reset();

    void Start() override;
    ~AssetBundleLoader() override = 0;

private:
    static engine::Routine download(engine::Engine& engine, std::string bundleName, std::string address,
                                    std::string hash, std::uint32_t crc);
};

}  // namespace pryl
