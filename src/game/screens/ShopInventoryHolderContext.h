#pragma once
// The holder of the shop popup's tabs (shop, inventory, characters), in the
// least form: which tabs the tutorial has opened, and opening a tab.
//
// Gates on the save's TutorialEnumStep: the shop from 30 (finished), the
// inventory after 21, the characters after 24; the inventory is highlighted
// at 22. A locked tab answers with the popup "Generic" ("GenericLockedTitle",
// "GenericLockedText"). The characters tab is the one CharacterOverview the
// holder builds and ticks for its whole life.
#include <memory>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/screens/CharacterOverview.h"

namespace qel::display {

class QelGameContext;

class ShopInventoryHolderContext : public pryl::UpdatedContext {
public:
    static constexpr const char* PopupName = "IapShop";

    explicit ShopInventoryHolderContext(QelGameContext* root);

    engine::binding::Property<bool> ShopUnlocked{this, "ShopUnlocked", false};
    engine::binding::Property<bool> InventoryUnlocked{this, "InventoryUnlocked", false};
    engine::binding::Property<bool> CharactersUnlocked{this, "CharactersUnlocked", false};
    engine::binding::Property<bool> InventoryHighlight{this, "InventoryHighlight", false};
    engine::binding::Property<bool> ShopDisplayed{this, "ShopDisplayed", false};
    engine::binding::Property<bool> InventoryDisplayed{this, "InventoryDisplayed", false};
    engine::binding::Property<bool> CharactersDisplayed{this, "CharactersDisplayed", false};
    engine::binding::Property<std::shared_ptr<CharacterOverview>> Characters{this, "Characters"};

    engine::binding::Command OpenShop{this, "OpenShop", [this] { open(Tab::Shop); }};
    engine::binding::Command OpenInventory{this, "OpenInventory", [this] { open(Tab::Inventory); }};
    engine::binding::Command OpenCharacters{this, "OpenCharacters", [this] { open(Tab::Characters); }};

    // The four gates from the save's tutorial step.
    void TutorialUpdate();
    void Update(float elapsed) override;

private:
    enum class Tab { Shop, Inventory, Characters };
    void open(Tab tab);

    QelGameContext* root;
};

}  // namespace qel::display
