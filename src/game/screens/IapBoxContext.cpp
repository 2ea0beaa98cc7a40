/*
 * Adds the current shop's offer wall to the framework's purchase box and closes the popup on
 * request.
 */
#include "game/screens/IapBoxContext.h"

#include "framework/PopupManager.h"
#include "game/screens/QelGameContext.h"

namespace qel::display {

IapBoxContext::IapBoxContext(QelGameContext* gameContext, const ResourceDefinitions& resourceDefinitions,
                             double neededCurrency)
    : pryl::IAPBoxContext(gameContext, resourceDefinitions, neededCurrency), gameContext(gameContext) {
    const auto& holder = gameContext ? gameContext->ShopHolder.Get() : nullptr;
    const auto& shop = holder ? holder->Shop.Get() : nullptr;
    // Stays empty when the game context, holder or shop is absent.
    if (shop) Offerwall = shop->Offerwall.Get();
}

IapBoxContext::~IapBoxContext() = default;

// Overridden as empty, so a tick does not reach the base box's Update.
void IapBoxContext::Update(float) {}

void IapBoxContext::OnClose() {
    if (auto* popups = gameContext ? gameContext->PopupManager() : nullptr) popups->ClosePopup(PopupName);
}

}  // namespace qel::display
