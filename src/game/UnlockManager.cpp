#include "game/UnlockManager.h"

#include "engine/Log.h"
#include "platform/Tracking.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"

namespace qel {

UnlockManager::UnlockManager(QelGameSave& saveData, ZoneManager& zoneManager)
    : saveData(saveData), zoneManager(zoneManager) {}

UnlockStepDefinition UnlockManager::GetCurrentUnlockStepDefinition(const std::string& worldId) const {
    const auto* world = saveData.Worlds.Find(worldId);
    const auto* steps = Definitions::UNLOCKSTEPS.Find(worldId);
    if (!world || !*world || !steps) return {};
    const auto index = (*world)->UnlockStep;
    if (index < 0 || static_cast<std::size_t>(index) >= steps->size()) return {};
    return (*steps)[static_cast<std::size_t>(index)];
}

void UnlockManager::UnlockStep(const std::string& worldId, const UnlockStepDefinition& def) {
    if (def.MoneyReward > 0) return;
    const auto* worldSlot = saveData.Worlds.Find(worldId);
    if (!worldSlot || !*worldSlot) return;
    World& world = **worldSlot;
    const WorldDefinition* worldDefinition = Definitions::WORLDS.Find(worldId);
    const bool eventWorld = worldDefinition && worldDefinition->IsEventWorld;
    auto* game = QelGame::Instance();

    bool changed = false;
    for (const auto& [zoneId, zone] : world.Zones) {
        if (!zone) continue;
        for (const auto& [buildingId, building] : zone->Buildings) {
            if (!building || buildingId != def.BuildingUnlocked) continue;
            zone->Unlocked = true;
            building->Unlocked = true;
            changed = true;
            const BuildingDefinition* buildingDefinition = Definitions::BUILDINGS.Find(buildingId);
            if (!buildingDefinition) continue;
            for (const auto& factoryId : buildingDefinition->Factories) {
                const FactoryDefinition* factory = Definitions::FACTORIES.Find(factoryId);
                if (!factory || factory->IsManual) continue;
                // The first automatic factory, given for free (the quest's reward).
                pryl::Tracking::TrackEvent(buildingId + "_" + factoryId);
                building->FactoryLevels.Set(factoryId, 1);
                building->FactoryProgress.Set(factoryId, factory->CycleTime);
                if (eventWorld && game) {
                    if (const EventDefinition* event = Definitions::EVENT_VALUES.Find(world.EventId))
                        game->CheckForRewardUnlock(*event, factoryId);
                }
                break;
            }
        }
        if (zone->TradePostName == def.BuildingUnlocked) {
            zone->TradePostUnlocked = true;
            zone->Unlocked = true;
            changed = true;
        }
    }
    if (changed && game && game->SaveData().get() == &saveData) game->Simulate();
}

}  // namespace qel
