#pragma once
// What the world map's screen models need of the root screen model of the
// running game. The root implements it and hands itself to every
// WorldContext it builds; the continents, regions and zones reach it through
// their world.
//
// The root must outlive the worlds it builds (it owns them).
#include <memory>

namespace pryl {
class PopupManager;
}

namespace qel {
class QelGame;
}

namespace qel::display {

class BreadCrumbContext;
class ShopInventoryHolderContext;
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
};

}  // namespace qel::display
