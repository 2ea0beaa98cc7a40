#pragma once
// A timewarp row of the shop tab: one per transaction tagged "Timewarp".
// Built and ticked by the shop tab (ShopContext), in the order of the
// definitions; what the row shows and does beyond the framework's
// transaction row comes with the row itself.
#include <string>

#include "widgets/TransactionItemContext.h"

namespace qel::display {

class QelGameContext;

class ShopTimewarpContext : public pryl::TransactionItemContext {
public:
    // The definition must exist (KeyNotFoundError otherwise).
    ShopTimewarpContext(QelGameContext* gameContext, const std::string& transactionId);
    ~ShopTimewarpContext() override;

    void Update(float elapsed);

protected:
    QelGameContext* gameContext;
};

}  // namespace qel::display
