/*
 * Publishes the prestige offer each tick from the save and the prestige manager, and runs the
 * reset as a timed sequence behind a fade. Decisions rest on IsUnlocked, so the tick, the open tap
 * and the prestige tap each refresh before they read it. RunAnim is the gate: OnPrestige sets it,
 * finish clears it, and in between those three entry points return at once. resetDone carries the
 * manager's answer from reset, at full black, to finish, at the end of the fade.
 */
#include "game/screens/PrestigeContext.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "framework/Constants.h"
#include "framework/GenericPopupContext.h"
#include "framework/PopupManager.h"
#include "framework/PrylMain.h"
#include "framework/TextFormat.h"
#include "game/PrestigeManager.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/TutorialEnum.h"
#include "game/screens/WorldMapRoot.h"
#include "game/screens/WorldContext.h"
#include "framework/Tracking.h"

namespace qel::display {

namespace {

PrestigeManager* prestigeManager() {
    auto* game = QelGame::Instance();
    return game ? game->PrestigeManager() : nullptr;
}

std::shared_ptr<QelGameSave> gameSave() {
    auto* game = QelGame::Instance();
    return game ? game->SaveData() : nullptr;
}

}  // namespace

// The root's popups come first, then the application's; null when there is neither, so each caller
// checks the result.
pryl::PopupManager* PrestigeContext::popups() const {
    if (root && root->Popups()) return root->Popups();
    auto* app = pryl::PrylMain<>::Instance();
    return app ? app->PopupManager() : nullptr;
}

std::string PrestigeContext::FeedbackText(double multiplier) {
    return pryl::TextFormat::Format("x{0:0.00}", {multiplier}) + "<sprite name=\"UI-Money\">";
}

// ---- the tick ------------------------------------------------------------------------

void PrestigeContext::Update(float) {
    // The running sequence shows what was promised before the reset.
    if (RunAnim.Get()) return;
    refresh();
    const auto save = gameSave();
    // The save's flag is set only when the popup is really due: while the remote flag is off it
    // stays false, and switching that flag on later still gives the one opening. IsFirstUnlocked
    // then holds until OnClose.
    if (IsUnlocked.Get() && save && !save->HadFirstPrestigePopup &&
        pryl::Constants::Instance().GetRemoteBool(FirstUnlockedKey, false, false)) {
        save->HadFirstPrestigePopup = true;
        IsFirstUnlocked = true;
        OnOpen();
    }
}

void PrestigeContext::refresh() {
    const auto save = gameSave();
    auto* manager = prestigeManager();
    // Only the two flags drop here; the multipliers and the bonus keep their last values.
    if (!save || !manager) {
        CanPrestige = false;
        IsUnlocked = false;
        return;
    }
    // Find yields a pointer to the stored pointer, so both are tested; without the main world the
    // current multiplier stays as it was.
    const auto* main = save->Worlds.Find(MainWorld);
    if (main && *main) CurrentMultiplier = (*main)->PrestigeMultiplier;
    // CanPrestige answers from the count this call makes.
    NewMultiplier = manager->GetPrestigeMultiplier();
    CanPrestige = manager->CanPrestige();
    PrestigeMoneyBonus = PrestigeManager::GetPrestigeMoney(NewMultiplier.Get());

    // Without a root the save's tutorial step decides, and no world counts as an event world, so a
    // model made alone can still unlock.
    const bool tutorialDone = root ? !root->IsInTutorial() : save->TutorialEnumStep == TutorialEnum::FTUE_FINISHED;
    const auto* world = root ? root->ActiveWorldScreen() : nullptr;
    const bool inEventWorld = world && world->IsEventWorld.Get();
    IsUnlocked = CanPrestige.Get() && tutorialDone && !inEventWorld;
}

// ---- commands ------------------------------------------------------------------------

void PrestigeContext::OnOpen() {
    if (RunAnim.Get()) return;
    // A tap may come before this frame's tick (the world was just switched).
    refresh();
    auto* manager = popups();
    if (!manager) return;
    if (IsUnlocked.Get()) {
        if (auto self = weak_from_this().lock()) manager->OpenPopup(PopupName, self);
        return;
    }
    manager->OpenPopup(pryl::GenericPopupContext::PopupName,
                       std::make_shared<pryl::GenericPopupContext>(manager, "GenericLockedTitle", "GenericLockedText"));
}

void PrestigeContext::OnClose() {
    if (auto* manager = popups()) manager->ClosePopup(PopupName);
    IsFirstUnlocked = false;
}

void PrestigeContext::OnPrestige() {
    if (RunAnim.Get()) return;
    // The NewMultiplier set here is the one finish shows, because the tick stops refreshing once
    // RunAnim is set.
    refresh();
    const auto save = gameSave();
    auto self = weak_from_this().lock();
    if (!IsUnlocked.Get() || !save || !self) {
        engine::Log::Warning("Prestige not offered now; the tap is ignored");
        return;
    }

    pryl::Tracking::TrackEvent("Prestige");
    // Counted before the reset so that the event carries the new number: a count of 2 reports
    // "Prestige_3". A refused reset takes the 1 back.
    save->PrestigeCount += 1;
    pryl::Tracking::TrackEvent(pryl::TextFormat::Format("Prestige_{0}", {save->PrestigeCount}));

    if (auto* manager = popups()) manager->OpenPopup(BlackoutPopupName, self);
    RunAnim = true;
    resetDone = false;

    auto* engine = engine::Engine::Instance();
    if (!engine) {
        // Nothing to animate on: the whole sequence at once.
        BlackoutAlpha = 1.0;
        reset();
        BlackoutAlpha = 0.0;
        finish(resetDone);
        return;
    }
    // Each step holds this model: the reset drops the root's hold on it.
    engine::Sequence sequence;
    // Starts from the present alpha, so the fade does not jump. The steps run in order: the reset
    // comes after 1.5 s, the fade back starts at 1.6 s and finish follows at 3.1 s.
    sequence.Append({.From = static_cast<float>(BlackoutAlpha.Get()),
                     .To = 1.0f,
                     .Duration = FadeOutTime,
                     .OnUpdate = [self](float alpha) { self->BlackoutAlpha = alpha; }});
    sequence.AppendCallback([self] { self->reset(); });
    sequence.AppendInterval(FadeHoldTime);
    sequence.Append({.From = 1.0f,
                     .To = 0.0f,
                     .Duration = FadeInTime,
                     .OnUpdate = [self](float alpha) { self->BlackoutAlpha = alpha; }});
    // resetDone is read when this callback runs; its value while the sequence is being built is
    // still false.
    sequence.AppendCallback([self] { self->finish(self->resetDone); });
    engine->Tweens().Play(std::move(sequence), this);
}

void PrestigeContext::reset() {
    // This model may be the only thing left holding itself once the root's
    // Init has replaced it; the caller's shared pointer keeps it alive.
    auto* manager = prestigeManager();
    // A missing manager counts as a refusal.
    resetDone = manager && manager->Prestige();
    if (!resetDone) {
        engine::Log::Error("Prestige: the reset was refused; the prestige is not counted");
        if (const auto save = gameSave(); save && save->PrestigeCount > 0) save->PrestigeCount -= 1;
    }
    OnClose();
}

// RunAnim is cleared last: until then the tick cannot overwrite the NewMultiplier that the
// feedback text is made from.
void PrestigeContext::finish(bool reset) {
    if (reset) Feedback = std::make_shared<ItemFeedbackContext>("", pryl::FeedbackTarget::Money,
                                                                 FeedbackText(NewMultiplier.Get()));
    if (auto* manager = popups()) manager->ClosePopup(BlackoutPopupName);
    Feedback = nullptr;
    RunAnim = false;
}

}  // namespace qel::display
