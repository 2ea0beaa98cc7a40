#include "game/PrestigeManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Numerics.h"
#include "framework/Constants.h"
#include "game/Character.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/TransportManager.h"

namespace qel {

namespace {

constexpr const char* FirstZone = "World0_Region0_Zone0";
constexpr const char* FirstFactory = "World0_Region0_Lumberjack_1";

// The stored multiplier; a damaged one (not finite, not above 0) counts as
// the start value, so the next one stays a number.
double storedMultiplier(const World& world) {
    const double m = world.PrestigeMultiplier;
    if (std::isfinite(m) && m > 0) return m;
    engine::Log::Warning("Prestige multiplier " + engine::num::FormatInvariant(m) + " is no multiplier; counting from 1");
    return 1;
}

}  // namespace

PrestigeManager::PrestigeManager(QelGameSave& saveData) : saveData(saveData) {}

double PrestigeManager::GetPrestigeMultiplier() {
    const auto* slot = saveData.Worlds.Find(QelGame::MainWorld);
    const World* world = slot ? slot->get() : nullptr;
    int count = 0;
    if (world) {
        for (const auto& [zoneId, zone] : world->Zones) {
            if (!zone) continue;
            for (const auto& [buildingId, building] : zone->Buildings) {
                if (!building) continue;
                for (const auto& [factoryId, level] : building->FactoryLevels) {
                    if (level > 0) {
                        ++count;
                        break;
                    }
                }
            }
            if (zone->TradePostUnlocked) ++count;
        }
    }
    unlockedBuildingCount = count;

    const double m = world ? storedMultiplier(*world) : 1.0;
    if (pryl::Constants::Instance().GetRemoteBool("UseNewPrestige", false, true)) return m + (count - 1) / 8;
    return m + (count - 1) / (std::sqrt(m) * 8);
}

double PrestigeManager::GetPrestigeMoney(double multiplier) {
    const double exponent = std::isfinite(multiplier) ? std::max(1.0, multiplier - 2) : 1.0;
    const double money = 400 * std::pow(4.0, exponent);
    // Past about 500 the power is no number; the player keeps the most there is.
    return std::isfinite(money) ? money : std::numeric_limits<double>::max();
}

bool PrestigeManager::Prestige() {
    const double m = GetPrestigeMultiplier();
    if (!CanPrestige()) {
        engine::Log::Warning("Prestige refused: " + std::to_string(unlockedBuildingCount) + " buildings open, " +
                             std::to_string(MinUnlockedBuildings) + " needed");
        return false;
    }
    QelGame* game = QelGame::Instance();
    if (!game || game->SaveData().get() != &saveData) {
        engine::Log::Error("Prestige refused: the save is not the running game's");
        return false;
    }

    std::string eventWorldId;
    std::shared_ptr<World> eventWorld;
    for (const auto& [worldId, world] : saveData.Worlds) {
        if (worldId.find("Event") != std::string::npos) {
            eventWorldId = worldId;
            eventWorld = world;
            break;
        }
    }
    const bool joined = !saveData.EventJoined.empty();

    // Replaces every manager of the game, this one too; the rest of the reset
    // runs on this instance, which the game keeps until its next tick.
    game->InitializeSaveGame();

    if (eventWorld && joined && !saveData.Worlds.Contains(eventWorldId)) {
        saveData.Worlds.Set(eventWorldId, eventWorld);
        // Its zones, routes and characters linked and running again.
        if (auto* transports = game->TransportManager()) {
            RelinkReport report = transports->AddWorldRoutes(eventWorldId);
            for (const auto& problem : report.Problems)
                engine::Log::Error("Event world " + eventWorldId + " after prestige: " + problem);
        }
    }

    World& main = *saveData.Worlds.At(QelGame::MainWorld);
    main.PrestigeMultiplier = m;
    const auto* zone = main.Zones.Find(FirstZone);
    const auto* lumberjack = zone && *zone ? (*zone)->Buildings.Find(QelGame::FirstBuilding) : nullptr;
    if (lumberjack && *lumberjack && (*lumberjack)->FactoryLevels.Contains(FirstFactory))
        (*lumberjack)->FactoryLevels.Set(FirstFactory, 1);
    else
        engine::Log::Warning(std::string("Prestige: no factory ") + FirstFactory + " to open");
    saveData.Currencies.Set("Money", GetPrestigeMoney(m));

    for (const auto& [characterId, character] : saveData.Characters)
        if (character) character->Unassign();

    // The rates of the old world must not be credited or shown any more.
    game->Simulate();
    game->OnPrestigeReset.Emit();
    engine::Log::Info("Prestige to multiplier " + engine::num::FormatInvariant(m));
    return true;
}

}  // namespace qel
