/*
 * Turns a bound name into a sprite and announces it to listeners. A new name is tried in the
 * built-in resources first; failing that, a routine polls AssetBundleLoader. Update starts a
 * second kind of routine when the version of the loaded assets moves on. Both routines read the
 * name afresh on each pass, so a wait that outlives a name change goes on with the new name.
 */
#include "widgets/SpriteLoader.h"

#include "engine/Resources.h"
#include "engine/binding/ValueConvert.h"
#include "widgets/AssetBundleLoader.h"

namespace pryl {

namespace {
constexpr float RetrySeconds = 0.5f;
std::string keyOf(const std::string& name) { return "Assets/" + name + ".png"; }
}  // namespace

void SpriteLoader::Bind(engine::binding::Binding binding) {
    watch.Replaced = [this] { nameChanged(); };
    watch.Watch(*this, std::move(binding));
    nameChanged();
}

void SpriteLoader::Start() {
    if (!watch.Watching() && Data.IsSet()) Bind(Data);
}

void SpriteLoader::OnDestroy() { watch.Stop(); }

void SpriteLoader::nameChanged() {
    // An unresolved binding keeps the last name and sprite.
    if (!watch.Resolved()) return;
    const std::string newName = engine::binding::As<std::string>(watch.Value()).value_or(std::string());
    if (newName == name) return;
    name = newName;
    sprite = name.empty() ? nullptr : engine::Resources::LoadSprite(name);
    if (!sprite) loadFromAssetBundle();
    Announce();
}

void SpriteLoader::loadFromAssetBundle() { StartRoutine(retry(this)); }

engine::Routine SpriteLoader::retry(SpriteLoader* self) {
    bool waited = false;
    while (!self->sprite) {
        if (auto found = AssetBundleLoader::LoadSprite(keyOf(self->name))) {
            self->sprite = std::move(found);
            self->assetsVersionSeen = AssetBundleLoader::AssetsVersion();
            // A sprite found without waiting is left to the Announce at the end of nameChanged.
            if (waited) self->Announce();
            co_return;
        }
        co_await engine::WaitSeconds{RetrySeconds};
        waited = true;
    }
}

void SpriteLoader::Update(float) {
    const int version = AssetBundleLoader::AssetsVersion();
    if (assetsVersionSeen == version) return;
    // Noted before the routine starts, so one version change starts one reload, however many
    // frames its waits span.
    assetsVersionSeen = version;
    StartRoutine(reload(this));
}

engine::Routine SpriteLoader::reload(SpriteLoader* self) {
    while (!self->name.empty()) {
        if (auto found = AssetBundleLoader::LoadSprite(keyOf(self->name))) {
            if (found != self->sprite) {
                self->sprite = std::move(found);
                self->Announce();
            }
            co_return;
        }
        co_await engine::WaitSeconds{RetrySeconds};
    }
}

}  // namespace pryl
