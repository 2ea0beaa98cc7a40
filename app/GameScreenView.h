#pragma once
// The game screen in short, as text: the shown world's money and rate, the
// map layer that is open with its nodes and their locks, the breadcrumb, the
// open popups, and the paths to tap. The whole screen-model tree stays
// available with `show`.
//
//   == The Kingdom (World0) ==
//   Money $1,234  +12.5/s  Premium 0  Tutorial step 3 of 30
//   Breadcrumb: The Kingdom
//   World map: continents (tap ActiveWorld.Continents.N.OnOpenBreadCrumb)
//     0  Greenwood (World0_Continent0)  unlocked  regions: Greenwood Vale unlocked
//     1  Ironhills (World0_Continent1)  locked
//   Popups: none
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
