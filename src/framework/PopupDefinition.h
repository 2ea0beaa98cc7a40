#pragma once
// One popup of a popup manager, as the scene sets it up: the name screen
// models open it by, its view (a scene object whose binding holder gets the
// popup's screen model), and how it is shown.
#include <string>

namespace engine {
class GameObject;
}

namespace pryl {

// The binding of a popup's view: the data-binding path of its screen model.
struct PopupBinding {
    std::string Path;
};

struct PopupDefinition {
    std::string Name;
    // The popup's view; it lives as long as the popup manager's scene.
    engine::GameObject* Target = nullptr;
    // Show the manager's full-screen blocker behind it.
    bool UseDefaultBlocker = false;
    // Closed, it stays active and is parked out of view instead of being
    // switched off.
    bool UseOffset = false;
    // Its screen model is the one found in the scene at Data.Path, not the
    // caller's.
    bool UseExistingContext = false;
    PopupBinding Data;
};

}  // namespace pryl
