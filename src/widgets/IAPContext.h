#pragma once
// One premium-pack row of the top-up box: what the pack grants (with a
// premium sale's extra), its store price, its VIP points and its value badge
// against "PremiumTier1". The row is rebuilt when the player's user bucket
// changes (another A/B group prices the packs differently); prices, sale
// texts and the badge are recomputed every tick.
//
// A click buys the pack through the platform manager: the premium comes from
// the pack's own transaction, the row grants nothing. While the store is not
// ready the click shows the "No Internet" message instead.
#include <memory>
#include <optional>
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace pryl {

class GameContext;
class IAPBoxContext;
struct ResourceDefinition;
struct TransactionDefinition;

class IAPContext : public UpdatedContext {
public:
    static constexpr const char* ValueReference = "PremiumTier1";

    IAPContext(std::string transactionId, std::shared_ptr<ResourceDefinition> resourceDefinition,
               IAPBoxContext* parentContext, GameContext* gameContext, bool isItem, bool deal, bool popular);

    engine::binding::Property<std::string> Icon{this, "Icon"};
    engine::binding::Property<std::string> Title{this, "Title"};
    engine::binding::Property<std::string> PremiumIAPText{this, "PremiumIAPText"};
    engine::binding::Property<std::string> PremiumIAPSaleText{this, "PremiumIAPSaleText"};
    engine::binding::Property<std::string> PremiumIAPSaleToText{this, "PremiumIAPSaleToText"};
    engine::binding::Property<std::string> PremiumIAPSaleFromText{this, "PremiumIAPSaleFromText"};
    engine::binding::Property<std::string> RlmPriceText{this, "RlmPriceText"};
    engine::binding::Property<bool> IsBestDeal{this, "IsBestDeal", false};
    engine::binding::Property<bool> IsPopular{this, "IsPopular", false};
    engine::binding::Property<std::string> ResourceIcon{this, "ResourceIcon"};
    engine::binding::Property<double> ResourceValue{this, "ResourceValue", 0.0};
    engine::binding::Property<bool> PremiumSaleAvailable{this, "PremiumSaleAvailable", false};
    engine::binding::Property<bool> ShowPercentageAmountFree{this, "ShowPercentageAmountFree", false};
    engine::binding::Property<std::string> PercentageAmountFree{this, "PercentageAmountFree"};
    engine::binding::Property<double> SaleValue{this, "SaleValue", 0.0};
    engine::binding::Property<double> VipPoints{this, "VipPoints", 0.0};
    engine::binding::Property<std::string> VipPointsText{this, "VipPointsText"};
    engine::binding::Command OnClickCommand{this, "OnClick", [this] { OnClick(); }};
    engine::binding::Command OnClickIapBoxCommand{this, "OnClickIapBox", [this] { OnClickIapBox(); }};

    void Update(float elapsed) override;
    void UpdatePrice();
    void DefinePercentageBonus();
    void OnClick();
    // From the popup "IapBox": closes it (the top popup) first.
    void OnClickIapBox();

    const std::string& TransactionId() const { return transactionId; }
    const std::shared_ptr<TransactionDefinition>& Transaction() const { return transaction; }

    // "{0:0,0}": thousands grouped with ",", at least two digits (5 -> "05").
    static std::string FormatGroupedTwoDigits(double value);
    // The rich-text inline icon of a sprite name.
    static std::string SpriteTag(const std::string& name);

private:
    void updateFromTransaction();
    static std::string currentUserBucket();

    std::string packId;
    std::string transactionId;
    std::shared_ptr<TransactionDefinition> transaction;
    bool isPremium = false;
    bool isItem = false;
    IAPBoxContext* parent;
    GameContext* gameContext;
    std::shared_ptr<ResourceDefinition> resourceDefinition;
    std::optional<std::string> builtForBucket;
    // Purchase answers that come after this row went see it expired.
    std::shared_ptr<int> lifeToken = std::make_shared<int>(0);
};

}  // namespace pryl
