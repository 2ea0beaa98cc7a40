#include "widgets/SoundManager.h"


#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace pryl {

namespace {

SoundManager* current = nullptr;

engine::OrderedMap<std::string, bool>& clips() {
    static engine::OrderedMap<std::string, bool> registered;
    return registered;
}

}  // namespace

void SoundManager::AddClip(const std::string& name) { clips().Set(name, true); }

bool SoundManager::HasClip(const std::string& name) { return clips().Contains(name); }

void SoundManager::ClearClips() { clips().Clear(); }

SoundManager* SoundManager::Instance() { return current; }

SoundManager::~SoundManager() {
    if (current == this) current = nullptr;
}

void SoundManager::Awake() { current = this; }

void SoundManager::OnDestroy() {
    if (current == this) current = nullptr;
}

bool SoundManager::active() const { return Enabled && !Destroyed() && gameObject().Active; }

void SoundManager::PlaySound(const std::string& sound) {
    if (!HasClip(sound)) {
        engine::Log::Warning("Sound not found: " + sound);
        return;
    }
    if (current && current->active()) current->play(sound);
}

void SoundManager::play(const std::string& sound) {
    double now = engine().GetClock().RealtimeSinceStartup();
    if (const double* last = lastPlayed.Find(sound); last && !(now - *last > REPEAT_INTERVAL)) return;
    lastPlayed.Set(sound, now);
    played.push_back(sound);
}

}  // namespace pryl
