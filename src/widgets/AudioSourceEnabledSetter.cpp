/*
 * Compares the bound flag with what the source is doing and calls Play or Stop only where they
 * differ.
 */
#include "widgets/AudioSourceEnabledSetter.h"

#include "engine/AudioSource.h"
#include "engine/GameObject.h"

namespace pryl {

void AudioSourceEnabledSetter::OnValueChanged(const bool& playMusic) {
    if (!Music) return;
    engine::AudioSource* source = Target ? Target : gameObject().GetComponent<engine::AudioSource>();
    if (!source) return;
    // Another clip playing counts as false here, so playMusic replaces it with Music.
    const bool musicPlaying = source->Clip == Music && source->IsPlaying();
    if (playMusic && !musicPlaying) {
        source->Clip = Music;
        source->Play();
    } else if (!playMusic && source->IsPlaying()) {
        source->Stop();
    }
}

}  // namespace pryl
