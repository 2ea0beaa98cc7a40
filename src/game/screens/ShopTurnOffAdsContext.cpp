/*
 * Fills the row of a real-money product from the resource table and the platform's store, and runs
 * its purchase. OnBuy checks that the store is ready, raises the root's loading flag and hands the
 * platform a callback, which lowers the flag and marks the remove-ads state as bought on success.
 * The callback holds weak references and does not capture the row, so the row may be destroyed
 * while the store is still working.
 */
#include "game/screens/ShopTurnOffAdsContext.h"

#include <cstdlib>

#include "framework/AppManagers.h"
#include "framework/GenericPopupContext.h"
#include "framework/PopupManager.h"
#include "framework/PrylMain.h"
#include "framework/TransactionDefinition.h"
#include "game/Definitions.h"
#include "game/screens/QelGameContext.h"
#include "platform/PlatformManager.h"
#include "framework/Tracking.h"

namespace qel::display {

namespace {

// Without a root or its popup manager the message is dropped silently, so callers may pass a null
// root.
void openGeneric(QelGameContext* root, const char* title, const char* text) {
    auto* popups = root ? root->PopupManager() : nullptr;
    if (popups)
        popups->OpenPopup(pryl::GenericPopupContext::PopupName,
                          std::make_shared<pryl::GenericPopupContext>(popups, title, text));
}

}  // namespace

ShopTurnOffAdsContext::ShopTurnOffAdsContext(QelGameContext* gameContext)
    : pryl::TransactionItemContext(TurnOffAdsContext::TransactionId), gameContext(gameContext) {
    // This shares the root's state object instead of copying it, so a change of Bought made
    // through either is seen by both.
    if (gameContext) TurnOffAds = gameContext->TurnOffAds.Get();
    if (const auto* resource = Definitions::RESOURCES.Find(TurnOffAdsContext::TransactionId)) {
        Title = resource->Title;
        Description = resource->Description;
        Icon = resource->Icon;
    }
    if (auto* p = pryl::AppPlatformManager()) PriceRLMString = p->GetAsRealMoneyString(TurnOffAdsContext::TransactionId).first;
    const std::int32_t cost = Transaction && Transaction->Cost ? Transaction->Cost->Amount : 0;
    // The division is an integer one and comes before the sign is dropped: a cost of -499 gives
    // -49 and then 49 points, and a cost between -9 and 9 gives 0.
    VipPoints = static_cast<double>(std::abs(cost / 10));
}

ShopTurnOffAdsContext::~ShopTurnOffAdsContext() = default;

void ShopTurnOffAdsContext::OnBuy() {
    pryl::TrackingParameters parameters;
    parameters.Set("Transaction", TurnOffAdsContext::TransactionId);
    // Reported before the store is checked, so a click that ends in the "No Internet" message
    // counts too.
    pryl::Tracking::TrackEvent("Clicked_IAP", parameters);
    auto* p = pryl::AppPlatformManager();
    if (!p || !p->GetPurchaseProviderInitialized()) {
        openGeneric(gameContext, "No Internet", "NoInternetPopupText");
        return;
    }
    // Raised before Purchase is called: an answer delivered within that call would otherwise lower
    // the flag first, and the indicator would then stay on.
    if (gameContext) gameContext->IsLoading = true;
    std::weak_ptr<TurnOffAdsContext> state = TurnOffAds.Get();
    // The answer may come after this row, or the root, is gone.
    std::weak_ptr<QelGameContext> rootRef;
    if (gameContext) rootRef = gameContext->weak_from_this();
    p->Purchase(TurnOffAdsContext::TransactionId,
                [state, rootRef](bool purchaseSuccess, bool validationSuccess, const std::optional<std::string>&) {
                    // The root as it is now: a re-initialised one shows the answer.
                    const auto root = rootRef.lock();
                    // Lowered before the result is looked at, so a failed or cancelled purchase
                    // ends the loading indicator as well.
                    if (root) root->IsLoading = false;
                    if (!purchaseSuccess && !validationSuccess) return;
                    openGeneric(root.get(), "TurnOffAdsTitle", "TurnOffAdsConfirmation");
                    // The state captured at the click and the one the root holds now can be two
                    // objects, so both are marked where they still exist. If they are the same
                    // object, the second assignment just repeats the first.
                    if (const auto ads = state.lock()) ads->Bought = true;
                    if (root && root->TurnOffAds.Get()) root->TurnOffAds.Get()->Bought = true;
                    pryl::Tracking::TrackEvent("TurnOffAdsItemBought");
                });
}

}  // namespace qel::display
