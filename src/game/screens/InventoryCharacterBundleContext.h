#pragma once
// An owned character pack in the inventory, and the one pack opening of the
// game (RollCharacterBundle; the roll itself is CharacterPackRoll).
//
// Using a row: the loading indicator on, the tutorial moved on at its step
// FTUE_OPEN_GUILD_CHEST2, the pack opened with the row's icon, the section
// refreshed. An animated opening ends in the result popup "CharacterBundle"
// (and the loading indicator off); an opening without animation (the save
// migration's) shows nothing and leaves the root alone, which may not exist
// yet. A failed roll ends the loading indicator of an animated opening.
#include <cstdint>
#include <string>

#include "engine/binding/Property.h"
#include "widgets/InventoryItemContext.h"

namespace qel::display {

class InventoryCategoryContext;
class QelGameContext;

class InventoryCharacterBundleContext : public pryl::InventoryItemContext {
public:
    static constexpr const char* BundlePopup = "CharacterBundle";
    static constexpr const char* SinglePopup = "CharacterBoxSingle";

    InventoryCharacterBundleContext(QelGameContext* gameContext, InventoryCategoryContext* categoryContext,
                                    const std::string& title, const std::string& icon, std::int32_t amount,
                                    const std::string& transactionId);

    engine::binding::Property<bool> UseTutorialHighlight{this, "UseTutorialHighlight", false};
    engine::binding::Property<std::string> Description{this, "Description"};

    void OnUse() override;

    // root: the root screen model that shows the result (held weakly: the
    // roll may answer later); may be null.
    static void RollCharacterBundle(QelGameContext* root, const std::string& transactionId, bool triggerAnim,
                                    const std::string& icon);
    // The same roll, animated, with the result shown in resultPopup (the
    // shop's free video pack shows "CharacterBoxSingle").
    static void RollCharacterBundleShownIn(QelGameContext* root, const std::string& transactionId,
                                           const std::string& icon, const std::string& resultPopup);

private:
    QelGameContext* root;
    InventoryCategoryContext* category;
};

}  // namespace qel::display
