/*
 * Resolves the bound bundle name to a clip through AssetBundleLoader and plays it on Target, or on
 * this object's own AudioSource when Target is unset.
 */
#include "widgets/AudioSourceClipSetter.h"

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "widgets/AssetBundleLoader.h"

namespace pryl {

void AudioSourceClipSetter::OnValueChanged(const std::string& bundleName) {
    engine::AudioSource* source = Target ? Target : gameObject().GetComponent<engine::AudioSource>();
    if (!source) return;
    const std::string folder = "Assets/Items/" + bundleName + "/";
    engine::AudioClipHandle clip = AssetBundleLoader::LoadAudioClip(folder + "Music.mp3");
    if (!clip) clip = AssetBundleLoader::LoadAudioClip(folder + "Music.wav");
    if (!clip) return;
    // A source that holds this clip but has stopped is started again.
    if (source->Clip != clip || !source->IsPlaying()) {
        source->Clip = clip;
        source->Play();
    }
}

}  // namespace pryl
