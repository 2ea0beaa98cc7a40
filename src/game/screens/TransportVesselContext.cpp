/*
 * Shows one vessel's row and buys its levels. The constructor copies the fixed fields of the
 * definition; each Update then pulls level and price from the route and compares the price with
 * the active world's currency. Upgrade passes the purchase on and leaves Level for the next Update
 * to refresh. The root, reached through the zone, leads to the tutorial, the save and the
 * transport manager.
 */
#include "game/screens/TransportVesselContext.h"

#include <utility>

#include "engine/Log.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/TransportManager.h"
#include "game/TransportRoute.h"
#include "game/screens/TurnOffAdsContext.h"
#include "game/screens/TutorialContext.h"
#include "game/screens/WorldContext.h"
#include "game/screens/WorldMapRoot.h"
#include "game/screens/ZoneContext.h"
#include "framework/Tracking.h"

namespace qel::display {

TransportVesselContext::TransportVesselContext(std::shared_ptr<qel::TransportRoute> route, std::string vesselIdIn,
                                               int childId, ZoneContext* parentZone)
    : vesselId(std::move(vesselIdIn)),
      route(std::move(route)),
      parentZone(parentZone),
      id(childId) {
    // The parameter `route` hides the member here and has been moved from, so code added to this
    // body needs this->route.
    if (const auto* found = Definitions::TRANSPORTVESSELS.Find(vesselId)) def = *found;
    if (!def) {
        engine::Log::Warning("Transport vessel " + vesselId + " is not in the design");
        return;
    }
    Icon = def->Icon;
    Title = def->LocaKey;
    CapacityIncrease = def->CapacityPerLevel;
}

TransportVesselContext::~TransportVesselContext() = default;

// A missing root or tutorial counts as finished, so the callers' test for the upgrade step fails.
int TransportVesselContext::tutorialStep() const {
    auto* root = RootOf(parentZone);
    auto* tutorial = root ? root->TutorialScreen() : nullptr;
    return tutorial ? static_cast<int>(tutorial->TutorialStep) : TutorialContext::FinishedStep;
}

void TransportVesselContext::nextTutorialStep() {
    auto* root = RootOf(parentZone);
    if (auto* tutorial = root ? root->TutorialScreen() : nullptr) tutorial->NextTutorialStep();
}

void TransportVesselContext::Update(float) {
    if (!route) return;
    Level = route->VesselLevels.Get(vesselId, 0);
    constexpr int upgradeStep = static_cast<int>(TutorialEnum::FTUE_UPGRADE_TRANSPORT);
    // Passes the tutorial on when the vessel is already owned as the upgrade step comes up.
    if (Level.Get() > 0 && tutorialStep() == upgradeStep) nextTutorialStep();
    UpgradeCost = route->GetUpgradeCostTransport(vesselId, Level.Get() > 0);
    auto* root = RootOf(parentZone);
    auto* active = root ? root->ActiveWorldScreen() : nullptr;
    auto* game = root ? root->GameModel() : nullptr;
    // Without an active world or a save the last answer stands; a currency missing from the save
    // counts as 0.
    if (active && game && game->SaveData())
        CanUpgrade = UpgradeCost.Get() <= game->SaveData()->Currencies.Get(active->CurrencyId, 0.0);
}

void TransportVesselContext::Upgrade() {
    if (!route) return;
    auto* root = RootOf(parentZone);
    auto* game = root ? root->GameModel() : nullptr;
    auto* active = root ? root->ActiveWorldScreen() : nullptr;
    // The zone's own world when no world map is shown (only the shown one is ticked).
    const std::string worldId = active ? active->WorldId.Get() : (parentZone ? parentZone->WorldId() : std::string());
    if (auto* transports = game ? game->TransportManager() : nullptr)
        transports->UpgradeTransport(worldId, *route, vesselId, Level.Get() > 0);
    // Level is still last frame's: the level this purchase started from.
    if (Level.Get() % 100 == 0) {
        // At level 0, slot 2 of World0_Region0_Zone0 sends
        // "TransportUpgrade_World0_Region0_Zone0_Slot2_1": the last number is the level after the
        // purchase.
        const std::string zoneId = parentZone ? parentZone->ZoneId.Get() : std::string();
        pryl::Tracking::TrackEvent(UpgradeEventPrefix + zoneId + "_Slot" + std::to_string(id) + "_" +
                                   std::to_string(Level.Get() + 1));
    }
    // Update's own test then finds the step already moved and does not advance it twice.
    if (tutorialStep() == static_cast<int>(TutorialEnum::FTUE_UPGRADE_TRANSPORT)) nextTutorialStep();
}

}  // namespace qel::display
