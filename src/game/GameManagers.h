#pragma once
// The managers of one game, over its save, made and linked together and
// replaced together (a prestige replaces them). Connections are declared
// last: they close before the managers they point at go.
#include <memory>

#include "engine/Signal.h"
#include "game/RelinkReport.h"

namespace pryl {
class EventManager;
}  // namespace pryl

namespace qel {

class CharacterManager;
class PrestigeManager;
class QelBonusManager;
class QelGame;
class QelGameSave;
class TransportManager;
class UnlockManager;
class ZoneManager;

struct GameManagers {
    GameManagers();
    ~GameManagers();
    GameManagers(const GameManagers&) = delete;
    GameManagers& operator=(const GameManagers&) = delete;

    // Makes every manager over the save and links the whole save (zones,
    // routes, characters and their workplaces); report says what the links
    // could not find.
    static std::unique_ptr<GameManagers> Make(QelGame* game, QelGameSave& save, RelinkReport& report);

    std::unique_ptr<QelBonusManager> Bonus;
    std::unique_ptr<qel::ZoneManager> Zones;
    std::unique_ptr<qel::TransportManager> Transports;
    std::unique_ptr<qel::UnlockManager> Unlocks;
    std::unique_ptr<qel::PrestigeManager> Prestige;
    std::unique_ptr<pryl::EventManager> Events;
    std::unique_ptr<qel::CharacterManager> Characters;
    engine::Connections Connections;
};

}  // namespace qel
