/*
 * Changes saved data so that a save from an older version or design fits the current one.
 * FromVersion picks its steps by comparing the old version's numbers, AddMissingContent fills in
 * main-world entries and realigns building ids, and RepairClaimedUnlocks compares claimed quests
 * with what is really unlocked. FromVersion leaves no mark of the steps it ran, so calling it
 * twice with the same old version would shift the quest and tutorial numbers twice.
 */
#include "game/SaveMigration.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/Log.h"
#include "engine/Numerics.h"
#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"
#include "game/Building.h"
#include "game/CharacterPackRoll.h"
#include "game/Definitions.h"
#include "game/QelGameSave.h"
#include "game/UnlockManager.h"
#include "game/World.h"
#include "game/WorldSetup.h"
#include "game/Zone.h"
#include "platform/PlatformManager.h"

namespace qel {

namespace {

// The first three dot-separated parts of a version text as numbers; a part
// that is not a number reads as 0. Nullopt for fewer than three parts.
std::optional<std::array<std::int32_t, 3>> versionParts(const std::string& version) {
    std::array<std::int32_t, 3> parts{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (start > version.size()) return std::nullopt;
        std::size_t dot = version.find('.', start);
        std::string_view part = std::string_view(version).substr(start, dot == std::string::npos ? std::string::npos
                                                                                                 : dot - start);
        std::int32_t value = 0;
        if (!engine::num::TryParseInt32(part, value)) value = 0;
        parts[i] = value;
        if (dot == std::string::npos) {
            if (i < 2) return std::nullopt;
            break;
        }
        start = dot + 1;
    }
    return parts;
}

}  // namespace

void SaveMigration::FromVersion(QelGameSave& save, const std::string& oldVersion) {
    auto parts = versionParts(oldVersion);
    if (!parts) {
        // Only a save from outside carries such a version; nothing to compare
        // it with, and a guess could reset the player's game.
        engine::Log::Warning("Save version \"" + oldVersion + "\" has no three parts; no version migration");
        return;
    }
    const auto [a, b, c] = *parts;
    if (a == 0 && b == 0 && c <= 10) {
        engine::Log::Error("RESET GAME");
        if (auto* platform = pryl::AppPlatformManager()) platform->ForceNewUser("", "");
    }
    // The bounds overlap on purpose of the comparison, not as separate ranges: version 0.0.12
    // takes this step and the tutorial step below, 0.0.18 only the latter.
    if (a == 0 && b == 0 && c <= 14) {
        engine::Log::Error("New Quest Migration");
        auto& world = *save.Worlds.At(WorldSetup::MainWorld);
        // Steps move up by the place they held: 0 stays 0, 1 becomes 2, 2 becomes 4 and 5 becomes
        // 7. The else keeps a save from being moved by both rules.
        if (world.UnlockStep >= 2) world.UnlockStep += 2;
        else if (world.UnlockStep == 1) world.UnlockStep += 1;
    }
    if (a == 0 && b == 0 && c <= 21) {
        engine::Log::Error("New Tutorial Migration");
        const int step = static_cast<int>(save.TutorialEnumStep);
        // Steps below 8 keep their number; later ones move up by two and stop at 30, so 8 becomes
        // 10 and 29 becomes 30.
        if (step >= 8) save.TutorialEnumStep = static_cast<TutorialEnum>(std::min(step + 2, 30));
    }
    // The condition of this step admits no released version (a negative
    // patch number); it is kept as it was written.
    if (a == 1 && b == 2 && c < 0) {
        if (save.TutorialEnumStep != TutorialEnum::FTUE_FINISHED) {
            save.TutorialEnumStep = static_cast<TutorialEnum>(std::clamp(save.TutorialStep, 0, 30));
        } else if (auto* data = pryl::LoadedTransactions();
                   data && data->ContainsTransactionDefinition("TutorialCharacterPack") &&
                   data->GetItemAmount("TutorialCharacterPack") >= 1) {
            // Opened without a screen: the player sees the characters in the guild.
            CharacterPackRoll::Roll("TutorialCharacterPack", nullptr);
        }
    }
}

void SaveMigration::AddMissingContent(QelGameSave& save) {
    World& world = *save.Worlds.At(WorldSetup::MainWorld);
    for (const auto& [product, def] : Definitions::PRODUCTS) {
        // Inserts a counter only where there is none, so amounts already saved are kept.
        world.ProducedProducts.GetOrInsert(product);
        world.ProducedProductsTotal.GetOrInsert(product);
    }
    // Runs before the loop over the buildings, so that buildings added here get their ids checked
    // too.
    WorldSetup::AddZones(save, world, WorldSetup::MainWorld, WorldSetup::FirstBuilding);
    WorldSetup::AddTransports(world, WorldSetup::MainWorld);
    // The ids inside the buildings follow the keys they are saved under.
    for (const auto& [worldId, slot] : save.Worlds) {
        // Null entries are skipped at each depth, so this pass does not need the save to be
        // repaired beforehand.
        if (!slot) continue;
        for (const auto& [zoneId, zone] : slot->Zones) {
            if (!zone) continue;
            for (const auto& [buildingId, building] : zone->Buildings)
                if (building) building->BuildingId = buildingId;
        }
    }
    WorldSetup::AddCharacters(save);
}

void SaveMigration::RepairClaimedUnlocks(QelGameSave& save, UnlockManager& unlocks) {
    const auto* worldSlot = save.Worlds.Find(WorldSetup::MainWorld);
    const auto* steps = Definitions::UNLOCKSTEPS.Find(WorldSetup::MainWorld);
    // Without the main world or its quest table there is nothing to compare, and the save stays as
    // it is.
    if (!worldSlot || !*worldSlot || !steps) return;
    World& world = **worldSlot;
    // Limits the count to the table: step 7 with 5 quests checks 5, and -1 checks none. The max
    // must come before the cast, because -1 as an unsigned size would be huge and make every quest
    // count as claimed.
    const auto claimed = std::min<std::size_t>(static_cast<std::size_t>(std::max(world.UnlockStep, 0)), steps->size());
    for (std::size_t i = 0; i < claimed; ++i) {
        const UnlockStepDefinition& step = (*steps)[i];
        // A quest with a money reward is passed over, so no unlock is looked for or applied again.
        if (step.MoneyReward > 0) continue;
        bool applied = false;
        for (const auto& [zoneId, zone] : world.Zones) {
            if (!zone) continue;
            if (const auto* building = zone->Buildings.Find(step.BuildingUnlocked); building && *building &&
                                                                                     (*building)->Unlocked)
                applied = true;
            // BuildingUnlocked may name a trading post instead of a building, so both are tried in
            // each zone until one is found unlocked.
            if (zone->TradePostName == step.BuildingUnlocked && zone->TradePostUnlocked) applied = true;
            if (applied) break;
        }
        if (applied) continue;
        engine::Log::Warning("Claimed quest " + std::to_string(i) + " had not unlocked " + step.BuildingUnlocked +
                             "; unlocked now");
        // Reached only when no zone shows the unlock, so quests that took effect are not applied a
        // second time.
        unlocks.UnlockStep(WorldSetup::MainWorld, step);
    }
}

}  // namespace qel
