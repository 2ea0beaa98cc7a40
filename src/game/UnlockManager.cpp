/*
 * Joins the design's quest steps with the counters in the save through each world's step index. A
 * claim checks the counter, resets the counters, pays or unlocks, works out the navigation target
 * and only then moves the index, because the target lookup reads the step through that index. The
 * save and zone manager pointers are shared by the methods and can be swapped by Refresh, so a
 * World pointer taken before it may belong to the former save. A separate search walks the
 * unlocked buildings of the save for those making a product.
 */
#include "game/UnlockManager.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <tuple>

#include "engine/Log.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/ZoneManager.h"

namespace qel {

namespace {

// The region a trading post outside of it is reached through; inside it the
// quest screen opens the zone or the trading post itself.
constexpr const char* StartingRegion = "World0_Region0";

// Ids ordered as the invariant culture orders text: punctuation before
// digits before letters, letters without regard to case first, lower case
// before upper case on a tie, then by character code.
bool invariantLess(const std::string& a, const std::string& b) {
    // Ranks a character by class first and by value within the class, so "a_1" sorts before "a1".
    // Digits compare one at a time, which puts "Zone10" before "Zone2".
    auto primary = [](unsigned char c) {
        if (std::isdigit(c)) return std::tuple<int, int>{1, c};
        if (std::isalpha(c)) return std::tuple<int, int>{2, std::tolower(c)};
        return std::tuple<int, int>{0, c};
    };
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto pa = primary(static_cast<unsigned char>(a[i]));
        auto pb = primary(static_cast<unsigned char>(b[i]));
        if (pa != pb) return pa < pb;
    }
    // Length decides before case does: "ab" comes before "ABc" because it is the shorter one.
    if (a.size() != b.size()) return a.size() < b.size();
    // Only texts equal apart from case get here, and the first differing character settles them:
    // "aB" sorts before "Ab".
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca == cb) continue;
        if (std::islower(ca) && std::isupper(cb)) return true;
        if (std::isupper(ca) && std::islower(cb)) return false;
        return ca < cb;
    }
    // Equal ids must answer false, since the sort needs a strict ordering.
    return false;
}

}  // namespace

// Both are kept as pointers, not references, so that Refresh can point them elsewhere; neither is
// owned.
UnlockManager::UnlockManager(QelGameSave& saveData, ZoneManager& zoneManager)
    : saveData(&saveData), zoneManager(&zoneManager) {}

World* UnlockManager::findWorld(const std::string& worldId) const {
    const auto* world = saveData->Worlds.Find(worldId);
    return world ? world->get() : nullptr;
}

// Answers a copy, so a caller can go on using the step after the world's index has moved.
UnlockStepDefinition UnlockManager::GetCurrentUnlockStepDefinition(const std::string& worldId) const {
    const World* world = findWorld(worldId);
    const auto* steps = Definitions::UNLOCKSTEPS.Find(worldId);
    if (!world || !steps) return {};
    const auto index = world->UnlockStep;
    if (index < 0 || static_cast<std::size_t>(index) >= steps->size()) return {};
    return (*steps)[static_cast<std::size_t>(index)];
}

bool UnlockManager::CanUnlockStep(const std::string& worldId) const {
    const World* world = findWorld(worldId);
    const auto* steps = Definitions::UNLOCKSTEPS.Find(worldId);
    // Past the list (a table whose last entry is not marked) nothing is
    // claimable: the blank step would be claimed again and again.
    if (!world || !steps || world->UnlockStep < 0 || static_cast<std::size_t>(world->UnlockStep) >= steps->size())
        return false;
    const UnlockStepDefinition& def = (*steps)[static_cast<std::size_t>(world->UnlockStep)];
    if (def.IsLastStep || def.Product.empty()) return false;
    // A product never counted reads as 0, so a step asking for 0 can be claimed at once.
    return world->ProducedProducts.Get(def.Product, 0.0) >= def.Amount;
}

