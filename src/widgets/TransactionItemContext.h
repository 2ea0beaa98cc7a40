#pragma once
// A shop row that sells one transaction: its price (the definition's cost
// amount) and title (the transaction id). The commands execute it as a buy,
// a consume or both, one unit, without any affordability check or feedback:
// a refused execution simply changes nothing.
//
// The definition must exist (KeyNotFoundError otherwise): callers test first.
#include <memory>
#include <string>

#include "engine/binding/Command.h"
#include "widgets/ItemContext.h"

namespace pryl {

struct TransactionDefinition;

class TransactionItemContext : public ItemContext {
public:
    explicit TransactionItemContext(std::string transactionId);

    engine::binding::Property<double> Price{this, "Price", 0.0};
    engine::binding::Command OnBuy{this, "OnBuy", [this] { execute(true, false); }};
    engine::binding::Command OnUse{this, "OnUse", [this] { execute(false, true); }};
    engine::binding::Command OnBuyAndUse{this, "OnBuyAndUse", [this] { execute(true, true); }};

    std::string TransactionId;
    std::shared_ptr<TransactionDefinition> Transaction;

private:
    void execute(bool buy, bool consume);
};

}  // namespace pryl
