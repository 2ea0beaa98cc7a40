/*
 * Answers asset lookups from one static set of tables, filled from two sides. Start indexes the
 * sprites of the scene's atlases, while AddAssetBundle starts a download routine that stores its
 * bundle when it ends. The static Load functions only read these tables: they never start a
 * download, and give null or nullopt for a path that is not there yet. A bundle's name sits in the
 * loading list from AddAssetBundle until its routine ends, which is what AreAllBundlesLoaded looks
 * at.
 */
#include "widgets/AssetBundleLoader.h"

#include <algorithm>

#include "engine/AssetBundle.h"
#include "engine/AssetBundleRequest.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/OrderedMap.h"
#include "engine/ResetRegistry.h"
#include "engine/SpriteAtlas.h"
#include "engine/StreamingAssets.h"

namespace pryl {

namespace {

struct Lookups {
    engine::OrderedMap<std::string, engine::SpriteHandle> sprites;
    engine::OrderedMap<std::string, std::shared_ptr<engine::AssetBundle>> bundles;
    // Names of bundles under way, each at most once because AddAssetBundle turns a repeat away.
    std::vector<std::string> loading;
    int assetsVersion = 0;
};

Lookups& lookups() {
    static Lookups l;
    return l;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, as an empty one matches everywhere.
std::string replaceAll(std::string text, std::string_view what, std::string_view with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Atlas "ItemsAtlas" with sprite "sword(Clone)" gives "Assets/Items-sword.png". The extension
// comes from replacing "(Clone)", so a sprite name without it gets none.
std::string spriteKey(const engine::SpriteAtlas& atlas, const engine::Sprite& sprite) {
    return "Assets/" + replaceAll(atlas.Name(), "Atlas", "") + "-" + replaceAll(sprite.Name, "(Clone)", ".png");
}

}  // namespace

// Pure virtual in the class, yet still defined, because the destructor of a derived class calls
// it.
AssetBundleLoader::~AssetBundleLoader() = default;

void AssetBundleLoader::Start() {
    for (const auto& atlas : SpriteSheets) {
        if (!atlas) continue;
        for (const auto& sprite : atlas->GetSprites()) {
            const std::string key = spriteKey(*atlas, *sprite);
            if (!lookups().sprites.Contains(key)) lookups().sprites.Set(key, sprite);
        }
    }
}

// Atlas sprites win over bundles. Among the bundles the first that contains the path decides, and
// its result is returned even if it is null.
engine::SpriteHandle AssetBundleLoader::LoadSprite(std::string_view path) {
    if (const engine::SpriteHandle* s = lookups().sprites.Find(path)) return *s;
    for (const auto& [name, bundle] : lookups().bundles)
        if (bundle->Contains(path)) return bundle->LoadSprite(path);
    return nullptr;
}

engine::AudioClipHandle AssetBundleLoader::LoadAudioClip(std::string_view path) {
    for (const auto& [name, bundle] : lookups().bundles)
        if (bundle->Contains(path)) return bundle->LoadAudioClip(path);
    return nullptr;
}

std::optional<std::string> AssetBundleLoader::LoadTextAsset(std::string_view path) {
    for (const auto& [name, bundle] : lookups().bundles)
        if (bundle->Contains(path)) return bundle->LoadText(path);
    return std::nullopt;
}

bool AssetBundleLoader::AddAssetBundle(const std::string& bundleName, LocationType locationType,
                                       const std::string& bundlePath, const std::string& hash, std::uint32_t crc) {
    std::string address;
    if (locationType == LocationType::Remote) {
        address = "http://" + bundlePath;
    } else {
        // Checked before the name joins the loading list, so a refused path does not block a later
        // attempt under the same name.
        const auto file = engine::StreamingAssets::PathOf(bundlePath);
        if (!file) {
            engine::Log::Error("AssetBundleLoader: refused the streaming-assets path \"" + bundlePath + "\"");
            return false;
        }
        address = file->string();
    }
    auto& loading = lookups().loading;
    if (std::find(loading.begin(), loading.end(), bundleName) != loading.end()) return false;
    loading.push_back(bundleName);
    // The download belongs to the run, not to this component: a loader that
    // goes with its scene must not leave the name loading for ever.
    engine().StartRoutine(download(engine(), bundleName, address, hash, crc), &lookups());
    return true;
}

// The strings are taken by value because the coroutine outlives the AddAssetBundle call;
// references to the caller's strings could dangle after the first suspension.
engine::Routine AssetBundleLoader::download(engine::Engine& engine, std::string bundleName, std::string address,
                                            std::string hash, std::uint32_t crc) {
    engine::Log::Info("Downloading the asset bundle from " + address);
    auto& http = engine.Http();
    auto request = hash.empty() ? engine::AssetBundleRequest::Get(http, address)
                                : engine::AssetBundleRequest::GetCached(http, address, bundleName, hash, crc);
    co_await request;
    Lookups& l = lookups();
    if (request->Error()) {
        engine::Log::Error("WWW download had an error: " + *request->Error() + ", " + address);
    } else if (request->Bundle()) {
        // Reached only with a new bundle in hand, so a failed download leaves the old one in use.
        // A first load keeps assetsVersion at 0; loading the same name again makes it 1.
        if (auto* old = l.bundles.Find(bundleName)) {
            (*old)->Unload();
            l.bundles.Remove(bundleName);
            ++l.assetsVersion;
        }
        l.bundles.Set(bundleName, request->Bundle());
    } else {
        engine::Log::Error("WWW download error: No asset bundle loaded!" + address);
    }
    engine::Log::Info("Downloading asset bundle from " + address + " complete!");
    // Runs after a failure too. Otherwise the name could not be requested again and
    // AreAllBundlesLoaded would stay false.
    std::erase(l.loading, bundleName);
}

// Also true when nothing was ever requested or when downloads failed; IsLoaded tells whether a
// given bundle arrived.
bool AssetBundleLoader::AreAllBundlesLoaded() { return lookups().loading.empty(); }

int AssetBundleLoader::AssetsVersion() { return lookups().assetsVersion; }

bool AssetBundleLoader::IsLoaded(std::string_view bundleName) { return lookups().bundles.Contains(bundleName); }

// Assigns into the same static object, so its address stays valid, and assetsVersion starts again
// at 0.
void AssetBundleLoader::Reset() { lookups() = Lookups{}; }

}  // namespace pryl

namespace {
// The bundles and sprites fetched are fetched again in a fresh run (tests, between cases).
const bool registeredAssetBundleLoaderReset =
    engine::ResetRegistry::Add("AssetBundleLoader", [] { pryl::AssetBundleLoader::Reset(); });
}  // namespace
