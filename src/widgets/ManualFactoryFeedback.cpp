/*
 * Turns one tap into one pooled text and one tween sequence. The copy is made invisible by zero
 * scale and a clear tint before it is placed, then animated, and the last step of the sequence
 * pushes it back to the pool.
 */
#include "widgets/ManualFactoryFeedback.h"

#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TextLabel.h"
#include "framework/LocaHelper.h"
#include "framework/TextFormat.h"
#include "widgets/DpCanvasScaler.h"
#include "widgets/TextPool.h"
#include "widgets/ViewTweens.h"

namespace pryl {

void ManualFactoryFeedback::OnValueChanged(const bool& trigger) {
    if (!trigger || !Pool) return;
    engine::GameObject* copy = Pool->PopInstance();
    if (!copy) return;
    const engine::Vector3 p = gameObject().WorldPosition();
    const float scale = DpCanvasScaler::CurrentScaleFactor();
    copy->LocalScale = {0, 0, 0};
    copy->SetWorldPosition(p);
    engine::TextLabel* text = copy->GetComponentInChildren<engine::TextLabel>(true);
    if (text) {
        std::string shown = TextFormat::FormatNumber(LocaHelper::Culture(), 0.5, "");
        // Sign and unit are put around the finished number, so the culture affects only the number
        // itself.
        shown.insert(shown.begin(), '-');
        shown.push_back('s');
        text->SetText(std::move(shown));
        text->Tint = {1, 1, 1, 0};
    }
    const float aside = scale * static_cast<float>(Random.Whole(-50, 50));
    const float rise = scale * static_cast<float>(Random.Whole(150, 180));

    engine::Sequence timeline;
    timeline.Insert(0, ViewTweens::Scale(*copy, {1, 1, 1}, 0.1f));
    if (text) timeline.Insert(0, ViewTweens::Tint(*text, {1, 1, 1, 1}, 0.1f));
    timeline.Insert(0, ViewTweens::MoveAxis(*copy, 0, p.x + aside, 0.2f));
    timeline.Insert(0, ViewTweens::MoveAxis(*copy, 1, p.y + scale * 30, 0.2f));
    // Takes over where the first rise ends: with scale 2 and a draw of 160 the text is 60 above
    // the start at 0.2 s and 320 at 1 s.
    timeline.Insert(0.2f, ViewTweens::MoveAxis(*copy, 1, p.y + rise, 0.8f));
    if (text) timeline.Insert(0.7f, ViewTweens::Tint(*text, {0, 0, 0, 0}, 1));
    // The callback uses a local pointer and the pool owns the sequence, so nothing in it depends
    // on this component.
    TextPool* pool = Pool;
    timeline.AppendCallback([pool, copy] { pool->PushInstance(copy); });
    pool->engine().Tweens().Play(std::move(timeline), pool);
}

}  // namespace pryl
