#pragma once
// Opening a character pack: one unit of the pack is consumed, its random
// results (rarity groups) are opened in turn, and every character they yield
// is classified against the amounts the characters had before the pack:
//
//   new        the character was locked and the roll gives it a level
//   rank-up    the roll's experience alone is a higher level than it had
//   duplicate  otherwise; the rolled experience is taken back at once by
//              consuming the character that many times, which pays out what
//              the design gives for a duplicate
//
// The levels compare the experience of the roll alone (not the new total)
// with the experience held before. A pack result that is itself a character
// is taken as rolled; every other result type is a group and is opened once,
// whatever its amount. A rolled id that is no character ("Character" or
// "EventCharacter" tag) is a design fault: it is logged and left out.
//
// The random rolls are the data manager's (local with its random source, or
// the back end's after a cloud save), so `done` runs now or in a later frame.
// A roll that yields nothing, or whose execution fails (no pack owned), logs
// "RandomLoot Roll failed!" and answers nullopt.
//
// The screens show the result (the inventory's pack rows); the save
// migration opens a leftover tutorial pack with no screen at all.
// Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/CharacterLevel.h"

namespace qel {

struct RolledCharacter {
    std::string CharacterId;
    bool IsNew = false;
    bool IsDuplicate = false;
    bool IsRankUp = false;
    CharacterLevel RolledLevel = CharacterLevel::LOCKED;
    // The experience the roll gave (taken back again for a duplicate).
    std::int32_t Experience = 0;
};

class CharacterPackRoll {
public:
    using Result = std::optional<std::vector<RolledCharacter>>;
    using Done = std::function<void(Result)>;

    // `done` may be empty (nothing to show).
    static void Roll(const std::string& packId, Done done);
};

}  // namespace qel
