#pragma once
// The popup "PurchaseConfirmation" after a real-money purchase: the icon of
// the bought resource and the amount received (with a sale's bonus).
// Closing it calls the close callback with the transaction id.
#include <functional>
#include <memory>
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Context.h"
#include "engine/binding/Property.h"

namespace pryl {

class PopupManager;
struct ResourceDefinition;
struct TransactionDefinition;

class PurchaseConfirmationContext : public engine::binding::Context {
public:
    static constexpr const char* PopupName = "PurchaseConfirmation";
    using CloseCallback = std::function<void(const std::string& transactionId)>;

    PurchaseConfirmationContext(std::shared_ptr<TransactionDefinition> transactionDefinition,
                                PopupManager* popupManager, std::shared_ptr<ResourceDefinition> resourceDefinition,
                                double bonusValue, CloseCallback closeCallback);

    engine::binding::Property<std::string> Purchase{this, "Purchase"};
    engine::binding::Command ClosePopupCommand{this, "ClosePopup", [this] { ClosePopup(); }};

    void Init(std::shared_ptr<TransactionDefinition> transactionDefinition,
              std::shared_ptr<ResourceDefinition> resourceDefinition, double bonusValue);
    void ClosePopup();

private:
    PopupManager* popupManager;
    std::shared_ptr<TransactionDefinition> transaction;
    CloseCallback closeCallback;
};

}  // namespace pryl
