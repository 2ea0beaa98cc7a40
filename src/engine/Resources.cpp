/*
 * Holds three name-to-handle tables and a lookup counter in one function-local registry, built on
 * first use. Adding stores a handle under its name; loading looks the name up and returns a copy
 * of the handle, or null. A static initialiser registers Clear with the default process scope, so
 * ResetAll empties the registry and ResetGame leaves it alone.
 */
#include "engine/Resources.h"

#include "engine/OrderedMap.h"
#include "engine/ResetRegistry.h"

namespace engine {

namespace {
struct Registry {
    OrderedMap<std::string, SpriteHandle> sprites;
    OrderedMap<std::string, TextureHandle> textures;
    OrderedMap<std::string, AudioClipHandle> clips;
    int loads = 0;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

void Resources::AddSprite(const std::string& name, SpriteHandle sprite) { registry().sprites.Set(name, std::move(sprite)); }

SpriteHandle Resources::LoadSprite(std::string_view name) {
    // Counted before the lookup, so a name that is not found raises the count too.
    ++registry().loads;
    const SpriteHandle* s = registry().sprites.Find(name);
    return s ? *s : nullptr;
}

void Resources::AddTexture(const std::string& name, TextureHandle texture) {
    registry().textures.Set(name, std::move(texture));
}

TextureHandle Resources::LoadTexture(std::string_view name) {
    // Texture loads share the counter with sprites and clips.
    ++registry().loads;
    const TextureHandle* t = registry().textures.Find(name);
    return t ? *t : nullptr;
}

void Resources::AddAudioClip(const std::string& name, AudioClipHandle clip) { registry().clips.Set(name, std::move(clip)); }

void Resources::AddAudioClip(const std::string& name) { AddAudioClip(name, MakeAudioClip(name)); }

AudioClipHandle Resources::LoadAudioClip(std::string_view name) {
    ++registry().loads;
    const AudioClipHandle* c = registry().clips.Find(name);
    return c ? *c : nullptr;
}

int Resources::Loads() { return registry().loads; }

// Replacing the whole registry also sets the load count back to 0.
void Resources::Clear() { registry() = Registry{}; }

}  // namespace engine

namespace {
// Back to a fresh run's state (tests, between cases).
const bool registeredResourcesReset = engine::ResetRegistry::Add("Resources", [] { engine::Resources::Clear(); });
}  // namespace
