#pragma once
// What the game's screen models need of the root screen model of the
// running game: the one way a screen reaches the root. The root implements
// it and hands itself to what it builds (every WorldContext, its popups, the
// shop holder); the continents, regions and zones reach it through their
// world, the panels and rows through the screen that made them. No screen
// looks the root up: a screen made without one works without it.
//
// The root must outlive the screens it builds (it owns them).
#include <memory>
#include <vector>

namespace pryl {
class GameContext;
class PopupManager;
}  // namespace pryl

namespace qel {
class QelGame;
}

namespace qel::display {

class BreadCrumbContext;
class PrestigeContext;
class ShopInventoryHolderContext;
class TurnOffAdsContext;
class TutorialContext;
class WorldContext;

class WorldMapRoot {
public:
    virtual ~WorldMapRoot() = default;

    // The game model.
    virtual QelGame* GameModel() const = 0;
    // The popup manager of the game screens; may be null.
    virtual pryl::PopupManager* Popups() const = 0;
    // The first-time tutorial; null until it is built.
    virtual TutorialContext* TutorialScreen() const = 0;
    // The world map that is shown and ticked; null before one is.
    virtual WorldContext* ActiveWorldScreen() const = 0;
    // Writes the root's bound "BreadCrumb". The map nodes write none, then
    // the new bar, so bound views always see a change.
    virtual void SetBreadCrumb(std::shared_ptr<BreadCrumbContext> breadCrumb) = 0;
    // The save's tutorial step is not FTUE_FINISHED.
    virtual bool IsInTutorial() const = 0;
    // The event button's dispatcher (the event world's breadcrumb entry).
    virtual void OnOpenEvent() = 0;
    // Builds a fresh holder of the shop popup's tabs, keeps it as the root's
    // "ShopHolder" and answers it.
    virtual std::shared_ptr<ShopInventoryHolderContext> RenewShopHolder() = 0;

    // The framework's root context (its loading indicator and popups); may be null.
    virtual pryl::GameContext* FrameworkContext() = 0;
    // The remove-ads state of the moment (a prestige makes a new one); may be null.
    virtual std::shared_ptr<TurnOffAdsContext> RemoveAds() const = 0;
    // The shop popup's tabs as last built; may be null.
    virtual ShopInventoryHolderContext* ShopHolderScreen() const = 0;
    // The prestige model; may be null.
    virtual PrestigeContext* PrestigeScreen() const = 0;
    // Every world map, in order (a copy: a refresh may rebuild the list).
    virtual std::vector<std::shared_ptr<WorldContext>> WorldScreens() const = 0;
    // The event world is shown.
    virtual bool ShowsEventWorld() const = 0;
    // Closes every popup of the game screens.
    virtual void OnClosePopups() = 0;
    // The joined event's information popup.
    virtual void OpenEventInformationPopup() = 0;
};

}  // namespace qel::display
