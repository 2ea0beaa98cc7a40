#pragma once
// The card of one guild member: name, picture, effect and its size at this
// level and the next, the level ring, progress to the next level and the
// rank-up button. The character overview, the pack results and the
// character tabs of buildings and routes show it.
//
// A card for an id the save does not hold stays empty: no name, no picture,
// no update. The card's effect is the factor applied: a cost-reducing
// character shows the reciprocal (1 / 1.5 at LEVEL_0), a speed one 1.5.
//
// A subclass whose own Update must run at construction uses the deferring
// constructor and runs it at the end of its own (C++ would otherwise call
// this class's update from the base constructor). Main thread only.
#include <memory>
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/BoostType.h"
#include "game/CharacterLevel.h"

namespace qel {
class Character;
}

namespace qel::display {

class WorldMapRoot;

class CharacterBase : public pryl::UpdatedContext {
public:
    static constexpr const char* RingSprite = "UI-Collectibles_Ring";
    static constexpr const char* RingOverlaySprite = "UI-Collectibles_LevelOverlay";

    // The card of the first saved character with that id, updated with 0 s.
    // root: the root screen model whose shop overview a rank-up re-sorts; may be null.
    explicit CharacterBase(const std::string& characterName, WorldMapRoot* root = nullptr);
    ~CharacterBase() override;

    // ---- bound, in declaration order ------------------------------------------
    engine::binding::Property<std::string> Name{this, "Name"};
    engine::binding::Property<std::string> Effect{this, "Effect"};
    engine::binding::Property<double> EffectAmount{this, "EffectAmount", 0.0};
    engine::binding::Property<double> NextEffectAmount{this, "NextEffectAmount", 0.0};
    engine::binding::Property<std::string> Icon{this, "Icon"};
    // Nothing sets it.
    engine::binding::Property<std::string> RankName{this, "RankName"};
    engine::binding::Property<int> Level{this, "Level", 0};
    engine::binding::Property<std::string> RingBG{this, "RingBG"};
    engine::binding::Property<std::string> RingOverlay{this, "RingOverlay"};
    engine::binding::Property<std::string> AbilityIcon{this, "AbilityIcon"};
    engine::binding::Property<bool> IsEventCharacter{this, "IsEventCharacter", false};
    engine::binding::Property<std::string> CharacterPackIcon{this, "CharacterPackIcon"};
    engine::binding::Property<double> LevelPercentage{this, "LevelPercentage", 0.0};
    engine::binding::Property<double> ExpToNextLevel{this, "ExpToNextLevel", 0.0};
    engine::binding::Property<bool> CanRankUp{this, "CanRankUp", false};
    engine::binding::Property<bool> MaxLevelReached{this, "MaxLevelReached", false};

    engine::binding::Command LevelUpCommand{this, "LevelUp", [this] { LevelUp(); }};

    // The localised name; the sort key for names.
    std::string LocalizedName;

    // Effect, progress, level and rings from the saved character.
    void Update(float elapsed) override;
    // Spends the missing experience on the character, refreshes the card and
    // re-sorts the shop's character overview.
    void LevelUp();

    // The saved character; null for an id the save does not hold.
    const std::shared_ptr<Character>& SavedCharacter() const { return character; }

    // The member name of the effect kind, as texts built from it use it.
    static std::string BoostTypeName(BoostType type);
    // The lists' order: the bound Level descending, then LocalizedName
    // ascending as the invariant culture compares texts (letters before case:
    // "apple" < "banana" < "Banana" < "cherry"). Used with a stable sort.
    static bool ListedBefore(const CharacterBase& a, const CharacterBase& b);
    // The number in sprite names: -1 for LOCKED to 3 for LEVEL_3.
    static std::string LevelNumber(CharacterLevel level);

protected:
    struct DeferUpdate {};
    // Steps 1 to 3 of the card: the subclass runs its own Update at the end
    // of its constructor.
    CharacterBase(const std::string& characterName, DeferUpdate, WorldMapRoot* root);

    std::shared_ptr<Character> character;
    WorldMapRoot* Root() const { return root; }

private:
    void build(const std::string& characterName);

    WorldMapRoot* root;
};

}  // namespace qel::display
