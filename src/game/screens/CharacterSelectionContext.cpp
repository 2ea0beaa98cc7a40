/*
 * Splits the unlocked characters of the save into the one working at the tab's target and a sorted
 * list of the rest. Each refresh builds new cards and parks the old ones in a retired list, which
 * the next Update empties before it ticks the current cards.
 */
#include "game/screens/CharacterSelectionContext.h"

#include <algorithm>

#include "game/Character.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/screens/WorldMapRoot.h"

namespace qel::display {

CharacterSelectionContext::CharacterSelectionContext(WorldMapRoot* root, Building* building, TransportRoute* transport)
    : root(root),
      building(building), transport(transport), isBuilding(building != nullptr),
      isTransport(building == nullptr && transport != nullptr) {
    RefreshCharacters();
}

void CharacterSelectionContext::RefreshCharacters() {
    // Appends instead of replacing, so two refreshes within one frame keep both sets of old cards
    // alive.
    retired.insert(retired.end(), Characters.begin(), Characters.end());
    if (const auto& assigned = AssignedCharacter.Get()) retired.push_back(assigned);
    Characters.Clear();
    CharacterAssignedHere = false;
    AssignedCharacter = nullptr;

    QelGame* game = root ? root->GameModel() : QelGame::Instance();
    const auto* save = game ? game->SaveData().get() : nullptr;
    if (!save) return;

    Building* const targetBuilding = TargetBuilding();
    TransportRoute* const targetRoute = TargetRoute();
    std::vector<std::shared_ptr<BuildingCharacterContext>> cards;
    for (const auto& [id, character] : save->Characters) {
        if (!character || character->Level == CharacterLevel::LOCKED) continue;
        auto card = std::make_shared<BuildingCharacterContext>(character->CharacterId, targetBuilding, targetRoute, this);
        // The flags guard against null matching null: without a target, a character with no
        // assigned building would otherwise count as working here.
        const bool here = (isBuilding && character->AssignedBuilding == targetBuilding) ||
                          (isTransport && character->AssignedTransportRoute == targetRoute);
        if (here) {
            card->IsCurrentSelected = true;
            AssignedCharacter = card;
            CharacterAssignedHere = true;
        } else {
            cards.push_back(std::move(card));
        }
    }
    // The assigned card never enters this vector, so it takes no part in the order.
    std::stable_sort(cards.begin(), cards.end(),
                     [](const auto& a, const auto& b) { return CharacterBase::ListedBefore(*a, *b); });
    for (auto& card : cards) Characters.Add(std::move(card));
}

void CharacterSelectionContext::Update(float elapsed) {
    retired.clear();
    for (const auto& card : Characters)
        if (card) card->Update(elapsed);
    // Holds its own reference, so the card stays alive through its Update even if the property
    // changes meanwhile.
    if (const auto assigned = AssignedCharacter.Get()) assigned->Update(elapsed);
}

}  // namespace qel::display
