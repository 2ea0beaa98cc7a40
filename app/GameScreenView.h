#pragma once
// The game screen in short, as text: the shown world's money and rate, the
// map layer that is open with its nodes and their locks (an open zone with
// its buildings and factories, storage, trading post and route), the
// breadcrumb, the open popups, and the paths to tap. The whole screen-model
// tree stays available with `show`.
//
//   == The Kingdom (World0) ==
//   Money $1,234  +12.5/s  Premium 0  Tutorial step 3 of 30
//   Breadcrumb: The Kingdom
//   World map: continents (tap ActiveWorld.Continents.N.OnOpenBreadCrumb)
//     0  Greenwood (World0_Continent0)  unlocked  regions: Greenwood Vale unlocked
//     1  Ironhills (World0_Continent1)  locked
//   Popups: none
//
// An open zone instead of the continents:
//   Zone Whispering Woods (World0_Region0_Zone0)  unlocked  auto-sell on  (close: tap ...OnClose; ...)
//   Buildings (open one: tap ActiveWorld.ActiveZone.Buildings.N.OnOpenBuilding):
//     0  Lumberjack (World0_Region0_Lumberjack)
//        by hand  Chop by hand  makes Wood x2  ready  (start: tap ...Buildings.0.ManualFactory.StartManual)
//        0  Woodcutter's Hut  makes Wood x2  not bought  buy $10 affordable  (tap ...Buildings.0.Factories.0.Upgrade)
//   Storage: Wood 4, Meat 0
//   Trading post Riverton: level 2  sells x1.4  next level $30,246 affordable  (upgrade: tap ...UpgradeTradepost)
//   Route World0_Route0 to Riverton  locked  capacity 0  trip 0%  (open: tap ...Transport.OpenTransportPopup)
#include <string>

namespace engine::binding {
class Context;
}

namespace qel::host {

class GameScreenView {
public:
    // The empty text when `root` is not the game's root screen model.
    static std::string Render(engine::binding::Context* root);
};

}  // namespace qel::host
