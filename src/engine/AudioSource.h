#pragma once
// A scene component that plays sound. There is no audio device: the source
// records what it was asked to play, in order (Played: "play <clip>" for the
// clip played from its start, "shot <clip>" for a one-shot over it, "stop").
// A muted source records the same; Mute is the flag the platform sets on
// every source while a video ad runs. Main thread only.
#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource();
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    AudioClipHandle Clip;
    bool Mute = false;

    bool IsPlaying() const { return playing; }
    // The clip from its start.
    void Play();
    void Stop();
    // Once, over whatever plays.
    void PlayOneShot(const AudioClipHandle& clip);

    const std::vector<std::string>& Played() const { return played; }
    void ClearPlayed() { played.clear(); }

    // Every live source, in the order they were made.
    static const std::vector<AudioSource*>& All();

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }

private:
    bool playing = false;
    std::vector<std::string> played;
};

}  // namespace engine
