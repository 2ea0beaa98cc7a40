/*
 * Opens character packs, from an inventory row or for a caller without one. OnUse prepares the
 * root, starts the roll and refreshes the section; the roll's callback turns the rolled characters
 * into a bundle and hands it to a popup. The callback reaches the root through a weak reference
 * and keeps its own copies of the strings, so it depends on neither the row nor the root still
 * existing.
 */
#include "game/screens/InventoryCharacterBundleContext.h"

#include <memory>
#include <utility>

#include "framework/PopupManager.h"
#include "game/CharacterPackRoll.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/TutorialEnum.h"
#include "game/screens/CharacterBundleContext.h"
#include "game/screens/InventoryCategoryContext.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/TutorialContext.h"

namespace qel::display {

InventoryCharacterBundleContext::InventoryCharacterBundleContext(QelGameContext* gameContext,
                                                                 InventoryCategoryContext* categoryContext,
                                                                 const std::string& title, const std::string& icon,
                                                                 std::int32_t amount, const std::string& transactionId)
    : pryl::InventoryItemContext(categoryContext, title, icon, amount, transactionId),
      root(gameContext),
      category(categoryContext) {
    // An id without a resource leaves Description at its default.
    if (const auto* resource = Definitions::RESOURCES.Find(transactionId)) Description = resource->Description;
}

void InventoryCharacterBundleContext::OnUse() {
    // The refresh below (or one of the items the roll adds) may drop this row.
    const auto self = category ? category->Hold(this) : nullptr;
    // Read before the roll, so that the last line needs no member of this row.
    auto* categoryToRefresh = category;
    if (root) {
        // Must come before the roll, whose callback switches the indicator off: if the answer
        // arrived during the call, the reverse order would leave it on.
        root->IsLoading = true;
        auto* game = root->Model();
        const auto& save = game ? game->SaveData() : nullptr;
        if (save && save->TutorialEnumStep == TutorialEnum::FTUE_OPEN_GUILD_CHEST2)
            if (const auto& tutorial = root->Tutorial.Get()) tutorial->NextTutorialStep();
    }
    // The id and the icon may be references into this row, which is one more reason for self to
    // live until the call returns.
    RollCharacterBundle(root, TransactionId, true, Icon.Get());
    if (categoryToRefresh) categoryToRefresh->Refresh();
}

void InventoryCharacterBundleContext::RollCharacterBundle(QelGameContext* root, const std::string& transactionId,
                                                          bool triggerAnim, const std::string& icon) {
    if (triggerAnim) {
        RollCharacterBundleShownIn(root, transactionId, icon, BundlePopup);
        return;
    }
    // The migration's opening: nothing shown, and the root is left alone.
    CharacterPackRoll::Roll(transactionId, nullptr);
}

void InventoryCharacterBundleContext::RollCharacterBundleShownIn(QelGameContext* root,
                                                                 const std::string& transactionId,
                                                                 const std::string& icon,
                                                                 const std::string& resultPopup) {
    // The reference stays empty for a null root, and also for a root that no shared_ptr owns; the
    // roll then still runs, but no popup opens.
    std::weak_ptr<QelGameContext> rootRef;
    if (root) rootRef = root->weak_from_this();
    CharacterPackRoll::Roll(transactionId, [rootRef, icon, resultPopup](CharacterPackRoll::Result rolled) {
        const auto root = rootRef.lock();
        // Comes before the test for a failed roll, so that a failure also ends the loading state.
        if (root) root->IsLoading = false;
        if (!rolled) return;
        auto bundle = std::make_shared<CharacterBundleContext>(icon, rootRef);
        for (const auto& character : *rolled)
            bundle->Characters.Add(std::make_shared<CharacterBundleElementContext>(
                character.CharacterId, character.IsNew, character.IsDuplicate, character.IsRankUp,
                character.RolledLevel));
        // A root that went away before the answer, or one without a popup manager, means the
        // bundle is dropped unseen; the roll has already taken place.
        if (auto* popups = root ? root->PopupManager() : nullptr) popups->OpenPopup(resultPopup, bundle);
    });
}

}  // namespace qel::display
