/*
 * Runs a tint pulse as a chain of tweens, each leg starting the next from its completion callback.
 * Start and OnEnable both enter through begin, and running holds the current leg so that OnDisable
 * can stop the chain.
 */
#include "widgets/ColorAnimation.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"

namespace pryl {

engine::Graphic* ColorAnimation::target() const {
    return TargetImage ? TargetImage : gameObject().GetComponent<engine::Graphic>();
}

// The settings are given after the component is added: the first pulse waits for Start.
void ColorAnimation::Start() { begin(); }

void ColorAnimation::OnEnable() {
    if (Started()) begin();
}

void ColorAnimation::begin() {
    engine::Graphic* g = target();
    if (!g) return;
    // Two chains would otherwise write the same tint in turn.
    running.Kill();
    if (DontLoop) g->Tint = color1;
    // A looping pulse keeps this starting tint for all its legs, so it swings back there and not
    // to color1.
    leg(g->Tint, color2, false);
}

void ColorAnimation::leg(engine::Color from, engine::Color to, bool back) {
    engine::Graphic* g = target();
    if (!g) return;
    // Applied by hand in OnUpdate; the tween itself runs linear, or the easing would count twice.
    const engine::Ease ease = Linear ? engine::Ease::Linear : engine::Ease::InCirc;
    // Going back plays the way there in reverse, easing included.
    running = engine().Tweens().Play(
        engine::FloatTween{.From = 0,
                           .To = 1,
                           .Duration = Duration,
                           .OnUpdate =
                               [g, from, to, back, ease](float p) {
                                   // On the way back the ease is read at 1 - p: with InCirc, p =
                                   // 0.25 reads it at 0.75, about 0.34 of the way to the second
                                   // colour.
                                   g->Tint = back ? engine::Lerp(from, to, engine::Evaluate(ease, 1 - p))
                                                  : engine::Lerp(from, to, engine::Evaluate(ease, p));
                               },
                           .OnComplete =
                               [this, from, to, back] {
                                   if (!DontLoop) leg(from, to, !back);
                               },
                           .Easing = engine::Ease::Linear},
        this);
}

void ColorAnimation::OnDisable() {
    running.Kill();
    if (engine::Graphic* g = target()) g->Tint = color1;
}

}  // namespace pryl
