#pragma once
// A boost row of the shop tab: one per transaction tagged "Boost"; a "VIP"
// tag makes a VIP row.
// Built and ticked by the shop tab (ShopContext), in the order of the
// definitions; what the row shows and does beyond the framework's
// transaction row comes with the row itself.
#include <string>

#include "widgets/TransactionItemContext.h"

namespace qel::display {

class QelGameContext;

class ShopBoostContext : public pryl::TransactionItemContext {
public:
    // The definition must exist (KeyNotFoundError otherwise).
    ShopBoostContext(QelGameContext* gameContext, const std::string& transactionId, bool isVip);
    ~ShopBoostContext() override;

    void Update(float elapsed);
    bool IsVipRow() const { return isVip; }

protected:
    QelGameContext* gameContext;
    bool isVip;
};

}  // namespace qel::display
