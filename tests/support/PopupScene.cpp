/*
 * Builds the popup scene and keeps the process-wide phrase state apart between tests: asset
 * overrides, localization, culture and warnings are reset on construction, on every phrase change
 * and on destruction.
 */
#include "support/PopupScene.h"

#include "engine/Assets.h"
#include "engine/Localization.h"
#include "framework/LocaHelper.h"
#include "framework/TextFormat.h"

namespace testsupport {

namespace {
void resetPhrases() {
    engine::Assets::ClearOverrides();
    engine::Localization::Instance().Reset();
    pryl::LocaHelper::ResetCulture();
    pryl::TextFormat::ForgetWarnings();
}
}  // namespace

PopupScene::PopupScene()
    : App(Frames.Engine().CreateGameObject("App")), Popups(App.AddComponent<pryl::PopupManager>()) {
    UsePhrases("{}");
    pryl::PopupViewHost::AddDefaultBlocker(Popups);
    pryl::PopupViewHost::AddFrameworkPopups(Popups);
}

PopupScene::~PopupScene() { resetPhrases(); }

void PopupScene::UsePhrases(const std::string& englishTable) {
    // Clears all asset overrides, not just phrases, so it must precede the new ones and a test's
    // own overrides must follow this call.
    resetPhrases();
    engine::Assets::Override("Localization/Languages", R"(["English"])");
    engine::Assets::Override("Localization/English", englishTable);
    engine::Localization::Instance().Reset();
}

engine::GameObject& PopupScene::AddPopup(const pryl::PopupViewHost::PopupView& view) {
    return pryl::PopupViewHost::AddPopup(Popups, view);
}

// The popup must already be registered, since the lookup result is dereferenced unchecked.
engine::GameObject& PopupScene::View(const std::string& popup) const {
    return *Popups.FindDefinition(popup)->Target;
}

bool PopupScene::IsShown(const std::string& popup) const {
    const auto& view = View(popup);
    // An active view at x 10000 or beyond counts as hidden.
    return view.Active && view.LocalPosition.x < 10000;
}

}  // namespace testsupport
