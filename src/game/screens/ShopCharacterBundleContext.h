#pragma once
// A character-pack row of the shop tab: one per transaction tagged
// "CharacterPack" but the tutorial's, and one for the running event's pack.
// Built and ticked by the shop tab (ShopContext), in the order of the
// definitions; what the row shows and does beyond the framework's
// transaction row comes with the row itself.
#include <string>

#include "widgets/TransactionItemContext.h"

namespace qel::display {

class QelGameContext;

class ShopCharacterBundleContext : public pryl::TransactionItemContext {
public:
    // The definition must exist (KeyNotFoundError otherwise).
    ShopCharacterBundleContext(QelGameContext* gameContext, const std::string& transactionId);
    ~ShopCharacterBundleContext() override;

    void Update(float elapsed);

protected:
    QelGameContext* gameContext;
};

}  // namespace qel::display
