#pragma once
// Plays an item's music by its bound bundle name: the clip
// "Assets/Items/<name>/Music.mp3", else ".../Music.wav", from the loaded
// asset bundles. The same clip playing already is not restarted; no clip
// leaves the source as it is.
#include <string>

#include "engine/binding/ValueSetter.h"

namespace engine {
class AudioSource;
}

namespace pryl {

class AudioSourceClipSetter : public engine::binding::ValueSetter<std::string> {
public:
    engine::AudioSource* Target = nullptr;

protected:
    void OnValueChanged(const std::string& bundleName) override;
};

}  // namespace pryl
