/*
 * Joins a saved character with its design record and shows both as bound values. build() fills
 * once what stays fixed for the card, Update() refreshes what depends on level and experience, and
 * LevelUp() ranks the character up and passes the news on. When the save lacks the character, the
 * card keeps its defaults and both methods do nothing.
 */
#include "game/screens/CharacterBase.h"

#include <algorithm>

#include "engine/Log.h"
#include "framework/LocaHelper.h"
#include "game/Character.h"
#include "game/CharacterDefinition.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/screens/CharacterOverview.h"
#include "game/screens/ShopInventoryHolderContext.h"
#include "game/screens/WorldMapRoot.h"

namespace qel::display {

namespace {

// Matches the record's own CharacterId, not the map key, and skips null entries. The shared
// pointer keeps the character alive for as long as the card holds it.
std::shared_ptr<Character> findCharacter(const std::string& id) {
    auto* game = QelGame::Instance();
    const auto* save = game ? game->SaveData().get() : nullptr;
    if (!save) return nullptr;
    for (const auto& [key, character] : save->Characters)
        if (character && character->CharacterId == id) return character;
    return nullptr;
}

}  // namespace

// The names are parts of translation keys and sprite names, so their spelling matters: CYCLE_SPEED
// leads to "CYCLE_SPEEDDescription" and "UI-CYCLE_SPEEDIcon".
std::string CharacterBase::BoostTypeName(BoostType type) {
    switch (type) {
        case BoostType::REDUCE_UPGRADE_COST:
            return "REDUCE_UPGRADE_COST";
        case BoostType::CYCLE_SPEED:
            return "CYCLE_SPEED";
    }
    return std::to_string(static_cast<int>(type));
}

namespace {

// Folds A to Z only; the bytes of accented letters pass unchanged, whatever the locale.
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Negative, 0 or positive as the invariant culture orders the texts: letters
// first without case, then lower case before upper case, then code units.
int compareNames(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (folded(a[i]) != folded(b[i])) return static_cast<unsigned char>(folded(a[i])) <
                                                         static_cast<unsigned char>(folded(b[i]))
                                                     ? -1
                                                     : 1;
    // Equal so far, so the shorter name goes first: "Rock" before "rocket".
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Reached only by names that differ in case at most: "mine" goes before "Mine".
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        const bool lowerA = a[i] >= 'a' && a[i] <= 'z';
        const bool lowerB = b[i] >= 'a' && b[i] <= 'z';
        if (lowerA != lowerB) return lowerA ? -1 : 1;
        return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
    }
    return 0;
}

}  // namespace

// Higher levels come first, and names only break ties. Equal level and name give false both ways,
// as a sort needs.
bool CharacterBase::ListedBefore(const CharacterBase& a, const CharacterBase& b) {
    if (a.Level.Get() != b.Level.Get()) return a.Level.Get() > b.Level.Get();
    return compareNames(a.LocalizedName, b.LocalizedName) < 0;
}

std::string CharacterBase::LevelNumber(CharacterLevel level) { return std::to_string(static_cast<int>(level)); }

CharacterBase::CharacterBase(const std::string& characterName, WorldMapRoot* root) : root(root) {
    build(characterName);
    Update(0);
}

// For derived cards: a virtual call made in this constructor would reach only this class's
// Update(), so the derived class makes the first update itself.
CharacterBase::CharacterBase(const std::string& characterName, DeferUpdate, WorldMapRoot* root) : root(root) {
    build(characterName);
}

CharacterBase::~CharacterBase() = default;

void CharacterBase::build(const std::string& characterName) {
    character = findCharacter(characterName);
    if (!character) return;
    character->Update(0);

    LocalizedName = pryl::LocaHelper::TranslateOrKey(characterName);
    Name = characterName;
    const CharacterDefinition* def = Definitions::CHARACTERS.Find(characterName);
    if (!def) {
        // A saved character the tables no longer know: its own effect, no picture.
        engine::Log::Warning("CharacterBase: no design record for character " + characterName);
        Effect = BoostTypeName(character->EffectType) + "Description";
        AbilityIcon = "UI-" + BoostTypeName(character->EffectType) + "Icon";
        return;
    }
    Effect = BoostTypeName(def->EffectType) + "Description";
    IsEventCharacter = def->IsEventCharacter;
    CharacterPackIcon = def->IsEventCharacter ? def->CharacterPack : std::string();
    AbilityIcon = "UI-" + BoostTypeName(def->EffectType) + "Icon";
    Icon = def->Image;
}

void CharacterBase::Update(float) {
    if (!character) return;
    const Character& c = *character;
    double now = c.GetBoostAmount(true, false);
    double next = c.GetBoostAmount(true, true);
    // A cost-reducing ability divides prices: show the factor applied to them.
    if (c.EffectType == BoostType::REDUCE_UPGRADE_COST) {
        // An amount of 1.25 shows as 0.8. Zero stays 0 instead of being divided by.
        now = now != 0 ? 1.0 / now : 0.0;
        next = next != 0 ? 1.0 / next : 0.0;
    }
    EffectAmount = now;
    NextEffectAmount = next;
    LevelPercentage = c.GetProgress();
    // Past the top threshold the character's difference goes negative:
    // nothing is missing there.
    ExpToNextLevel = static_cast<double>(std::max(0, c.GetExperienceNeeded()));
    CanRankUp = c.CanRankUp();
    // The shown level counts from 1, while the ring sprites use the raw enum value: value 0 shows
    // as level 1 with a sprite name ending in 0.
    Level = static_cast<int>(c.Level) + 1;
    RingBG = RingSprite + LevelNumber(c.Level);
    RingOverlay = RingOverlaySprite + LevelNumber(c.Level);
    MaxLevelReached = c.Level == CharacterLevel::LEVEL_3;
}

void CharacterBase::LevelUp() {
    if (!character) return;
    character->RankUp();
    // Refreshes the card before the overview hears of the change, so the overview finds the new
    // values. Without a root, a holder screen or an overview, nobody else is told.
    Update(0);
    auto* holder = root ? root->ShopHolderScreen() : nullptr;
    if (const auto& overview = holder ? holder->Characters.Get() : nullptr)
        overview->OnCharacterRankedUp(character->CharacterId);
}

}  // namespace qel::display
