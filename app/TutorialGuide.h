#pragma once
// The first-time tutorial on the text screen: the step, its hint in the
// current language (or, for a step without a hint, its task), and the tap
// that does what the step asks, found in the screen models as they are now
// (the map layer to open on the way, the building, the vessel, the pack in
// the inventory, ...). The explaining steps answer with the panel's OK
// button, Tutorial.NextTutorialStep.
//
//   Tutorial step 4 of 30: You can afford a woodcutter's hut now. Open the Lumberjack.
//     next: tap ActiveWorld.ActiveZone.Buildings.0.OnOpenBuilding
//
// Nothing once the tutorial is finished.
#include <string>

namespace qel::display {
class QelGameContext;
}

namespace qel::host {

class TutorialGuide {
public:
    static std::string Render(const display::QelGameContext& root);
    // What to do now, as the `next:` line says it; empty outside the tutorial.
    static std::string NextTap(const display::QelGameContext& root);
};

}  // namespace qel::host
