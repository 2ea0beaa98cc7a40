/*
 * Keeps a list of raw pointers to the living sources: the constructors add to it and the
 * destructor removes, so a source leaves All() when it dies.
 */
#include "engine/AudioSource.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<AudioSource*>& live() {
    static std::vector<AudioSource*> sources;
    return sources;
}
}  // namespace

AudioSource::AudioSource() { live().push_back(this); }

// A copy takes the clip and the mute flag but starts silent, with an empty record.
AudioSource::AudioSource(const AudioSource& o) : Component(o), Clip(o.Clip), Mute(o.Mute) { live().push_back(this); }

AudioSource::~AudioSource() { std::erase(live(), this); }

const std::vector<AudioSource*>& AudioSource::All() { return live(); }

void AudioSource::Play() {
    playing = Clip != nullptr;
    played.push_back("play " + (Clip ? Clip->Name : std::string()));
}

void AudioSource::Stop() {
    playing = false;
    played.push_back("stop");
}

void AudioSource::PlayOneShot(const AudioClipHandle& clip) {
    if (clip) played.push_back("shot " + clip->Name);
}

}  // namespace engine
