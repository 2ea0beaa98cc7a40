/*
 * Builds the scene objects for a popup manager's popups and reads back which are open. It keeps no
 * state: definitions, blocker and open popups all live in the manager.
 */
#include "widgets/PopupViewHost.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "framework/ContextHolder.h"
#include "framework/PopupManager.h"
#include "widgets/ContextHolderUpdater.h"

namespace pryl {

// Does not look for an existing definition, so each call adds another one, even under a name
// already used.
engine::GameObject& PopupViewHost::AddPopup(PopupManager& manager, const PopupView& view) {
    engine::GameObject& target = manager.engine().CreateGameObject("Popup " + view.Name);
    target.AddComponent<ContextHolder>();
    if (view.TickModel) target.AddComponent<ContextHolderUpdater>();
    PopupDefinition definition;
    definition.Name = view.Name;
    definition.Target = &target;
    definition.UseDefaultBlocker = view.UseDefaultBlocker;
    definition.UseOffset = view.UseOffset;
    definition.UseExistingContext = view.UseExistingContext;
    definition.Data.Path = view.Path;
    manager.PopupsDefinitions.push_back(std::move(definition));
    // Called once the definition is complete and in the list, so the manager finds the new popup
    // there.
    manager.UpdatePopups();
    return target;
}

engine::GameObject& PopupViewHost::AddDefaultBlocker(PopupManager& manager) {
    if (!manager.DefaultBlocker) {
        manager.DefaultBlocker = &manager.engine().CreateGameObject("PopupBlocker");
        manager.UpdatePopups();
    }
    return *manager.DefaultBlocker;
}

void PopupViewHost::AddFrameworkPopups(PopupManager& manager) {
    // A popup already defined under one of these names is kept, which also makes a repeated call
    // harmless.
    for (const char* name : {"Generic", "GenericConfirm", "Info", "PrivacyPolicy"})
        if (!manager.FindDefinition(name)) AddPopup(manager, {.Name = name, .Path = name});
}

std::vector<PopupViewHost::ShownPopup> PopupViewHost::Shown(const PopupManager& manager) {
    std::vector<ShownPopup> shown;
    const auto names = manager.OpenPopups();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const PopupDefinition* definition = manager.FindDefinition(names[i]);
        // The last name is the top one: of three open popups only index 2 gets OnTop. A name
        // without a definition gets an empty path.
        shown.push_back({names[i], definition ? definition->Data.Path : std::string(), manager.PopupContext(names[i]),
                         i + 1 == names.size()});
    }
    return shown;
}

}  // namespace pryl
