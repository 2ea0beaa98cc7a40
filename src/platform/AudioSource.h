#pragma once
// A scene component that plays sound. There is no audio device here; the
// component carries the mute flag the platform manager sets on every source
// of the scene while a video ad runs. Main thread only.
#include <vector>

#include "engine/Component.h"

namespace pryl {

class AudioSource : public engine::Component {
public:
    AudioSource();
    ~AudioSource() override;

    bool Mute = false;

    // Every live source, in the order they were made.
    static const std::vector<AudioSource*>& All();
};

}  // namespace pryl