double UnlockManager::GetUnlockPercentage(const std::string& worldId) {
    World* world = findWorld(worldId);
    const UnlockStepDefinition def = GetCurrentUnlockStepDefinition(worldId);
    if (!world || def.IsLastStep || def.Product.empty()) return 0;
    const double produced = world->ProducedProducts.GetOrInsert(def.Product);
    // A step asking for nothing is done (and no division by 0).
    if (!(def.Amount > 0)) return 100;
    // 30 made of 40 gives 75, and 60 of 40 gives 150.
    return produced / def.Amount * 100.0;
}

std::string UnlockManager::UnlockNextStep(const std::string& worldId) {
    if (!CanUnlockStep(worldId)) return "";
    // The check above has already found this world, which the dereference relies on.
    World& world = *findWorld(worldId);
    clearProducedProducts(worldId);
    const UnlockStepDefinition def = GetCurrentUnlockStepDefinition(worldId);
    // Money steps pay the main currency, in event worlds too.
    if (def.MoneyReward > 0) saveData->Currencies.Set("Money", saveData->Currencies.Get("Money", 0.0) + def.MoneyReward);
    UnlockStep(worldId, def);
    // The reset above reaches only products that already have a total or a counter. This also
    // creates the entry for a step that asked for 0 of a product never made.
    world.ProducedProducts.Set(def.Product, 0);
    // Asked while the claimed step is still current: its target is open now.
    std::string next = GetNextUnlock(worldId);
    // GetNextUnlock may have taken a replaced save from the game model.
    if (World* current = findWorld(worldId)) current->UnlockStep += 1;
    // Needed even though UnlockStep simulates too: a money step returns from it early, and this
    // run comes after the index has moved.
    simulate();
    return next;
}

void UnlockManager::UnlockStep(const std::string& worldId, const UnlockStepDefinition& def) {
    // An empty name would match every zone without trading post.
    if (def.MoneyReward > 0 || def.BuildingUnlocked.empty()) return;
    World* world = findWorld(worldId);
    if (!world) return;
    const WorldDefinition* worldDefinition = Definitions::WORLDS.Find(worldId);
    const bool eventWorld = worldDefinition && worldDefinition->IsEventWorld;
    auto* game = QelGame::Instance();

    bool changed = false;
    // The scan does not stop at a match, so every zone holding the named building or trading post
    // is opened.
    for (const auto& [zoneId, zone] : world->Zones) {
        for (const auto& [buildingId, building] : zone->Buildings) {
            if (buildingId != def.BuildingUnlocked) continue;
            zone->Unlocked = true;
            building->Unlocked = true;
            changed = true;
            const BuildingDefinition* buildingDefinition = Definitions::BUILDINGS.Find(buildingId);
            // Points at an id inside the design table, not at a copy; stays null when the building
            // has no record or only manual or unknown factories.
            const std::string* first = nullptr;
            if (buildingDefinition) {
                for (const auto& factoryId : buildingDefinition->Factories) {
                    const FactoryDefinition* factory = Definitions::FACTORIES.Find(factoryId);
                    if (factory && !factory->IsManual) {
                        first = &factoryId;
                        break;
                    }
                }
            }
            // The building and its zone stay unlocked in this case; only the free factory and the
            // event reward are skipped.
            if (!first) {
                engine::Log::Warning("Quests: building " + Quote(buildingId) + " has no automatic factory to unlock");
                continue;
            }
            // The quest's reward: the first automatic factory, free.
            zoneManager->UpgradeFactory(worldId, zoneId, buildingId, *first, false, true);
            if (eventWorld && game) {
                if (const EventDefinition* event = Definitions::EVENT_VALUES.Find(world->EventId))
                    game->CheckForRewardUnlock(*event, *first);
            }
        }
        if (zone->TradePostName == def.BuildingUnlocked) {
            zone->TradePostUnlocked = true;
            zone->Unlocked = true;
            changed = true;
        }
    }
    // One simulation after the whole scan covers all the zones changed.
    if (changed) simulate();
}

