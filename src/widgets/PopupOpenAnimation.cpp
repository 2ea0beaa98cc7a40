/*
 * Moves a panel between closed and open with one tween sequence at a time, driven by the bound
 * bool. OnValueChanged finishes whatever plays, then starts tweens whose last callback is
 * finishOpening or finishClosing. Both write the end state directly, so they serve a normal end,
 * an interruption by the next value and the timeout counted in Update.
 */
#include "widgets/PopupOpenAnimation.h"

#include <cmath>

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "widgets/ViewTweens.h"

namespace pryl {

engine::Vector3 PopupOpenAnimation::screenCentre() {
    // A width of 1125 gives 562, not 562.5.
    return {std::floor(static_cast<float>(engine::Device::ScreenWidth()) / 2),
            std::floor(static_cast<float>(engine::Device::ScreenHeight()) / 2), 0};
}

engine::Vector3 PopupOpenAnimation::buttonPosition() const {
    return ButtonPos ? ButtonPos->WorldPosition() : screenCentre();
}

void PopupOpenAnimation::Start() {
    // The closed state is set before the base start, so a value arriving from there meets a closed
    // panel. firstStart keeps a later Start from closing it again.
    if (firstStart && PanelBG) {
        firstStart = false;
        if (KeepActive) {
            PanelBG->SetActive(true);
            PanelBG->SetWorldPosition(ParkingPosition);
        } else {
            PanelBG->SetActive(false);
        }
    }
    ValueSetter<bool>::Start();
}

void PopupOpenAnimation::OnValueChanged(const bool& open) {
    if (!PanelBG) return;
    // Must come before the flags are set below, or it would end the new animation at once.
    finishPlaying();
    forcedFinishIn = Duration + 0.5f;
    engine::GameObject& panel = *PanelBG;
    if (open) {
        panel.SetActive(true);
        openPlaying = true;
        panel.LocalScale = MinScale;
        panel.SetWorldPosition(buttonPosition());
        sequence = engine().Tweens().Play(
            engine::Sequence()
                .Insert(0, ViewTweens::Scale(panel, {1, 1, 1}, Duration, engine::Ease::InQuart))
                .Insert(0, ViewTweens::Move(panel, screenCentre(), Duration, engine::Ease::InQuart))
                .AppendCallback([this] { finishOpening(); }),
            this);
    } else if (closedAlready()) {
        // Nothing to shrink: a parked panel would otherwise fly in from off screen.
        finishClosing();
    } else {
        closePlaying = true;
        sequence = engine().Tweens().Play(
            engine::Sequence()
                .Insert(0, ViewTweens::Scale(panel, {MIN_SCALE, MIN_SCALE, MIN_SCALE}, Duration, engine::Ease::OutQuart))
                .Insert(0, ViewTweens::Move(panel, buttonPosition(), Duration, engine::Ease::OutQuart))
                .AppendCallback([this] { finishClosing(); }),
            this);
    }
}

bool PopupOpenAnimation::closedAlready() const {
    if (!KeepActive) return !PanelBG->ActiveSelf();
    // An exact comparison: it relies on the position reading back just as finishClosing set it.
    return PanelBG->WorldPosition() == ParkingPosition;
}

void PopupOpenAnimation::finishPlaying() {
    if (openPlaying) finishOpening();
    if (closePlaying) finishClosing();
}

void PopupOpenAnimation::finishOpening() {
    if (PanelBG) {
        PanelBG->LocalScale = {1, 1, 0};
        PanelBG->SetWorldPosition(screenCentre());
    }
    // When the finish comes early, this keeps the tweens from moving the panel again.
    sequence.Kill();
    openPlaying = false;
}

void PopupOpenAnimation::finishClosing() {
    if (PanelBG) {
        if (KeepActive) {
            PanelBG->LocalScale = MinScale;
            PanelBG->SetWorldPosition(ParkingPosition);
        } else {
            PanelBG->SetActive(false);
        }
    }
    sequence.Kill();
    closePlaying = false;
}

void PopupOpenAnimation::Update(float deltaTime) {
    // Negative means no deadline is running.
    if (forcedFinishIn < 0) return;
    forcedFinishIn -= deltaTime;
    if (forcedFinishIn < 0) finishPlaying();
}

}  // namespace pryl
