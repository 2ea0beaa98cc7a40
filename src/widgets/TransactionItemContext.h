#pragma once
// A shop row that sells one transaction: its price (the definition's cost
// amount) and title (the transaction id). The commands execute it as a buy,
// a consume or both, one unit, without any affordability check or feedback:
// a refused execution simply changes nothing. A game's row that buys
// differently (a premium check, a store purchase) overrides the operation;
// the bound command calls the override.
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
    engine::binding::Command OnBuyCommand{this, "OnBuy", [this] { OnBuy(); }};
    engine::binding::Command OnUseCommand{this, "OnUse", [this] { OnUse(); }};
    engine::binding::Command OnBuyAndUseCommand{this, "OnBuyAndUse", [this] { OnBuyAndUse(); }};

    std::string TransactionId;
    std::shared_ptr<TransactionDefinition> Transaction;

    // Buy without consume, consume without buy, both; one unit each.
    virtual void OnBuy() { execute(true, false); }
    virtual void OnUse() { execute(false, true); }
    virtual void OnBuyAndUse() { execute(true, true); }

protected:
    // Whether the data manager executed it.
    bool execute(bool buy, bool consume);
};

}  // namespace pryl
