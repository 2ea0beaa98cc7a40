/*
 * Opens one zone of the active world directly, without going through the popup's own opening, and
 * clears away whatever popups the first frame brought up, so a test begins with none open. The
 * zone is looked up by id across all continents and regions.
 */
#include "TransportFixture.h"

#include <gtest/gtest.h>

#include "framework/GenericPopupContext.h"
#include "game/TutorialEnum.h"
#include "game/screens/ContinentContext.h"
#include "game/screens/RegionContext.h"
#include "widgets/PopupViewHost.h"

namespace transportfixture {

TransportFixture::TransportFixture(testsupport::GameHarness::Values consts, const std::string& zoneId) : F(consts) {
    // The host does not tick this model because the open zone already does; ticking it here too
    // would update it twice a frame.
    pryl::PopupViewHost::AddPopup(F.Popups, {.Name = qel::display::TransportContext::PopupName,
                                             .Path = "Transport",
                                             .TickModel = false});
    F.SetTutorialStep(static_cast<int>(qel::TutorialEnum::FTUE_FINISHED));
    auto& world = *F.Root->ActiveWorld.Get();
    for (const auto& continent : world.Continents)
        for (const auto& region : continent->Regions)
            for (const auto& candidate : region->Zones)
                if (candidate->ObjectId == zoneId) zone = candidate;
    EXPECT_TRUE(zone) << zoneId;
    // Open without the fade: the world ticks its open zone every frame.
    world.ActiveZone = zone;
    Step();
    // The root's once-a-run notification question, asked after the tutorial.
    F.Popups.CloseAllPopups();
}

std::string TransportFixture::GenericText() const {
    auto model = std::dynamic_pointer_cast<pryl::GenericPopupContext>(F.Popups.PopupContext("Generic"));
    return model ? model->Text.Get() : std::string();
}

}  // namespace transportfixture
