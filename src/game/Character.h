#pragma once
// A guild member in the save: experience, level, ability timers and the
// workplace. The workplace objects and the design record are runtime links,
// never written; SaveLinker (or Init) rebuilds them from the saved ids.
//
// Experience lives in the data manager's items: the item named CharacterId
// is the character's own, "Experience" is the player's spendable pool.
// Experience here is a copy that Update refreshes.
//
// Ability: ready (CanBoost) -> running 600 s (BoostActive) -> cooldown
// 3600 s -> ready. Unassigning ends a running ability and starts the
// cooldown. A step longer than 150 s that ends the ability counts the
// cooldown only from the ability's end; a shorter one counts the whole step.
//
// Workplace: one building or one route at most, and one character per
// workplace; Assign keeps both sides of the link (and the saved ids) in step.
//
// Main thread only.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/JsonFwd.h"
#include "game/BoostType.h"
#include "game/CharacterLevel.h"

namespace qel {

class Building;
class QelGameSave;
class TransportRoute;
struct CharacterDefinition;

class Character {
public:
    Character() = default;
    // A new character of that design: its id and effect come from the record.
    explicit Character(const CharacterDefinition& def);

    // Also the name of the character's experience item.
    std::string CharacterId;
    // Copied from the experience item every tick.
    std::int32_t Experience = -100;
    // Kept in the format; nothing writes it.
    double ExpToNextLevel = 0;
    CharacterLevel Level = CharacterLevel::LOCKED;
    CharacterLevel NextLevel = CharacterLevel::LEVEL_0;
    double ActiveBoostTimer = 0;
    double BoostCooldownTimer = 0;
    bool CanBoost = false;
    bool BoostActive = false;
    BoostType EffectType = BoostType::REDUCE_UPGRADE_COST;
    std::optional<std::string> AssignedBuildingId;
    std::optional<std::string> AssignedTransportRouteId;

    // Runtime links: at most one is set.
    Building* AssignedBuilding = nullptr;
    TransportRoute* AssignedTransportRoute = nullptr;

    // The design record; null until linked.
    const CharacterDefinition* Definition() const { return definition; }

    // Links the design record and the saved workplace: the first world, in
    // save order, whose routes (then whose buildings) hold the id. An id that
    // matches nothing, or a workplace another character already holds, leaves
    // the character unlinked with its id saved (logged).
    void Init(QelGameSave& save);

    // One step: experience and level from the items, then the ability's run
    // and cooldown. The character screens call it with 0 to refresh. A step
    // that is negative or not finite counts as 0.
    void Update(float elapsed);
    // Level and NextLevel from Experience; at the top level NextLevel stays.
    void SetCharacterRarity();

    // Starts the ability (600 s) when it is ready; tracks "CharacterBoostUsed".
    // BoostActive and CanBoost follow at the next Update.
    void ActivateBoost();

    // Strength of the ability: (level + 1, +1 more for the next level) x 0.5 + 1
    // while it runs or when ignoreTimer (screen previews); 0 otherwise.
    double GetBoostAmount(bool ignoreTimer, bool getNext) const;

    // Experience between the current level's threshold and the next one's.
    std::int32_t GetTotalExperienceToNextLevel() const;
    // Experience gained since the current level's threshold.
    std::int32_t GetAlreadyGainedForNextLevel() const;
    // Gained / total, 0..1; 1 at the top level (no next threshold).
    double GetProgress() const;
    // Experience still missing to the next level.
    std::int32_t GetExperienceNeeded() const;

    // The spendable "Experience" covers what is missing, something is
    // missing, the character has been found (not LOCKED) and the top level is
    // not reached. False without a data manager.
    bool CanRankUp() const;
    // Spends the missing experience on the character (its transaction, buy,
    // not consume) and reads the new level at once; tracks "UpgradedCharacter".
    // Nothing when CanRankUp is false. True when the transaction went through.
    bool RankUp();

    // Moves the character to the building, or the route, or (neither) out of
    // work. The character leaves its old workplace; a character working at
    // the new one loses it (its ability keeps running). A running ability is
    // not touched. Given both, the building is taken. Tracks
    // "AssignedCharacterToBuilding", "AssignedCharacterToTransport" or
    // "UnassignedCharacter".
    void Assign(Building* building, TransportRoute* route);
    // Out of work; a running ability ends and the 3600 s cooldown starts.
    void Unassign();
    // A building or a route is assigned.
    bool IsWorking() const { return AssignedBuilding || AssignedTransportRoute; }

    // What the workplace is called: a building's LocaKey (a text key); for a
    // route the finished text "<CharacterSelectionWarehouse> (<start zone>)";
    // nullopt when the character works nowhere. The screen localises a key
    // and shows a finished text unchanged.
    std::optional<std::string> GetWorkplaceLoca() const;

private:
    friend class SaveLinker;

    // Drops this character's links (and the workplace's link back to it).
    void clearLinks();

    const CharacterDefinition* definition = nullptr;
    // The experience seen at the last update; none yet, so the first update
    // always works out the level.
    std::int32_t lastExperience = std::numeric_limits<std::int32_t>::min();
};

JSON_FIELDS(Character, CharacterId, Experience, ExpToNextLevel, Level, NextLevel, ActiveBoostTimer,
            BoostCooldownTimer, CanBoost, BoostActive, EffectType, AssignedBuildingId, AssignedTransportRouteId)

}  // namespace qel
