#pragma once
// The game's sound effects. There is no audio device here: the clips are the
// names the game registers as its sound resources, and a play is recorded
// (Played) where the phone would play it once on the sound manager's audio
// source.
//
// PlaySound(name) warns "Sound not found: <name>" for a clip that is not
// registered. Otherwise it plays while a sound manager component is active
// (enabled, on an active object), and at most once per 0.05 s of real time
// for the same clip name; a request inside that time is dropped and does not
// move the clip's last play.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/OrderedMap.h"

namespace pryl {

class SoundManager : public engine::Component {
public:
    // Seconds of real time within which a clip does not play again.
    static constexpr double REPEAT_INTERVAL = 0.05;

    static void PlaySound(const std::string& sound);

    // The game's sound resources.
    static void AddClip(const std::string& name);
    static bool HasClip(const std::string& name);
    static void ClearClips();

    // The live sound manager, or null.
    static SoundManager* Instance();

    // The clips played so far, oldest first.
    const std::vector<std::string>& Played() const { return played; }

    ~SoundManager() override;
    void Awake() override;
    void OnDestroy() override;

private:
    bool active() const;
    void play(const std::string& sound);

    engine::OrderedMap<std::string, double> lastPlayed;
    std::vector<std::string> played;
};

}  // namespace pryl
