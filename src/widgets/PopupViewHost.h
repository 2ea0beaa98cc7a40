#pragma once
// The headless views of a popup manager's popups. Each popup gets a scene
// object with a binding holder (the popup's screen model is set there when it
// opens) and, unless the model's owner ticks it, a ContextHolderUpdater that
// ticks the model once per frame while the popup is shown. The host's text
// view reads what is open through Shown.
//
//   auto& popups = app.AddComponent<pryl::PopupManager>();
//   pryl::PopupViewHost::AddDefaultBlocker(popups);
//   pryl::PopupViewHost::AddFrameworkPopups(popups);
//   pryl::PopupViewHost::AddPopup(popups, {.Name = "OfflinePopup", .Path = "Offline", .TickModel = false});
#include <memory>
#include <string>
#include <vector>

#include "engine/binding/Context.h"

namespace engine {
class GameObject;
}

namespace pryl {

class PopupManager;

class PopupViewHost {
public:
    struct PopupView {
        std::string Name;
        // The binding path of the popup's screen model.
        std::string Path;
        bool UseDefaultBlocker = true;
        bool UseOffset = false;
        bool UseExistingContext = false;
        // Off for a popup whose model its owner already ticks.
        bool TickModel = true;
    };

    // One open popup as the host shows it.
    struct ShownPopup {
        std::string Name;
        std::string Path;
        // Null when the popup opened without a model.
        std::shared_ptr<engine::binding::Context> Context;
        bool OnTop = false;
    };

    // Makes the popup's view (scene object "Popup <name>") and adds its
    // definition to the manager. The view starts closed.
    static engine::GameObject& AddPopup(PopupManager& manager, const PopupView& view);
    // Makes the manager's full-screen blocker (scene object "PopupBlocker"),
    // when it has none.
    static engine::GameObject& AddDefaultBlocker(PopupManager& manager);
    // The framework's own popups: "Generic", "GenericConfirm", "Info" and
    // "PrivacyPolicy", each bound at its name.
    static void AddFrameworkPopups(PopupManager& manager);

    // The manager's open popups, oldest first, with the model each shows.
    static std::vector<ShownPopup> Shown(const PopupManager& manager);
};

}  // namespace pryl
