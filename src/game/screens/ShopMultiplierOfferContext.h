#pragma once
// The income multiplier offer of the shop tab: raises the permanent
// multiplier, the item "PremiumMultiplier", by one step for premium, while a
// promotion with the property "IsIncomePromo" runs. The step from m is the
// transaction "MultiplierIncrease" followed by m ("MultiplierIncrease3"
// from 3); the multiplier goes up to MAX_MULTIPLIER.
//
// Buy: at the maximum (or without a definition for the next step) nothing
// is sold; with too little premium the root's purchase box asks for the
// price; otherwise one step is bought and used, and the offer shows the next
// one. Every refresh recomputes the game's rates.
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace qel::display {

class QelGameContext;

class ShopMultiplierOfferContext : public pryl::UpdatedContext {
public:
    static constexpr double MAX_MULTIPLIER = 10;
    static constexpr const char* MultiplierItem = "PremiumMultiplier";
    static constexpr const char* StepPrefix = "MultiplierIncrease";

    explicit ShopMultiplierOfferContext(QelGameContext* gameContext);
    ~ShopMultiplierOfferContext() override;

    engine::binding::Property<double> FromMultiplier{this, "FromMultiplier", 0.0};
    engine::binding::Property<double> ToMultiplier{this, "ToMultiplier", 0.0};
    engine::binding::Property<std::string> TimeLeft{this, "TimeLeft"};
    engine::binding::Property<double> Price{this, "Price", 0.0};

    engine::binding::Command BuyCommand{this, "Buy", [this] { Buy(); }};

    // The time left of the running "IsIncomePromo" promotion.
    void Update(float elapsed) override;
    void Buy();

    // The next step's transaction id; empty at the maximum.
    const std::string& TransactionId() const { return transactionId; }

private:
    void refreshInformation();

    QelGameContext* gameContext;
    std::string transactionId;
};

}  // namespace qel::display
