/*
 * Runs one character: its workplace, its timed ability and its level. The workplace is held twice,
 * as saved ids and as runtime pointers on both sides; Init rebuilds the pointers from the ids and
 * Assign changes both together. Update copies the experience from the transaction data, derives
 * the level and moves the ability through boost and cooldown. Level, BoostActive and CanBoost are
 * therefore as fresh as the last Update, which is why RankUp ends with one.
 */
#include "game/Character.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"
#include "framework/LocaHelper.h"
#include "framework/PrylMain.h"
#include "game/Building.h"
#include "game/CharacterDefinition.h"
#include "game/Definitions.h"
#include "game/QelGameSave.h"
#include "game/TransportRoute.h"
#include "framework/Tracking.h"

namespace qel {

namespace {

// A level without a table entry counts as 0 experience.
std::int32_t threshold(CharacterLevel level) {
    const auto* value = Definitions::CharacterLevelToExperienceMapping.Find(level);
    return value ? *value : 0;
}

// The route's start zone as the player knows it, looked up in the route's
// own world (an event route names its event zone); nullopt when unknown.
std::optional<std::string> startZoneName(const std::string& routeId) {
    // Each lookup tests the one before it, so a gap anywhere ends in a null zone and not in a null
    // dereference.
    const std::string* worldId = Definitions::TRANSPORT_WORLD_MAP.Find(routeId);
    const auto* routes = worldId ? Definitions::TRANSPORTROUTES.Find(*worldId) : nullptr;
    const auto* route = routes ? routes->Find(routeId) : nullptr;
    const auto* zones = worldId ? Definitions::ZONES.Find(*worldId) : nullptr;
    const auto* zone = route && zones ? zones->Find(route->StartZone) : nullptr;
    if (!zone) return std::nullopt;
    return pryl::LocaHelper::TranslateOrKey(zone->LocaKey);
}

}  // namespace

// Only a pointer to def is kept, so def must stay alive until Init looks the definition up again
// by id.
Character::Character(const CharacterDefinition& def)
    : CharacterId(def.CharacterId), EffectType(def.EffectType), definition(&def) {}

// ---- links -------------------------------------------------------------------------

void Character::clearLinks() {
    // The workplace's pointer is cleared only if it still points here; otherwise another character
    // holds the place and must keep it.
    if (AssignedBuilding && AssignedBuilding->AssignedCharacter == this) AssignedBuilding->AssignedCharacter = nullptr;
    if (AssignedTransportRoute && AssignedTransportRoute->AssignedCharacter == this)
        AssignedTransportRoute->AssignedCharacter = nullptr;
    AssignedBuilding = nullptr;
    AssignedTransportRoute = nullptr;
}

// Can be run again, since the old links are dropped first. When two characters name the same
// workplace, the first to be initialised keeps it; the other gets no link, but its saved id is
// left as it was.
void Character::Init(QelGameSave& save) {
    definition = Definitions::CHARACTERS.Find(CharacterId);
    clearLinks();
    const std::string routeId = AssignedTransportRouteId.value_or("");
    const std::string buildingId = AssignedBuildingId.value_or("");
    if (routeId.empty() && buildingId.empty()) return;

    const Character* holder = nullptr;
    // The search ends at the first world that holds the route or the building, with the route
    // tried first. Even with both ids saved, at most one link is made.
    for (auto& [worldId, world] : save.Worlds) {
        if (!world) continue;
        if (!routeId.empty()) {
            if (auto* slot = world->TransportRoutes.Find(routeId); slot && *slot) {
                TransportRoute& route = **slot;
                if (route.AssignedCharacter && route.AssignedCharacter != this) {
                    holder = route.AssignedCharacter;
                } else {
                    AssignedTransportRoute = &route;
                    route.AssignedCharacter = this;
                }
                break;
            }
        }
        if (!buildingId.empty()) {
            Building* found = nullptr;
            for (auto& [zoneId, zone] : world->Zones) {
                if (!zone) continue;
                if (auto* slot = zone->Buildings.Find(buildingId); slot && *slot) {
                    found = slot->get();
                    break;
                }
            }
            if (found) {
                if (found->AssignedCharacter && found->AssignedCharacter != this) {
                    holder = found->AssignedCharacter;
                } else {
                    AssignedBuilding = found;
                    found->AssignedCharacter = this;
                }
                break;
            }
        }
    }
    if (holder)
        engine::Log::Warning("Save: character " + Quote(CharacterId) + " shares its workplace with " +
                             Quote(holder->CharacterId) + "; left unassigned");
    else if (!IsWorking())
        engine::Log::Warning("Save: the workplace of character " + Quote(CharacterId) + " is not in the save");
}

// ---- the step ------------------------------------------------------------------------

void Character::Update(float elapsed) {
    // Without loaded data or a definition for this character, the last known Experience stays in
    // use.
    if (auto* data = pryl::LoadedTransactions(); data && data->ContainsTransactionDefinition(CharacterId))
        Experience = data->GetItemAmount(CharacterId);
    if (Experience != lastExperience) SetCharacterRarity();
    lastExperience = Experience;

    // A damaged save or a broken step must not stop the ability for good.
    if (!std::isfinite(ActiveBoostTimer)) ActiveBoostTimer = 0;
    if (!std::isfinite(BoostCooldownTimer)) BoostCooldownTimer = 0;
    // A negative or non-finite step counts as no time, so it can neither lengthen a timer nor
    // spoil it.
    const double step = std::isfinite(elapsed) && elapsed > 0 ? elapsed : 0.0;

    double counted = step;
    if (ActiveBoostTimer > 0) {
        const double before = ActiveBoostTimer;
        ActiveBoostTimer -= step;
        // A long step counts the cooldown only from the ability's end; one in
        // which the ability does not end leaves nothing to count.
        if (static_cast<float>(step) > static_cast<float>(Definitions::MIN_OFFLINE_TIME))
            counted = std::max(0.0, step - before);
        // Has to come before the countdown below, which already takes counted off this new
        // cooldown in the same step.
        if (ActiveBoostTimer <= 0) BoostCooldownTimer = Definitions::CHARACTER_ABILITY_COOLDOWN;
    }
    BoostActive = ActiveBoostTimer > 0;
    // The countdown may end below zero, and the next step puts it back to 0. An idle timer
    // therefore swings between 0 and minus one step, and CanBoost accepts both.
    if (BoostCooldownTimer < 0) BoostCooldownTimer = 0;
    else BoostCooldownTimer -= counted;
    CanBoost = BoostCooldownTimer <= 0 && !(ActiveBoostTimer > 0);
}

// Relies on the table being in ascending order: each threshold reached overwrites Level, and the
// first one not reached gives NextLevel. With thresholds 0, 10 and 30 and an experience of 12,
// Level is that of 10 and NextLevel that of 30. Beyond the last threshold NextLevel keeps its
// previous value.
void Character::SetCharacterRarity() {
    for (const auto& [experience, level] : Definitions::ExperienceToCharacterRarityMapping) {
        if (Experience >= experience) {
            Level = level;
        } else {
            NextLevel = level;
            break;
        }
    }
}

// BoostActive and CanBoost follow at the next Update, but GetBoostAmount reads the timer itself,
// so the boost takes effect at once.
void Character::ActivateBoost() {
    if (!CanBoost) return;
    pryl::Tracking::TrackEvent("CharacterBoostUsed");
    ActiveBoostTimer = Definitions::CHARACTER_ABILITY_TIME;
}

double Character::GetBoostAmount(bool ignoreTimer, bool getNext) const {
    if (!(ActiveBoostTimer > 0) && !ignoreTimer) return 0;
    int level = static_cast<int>(Level) + (getNext ? 1 : 0);
    // The result is a factor above 1, while an idle ability gives 0. For a level value of 2 and
    // 0.5 per level it is (2 + 1) * 0.5 + 1 = 2.5, and 3 with getNext. ignoreTimer gives the
    // factor of an idle ability too.
    return (level + 1) * Definitions::CHARACTER_BOOST_PER_LEVEL + 1;
}

// ---- experience ------------------------------------------------------------------------

std::int32_t Character::GetTotalExperienceToNextLevel() const { return threshold(NextLevel) - threshold(Level); }

// For thresholds 10 and 30 and an experience of 16, 6 of 20 are gained, GetProgress gives 0.3 and
// GetExperienceNeeded 14.
std::int32_t Character::GetAlreadyGainedForNextLevel() const { return Experience - threshold(Level); }

double Character::GetProgress() const {
    // At the top level there is no next threshold: the bar stays full.
    if (Level == CharacterLevel::LEVEL_3) return 1;
    const std::int32_t total = GetTotalExperienceToNextLevel();
    // Guards the division when both levels have the same threshold or the next one has no entry.
    if (total <= 0) return 0;
    return static_cast<double>(GetAlreadyGainedForNextLevel()) / static_cast<double>(total);
}

std::int32_t Character::GetExperienceNeeded() const {
    return GetTotalExperienceToNextLevel() - GetAlreadyGainedForNextLevel();
}

bool Character::CanRankUp() const {
    // A character not found yet comes from a pack, not from spent experience.
    if (Level == CharacterLevel::LEVEL_3 || Level == CharacterLevel::LOCKED) return false;
    auto* data = pryl::LoadedTransactions();
    if (!data || !data->ContainsTransactionDefinition("Experience")) return false;
    const std::int32_t needed = GetExperienceNeeded();
    // Nothing missing means the copy is behind the item; no transaction of 0.
    return needed > 0 && data->GetItemAmount("Experience") >= needed;
}

bool Character::RankUp() {
    if (!CanRankUp()) return false;
    // Needs no null test, because CanRankUp has just found the data loaded.
    auto* data = pryl::LoadedTransactions();
    if (!data->ContainsTransactionDefinition(CharacterId)) {
        engine::Log::Warning("Character " + Quote(CharacterId) + " has no transaction; no rank up");
        return false;
    }
    // Sent before the transaction runs, so a refused rank up is tracked as well.
    pryl::Tracking::TrackEvent("UpgradedCharacter");
    const bool done = data->ExecuteTransaction(CharacterId, true, false, GetExperienceNeeded()) != nullptr;
    if (!done) engine::Log::Warning("Rank up of character " + Quote(CharacterId) + " was refused");
    // A step of no time: it fetches the new experience and level at once, so the caller does not
    // see the old ones until the next frame.
    Update(0);
    return done;
}

// ---- workplace ------------------------------------------------------------------------

void Character::Assign(Building* building, TransportRoute* route) {
    if (building && route) {
        engine::Log::Warning("Character " + Quote(CharacterId) + " assigned to a building and a route; the building is taken");
        route = nullptr;
    }
    if (building) pryl::Tracking::TrackEvent("AssignedCharacterToBuilding");
    else if (route) pryl::Tracking::TrackEvent("AssignedCharacterToTransport");
    else pryl::Tracking::TrackEvent("UnassignedCharacter");

    // Leave the old workplace. Saved ids that linked to nothing go too: the
    // player has moved the character.
    if (AssignedBuilding && AssignedBuilding->AssignedCharacter == this) {
        AssignedBuilding->AssignedCharacter = nullptr;
        AssignedBuilding->AssignedCharacterId.reset();
    }
    if (AssignedTransportRoute && AssignedTransportRoute->AssignedCharacter == this) {
        AssignedTransportRoute->AssignedCharacter = nullptr;
        AssignedTransportRoute->AssignedCharacterId.reset();
    }
    AssignedBuildingId.reset();
    AssignedTransportRouteId.reset();

    if (building) {
        // The displaced character must be detached before the pointer to it is overwritten. It
        // loses its link and saved id, but its ability timers run on, unlike after Unassign.
        if (Character* other = building->AssignedCharacter; other && other != this) {
            other->AssignedBuilding = nullptr;
            other->AssignedBuildingId.reset();
        }
        building->AssignedCharacter = this;
        building->AssignedCharacterId = CharacterId;
        AssignedBuildingId = building->BuildingId;
    } else if (route) {
        if (Character* other = route->AssignedCharacter; other && other != this) {
            other->AssignedTransportRoute = nullptr;
            other->AssignedTransportRouteId.reset();
        }
        route->AssignedCharacter = this;
        route->AssignedCharacterId = CharacterId;
        AssignedTransportRouteId = route->RouteId;
    }
    AssignedBuilding = building;
    AssignedTransportRoute = route;
}

// Ends a running ability and starts the full cooldown; a cooldown already under way is left alone.
// Moving directly to another workplace through Assign does not interrupt the ability.
void Character::Unassign() {
    Assign(nullptr, nullptr);
    if (ActiveBoostTimer > 0) {
        ActiveBoostTimer = 0;
        BoostCooldownTimer = Definitions::CHARACTER_ABILITY_COOLDOWN;
    }
}

// Reads the saved ids, not the links, so it also answers for a workplace that Init could not link.
// A building gives its untranslated key, a route gives finished text with the start zone in
// brackets when known. An unknown building gives null without trying the route.
std::optional<std::string> Character::GetWorkplaceLoca() const {
    if (AssignedBuildingId && !AssignedBuildingId->empty()) {
        const auto* building = Definitions::BUILDINGS.Find(*AssignedBuildingId);
        if (building) return building->LocaKey;
        return std::nullopt;
    }
    if (AssignedTransportRouteId && !AssignedTransportRouteId->empty()) {
        std::string text = pryl::LocaHelper::TranslateOrKey("CharacterSelectionWarehouse");
        if (auto zone = startZoneName(*AssignedTransportRouteId)) text += " (" + *zone + ")";
        return text;
    }
    return std::nullopt;
}

}  // namespace qel
