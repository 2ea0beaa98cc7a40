#pragma once
// Gives the sprite of a bound name: from the built-in resources, else from
// the atlas index and the bundles (AssetBundleLoader, key
// "Assets/<name>.png"), trying again every 0.5 s until it is there. When the
// loaded bundles are replaced (AssetsVersion) it loads again and announces a
// sprite that changed. A name bound again unchanged is not looked up again.
#include <any>
#include <string>

#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/binding/Binding.h"
#include "engine/binding/BindingWatch.h"
#include "engine/binding/DataProvider.h"

namespace pryl {

class SpriteLoader : public engine::binding::DataProvider {
public:
    engine::binding::Binding Data;

    // Binds the name at once (instead of Data at Start).
    void Bind(engine::binding::Binding binding);

    const engine::SpriteHandle& Sprite() const { return sprite; }
    const std::string& Name() const { return name; }

    // Starts the retry routine.
    void loadFromAssetBundle();

    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

protected:
    std::any CurrentValue() const override { return sprite; }

private:
    static engine::Routine retry(SpriteLoader* self);
    static engine::Routine reload(SpriteLoader* self);
    void nameChanged();

    engine::binding::BindingWatch watch;
    engine::SpriteHandle sprite;
    std::string name;
    int assetsVersionSeen = -1;
};

}  // namespace pryl
