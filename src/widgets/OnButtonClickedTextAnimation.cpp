/*
 * Keeps the latest bound text and, at each tap, sends a pooled copy of it upwards. The button
 * connection lasts only while the component is enabled, and the tween's completion returns the
 * copy to the pool.
 */
#include "widgets/OnButtonClickedTextAnimation.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/TextLabel.h"
#include "engine/Tween.h"
#include "widgets/DpCanvasScaler.h"
#include "widgets/TextPool.h"

namespace pryl {

void OnButtonClickedTextAnimation::Start() {
    // The search begins at the parent; without a scaler above it root stays null and its scale
    // counts as 1.
    if (engine::GameObject* parent = gameObject().Parent())
        if (auto* scaler = parent->GetComponentInParent<DpCanvasScaler>()) root = &scaler->gameObject();
    ValueSetter::Start();
    listen();
}

// The scene's button is known from Start on; later enablings listen again.
void OnButtonClickedTextAnimation::OnEnable() {
    if (Started()) listen();
}

void OnButtonClickedTextAnimation::OnDisable() { click.Disconnect(); }

void OnButtonClickedTextAnimation::listen() {
    // Start and OnEnable both come here; the Connected test keeps a tap from being handled twice.
    if (Button && !click.Connected()) click = Button->OnClick.Connect([this] { OnClick(); });
}

void OnButtonClickedTextAnimation::OnClick() {
    if (textToShow.empty() || !Pool) return;
    engine::GameObject* floating = Pool->PopInstance();
    if (!floating) return;
    auto* label = floating->GetComponentInChildren<engine::TextLabel>(true);
    if (label) label->SetText(textToShow);
    floating->LocalScale = {1, 1, 1};

    const float s = DpCanvasScaler::CurrentScaleFactor();
    const float r = root ? root->LocalScale.y : 1.0f;
    const engine::Vector2 pointer = engine::Input::PointerPosition();
    // With a factor of 2 and a root scale of 1 the text starts 100 pixels above the pointer.
    floating->SetWorldPosition(engine::Vector3{pointer.x, pointer.y, 0} + START_OFFSET * (s * r));

    // Read after the world position is set, since the tween moves the local one from there.
    const float startY = floating->LocalPosition.y;
    // With a factor of 2 the rise is 140; the cubed progress makes that only 17.5 at half time.
    const float rise = s * yMove;
    TextPool* pool = Pool;
    // Owned by the floating text's label: a text destroyed on its way is not
    // moved or returned.
    const void* owner = label ? static_cast<const void*>(label) : nullptr;
    engine().Tweens().Play(
        engine::FloatTween{.From = 0,
                           .To = 1,
                           .Duration = Duration,
                           .OnUpdate = [floating, startY, rise](float p) { floating->LocalPosition.y = startY + rise * p * p * p; },
                           .OnComplete = [floating, pool] { pool->PushInstance(floating); }},
        owner);
}

}  // namespace pryl