// Refresh comes first, so the step and the world below are read from the same save. During a claim
// the target has just been opened, so the answer is normally the building, the trading post or its
// region and not a locked zone.
std::string UnlockManager::GetNextUnlock(const std::string& worldId) {
    Refresh();
    const UnlockStepDefinition def = GetCurrentUnlockStepDefinition(worldId);
    const World* world = findWorld(worldId);
    const auto* zoneDefinitions = Definitions::ZONES.Find(worldId);
    if (!world || !zoneDefinitions || def.BuildingUnlocked.empty()) return "";

    std::string s;
    for (const auto& [zoneId, zone] : world->Zones) {
        const ZoneDefinition* zoneDefinition = zoneDefinitions->Find(zoneId);
        if (!zoneDefinition) continue;
        if (zone->Buildings.Contains(def.BuildingUnlocked)) {
            // A locked zone replaces whatever was found before, while an open building only fills
            // an empty answer. With the building in one open and one locked zone, the locked zone
            // wins in either order.
            if (!zone->Unlocked) s = zoneId;
            else if (s.empty()) s = def.BuildingUnlocked;
        }
        if (zone->TradePostName == def.BuildingUnlocked) {
            const bool outsideStart = zoneDefinition->Region != StartingRegion;
            if (!zone->Unlocked) {
                // Returns at once, overriding earlier matches. An event zone is exempt and answers
                // with its own id while locked.
                if (outsideStart && !zoneDefinition->IsEventZone) return zoneDefinition->Region;
                s = zoneId;
            }
            // Reached with an empty answer only when the zone is open and nothing matched earlier.
            // Inside the starting region the trading post's name stands; outside it the region is
            // returned, for event zones too.
            if (s.empty()) {
                s = zone->TradePostName;
                if (outsideStart) return zoneDefinition->Region;
            }
        }
    }
    return s;
}

std::vector<std::string> UnlockManager::GetPathForProduct(const std::string& productId, bool forInputLookup) {
    std::vector<std::string> result;
    for (const auto& [worldId, world] : saveData->Worlds) {
        const auto* zoneDefinitions = Definitions::ZONES.Find(worldId);
        if (!zoneDefinitions) continue;
        // Pointers to the map's own keys, valid because nothing here adds or removes zones.
        std::vector<const std::string*> zoneIds;
        for (const auto& [zoneId, zone] : world->Zones) zoneIds.push_back(&zoneId);
        // Swapping the arguments reverses the order. Sorting is within one world; the worlds
        // themselves keep the save's order.
        std::stable_sort(zoneIds.begin(), zoneIds.end(), [&](const std::string* a, const std::string* b) {
            return forInputLookup ? invariantLess(*a, *b) : invariantLess(*b, *a);
        });
        for (const std::string* zoneId : zoneIds) {
            const ZoneDefinition* zoneDefinition = zoneDefinitions->Find(*zoneId);
            if (!zoneDefinition) continue;
            for (const auto& [buildingId, building] : world->Zones.At(*zoneId)->Buildings) {
                if (!building->Unlocked) continue;
                const auto* outputs = Definitions::BUILDING_OUTPUT_MAP.Find(buildingId);
                if (!outputs || std::find(outputs->begin(), outputs->end(), productId) == outputs->end()) continue;
                // The result is a flat list of triples, so two matching zones give six entries.
                result.push_back(zoneDefinition->Region);
                result.push_back(*zoneId);
                result.push_back(buildingId);
                // One building per zone is enough; without this a zone could add several triples.
                break;
            }
        }
    }
    return result;
}

// Both pointers change together or not at all, so the zone manager is not paired with a save from
// another moment.
void UnlockManager::Refresh() {
    auto* game = QelGame::Instance();
    if (!game || !game->SaveData() || !game->ZoneManager()) return;
    saveData = game->SaveData().get();
    zoneManager = game->ZoneManager();
}

void UnlockManager::clearProducedProducts(const std::string& worldId) {
    World* world = findWorld(worldId);
    if (!world) return;
    // Walks one map while writing the other, so adding a missing counter does not disturb the
    // iteration.
    for (const auto& [product, total] : world->ProducedProductsTotal) world->ProducedProducts.Set(product, 0);
    // Counters without a total (an older save) start from nothing as well.
    for (auto& [product, produced] : world->ProducedProducts) produced = 0;
}

void UnlockManager::simulate() {
    auto* game = QelGame::Instance();
    // Compares the save objects by address. If the game has replaced its save, the simulation is
    // skipped until Refresh has run, which is why a claim's last simulation can run when the one
    // inside UnlockStep did not.
    if (game && game->SaveData().get() == saveData) game->Simulate();
}

}  // namespace qel
