#include "game/screens/InventoryCharacterBundleContext.h"

#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/OrderedMap.h"
#include "framework/DataManager.h"
#include "framework/PopupManager.h"
#include "framework/PrylMain.h"
#include "game/Definitions.h"
#include "game/screens/CharacterBundleContext.h"
#include "game/screens/QelGameContext.h"

namespace qel::display {

namespace {

using Amounts = engine::OrderedMap<std::string, std::int32_t>;

pryl::DataManager* data() {
    auto* app = pryl::PrylMain<>::Instance();
    auto* manager = app ? app->DataManager() : nullptr;
    return manager && manager->CurrentData ? manager : nullptr;
}

void loadingOff() {
    if (auto* root = QelGameContext::Instance()) root->IsLoading = false;
}

void showCharacters(const Amounts& before, const pryl::DataManager::TransactionResults& rolled,
                    const std::string& icon, const std::string& popup) {
    auto* manager = data();
    auto bundle = std::make_shared<CharacterBundleContext>(icon);
    for (const auto& result : rolled) {
        if (!result || !result->Type) continue;
        const std::string& id = *result->Type;
        const std::int32_t* had = before.Find(id);
        if (!had) continue;
        const CharacterLevel was = Definitions::GetCharacterLevelForExperience(*had);
        const CharacterLevel got = Definitions::GetCharacterLevelForExperience(result->Amount);
        const bool rises = static_cast<int>(was) < static_cast<int>(got);
        const bool isNew = rises && was == CharacterLevel::LOCKED;
        const bool isRankUp = rises && was != CharacterLevel::LOCKED;
        const bool isDuplicate = !rises;
        if (isDuplicate && manager) manager->ExecuteTransaction(id, false, true, result->Amount);
        bundle->Characters.Add(std::make_shared<CharacterBundleElementContext>(id, isNew, isDuplicate, isRankUp, got));
    }
    loadingOff();
    auto* root = QelGameContext::Instance();
    if (auto* popups = root ? root->PopupManager() : nullptr) popups->OpenPopup(popup, bundle);
}

}  // namespace

void InventoryCharacterBundleContext::RollCharacterBundle(const std::string& transactionId, bool /*triggerAnim*/,
                                                          const std::string& icon) {
    RollCharacterBundleShownIn(transactionId, icon, icon.empty() ? BundlePopup : SinglePopup);
}

void InventoryCharacterBundleContext::RollCharacterBundleShownIn(const std::string& transactionId,
                                                                 const std::string& icon,
                                                                 const std::string& resultPopup) {
    auto* manager = data();
    if (!manager || !manager->ContainsTransactionDefinition(transactionId)) {
        engine::Log::Warning("Character pack cannot be opened: " + transactionId);
        loadingOff();
        return;
    }
    Amounts before;
    for (const auto& def : manager->GetTransactionDefinitionsWithTags({"Character", "EventCharacter"}))
        if (def) before.Set(def->Id(), manager->GetItemAmount(def->Id()));

    manager->ExecuteTransactionAsync(transactionId, false, true,
                                     [before, icon, resultPopup](std::optional<pryl::DataManager::TransactionResults> results) {
        auto* manager = data();
        if (!manager || !results || results->empty()) {
            engine::Log::Warning("RandomLoot Roll failed!");
            loadingOff();
            return;
        }
        // A pack rolls characters directly or groups (rarities) that roll
        // them in turn.
        pryl::DataManager::TransactionResults characters;
        std::vector<std::string> groups;
        for (const auto& result : *results) {
            if (!result || !result->Type) continue;
            if (before.Contains(*result->Type)) characters.push_back(result);
            else if (manager->ContainsTransactionDefinition(*result->Type)) groups.push_back(*result->Type);
        }
        if (groups.empty()) {
            showCharacters(before, characters, icon, resultPopup);
            return;
        }
        manager->ExecuteTransactionAsync(
            groups, false, true,
            [before, icon, resultPopup, characters](std::optional<pryl::DataManager::TransactionResults> rolled) mutable {
                if (rolled)
                    for (const auto& result : *rolled) characters.push_back(result);
                if (characters.empty()) {
                    engine::Log::Warning("RandomLoot Roll failed!");
                    loadingOff();
                    return;
                }
                showCharacters(before, characters, icon, resultPopup);
            });
    });
}

}  // namespace qel::display
