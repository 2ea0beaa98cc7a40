/*
 * Builds the rows of the premium box and supplies their prices and the player's balance. The
 * constructor sets the heading values, adds the rows in table order and finishes with
 * UpdatePrices. Update only passes time on to the rows, so a changed balance shows after the next
 * UpdatePrices call.
 */
#include "widgets/IAPBoxContext.h"

#include <array>

#include "framework/Constants.h"
#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"
#include "framework/KeyNotFoundError.h"
#include "framework/PrylMain.h"

namespace pryl {

IAPBoxContext::IAPBoxContext(GameContext* gameContext, ResourceDefinitions resourceDefinitions, double neededCurrency)
    : gameContext(gameContext), resourceDefinitions(std::move(resourceDefinitions)) {
    Title = "IapShopTitle";
    NeededAmount = neededCurrency;
    // The parameter of the same name has been moved from; this-> reaches the member that now holds
    // the definitions.
    const ResourceDefinition* premium = this->resourceDefinitions.Find("Premium");
    if (!premium) throw KeyNotFoundError("the premium box needs the resource definition Premium");
    ResourceIcon = premium->Icon;

    struct Pack {
        const char* Id;
        bool Popular;
        bool BestDeal;
    };
    static constexpr std::array<Pack, 6> packs{{{"PremiumTier1", false, false},
                                                {"PremiumTier2", false, false},
                                                {"PremiumTier3", true, false},
                                                {"PremiumTier4", false, false},
                                                {"PremiumTier5", false, false},
                                                {"PremiumTier6", false, true}}};
    // Read once: a later change of the flag does not alter the rows of an open box.
    const bool hideFirst = Constants::Instance().GetRemoteBool("HidePremiumTier1", false, true);
    for (const Pack& pack : packs) {
        // Skipped before the lookup, so a hidden first pack needs no resource definition.
        if (hideFirst && std::string_view(pack.Id) == "PremiumTier1") continue;
        const ResourceDefinition* resource = this->resourceDefinitions.Find(pack.Id);
        if (!resource) throw KeyNotFoundError(std::string("the premium box needs the resource definition ") + pack.Id);
        // Each row gets its own copy of the definition and a plain pointer to this box. BestDeal
        // is passed before Popular, the reverse of their order in Pack.
        Iaps.Add(std::make_shared<IAPContext>(pack.Id, std::make_shared<ResourceDefinition>(*resource), this,
                                              gameContext, false, pack.BestDeal, pack.Popular));
    }
    UpdatePrices();
}

void IAPBoxContext::UpdatePrices() {
    auto* data = AppTransactions();
    // The balance shows 0 until transaction data is loaded and knows "Premium"; the checks run
    // before the amount is asked for.
    CurrentAmount = data && data->CurrentData && data->ContainsTransactionDefinition("Premium")
                        ? static_cast<double>(data->GetItemAmount("Premium"))
                        : 0.0;
    for (const auto& row : Iaps) row->UpdatePrice();
}

void IAPBoxContext::Update(float elapsed) {
    for (const auto& row : Iaps) row->Update(elapsed);
}

}  // namespace pryl
