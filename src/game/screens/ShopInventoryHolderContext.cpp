#include "game/screens/ShopInventoryHolderContext.h"

#include <memory>

#include "framework/GenericPopupContext.h"
#include "framework/PopupManager.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/TutorialContext.h"
#include "platform/Tracking.h"

namespace qel::display {

ShopInventoryHolderContext::ShopInventoryHolderContext(QelGameContext* root) : root(root) {
    Characters = std::make_shared<CharacterOverview>(root, this);
}

void ShopInventoryHolderContext::TutorialUpdate() {
    auto* game = root ? root->Model() : nullptr;
    const auto* save = game ? game->SaveData().get() : nullptr;
    if (!save) return;
    const int step = static_cast<int>(save->TutorialEnumStep);
    ShopUnlocked = step >= TutorialContext::FinishedStep;
    InventoryUnlocked = step > static_cast<int>(TutorialEnum::FTUE_BACK_TO_FOREST_GUILD_CHEST);
    CharactersUnlocked = step > static_cast<int>(TutorialEnum::FTUE_WAIT_FOR_GUILD_MEMBERS);
    InventoryHighlight = step == static_cast<int>(TutorialEnum::FTUE_OPEN_GUILD_CHEST);
}

void ShopInventoryHolderContext::Update(float elapsed) {
    if (const auto& characters = Characters.Get()) characters->Update(elapsed);
}

void ShopInventoryHolderContext::open(Tab tab) {
    TutorialUpdate();
    pryl::PopupManager* popups = root ? root->PopupManager() : nullptr;
    const bool unlocked = tab == Tab::Shop ? ShopUnlocked.Get()
                          : tab == Tab::Inventory ? InventoryUnlocked.Get()
                                                  : CharactersUnlocked.Get();
    if (!unlocked) {
        if (popups)
            popups->OpenPopup(pryl::GenericPopupContext::PopupName,
                              std::make_shared<pryl::GenericPopupContext>(popups, "GenericLockedTitle",
                                                                          "GenericLockedText"));
        return;
    }
    if (popups) {
        popups->CloseTopPopup();
        popups->OpenPopup(PopupName, nullptr);
    }
    ShopDisplayed = tab == Tab::Shop;
    InventoryDisplayed = tab == Tab::Inventory;
    CharactersDisplayed = tab == Tab::Characters;
    switch (tab) {
        case Tab::Shop:
            pryl::Tracking::TrackEvent("Open_Shop");
            break;
        case Tab::Inventory:
            pryl::Tracking::TrackEvent("Open_Inventory");
            if (auto* game = root->Model(); game && game->SaveData() &&
                                            game->SaveData()->TutorialEnumStep == TutorialEnum::FTUE_OPEN_GUILD_CHEST) {
                if (const auto& tutorial = root->Tutorial.Get())
                    tutorial->SetTutorialStep(TutorialEnum::FTUE_OPEN_GUILD_CHEST2, true);
                game->SaveData()->NewItemInInventory = false;
            }
            break;
        case Tab::Characters:
            if (const auto& characters = Characters.Get()) characters->ClearNewUpgradableCharacterBadge();
            pryl::Tracking::TrackEvent("Open_Characters");
            break;
    }
}

}  // namespace qel::display
