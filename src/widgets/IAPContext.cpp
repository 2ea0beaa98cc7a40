/*
 * Builds the texts and numbers of one pack row from its transaction definition and runs the
 * purchase when the row is clicked. updateFromTransaction loads the definition and what depends on
 * it alone, UpdatePrice derives the sale figures from it, and DefinePercentageBonus compares the
 * result with a reference pack, so Update calls them in that order. OnClick hands the purchase to
 * the platform manager, whose answer may come later and therefore checks lifeToken before it
 * touches the row.
 */
#include "widgets/IAPContext.h"

#include <cmath>
#include <cstdint>

#include "engine/Numerics.h"
#include "framework/AppManagers.h"
#include "framework/GameContext.h"
#include "framework/GenericPopupContext.h"
#include "framework/KeyNotFoundError.h"
#include "framework/PopupManager.h"
#include "framework/PrylMain.h"
#include "framework/ResourceDefinition.h"
#include "framework/SaveSchedule.h"
#include "framework/TransactionDefinition.h"
#include "framework/TransactionEngine.h"
#include "platform/PlatformManager.h"
#include "framework/Tracking.h"
#include "widgets/IAPBoxContext.h"
#include "widgets/PurchaseConfirmationContext.h"

namespace pryl {

namespace {

TransactionEngine* data() { return AppTransactions(); }

const std::string PremiumIcon = "<sprite name=\"IconPremiumCurrency\">";

std::string number(double value) { return engine::num::FormatInvariant(value); }

// A definition without a cost counts as 0; resultAmount treats a missing result the same way.
std::int32_t costAmount(const TransactionDefinition& d) { return d.Cost ? d.Cost->Amount : 0; }
std::int32_t resultAmount(const TransactionDefinition& d) { return d.Result ? d.Result->Amount : 0; }

}  // namespace

std::string IAPContext::SpriteTag(const std::string& name) { return "<sprite name=\"" + name + "\">"; }

// Rounds the magnitude, pads it to two digits, then copies it digit by digit with the commas put
// in: 1234567 becomes "1,234,567".
std::string IAPContext::FormatGroupedTwoDigits(double value) {
    const bool negative = value < 0;
    const double rounded = std::round(std::fabs(value));
    std::string digits = std::isfinite(rounded) ? engine::num::FormatFixed(rounded, 0) : "0";
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: in "12345"
        // that is at i = 2, giving "12,345". The test on i prevents a leading comma in "123".
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    // A value that rounds to zero loses its sign, so -0.4 gives "00" and not "-00".
    return (negative && rounded != 0 ? "-" : "") + grouped;
}

IAPContext::IAPContext(std::string transactionId, std::shared_ptr<ResourceDefinition> resourceDefinition,
                       IAPBoxContext* parentContext, GameContext* gameContext, bool isItem, bool deal, bool popular)
    : packId(std::move(transactionId)),
      isItem(isItem),
      parent(parentContext),
      gameContext(gameContext),
      resourceDefinition(std::move(resourceDefinition)) {
    IsBestDeal = deal;
    IsPopular = popular;
    // builtForBucket is still empty here and so equals no bucket name: the first call builds the
    // row.
    updateFromTransaction();
}

// Until the save is loaded and names a bucket the answer is "Default"; a different bucket found
// later makes the next Update rebuild the row.
std::string IAPContext::currentUserBucket() {
    TransactionEngine* d = data();
    const auto* saving = AppSaveSchedule();
    if (d && saving && saving->DataLoaded() && d->CurrentData && d->CurrentData->Base && d->CurrentData->Base->UserBucket)
        return *d->CurrentData->Base->UserBucket;
    return "Default";
}

void IAPContext::updateFromTransaction() {
    const std::string bucket = currentUserBucket();
    // Update comes here every tick, so an unchanged bucket must end the work at once.
    if (builtForBucket == bucket) return;
    TransactionEngine* d = data();
    if (!d) throw KeyNotFoundError("no data manager for the premium pack " + packId);
    // Set before UpdatePrice, which asks for the store price only when the id is not empty.
    transactionId = packId;
    transaction = d->GetTransactionDefinition(transactionId);
    UpdatePrice();
    Icon = resourceDefinition ? resourceDefinition->Icon : std::string();
    Title = packId + "Title";
    ResourceIcon = SpriteTag(Icon);
    ResourceValue = static_cast<double>(resultAmount(*transaction));
    isPremium = packId.find("Premium") != std::string::npos;
    if (auto* p = AppPlatformManager()) RlmPriceText = p->GetAsRealMoneyString(transactionId).first;
    // Recorded only after the definition was found: if the lookup throws, the bucket stays
    // unrecorded and the next call tries again.
    builtForBucket = bucket;
    // The division is between integers and drops the remainder: a cost of 499 gives 49 points,
    // shown as "+49". The sign of the cost does not matter.
    VipPoints = static_cast<double>(std::abs(costAmount(*transaction) / 10));
    VipPointsText = std::string("+").append(FormatGroupedTwoDigits(VipPoints)) + " " + SpriteTag("VipPoints");
    PremiumIAPText = PremiumIcon + " " + number(ResourceValue);
}

void IAPContext::UpdatePrice() {
    PremiumSaleAvailable = parent && parent->PremiumSaleAvailable.Get();
    TransactionEngine* d = data();
    const double additional =
        d && d->CurrentData && d->ContainsTransactionDefinition("AdditionalPremium") ? d->GetItemAmount("AdditionalPremium") : 0;
    // The held amount of "AdditionalPremium" is a percentage: 50 on a pack of 200 gives 100 extra,
    // so the texts show 200 +100, to 300 and from 200.
    SaleValue = additional / 100 * ResourceValue;
    PremiumIAPSaleText = number(ResourceValue) + " " + PremiumIcon + " +" + number(SaleValue) + " " + PremiumIcon;
    PremiumIAPSaleToText = PremiumIcon + " " + number(ResourceValue + SaleValue);
    PremiumIAPSaleFromText = PremiumIcon + " " + number(ResourceValue);
    if (auto* p = AppPlatformManager(); p && !transactionId.empty()) RlmPriceText = p->GetAsRealMoneyString(transactionId).first;
}

// Works out what the reference pack's rate would grant for this pack's cost and shows how far the
// real grant, sale extra included, lies above it. If the reference grants 100 for 100, a pack
// granting 1200 for 1000 is expected to grant 1000 and shows "+20% FREE"; a sale extra of 600
// raises that to "+80% FREE".
void IAPContext::DefinePercentageBonus() {
    TransactionEngine* d = data();
    if (!transaction || !transaction->Result || transaction->Result->Type != "PurchasedPremium" || !d ||
        !d->ContainsTransactionDefinition(ValueReference)) {
        PercentageAmountFree = "";
        ShowPercentageAmountFree = false;
        return;
    }
    const auto reference = d->GetTransactionDefinition(ValueReference);
    const float a1 = static_cast<float>(resultAmount(*reference));
    const float c1 = static_cast<float>(costAmount(*reference));
    const float c = static_cast<float>(costAmount(*transaction));
    // A reference cost of 0 makes this infinite or NaN, and a grant of 0 makes it 0; the check
    // below catches these cases.
    const float expected = a1 / c1 * c;
    if (!std::isfinite(expected) || expected == 0) {
        // A reference without price or grant gives no comparison.
        PercentageAmountFree = "";
        ShowPercentageAmountFree = false;
        return;
    }
    const double bonus = ((SaleValue.Get() + resultAmount(*transaction)) / static_cast<double>(expected) - 1) * 100;
    // Only a saving is a badge: a pack worth less than the reference shows none.
    if (!(bonus > 0)) {
        PercentageAmountFree = "";
        ShowPercentageAmountFree = false;
        return;
    }
    PercentageAmountFree = std::string("+").append(number(std::nearbyint(bonus))) + "% FREE";
    ShowPercentageAmountFree = true;
}

// The badge comes last because it reads the transaction and the SaleValue that the two calls
// before it refresh.
void IAPContext::Update(float) {
    updateFromTransaction();
    UpdatePrice();
    DefinePercentageBonus();
}

void IAPContext::OnClick() {
    TrackingParameters parameters;
    parameters.Set("Transaction", transactionId);
    // Tracked before the store is checked, so clicks that end in the "No Internet" popup count
    // too.
    Tracking::TrackEvent("Clicked_IAP", parameters);
    PlatformManager* p = AppPlatformManager();
    PopupManager* popups = gameContext ? gameContext->PopupManager() : nullptr;
    if (!p || !p->GetPurchaseProviderInitialized()) {
        if (popups)
            popups->OpenPopup(GenericPopupContext::PopupName,
                              std::make_shared<GenericPopupContext>(popups, "No Internet", "NoInternetPopupText"));
        return;
    }
    // Raised before Purchase, so that an answer given during the call itself can still lower it.
    if (gameContext) gameContext->IsLoading = true;
    std::weak_ptr<int> alive = lifeToken;
    p->Purchase(transactionId, [this, alive](bool purchaseSuccess, bool validationSuccess,
                                             const std::optional<std::string>&) {
        // Must stay first: once the row is destroyed the token has expired and no member may be
        // read through this.
        if (alive.expired()) return;
        if (gameContext) gameContext->IsLoading = false;
        // The confirmation needs both the purchase and its validation to succeed; the loading
        // state has already ended either way.
        if (!purchaseSuccess || !validationSuccess) return;
        PopupManager* manager = gameContext ? gameContext->PopupManager() : nullptr;
        if (!manager) return;
        // Copied to a local so that the inner callback captures the box itself and not this; it
        // emits only while the row's token lives.
        IAPBoxContext* box = parent;
        manager->OpenPopup(PurchaseConfirmationContext::PopupName,
                           std::make_shared<PurchaseConfirmationContext>(
                               transaction, manager, resourceDefinition, SaleValue.Get(),
                               [box, alive](const std::string& id) {
                                   if (!alive.expired() && box) box->BoughtDelegate.Emit(id);
                               }));
    });
}

void IAPContext::OnClickIapBox() {
    // Closing comes before OnClick, which may open a popup of its own that would then be the top
    // one and be closed instead.
    if (gameContext && gameContext->PopupManager()) gameContext->PopupManager()->CloseTopPopup();
    OnClick();
}

}  // namespace pryl
