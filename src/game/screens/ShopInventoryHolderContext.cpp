/*
 * Holds the shop, inventory and character tabs of one popup and decides which of them may be
 * shown. The gates come from the saved tutorial step; TutorialUpdate recomputes them, and open,
 * select and ToggleInventory call it first so that a choice does not rest on an old step. The Open
 * methods bring the popup up and then hand over to the Toggle methods, which switch the tab. Two
 * tutorial steps also move with the popup: showing the inventory advances one, and closing the
 * popup takes it back.
 */
#include "game/screens/ShopInventoryHolderContext.h"

#include <memory>

#include "engine/Log.h"
#include "framework/GenericPopupContext.h"
#include "framework/KeyNotFoundError.h"
#include "framework/PopupManager.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/TutorialContext.h"
#include "framework/Tracking.h"

namespace qel::display {

namespace {
constexpr int step(TutorialEnum s) { return static_cast<int>(s); }
}  // namespace

ShopInventoryHolderContext::ShopInventoryHolderContext(QelGameContext* gameContext) : gameContext(gameContext) {
    // Only this error is caught. Shop then stays null, which Update and Discard test for, and the
    // other two tabs are still built.
    try {
        Shop = std::make_shared<ShopContext>(gameContext);
    } catch (const pryl::KeyNotFoundError& e) {
        // A configuration fault (a premium pack or a row's definition is
        // missing): the popup opens without its shop tab.
        engine::Log::Error(std::string("ShopInventoryHolderContext: the shop cannot be built: ") + e.what());
    }
    Inventory = std::make_shared<InventoryContext>(gameContext);
    Characters = std::make_shared<CharacterOverview>(gameContext, this);
}

ShopInventoryHolderContext::~ShopInventoryHolderContext() = default;

int ShopInventoryHolderContext::tutorialStep() const {
    auto* game = gameContext ? gameContext->Model() : nullptr;
    const auto* save = game ? game->SaveData().get() : nullptr;
    // Without a game or a save the tutorial counts as finished, so the shop is not locked.
    return save ? step(save->TutorialEnumStep) : TutorialContext::FinishedStep;
}

void ShopInventoryHolderContext::TutorialUpdate() {
    const int s = tutorialStep();
    ShopUnlocked = s >= TutorialContext::FinishedStep;
    // Strictly greater: the step named here still keeps the inventory locked and a later one opens
    // it, as with the characters below. The shop opens on reaching its step.
    InventoryUnlocked = s > step(TutorialEnum::FTUE_BACK_TO_FOREST_GUILD_CHEST);
    CharactersUnlocked = s > step(TutorialEnum::FTUE_WAIT_FOR_GUILD_MEMBERS);
    InventoryHighlight = s == step(TutorialEnum::FTUE_OPEN_GUILD_CHEST);
}

void ShopInventoryHolderContext::Update(float elapsed) {
    if (const auto& shop = Shop.Get()) shop->Update(elapsed);
    if (const auto& inventory = Inventory.Get()) inventory->Update(elapsed);
    if (const auto& characters = Characters.Get()) characters->Update(elapsed);
}

bool ShopInventoryHolderContext::unlocked(Tab tab) const {
    switch (tab) {
        case Tab::Shop:
            return ShopUnlocked.Get();
        case Tab::Inventory:
            return InventoryUnlocked.Get();
        case Tab::Characters:
            return CharactersUnlocked.Get();
    }
    return false;
}

void ShopInventoryHolderContext::showLocked() const {
    auto* popups = gameContext ? gameContext->PopupManager() : nullptr;
    if (!popups) return;
    popups->OpenPopup(pryl::GenericPopupContext::PopupName,
                      std::make_shared<pryl::GenericPopupContext>(popups, "GenericLockedTitle", "GenericLockedText"));
}

void ShopInventoryHolderContext::open(Tab tab) {
    // The gates as of now, not as of the last frame.
    TutorialUpdate();
    // Tested before the popup is touched, so a locked tab leaves the current popup open and only
    // adds the locked message.
    if (!unlocked(tab)) {
        showLocked();
        return;
    }
    if (auto* popups = gameContext ? gameContext->PopupManager() : nullptr) {
        popups->CloseTopPopup();
        popups->OpenPopup(PopupName, nullptr);
    }
    // The Toggle methods send the tracking events, so open sends none itself.
    switch (tab) {
        case Tab::Shop:
            ToggleShop();
            break;
        case Tab::Inventory:
            ToggleInventory();
            break;
        case Tab::Characters:
            ToggleCharacters();
            break;
    }
}

void ShopInventoryHolderContext::OpenShop() { open(Tab::Shop); }
void ShopInventoryHolderContext::OpenInventory() { open(Tab::Inventory); }
void ShopInventoryHolderContext::OpenCharacters() { open(Tab::Characters); }

bool ShopInventoryHolderContext::select(Tab tab) {
    TutorialUpdate();
    if (!unlocked(tab)) {
        showLocked();
        return false;
    }
    ShopDisplayed = tab == Tab::Shop;
    InventoryDisplayed = tab == Tab::Inventory;
    CharactersDisplayed = tab == Tab::Characters;
    return true;
}

void ShopInventoryHolderContext::ToggleShop() {
    if (select(Tab::Shop)) pryl::Tracking::TrackEvent("Open_Shop");
}

void ShopInventoryHolderContext::ToggleInventory() {
    TutorialUpdate();
    // Repeats the gate check that select makes, because the tutorial step below must not advance
    // for a locked tab.
    if (!unlocked(Tab::Inventory)) {
        showLocked();
        return;
    }
    if (tutorialStep() == step(TutorialEnum::FTUE_OPEN_GUILD_CHEST))
        if (const auto& tutorial = gameContext ? gameContext->Tutorial.Get() : nullptr)
            tutorial->SetTutorialStep(TutorialEnum::FTUE_OPEN_GUILD_CHEST2, true);
    // Called after the step change, so that its TutorialUpdate reads the step again and the
    // highlight follows it at once.
    select(Tab::Inventory);
    if (const auto& inventory = Inventory.Get()) inventory->ClearNewItemsBadge();
    pryl::Tracking::TrackEvent("Open_Inventory");
}

void ShopInventoryHolderContext::ToggleCharacters() {
    if (!select(Tab::Characters)) return;
    if (const auto& characters = Characters.Get()) characters->ClearNewUpgradableCharacterBadge();
    pryl::Tracking::TrackEvent("Open_Characters");
}

void ShopInventoryHolderContext::Close() {
    // Reverses the advance made in ToggleInventory, so a player who closes the popup at this point
    // is back at the earlier step and the next opening of the inventory advances it again.
    if (tutorialStep() == step(TutorialEnum::FTUE_OPEN_GUILD_CHEST2))
        if (const auto& tutorial = gameContext ? gameContext->Tutorial.Get() : nullptr)
            tutorial->SetTutorialStep(TutorialEnum::FTUE_OPEN_GUILD_CHEST, true);
    if (auto* popups = gameContext ? gameContext->PopupManager() : nullptr) popups->ClosePopup(PopupName);
}

void ShopInventoryHolderContext::Discard() {
    // Shop can be null here when its construction failed; the inventory is still told to stop
    // listening.
    if (const auto& shop = Shop.Get()) shop->StopListening();
    if (const auto& inventory = Inventory.Get()) inventory->StopListening();
}

}  // namespace qel::display
