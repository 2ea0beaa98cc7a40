#pragma once
// The popup "IapShop" with its three tabs: the shop, the inventory and the
// characters. The holder owns one screen model per tab, unlocks the tabs by
// the save's tutorial step and switches between them.
//
// The root makes one holder when it initialises; the world map's shop,
// inventory and characters buttons put a fresh one into the root before
// opening a tab (QelGameContext::RenewShopHolder). The root calls
// TutorialUpdate and then Update once per frame, whether the popup is open or
// not.
//
// Gates on the save's TutorialEnumStep: the shop from 30 (finished), the
// inventory after 21, the characters after 24; the inventory is highlighted
// at 22. A locked tab answers with the popup "Generic" ("GenericLockedTitle",
// "GenericLockedText") and leaves the popup as it is; that holds for the tab
// buttons inside the popup too, the shop's included.
//
// The tutorial pair: selecting the inventory at step 22 moves the tutorial to
// 23; closing the popup at 23 moves it back to 22, so the tutorial waits
// until a character pack is opened from the inventory.
//
// A shop whose premium packs are missing from the tables cannot be built: the
// holder logs it and has no Shop (the other tabs work). Discard stops the
// tabs listening to news and item additions; the root calls it on the holder
// it replaces, so no discarded tab reacts to anything later.
#include <memory>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/screens/CharacterOverview.h"
#include "game/screens/InventoryContext.h"
#include "game/screens/ShopContext.h"

namespace qel::display {

class QelGameContext;

class ShopInventoryHolderContext : public pryl::UpdatedContext {
public:
    static constexpr const char* PopupName = "IapShop";

    explicit ShopInventoryHolderContext(QelGameContext* gameContext);
    ~ShopInventoryHolderContext() override;

    engine::binding::Property<std::shared_ptr<ShopContext>> Shop{this, "Shop"};
    engine::binding::Property<bool> ShopDisplayed{this, "ShopDisplayed", false};
    engine::binding::Property<std::shared_ptr<InventoryContext>> Inventory{this, "Inventory"};
    engine::binding::Property<bool> InventoryDisplayed{this, "InventoryDisplayed", false};
    engine::binding::Property<std::shared_ptr<CharacterOverview>> Characters{this, "Characters"};
    engine::binding::Property<bool> CharactersDisplayed{this, "CharactersDisplayed", false};
    engine::binding::Property<bool> ShopUnlocked{this, "ShopUnlocked", false};
    engine::binding::Property<bool> InventoryUnlocked{this, "InventoryUnlocked", false};
    engine::binding::Property<bool> CharactersUnlocked{this, "CharactersUnlocked", false};
    engine::binding::Property<bool> InventoryHighlight{this, "InventoryHighlight", false};

    engine::binding::Command OpenShopCommand{this, "OpenShop", [this] { OpenShop(); }};
    engine::binding::Command OpenInventoryCommand{this, "OpenInventory", [this] { OpenInventory(); }};
    engine::binding::Command OpenCharactersCommand{this, "OpenCharacters", [this] { OpenCharacters(); }};
    engine::binding::Command ToggleShopCommand{this, "ToggleShop", [this] { ToggleShop(); }};
    engine::binding::Command ToggleInventoryCommand{this, "ToggleInventory", [this] { ToggleInventory(); }};
    engine::binding::Command ToggleCharactersCommand{this, "ToggleCharacters", [this] { ToggleCharacters(); }};
    engine::binding::Command CloseCommand{this, "Close", [this] { Close(); }};

    // The four gates from the save's tutorial step.
    void TutorialUpdate();
    // Shop, inventory, characters, in this order.
    void Update(float elapsed) override;

    // From the world map: when the tab is unlocked, closes the top popup,
    // opens "IapShop" and selects the tab.
    void OpenShop();
    void OpenInventory();
    void OpenCharacters();
    // The tab buttons inside the popup.
    void ToggleShop();
    void ToggleInventory();
    void ToggleCharacters();
    // At step 23 the tutorial goes back to 22 (tracked); then closes "IapShop".
    void Close();

    // The root has replaced this holder: the tabs stop listening.
    void Discard();

    QelGameContext* Root() const { return gameContext; }

private:
    enum class Tab { Shop, Inventory, Characters };
    bool unlocked(Tab tab) const;
    void open(Tab tab);
    // False (and the locked popup) when the tab is locked.
    bool select(Tab tab);
    void showLocked() const;
    int tutorialStep() const;

    QelGameContext* gameContext;
};

}  // namespace qel::display
