#pragma once
// Opening a character pack, in the least form the game needs (the version
// migration opens the tutorial's pack with it): the roll, the characters it
// yields and the result popup. The inventory screen itself comes with the
// shop screens.
#include <string>

namespace qel::display {

class InventoryCharacterBundleContext {
public:
    static constexpr const char* BundlePopup = "CharacterBundle";
    static constexpr const char* SinglePopup = "CharacterBoxSingle";

    // Executes the pack (consumed, not bought) and then the groups it rolled;
    // every rolled character is new (was locked), a rank-up (rises a level)
    // or a duplicate (whose experience is turned into spendable experience).
    // Opens "CharacterBundle", or "CharacterBoxSingle" when an icon is given,
    // with the result, and turns the root's loading indicator off. An empty
    // roll logs "RandomLoot Roll failed!".
    static void RollCharacterBundle(const std::string& transactionId, bool triggerAnim, const std::string& icon);
    // The same roll with the result shown in resultPopup (the shop's free
    // video pack shows "CharacterBoxSingle").
    static void RollCharacterBundleShownIn(const std::string& transactionId, const std::string& icon,
                                           const std::string& resultPopup);
};

}  // namespace qel::display
