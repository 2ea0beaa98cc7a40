#pragma once
// The game's sound effects, played as one-shots on the audio source of the
// manager's object (taken at Start). Any code reaches it statically.
//
// The same clip plays at most once per 0.05 s: each clip name has a timer of
// the time since it last played, kept for the whole run across managers and
// scenes (a new clip starts at the largest float, so its first play always
// passes). A request plays while the manager is enabled on an active object
// and the clip's timer is above 0.05 s, and sets the timer to 0 (also when
// the manager has no source yet: nothing sounds then). The timers grow by
// the unscaled frame time once per frame, and only while a manager is
// enabled, so time with the sound switched off does not count.
//
// PlaySound(name) warns "Sound not found: <name>" for a name that is no
// built-in clip (engine::Resources) and records nothing.
#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Component.h"

namespace engine {
class AudioSource;
}

namespace pryl {

class SoundManager : public engine::Component {
public:
    static constexpr float TIME_BETWEEN_SOUNDS = 0.05f;

    struct SoundData {
        float timeSinceLastPlay;
    };

    static void PlaySound(const std::string& name);
    static void PlaySound(const engine::AudioClipHandle& clip);

    // The latest manager made, or null.
    static SoundManager* Instance();
    // The clip timers, forgotten (tests, a new game).
    static void ResetTimers();

    // The clips this manager played, oldest first.
    const std::vector<std::string>& Played() const { return played; }

    SoundManager();
    ~SoundManager() override;
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    bool playing() const;

    engine::AudioSource* source = nullptr;
    std::vector<std::string> played;
};

}  // namespace pryl
