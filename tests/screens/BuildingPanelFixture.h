#pragma once
// The building panels of the forest (World0_Region0_Zone0: the lumberjack,
// then the hunter) over MapFixture, with the tutorial finished and the view
// of "BuildingPopup" in the scene. The forest is not opened, so no frame
// ticks its panels: a test ticks the panel it looks at (Tick), and engine
// frames (map.Frames) tick the game model and the tweens.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "MapFixture.h"
#include "game/Building.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/Zone.h"
#include "game/ZoneManager.h"
#include "game/screens/BuildingContext.h"
#include "game/screens/ZoneContext.h"
#include "support/WorldIds.h"
#include "widgets/PopupViewHost.h"

namespace buildingpanel {

using testsupport::worldids::Forest;
using testsupport::worldids::Lumberjack;
using testsupport::worldids::Hunter;
constexpr const char* ManualLumberjack = "World0_Region0_Lumberjack_1";
constexpr const char* SmallLumberjack = "World0_Region0_Lumberjack_2";
constexpr const char* BigLumberjack = "World0_Region0_Lumberjack_3";

class PanelFixture {
public:
    explicit PanelFixture(std::function<void()> tables = {}) : map(std::move(tables)) {
        map.SetTutorialStep(30);
        pryl::PopupViewHost::AddPopup(map.Popups, {.Name = "BuildingPopup", .Path = "BuildingPopup", .TickModel = false});
    }

    qel::display::ZoneContext& Zone(const std::string& zoneId = Forest) { return map.Zone(zoneId); }
    std::shared_ptr<qel::display::BuildingContext> Panel(const std::string& buildingId = Lumberjack,
                                                         const std::string& zoneId = Forest) {
        for (const auto& panel : Zone(zoneId).Buildings)
            if (panel->BuildingId.Get() == buildingId) return panel;
        ADD_FAILURE() << "no panel " << buildingId;
        return nullptr;
    }
    qel::Zone& SavedZone(const std::string& zoneId = Forest) { return *map.Game.World().Zones.At(zoneId); }
    qel::Building& Saved(const std::string& buildingId = Lumberjack, const std::string& zoneId = Forest) {
        return *SavedZone(zoneId).Buildings.At(buildingId);
    }
    qel::ZoneManager& Zones() { return *map.Game.Game->ZoneManager(); }
    qel::QelGameSave& Save() { return *map.Game.Save; }
    void SetMoney(double money) { Save().Currencies.Set("Money", money); }

    // The zone manager lists the factory as working (its progress bar follows the saved cycle).
    void Working(const std::string& factoryId) {
        auto& working = Zones().WorkingFactories;
        if (std::find(working.begin(), working.end(), factoryId) == working.end()) working.push_back(factoryId);
    }
    void SetFactory(const std::string& factoryId, int level, double timeLeft, const std::string& buildingId = Lumberjack) {
        Saved(buildingId).FactoryLevels.Set(factoryId, level);
        Saved(buildingId).FactoryProgress.Set(factoryId, timeLeft);
    }

    mapfixture::MapFixture map;
};

}  // namespace buildingpanel
