/*
 * Keeps the shop's character cards, the experience count, the video offer and the rank-up badge in
 * step with the save and the loaded transactions. Construction reads the values that stay fixed
 * and builds the cards; after that Update ticks each card and derives the badge from how many can
 * rank up. Sorting reads values bound on the cards, so a card has to be updated before the list is
 * ordered. Without save data the list stays empty and the badge logic is skipped.
 */
#include "game/screens/CharacterOverview.h"

#include <algorithm>
#include <vector>

#include "engine/Log.h"
#include "framework/AppManagers.h"
#include "framework/Constants.h"
#include "framework/TransactionEngine.h"
#include "framework/LocaHelper.h"
#include "framework/PrylMain.h"
#include "framework/TransactionDefinition.h"
#include "game/Character.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/ShopInventoryHolderContext.h"

namespace qel::display {

namespace {

// 0 without data or without the item's definition (the lookup would raise).
int itemAmount(const char* item) {
    auto* data = pryl::LoadedTransactions();
    return data && data->ContainsTransactionDefinition(item) ? data->GetItemAmount(item) : 0;
}

}  // namespace

CharacterOverview::CharacterOverview(QelGameContext* root, const ShopInventoryHolderContext* holder)
    : root(root), holder(holder) {
    QelGame* game = root ? root->Model() : QelGame::Instance();
    if (game) saveData = game->SaveData();
    if (root) TurnOffAds = root->TurnOffAds.Get();

    VideoExperience = pryl::Constants::Instance().GetRemoteBool(VideoId, false, false);
    auto* data = pryl::LoadedTransactions();
    if (data && data->ContainsTransactionDefinition(VideoId)) {
        const auto definition = data->GetTransactionDefinition(VideoId);
        ExperienceVideoBonus = definition && definition->Result ? definition->Result->Amount : 0;
    } else {
        engine::Log::Warning("CharacterOverview: no transaction definition VideoExperience");
    }
    // The badge survives a restart because it is read back from the save here.
    if (saveData) NewCharacterUpgradeable = saveData->NewUpgradableCharacter;

    // TurnOffAds is passed on here, so it has to be set from the root beforehand.
    videoOffer = std::make_unique<RewardedVideoOffer>(*this, root, TurnOffAds);
    RefreshCharacters();
}

CharacterOverview::~CharacterOverview() = default;

void CharacterOverview::RefreshCharacters() {
    Characters.Clear();
    if (saveData)
        for (const auto& [id, character] : saveData->Characters)
            if (character && character->Level != CharacterLevel::LOCKED)
                Characters.Add(std::make_shared<CharacterBase>(character->CharacterId, root));
    OrderCharacters();
    // Counts LOCKED characters too: with 10 saved and 4 of them LOCKED, the list has 6 cards and
    // the total is 10.
    TotalCharacters = saveData ? static_cast<int>(saveData->Characters.size()) : 0;
    Experience = itemAmount(ExperienceItem);
}

void CharacterOverview::OrderCharacters() {
    // The copy holds a reference to each card, so the cards outlive the Clear below and go back in
    // as the same objects.
    std::vector<std::shared_ptr<CharacterBase>> cards(Characters.begin(), Characters.end());
    std::stable_sort(cards.begin(), cards.end(),
                     [](const auto& a, const auto& b) { return CharacterBase::ListedBefore(*a, *b); });
    Characters.Clear();
    for (auto& card : cards) Characters.Add(std::move(card));
}

void CharacterOverview::OnCharacterRankedUp(const std::string& characterId) {
    for (const auto& card : Characters)
        if (card && card->Name.Get() == characterId) card->Update(0);
    OrderCharacters();
}

void CharacterOverview::Update(float elapsed) {
    Experience = itemAmount(ExperienceItem);
    int ready = 0;
    for (const auto& card : Characters) {
        if (!card) continue;
        card->Update(elapsed);
        if (card->CanRankUp.Get()) ++ready;
    }
    if (saveData) {
        const bool tabShown = holder && holder->CharactersDisplayed.Get();
        // Compares with the previous count before it is overwritten below. Stored 2, now 3, tab
        // hidden: the badge rises. With the tab shown the 3 is stored silently, so closing the tab
        // doesn't raise it later for the same characters.
        if (saveData->UpgradeableCharacterCount < ready && !tabShown) {
            saveData->NewUpgradableCharacter = true;
            NewCharacterUpgradeable = true;
        }
        saveData->UpgradeableCharacterCount = ready;
    }
    videoOffer->Update(elapsed);
    if (VideoExperience.Get()) {
        VideoExperienceAdAvailable = itemAmount(VideoId) > 0;
        // The countdown text is refreshed only while no video is in stock; otherwise it keeps its
        // last value.
        if (!VideoExperienceAdAvailable.Get())
            if (auto* data = pryl::LoadedTransactions())
                TimeToVideoAvailable = pryl::LocaHelper::AsTimeString(
                    static_cast<float>(data->GetTimeToNextChange(VideoId)), true, false, false);
    }
}

void CharacterOverview::OnPlayAd() { videoOffer->Play(); }

void CharacterOverview::ClearNewUpgradableCharacterBadge() {
    // Both copies must go: a flag left in the save would bring the badge back when the next
    // overview is constructed.
    if (saveData) saveData->NewUpgradableCharacter = false;
    NewCharacterUpgradeable = false;
}

}  // namespace qel::display
