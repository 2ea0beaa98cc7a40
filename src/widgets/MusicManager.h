#pragma once
// Plays background music on the audio source of its object (taken at
// Start), from the start of the clip. Scenes may call it; the game does not.
#include <string>

#include "engine/AudioClip.h"
#include "engine/Component.h"

namespace engine {
class AudioSource;
}

namespace pryl {

class MusicManager : public engine::Component {
public:
    // The latest manager made, or null.
    static MusicManager* Instance();

    // The built-in clip of that name; a name that is none warns "Music not
    // found: <name>" and changes nothing.
    static void PlayMusic(const std::string& name);
    static void PlayMusic(const engine::AudioClipHandle& clip);

    MusicManager();
    ~MusicManager() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::AudioSource* source = nullptr;
};

}  // namespace pryl
