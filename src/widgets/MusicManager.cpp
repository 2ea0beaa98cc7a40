/*
 * Both static PlayMusic forms act on the latest manager made, held in one file-level pointer. The
 * name form loads a clip and passes it on; the clip form does nothing until that manager's Start
 * has found an audio source.
 */
#include "widgets/MusicManager.h"

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace pryl {

namespace {
MusicManager* current = nullptr;
}

MusicManager* MusicManager::Instance() { return current; }

MusicManager::MusicManager() { current = this; }

MusicManager::~MusicManager() {
    // An older manager that goes away must not clear a newer one's entry.
    if (current == this) current = nullptr;
}

void MusicManager::Start() { source = gameObject().GetComponent<engine::AudioSource>(); }

void MusicManager::OnDestroy() {
    if (current == this) current = nullptr;
}

void MusicManager::PlayMusic(const std::string& name) {
    engine::AudioClipHandle clip = engine::Resources::LoadAudioClip(name);
    if (!clip) {
        engine::Log::Warning("Music not found: " + name);
        return;
    }
    PlayMusic(clip);
}

void MusicManager::PlayMusic(const engine::AudioClipHandle& clip) {
    if (!current || !current->source || !clip) return;
    current->source->Clip = clip;
    current->source->Play();
}

}  // namespace pryl
