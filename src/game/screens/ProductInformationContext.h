#pragma once
// The tooltip popup "ProductInformationPopup" of one product of a factory row:
// what the product is, how much the factory takes (shown negative) or gives
// per cycle, what it sells for, whether it is short, and where the nearest
// unlocked building that makes it stands, with a button that goes there.
//
// The factory row makes a fresh model for every tap and calls
// OpenProductPopup. The path rows are region id, zone name and building name,
// from the unlock manager's path (zones by ascending id); empty texts give no
// row. The go-to target is searched in every region of the active world
// (continents with several regions too) and held weakly, so a zone of a world
// map the root has since dropped is not opened.
//
// The root is the one of the world map whose panel made the model; without
// one the popup opens on the application's popups and finds no target. The
// root owns the world maps and their panels and outlives the popups they open.
// Held by std::shared_ptr: the popup shows the model itself.
#include <memory>
#include <string>

#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/screens/StringContext.h"

namespace pryl {
class PopupManager;
}

namespace qel::display {

class WorldMapRoot;
class ZoneContext;

class ProductInformationContext : public pryl::UpdatedContext,
                                  public std::enable_shared_from_this<ProductInformationContext> {
public:
    static constexpr const char* PopupName = "ProductInformationPopup";
    static constexpr const char* BuildingPopupName = "BuildingPopup";

    ProductInformationContext() = default;
    explicit ProductInformationContext(WorldMapRoot* root) : root(root) {}

    engine::binding::Property<std::string> ProductId{this, "ProductId"};
    engine::binding::Property<std::string> ProductImage{this, "ProductImage"};
    engine::binding::Property<std::string> ProductString{this, "ProductString"};
    engine::binding::Property<bool> IsInput{this, "IsInput", false};
    engine::binding::Property<double> ProductRequirementAmount{this, "ProductRequirementAmount", 0.0};
    engine::binding::Property<double> BoostedSellValue{this, "BoostedSellValue", 0.0};
    engine::binding::Property<bool> ShortageDisplayed{this, "ShortageDisplayed", false};
    engine::binding::Collection<std::shared_ptr<StringContext>> Path{this, "Path"};
    engine::binding::Property<std::string> ProductionLocation{this, "ProductionLocation"};
    // Bound for the view; the popup leaves both at their start values.
    engine::binding::Property<double> Progress{this, "Progress", 0.0};
    engine::binding::Property<std::string> PathString{this, "PathString"};

    engine::binding::Command OnOpenTargetZoneCommand{this, "OnOpenTargetZone", [this] { OnOpenTargetZone(); }};
    engine::binding::Command ClosePopupCommand{this, "ClosePopup", [this] { ClosePopup(); }};

    void Update(float) override {}

    // Fills the popup (an input's amount negated) and opens it.
    void OpenProductPopup(const std::string& product, bool isInput, double amount, double sellValue, bool shortage);
    void SetupForProduct(const std::string& productId);
    void BuildPath();
    // Closes this popup and the building panel, then opens the zone that makes
    // the product; without one it only closes.
    void OnOpenTargetZone();
    void ClosePopup();

    // The zone the go-to button leads to; null when none was found (or its
    // world map is gone).
    std::shared_ptr<ZoneContext> TargetZone() const { return targetZone.lock(); }

private:
    pryl::PopupManager* popups() const;
    void findTargetZone();

    WorldMapRoot* root = nullptr;
    std::string targetZoneName;
    std::weak_ptr<ZoneContext> targetZone;
};

}  // namespace qel::display
