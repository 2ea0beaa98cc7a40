#pragma once
// The player's voluntary reset of the main world for a lasting income
// multiplier. In this build the game root only makes one per game model: no
// reset is offered yet (CanPrestige is false), and the stored multiplier
// ("World0" PrestigeMultiplier) stays as the save has it.
//
// Main thread only. The save must outlive the manager.
namespace qel {

class QelGameSave;

class PrestigeManager {
public:
    explicit PrestigeManager(QelGameSave& saveData);
    PrestigeManager(const PrestigeManager&) = delete;
    PrestigeManager& operator=(const PrestigeManager&) = delete;

    bool CanPrestige() const { return false; }

private:
    [[maybe_unused]] QelGameSave& saveData;
};

}  // namespace qel
