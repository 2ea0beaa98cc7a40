/*
 * Ends a pack result once, whether the close command or the popup manager starts it. The
 * constructor listens for closed popups, and the handler narrows that signal to this result before
 * it calls Close. Close then runs in a fixed order: popups, shop overview, achievement count,
 * tutorial. The closed flag is shared by both ways in and makes the second one a no-op.
 */
#include "game/screens/CharacterBundleContext.h"

#include <utility>

#include "framework/PopupManager.h"
#include "game/QelBonusManager.h"
#include "game/QelBonusType.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/TutorialEnum.h"
#include "game/screens/CharacterOverview.h"
#include "game/screens/InventoryCharacterBundleContext.h"
#include "game/screens/QelGameContext.h"

namespace qel::display {

CharacterBundleContext::CharacterBundleContext(std::string productPackImage, std::weak_ptr<QelGameContext> rootIn)
    : root(std::move(rootIn)) {
    ProductPackImage = std::move(productPackImage);
    const auto root = this->root.lock();
    if (auto* popups = root ? root->PopupManager() : nullptr)
        popupClosed = popups->PopupClosed.Connect([this](const std::string& popup) { onPopupClosed(popup); });
}

void CharacterBundleContext::onPopupClosed(const std::string& popup) {
    if (closed) return;
    if (popup != InventoryCharacterBundleContext::BundlePopup && popup != InventoryCharacterBundleContext::SinglePopup)
        return;
    const auto root = this->root.lock();
    // Other results open under the same two popup names, so the name alone can't tell them apart;
    // the context pointer does.
    auto* popups = root ? root->PopupManager() : nullptr;
    // Only the result this popup showed.
    if (!popups || popups->PopupContext(popup).get() != this) return;
    Close();
}

void CharacterBundleContext::Close() {
    if (closed) return;
    // Set before ClosePopup below, which can report the closing back through onPopupClosed;
    // otherwise Close would enter itself again.
    closed = true;
    popupClosed.Disconnect();
    const auto root = this->root.lock();
    auto* popups = root ? root->PopupManager() : nullptr;
    if (popups) {
        popups->ClosePopup(InventoryCharacterBundleContext::BundlePopup);
        popups->ClosePopup(InventoryCharacterBundleContext::SinglePopup);
    }
    const auto& holder = root ? root->ShopHolder.Get() : nullptr;
    if (const auto& overview = holder ? holder->Characters.Get() : nullptr) overview->RefreshCharacters();

    // With the root already gone, the running game still gets the achievement count; only the
    // steps that need the root drop out.
    QelGame* game = root ? root->Model() : QelGame::Instance();
    if (auto* bonus = game ? game->BonusManager() : nullptr) bonus->UpdateBonus(QelBonusType::GuildMembersAchievement, "");

    const auto* save = game ? game->SaveData().get() : nullptr;
    // Compares the steps by their numeric order, so a tutorial already at or past this step is
    // never set back.
    if (save && static_cast<int>(save->TutorialEnumStep) < static_cast<int>(TutorialEnum::FTUE_ASSIGN_CHARACTER)) {
        if (const auto& tutorial = root ? root->Tutorial.Get() : nullptr)
            tutorial->SetTutorialStep(TutorialEnum::FTUE_ASSIGN_CHARACTER, true);
        if (popups) popups->CloseAllPopups();
    }
}

}  // namespace qel::display
