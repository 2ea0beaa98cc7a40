#pragma once
// The prestige popup "Prestige": the multiplier now and after a reset, the
// money a reset starts with, and the reset itself behind a full-screen fade
// ("PrestigeBlackout"): 1.5 s to black, the reset, 0.1 s, 1.5 s back, then
// the promised multiplier flies in ("x1.50" with the money sprite).
//
// The rules are the prestige manager's; this model shows them and asks. The
// root screen model makes it in its Init and ticks it each frame. With the
// remote flag "ShowPrestigeFirstUnlocked" the popup opens by itself the first
// time a prestige is unlocked, once per save.
//
// The reset rebuilds the root's children, this model's replacement included.
// The running sequence holds this model (the blackout popup stays bound to
// it) and finishes on it. Safe forms:
// - While the sequence runs the model refreshes nothing, so the fly-in shows
//   the multiplier that was promised even if a view still ticks it.
// - OnPrestige asks again at the tap: outside IsUnlocked (too few
//   buildings, the tutorial, the event world) or while a sequence runs, it
//   does nothing at all (no report, no count, no fade).
// - A reset the manager refuses at the darkest moment takes its count back;
//   the fade still returns and no multiplier flies in.
//
// Held by std::shared_ptr.
#include <memory>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/screens/ItemFeedbackContext.h"

namespace pryl {
class PopupManager;
}

namespace qel::display {

class WorldMapRoot;

class PrestigeContext : public pryl::UpdatedContext, public std::enable_shared_from_this<PrestigeContext> {
public:
    static constexpr const char* PopupName = "Prestige";
    static constexpr const char* BlackoutPopupName = "PrestigeBlackout";
    static constexpr const char* FirstUnlockedKey = "ShowPrestigeFirstUnlocked";
    static constexpr const char* MainWorld = "World0";
    // Seconds of the fade: to black, held black, back.
    static constexpr float FadeOutTime = 1.5f;
    static constexpr float FadeHoldTime = 0.1f;
    static constexpr float FadeInTime = 1.5f;

    // root: the root screen model that owns it; may be null.
    explicit PrestigeContext(WorldMapRoot* root = nullptr) : root(root) {}

    engine::binding::Property<double> CurrentMultiplier{this, "CurrentMultiplier", 1.0};
    engine::binding::Property<double> NewMultiplier{this, "NewMultiplier", 1.0};
    engine::binding::Property<bool> CanPrestige{this, "CanPrestige", false};
    engine::binding::Property<double> PrestigeMoneyBonus{this, "PrestigeMoneyBonus", 0.0};
    // CanPrestige, the tutorial is done and the main world is shown.
    engine::binding::Property<bool> IsUnlocked{this, "IsUnlocked", false};
    engine::binding::Property<bool> IsFirstUnlocked{this, "IsFirstUnlocked", false};
    engine::binding::Property<double> BlackoutAlpha{this, "BlackoutAlpha", 0.0};
    engine::binding::Property<bool> RunAnim{this, "RunAnim", false};
    engine::binding::Property<std::shared_ptr<ItemFeedbackContext>> Feedback{this, "Feedback"};

    engine::binding::Command OnOpenCommand{this, "OnOpen", [this] { OnOpen(); }};
    engine::binding::Command OnPrestigeCommand{this, "OnPrestige", [this] { OnPrestige(); }};
    engine::binding::Command OnCloseCommand{this, "OnClose", [this] { OnClose(); }};

    void Update(float elapsed) override;
    // "Prestige" when unlocked, else the generic locked popup.
    void OnOpen();
    // The reset behind the fade.
    void OnPrestige();
    void OnClose();

    // The fly-in's text for a multiplier: "x1.50<sprite name="UI-Money">".
    static std::string FeedbackText(double multiplier);

private:
    void refresh();
    void reset();
    void finish(bool reset);
    pryl::PopupManager* popups() const;

    WorldMapRoot* root;

    // The manager took the reset of the running sequence.
    bool resetDone = false;
};

}  // namespace qel::display
