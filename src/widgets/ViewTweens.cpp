/*
 * Each tween runs a progress from 0 to 1 and turns it into a value inside its update closure. The
 * between helper builds all of them but PunchScale from a getter, a setter and a goal, and fixes
 * start and goal together in the first step. The closures hold the target by reference, so the
 * object must outlive the tween.
 */
#include "widgets/ViewTweens.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"

namespace pryl {

namespace {

// A tween of progress 0 to 1 that reads its start with `get` in its first
// step and writes start-to-goal with `set`.
template <class T, class Get, class Set, class Goal>
engine::FloatTween between(Get get, Set set, Goal goal, float duration, engine::Ease ease) {
    return {.From = 0,
            .To = 1,
            .Duration = duration,
            .OnUpdate =
                [get = std::move(get), set = std::move(set), goal = std::move(goal), from = std::optional<T>(),
                 to = std::optional<T>()](float p) mutable {
                    // Both optionals are filled once and kept, so the same closure run a second
                    // time would still use the first start.
                    if (!from) {
                        from = get();
                        to = goal();
                    }
                    set(engine::Lerp(*from, *to, p));
                },
            .OnComplete = {},
            .Easing = ease};
}

}  // namespace

engine::FloatTween ViewTweens::Scale(engine::GameObject& go, engine::Vector3 to, float duration, engine::Ease ease) {
    return between<engine::Vector3>([&go] { return go.LocalScale; }, [&go](engine::Vector3 v) { go.LocalScale = v; },
                                    [to] { return to; }, duration, ease);
}

engine::FloatTween ViewTweens::Move(engine::GameObject& go, std::function<engine::Vector3()> to, float duration,
                                    engine::Ease ease) {
    return between<engine::Vector3>([&go] { return go.WorldPosition(); },
                                    [&go](engine::Vector3 v) { go.SetWorldPosition(v); }, std::move(to), duration,
                                    ease);
}

engine::FloatTween ViewTweens::Move(engine::GameObject& go, engine::Vector3 to, float duration, engine::Ease ease) {
    return Move(go, std::function<engine::Vector3()>([to] { return to; }), duration, ease);
}

// Any axis other than 0 is taken as y; z cannot be moved this way.
engine::FloatTween ViewTweens::MoveAxis(engine::GameObject& go, int axis, float to, float duration, engine::Ease ease) {
    return between<float>([&go, axis] { return axis == 0 ? go.WorldPosition().x : go.WorldPosition().y; },
                          [&go, axis](float v) {
                              // The position is read afresh in each step so that the other
                              // coordinates keep what something else wrote meanwhile: a tween of x
                              // and one of y can run on the same object together.
                              engine::Vector3 at = go.WorldPosition();
                              (axis == 0 ? at.x : at.y) = v;
                              go.SetWorldPosition(at);
                          },
                          [to] { return to; }, duration, ease);
}

// Like MoveAxis, it rereads the other coordinate, here x, in each step.
engine::FloatTween ViewTweens::AnchoredY(engine::RectTransform& rect, float to, float duration, engine::Ease ease) {
    return between<float>([&rect] { return rect.AnchoredPosition().y; },
                          [&rect](float v) { rect.SetAnchoredPosition({rect.AnchoredPosition().x, v}); },
                          [to] { return to; }, duration, ease);
}

engine::FloatTween ViewTweens::Tint(engine::Graphic& graphic, engine::Color to, float duration, engine::Ease ease) {
    return between<engine::Color>([&graphic] { return graphic.Tint; },
                                  [&graphic](engine::Color c) { graphic.Tint = c; }, [to] { return to; }, duration,
                                  ease);
}

engine::FloatTween ViewTweens::Alpha(engine::CanvasGroup& group, float to, float duration, engine::Ease ease) {
    return between<float>([&group] { return group.Alpha; }, [&group](float a) { group.Alpha = a; },
                          [to] { return to; }, duration, ease);
}

engine::FloatTween ViewTweens::PunchScale(engine::GameObject& go, engine::Vector3 punch, float duration) {
    return {.From = 0,
            .To = 1,
            .Duration = duration,
            .OnUpdate =
                [&go, punch, from = std::optional<engine::Vector3>()](float p) mutable {
                    if (!from) from = go.LocalScale;
                    // The end writes the stored start itself, because sin(pi) in floats is not
                    // exactly 0 and repeated punches would let the scale drift.
                    go.LocalScale = p >= 1 ? *from : *from + punch * std::sin(std::numbers::pi_v<float> * p);
                },
            .OnComplete = {},
            .Easing = engine::Ease::Linear};
}

}  // namespace pryl
