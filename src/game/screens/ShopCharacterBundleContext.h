#pragma once
// A character pack row of the shop tab: the pack P, a bundle of several
// packs (P + "_Bundle") and the VIP offer (P + "_VIP", from VIP rank 2; below
// it the VIP button opens the network's VIP page). Each offer is confirmed
// in "GenericConfirm"; a confirmed offer with too little premium opens the
// premium box with its price and buys nothing. A single pack is bought into
// the inventory; the bundle and the VIP offer are bought and consumed at
// once, so the packs they give land there.
//
// RarityDistribution: for the uncommon, rare and epic groups (entries 1 to 3
// of every random result's chance list), the chance that at least one draw
// of the pack is of that group or rarer, one line each, in the language
// shown (rebuilt when it changes).
#include <memory>
#include <string>

#include "engine/Signal.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/ResourceDefinition.h"
#include "game/screens/ItemFeedbackContext.h"
#include "widgets/TransactionItemContext.h"

namespace qel::display {

class QelGameContext;

class ShopCharacterBundleContext : public pryl::TransactionItemContext {
public:
    ShopCharacterBundleContext(QelGameContext* gameContext, const std::string& transactionId);

    engine::binding::Property<std::string> Description{this, "Description"};
    engine::binding::Property<std::string> RarityDistribution{this, "RarityDistribution"};
    engine::binding::Property<double> Price12{this, "Price12", 0.0};
    engine::binding::Property<double> PriceVIP{this, "PriceVIP", 0.0};
    engine::binding::Property<bool> VipReached{this, "VipReached", false};
    engine::binding::Property<std::shared_ptr<ItemFeedbackContext>> Feedback{this, "Feedback"};
    engine::binding::Command OpenConfirmCommand{this, "OpenConfirm", [this] { OpenConfirm(); }};
    engine::binding::Command OpenConfirmBundleCommand{this, "OpenConfirmBundle", [this] { OpenConfirmBundle(); }};
    engine::binding::Command OpenConfirmVIPCommand{this, "OpenConfirmVIP", [this] { OpenConfirmVIP(); }};

    // The rarity lines of a pack definition (see above); empty without one.
    static std::string RarityLines(const std::string& packId);

    void Update(float elapsed);
    void OpenConfirm();
    void OpenConfirmBundle();
    void OpenConfirmVIP();
    void OnConfirmedBuy(bool confirmed);
    void UpdateRarities();

private:
    void confirm(const std::string& offer, int count, double price);
    std::string offerId() const;

    QelGameContext* root;
    pryl::ResourceDefinition resource;
    bool largePack = false;
    bool vipPack = false;
    engine::Connection languageChanged;
    std::shared_ptr<int> lifeToken = std::make_shared<int>(0);
};

}  // namespace qel::display
