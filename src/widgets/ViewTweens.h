#pragma once
// Tweens of scene objects for the engine's timelines: each moves one value
// of an object (scale, position, a graphic's colour, a group's alpha) from
// where it is when the tween starts to a goal, eased. The start is read in
// the tween's first step, so a tween placed later in a sequence starts from
// what the parts before it left. Without an ease named, the engine's default
// (linear) applies.
#include <functional>

#include "engine/Geometry.h"
#include "engine/Tween.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Graphic;
class RectTransform;
}  // namespace engine

namespace pryl {

class ViewTweens {
public:
    static engine::FloatTween Scale(engine::GameObject& go, engine::Vector3 to, float duration,
                                    engine::Ease ease = engine::Ease::Linear);
    // World position; the goal is asked for when the tween starts.
    static engine::FloatTween Move(engine::GameObject& go, std::function<engine::Vector3()> to, float duration,
                                   engine::Ease ease = engine::Ease::Linear);
    static engine::FloatTween Move(engine::GameObject& go, engine::Vector3 to, float duration,
                                   engine::Ease ease = engine::Ease::Linear);
    // One axis of the world position (0 x, 1 y).
    static engine::FloatTween MoveAxis(engine::GameObject& go, int axis, float to, float duration,
                                       engine::Ease ease = engine::Ease::Linear);
    static engine::FloatTween AnchoredY(engine::RectTransform& rect, float to, float duration,
                                        engine::Ease ease = engine::Ease::Linear);
    static engine::FloatTween Tint(engine::Graphic& graphic, engine::Color to, float duration,
                                   engine::Ease ease = engine::Ease::Linear);
    static engine::FloatTween Alpha(engine::CanvasGroup& group, float to, float duration,
                                    engine::Ease ease = engine::Ease::Linear);
    // Out to start + punch and back to the start, once (no vibration).
    static engine::FloatTween PunchScale(engine::GameObject& go, engine::Vector3 punch, float duration);
};

}  // namespace pryl
