/*
 * Builds the managers over one save in dependency order: bonuses first, then zones and transports,
 * which take the bonus manager by reference, then the managers that need the save or the zones.
 */
#include "game/GameManagers.h"

#include "framework/EventManager.h"
#include "game/CharacterManager.h"
#include "game/PrestigeManager.h"
#include "game/QelBonusManager.h"
#include "game/QelGameSave.h"
#include "game/TransportManager.h"
#include "game/UnlockManager.h"
#include "game/ZoneManager.h"

namespace qel {

// Defined here because the header only forward-declares the managers, and unique_ptr needs
// complete types to delete them.
GameManagers::GameManagers() = default;
GameManagers::~GameManagers() = default;

std::unique_ptr<GameManagers> GameManagers::Make(QelGame* game, QelGameSave& save, RelinkReport& report) {
    auto made = std::make_unique<GameManagers>();
    made->Bonus = std::make_unique<QelBonusManager>(game, &save);
    made->Zones = std::make_unique<qel::ZoneManager>(save, *made->Bonus);
    made->Transports = std::make_unique<qel::TransportManager>(save, *made->Bonus);
    // Zones and transports refer to each other, so both are made before either link is set, and
    // both links stand before routes and zones initialize.
    made->Zones->SetTransportManager(made->Transports.get());
    made->Transports->SetZoneManager(made->Zones.get());
    report = made->Transports->InitializeTransportRoutes();
    made->Zones->Initialize();
    made->Unlocks = std::make_unique<qel::UnlockManager>(save, *made->Zones);
    made->Prestige = std::make_unique<qel::PrestigeManager>(save);
    made->Events = std::make_unique<pryl::EventManager>(save);
    made->Characters = std::make_unique<qel::CharacterManager>(save);
    return made;
}

}  // namespace qel
