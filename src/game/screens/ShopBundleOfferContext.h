#pragma once
// The bundle offer of the shop tab: a transaction with several results, sold
// for real money or for premium while a promotion with the property "SKU"
// runs (the promotion's name is the transaction id). The shop's special-offer
// check makes and drops it.
//
// The rows list the results that are not premium (their type, icon and
// amount); the premium results add up to AdditionalPremium. The value
// multiplier compares what the bundle is worth in premium (premium results
// plus each other result's own premium price times its amount) with its
// price: for a real-money bundle against the premium per price of
// "PremiumTier1", for a premium bundle directly; rounded half to even.
//
// Buy: real money goes to the store, and the promotion ends once the store
// reports the purchase or its validation as a success. Premium: with enough
// premium the bundle is bought and used at once and, only when that went
// through, the promotion ends; with too little, the root's purchase box asks
// for the price and the offer stays.
#include <memory>
#include <string>

#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/screens/ItemFeedbackContext.h"
#include "widgets/InventoryItemContext.h"

namespace pryl {
struct TransactionDefinition;
}

namespace qel::display {

class QelGameContext;

class ShopBundleOfferContext : public pryl::UpdatedContext {
public:
    static constexpr const char* ValueReference = "PremiumTier1";

    // The definition must exist (KeyNotFoundError otherwise).
    ShopBundleOfferContext(QelGameContext* gameContext, const std::string& transactionId);
    ~ShopBundleOfferContext() override;

    engine::binding::Collection<std::shared_ptr<pryl::InventoryItemContext>> Items{this, "Items"};
    engine::binding::Property<double> ValueMultiplier{this, "ValueMultiplier", 0.0};
    engine::binding::Property<bool> IsRLM{this, "IsRLM", false};
    engine::binding::Property<std::string> RlmPrice{this, "RlmPrice"};
    engine::binding::Property<double> PremiumPrice{this, "PremiumPrice", 0.0};
    engine::binding::Property<std::string> TimeLeft{this, "TimeLeft"};
    engine::binding::Property<double> AdditionalPremium{this, "AdditionalPremium", 0.0};
    engine::binding::Property<std::string> Title{this, "Title"};
    engine::binding::Property<std::shared_ptr<ItemFeedbackContext>> Feedback{this, "Feedback"};
    engine::binding::Property<double> VipPoints{this, "VipPoints", 0.0};

    engine::binding::Command BuyCommand{this, "Buy", [this] { Buy(); }};

    // The time left of the promotion, then the store price.
    void Update(float elapsed) override;
    void UpdatePrices();
    void Buy();

    const std::string& TransactionId() const { return transactionId; }

private:
    void updateTimeLeft();

    QelGameContext* gameContext;
    std::string transactionId;
    std::shared_ptr<pryl::TransactionDefinition> transaction;
    double premiumValue = 0;
    double referenceValue = 0;
    double referenceCost = 0;
};

}  // namespace qel::display
