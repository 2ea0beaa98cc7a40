/*
 * Turns a bundle's JSON text into three maps, one per kind of asset, which the Load methods look
 * up by path. Read fills a local bundle and returns it only after every entry has passed, so one
 * bad entry rejects the whole bundle. The limits on bytes and entries are tested before the work
 * they bound. Bad picture sizes and sound lengths are milder cases: they fall back to a default.
 */
#include "engine/AssetBundle.h"

#include <cmath>

#include "engine/Json.h"

namespace engine {

namespace {

bool fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

// The range is tested before the cast, since converting a double that does not fit an int is
// undefined. The fraction is dropped: 100.9 gives 100, while 0.5, 20000 or a string gives 64.
int pixels(const Json& entry, const char* key) {
    if (!entry.contains(key) || !entry.at(key).is_number()) return 64;
    const double v = entry.at(key).get<double>();
    return std::isfinite(v) && v >= 1 && v <= 16384 ? static_cast<int>(v) : 64;
}

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::Read(std::string_view bytes, std::string* error) {
    if (bytes.size() > MaxBytes) {
        fail(error, "the bundle is larger than " + std::to_string(MaxBytes) + " bytes");
        return nullptr;
    }
    std::string why;
    auto root = json::Parse(bytes, &why);
    if (!root) {
        fail(error, "not a bundle: " + why);
        return nullptr;
    }
    if (!root->is_object() || !root->contains("assets") || !root->at("assets").is_array()) {
        fail(error, "not a bundle: no asset list");
        return nullptr;
    }
    const Json& list = root->at("assets");
    if (list.size() > MaxAssets) {
        fail(error, "the bundle lists more than " + std::to_string(MaxAssets) + " assets");
        return nullptr;
    }
    auto bundle = std::make_shared<AssetBundle>();
    for (const Json& entry : list) {
        if (!entry.is_object() || !entry.contains("path") || !entry.at("path").is_string() ||
            !entry.contains("type") || !entry.at("type").is_string()) {
            fail(error, "not a bundle: an asset without a path or a type");
            return nullptr;
        }
        const std::string p = entry.at("path").get<std::string>();
        const std::string t = entry.at("type").get<std::string>();
        if (t == "sprite") {
            bundle->AddSprite(p, MakeSprite(p, pixels(entry, "width"), pixels(entry, "height")));
        } else if (t == "audio") {
            // A length that is missing, not a number, negative, or 86400 and more leaves this 1; a
            // length of 0 is kept.
            float length = 1;
            if (entry.contains("length") && entry.at("length").is_number()) {
                const double v = entry.at("length").get<double>();
                if (std::isfinite(v) && v >= 0 && v < 86400) length = static_cast<float>(v);
            }
            bundle->AddAudioClip(p, MakeAudioClip(p, length));
        } else if (t == "text") {
            // An entry without a text still counts as an asset: Contains finds it and LoadText
            // gives an empty string, not nullopt.
            const bool hasText = entry.contains("text") && entry.at("text").is_string();
            bundle->AddText(p, hasText ? entry.at("text").get<std::string>() : std::string());
        } else {
            fail(error, "not a bundle: an asset of the unknown type \"" + t + "\"");
            return nullptr;
        }
    }
    return bundle;
}

// The maps are separate, so one path can name a sprite and a text at once. True here does not tell
// which of the Load methods will find it.
bool AssetBundle::Contains(std::string_view path) const {
    return sprites.Contains(path) || clips.Contains(path) || texts.Contains(path);
}

SpriteHandle AssetBundle::LoadSprite(std::string_view path) const {
    const SpriteHandle* s = sprites.Find(path);
    return s ? *s : nullptr;
}

AudioClipHandle AssetBundle::LoadAudioClip(std::string_view path) const {
    const AudioClipHandle* c = clips.Find(path);
    return c ? *c : nullptr;
}

std::optional<std::string> AssetBundle::LoadText(std::string_view path) const {
    const std::string* t = texts.Find(path);
    return t ? std::optional<std::string>(*t) : std::nullopt;
}

// Clip handles given out earlier are shared and stay valid. Nothing sets the flag back, even when
// assets are added afterwards.
void AssetBundle::Unload() {
    sprites.Clear();
    clips.Clear();
    texts.Clear();
    unloaded = true;
}

}  // namespace engine
