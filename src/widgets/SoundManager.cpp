/*
 * Plays one-shot effects through the current manager's audio source and limits how often each
 * clip, known by its name, may sound. The timers are static and shared by all managers: Update
 * lets them grow, PlaySound checks them and sets them back to 0, and they outlive any single
 * manager. Since source is fetched in Start, a play before that makes no sound.
 */
#include "widgets/SoundManager.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/OrderedMap.h"
#include "engine/Resources.h"

namespace pryl {

namespace {

SoundManager* currentSoundManager = nullptr;

struct Timers {
    engine::OrderedMap<std::string, SoundManager::SoundData> byClip;
    // The frame the timers last grew in: two managers in one frame count it once.
    long long grownInFrame = -1;
    // Effects found missing: a missing clip is told once, not at every play.
    std::vector<std::string> missing;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
Timers& timers() {
    static Timers t;
    return t;
}

engine::OrderedMap<std::string, SoundManager::SoundData>& lastPlayed() { return timers().byClip; }

}  // namespace

SoundManager* SoundManager::Instance() { return currentSoundManager; }

// Clears the list of missing effects too, so each of them can be warned about once more.
void SoundManager::ResetTimers() { timers() = Timers{}; }

namespace {
const bool registeredSoundManagerReset = engine::ResetRegistry::Add("SoundManager timers", [] { SoundManager::ResetTimers(); });
}  // namespace

// The newest manager takes over from any earlier one.
SoundManager::SoundManager() { currentSoundManager = this; }

SoundManager::~SoundManager() {
    // A newer manager may have taken over already; an old one going away must not clear it.
    if (currentSoundManager == this) currentSoundManager = nullptr;
}

void SoundManager::Start() { source = gameObject().GetComponent<engine::AudioSource>(); }

void SoundManager::OnDestroy() {
    if (currentSoundManager == this) currentSoundManager = nullptr;
}

bool SoundManager::playing() const { return IsActiveAndEnabled(); }

void SoundManager::Update(float) {
    if (timers().grownInFrame == engine().FrameCount()) return;
    timers().grownInFrame = engine().FrameCount();
    // Real time: a slowed or paused game does not slow the sound down.
    const float dt = engine().UnscaledDeltaTime();
    for (auto& [name, data] : lastPlayed()) {
        const float grown = data.timeSinceLastPlay + dt;
        // Clips not yet played start at the largest float; the cap keeps their timers there
        // instead of letting them run to infinity.
        data.timeSinceLastPlay = grown < std::numeric_limits<float>::max() ? grown : std::numeric_limits<float>::max();
    }
}

void SoundManager::PlaySound(const std::string& name) {
    engine::AudioClipHandle clip = engine::Resources::LoadAudioClip(name);
    if (!clip) {
        auto& missing = timers().missing;
        if (std::find(missing.begin(), missing.end(), name) == missing.end()) {
            missing.push_back(name);
            engine::Log::Warning("Sound not found: " + name);
        }
        return;
    }
    PlaySound(clip);
}

void SoundManager::PlaySound(const engine::AudioClipHandle& clip) {
    if (!clip) return;
    SoundData* data = lastPlayed().Find(clip->Name);
    // A clip seen for the first time gets the largest possible time, so the gap check below lets
    // it through.
    if (!data) data = &lastPlayed().Set(clip->Name, {std::numeric_limits<float>::max()});
    // The gap must be strictly exceeded. A refused play leaves the timer alone, so repeated
    // requests do not push the next sound further away.
    if (!currentSoundManager || !currentSoundManager->playing() || !(data->timeSinceLastPlay > TIME_BETWEEN_SOUNDS)) return;
    if (currentSoundManager->source) {
        currentSoundManager->source->PlayOneShot(clip);
        currentSoundManager->played.push_back(clip->Name);
    }
    data->timeSinceLastPlay = 0;
}

}  // namespace pryl
