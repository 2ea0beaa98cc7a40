#pragma once
// Switches music on an audio source by a bound flag: true plays Music from
// its start unless it plays already; false stops whatever the source plays.
// Without Music it does nothing.
#include "engine/AudioClip.h"
#include "engine/binding/ValueSetter.h"

namespace engine {
class AudioSource;
}

namespace pryl {

class AudioSourceEnabledSetter : public engine::binding::ValueSetter<bool> {
public:
    engine::AudioClipHandle Music;
    // The source; the one on this object when unset.
    engine::AudioSource* Target = nullptr;

protected:
    void OnValueChanged(const bool& playMusic) override;
};

}  // namespace pryl
