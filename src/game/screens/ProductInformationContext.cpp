/*
 * Fills the product tooltip, opens it and leads to the zone that makes the product.
 * OpenProductPopup sets the values and calls SetupForProduct, which ends in BuildPath; that adds
 * the path rows and notes the target zone's name. findTargetZone then turns the name into a weak
 * pointer, which OnOpenTargetZone locks at the tap. BuildPath has to run before findTargetZone,
 * since it clears both the name and the pointer.
 */
#include "game/screens/ProductInformationContext.h"

#include <utility>

#include "framework/PopupManager.h"
#include "framework/PrylMain.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/UnlockManager.h"
#include "game/screens/ContinentContext.h"
#include "game/screens/RegionContext.h"
#include "game/screens/WorldContext.h"
#include "game/screens/WorldMapRoot.h"
#include "game/screens/ZoneContext.h"
#include "framework/Tracking.h"

namespace qel::display {

pryl::PopupManager* ProductInformationContext::popups() const {
    if (auto* r = root; r && r->Popups()) return r->Popups();
    auto* app = pryl::PrylMain<>::Instance();
    return app ? app->PopupManager() : nullptr;
}

void ProductInformationContext::OpenProductPopup(const std::string& product, bool isInput, double amount,
                                                 double sellValue, bool shortage) {
    pryl::Tracking::TrackEvent("OpenProductInformationPopup");
    IsInput = isInput;
    // An input of 5 per cycle is shown as -5, an output of 5 as 5.
    ProductRequirementAmount = isInput ? -amount : amount;
    BoostedSellValue = sellValue;
    ShortageDisplayed = shortage;
    SetupForProduct(product);

    if (auto* manager = popups()) {
        // The popup gets a shared pointer to this model; if no shared_ptr owns it, the lock is
        // null and nothing opens.
        if (auto self = weak_from_this().lock()) manager->OpenPopup(PopupName, self);
    }
    findTargetZone();
}

void ProductInformationContext::SetupForProduct(const std::string& productId) {
    ProductId = productId;
    const auto* definition = Definitions::PRODUCTS.Find(productId);
    ProductImage = definition ? definition->Icon : std::string();
    ProductString = definition ? definition->LocaKey : std::string();
    BuildPath();
}

void ProductInformationContext::BuildPath() {
    Path.Clear();
    // A new path names its own target; an old one must not linger.
    targetZoneName.clear();
    targetZone.reset();

    auto* r = root;
    // The root's own game is preferred; the global instance serves a model without a root.
    auto* game = r && r->GameModel() ? r->GameModel() : QelGame::Instance();
    auto* unlocks = game ? game->UnlockManager() : nullptr;
    // Leaves an empty path and no target, so the go-to button only closes.
    if (!unlocks || ProductId.Get().empty()) return;
    const auto path = unlocks->GetPathForProduct(ProductId.Get(), true);

    auto* activeWorld = r ? r->ActiveWorldScreen() : nullptr;
    // Zone names are looked up in the active world's table; without an active world the zone row
    // is left out.
    const auto* zones = activeWorld ? Definitions::ZONES.Find(activeWorld->WorldId.Get()) : nullptr;
    // The position decides the meaning: 0 is the region, shown by its raw id, 1 the zone and 2 the
    // building, both shown by their localisation keys. Later entries have no text and add no row.
    for (std::size_t i = 0; i < path.size(); ++i) {
        const std::string& id = path[i];
        std::string text;
        if (i == 0) {
            text = id;
        } else if (i == 1) {
            const auto* zone = zones ? zones->Find(id) : nullptr;
            text = zone ? zone->LocaKey : std::string();
            // Stored even when the zone has no text, so the target does not depend on the row
            // being shown.
            targetZoneName = id;
        } else if (i == 2) {
            const auto* building = Definitions::BUILDINGS.Find(id);
            text = building ? building->LocaKey : std::string();
            ProductionLocation = text;
        }
        if (!text.empty()) Path.Add(std::make_shared<StringContext>(std::move(text)));
    }
}

void ProductInformationContext::findTargetZone() {
    auto* r = root;
    auto* world = r ? r->ActiveWorldScreen() : nullptr;
    if (!world || targetZoneName.empty()) return;
    if (auto zone = world->FindZone(targetZoneName)) targetZone = zone;
}

void ProductInformationContext::OnOpenTargetZone() {
    pryl::Tracking::TrackEvent("ProductInformationPopupGoToZone");
    if (auto* manager = popups()) {
        manager->ClosePopup(PopupName);
        manager->ClosePopup(BuildingPopupName);
    }
    if (const auto zone = targetZone.lock()) zone->OnOpenBreadCrumb(false);
}

void ProductInformationContext::ClosePopup() {
    if (auto* manager = popups()) manager->ClosePopup(PopupName);
}

}  // namespace qel::display
