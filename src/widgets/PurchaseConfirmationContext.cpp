/*
 * Prepares the text of the purchase popup and reports its closing to the caller. Init, run by the
 * constructor, stores the transaction and fills Purchase; ClosePopup later reads the id from that
 * same transaction.
 */
#include "widgets/PurchaseConfirmationContext.h"

#include <utility>

#include "engine/Numerics.h"
#include "framework/PopupManager.h"
#include "framework/ResourceDefinition.h"
#include "framework/TransactionDefinition.h"

namespace pryl {

PurchaseConfirmationContext::PurchaseConfirmationContext(std::shared_ptr<TransactionDefinition> transactionDefinition,
                                                         PopupManager* popupManager,
                                                         std::shared_ptr<ResourceDefinition> resourceDefinition,
                                                         double bonusValue, CloseCallback closeCallback)
    : popupManager(popupManager), closeCallback(std::move(closeCallback)) {
    Init(std::move(transactionDefinition), std::move(resourceDefinition), bonusValue);
}

void PurchaseConfirmationContext::Init(std::shared_ptr<TransactionDefinition> transactionDefinition,
                                       std::shared_ptr<ResourceDefinition> resourceDefinition, double bonusValue) {
    transaction = std::move(transactionDefinition);
    std::string icon;
    // FontIcon wins over Icon when it is not empty; without a resource the sprite name stays
    // empty.
    if (resourceDefinition) icon = resourceDefinition->FontIcon.empty() ? resourceDefinition->Icon : resourceDefinition->FontIcon;
    // A result of 100 with a bonus of 25 shows 125; without a transaction or result the bonus
    // stands alone.
    const double amount = (transaction && transaction->Result ? transaction->Result->Amount : 0) + bonusValue;
    Purchase = "<sprite name=\"" + icon + "\">" + engine::num::FormatInvariant(amount);
}

void PurchaseConfirmationContext::ClosePopup() {
    // The popup closes before the callback runs. Without a transaction the callback gets an empty
    // id.
    if (popupManager) popupManager->ClosePopup(PopupName);
    // Once: a second tap finds no callback.
    if (auto callback = std::exchange(closeCallback, nullptr)) callback(transaction ? transaction->Id() : std::string());
}

}  // namespace pryl
