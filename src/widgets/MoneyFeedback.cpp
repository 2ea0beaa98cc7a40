#include "widgets/MoneyFeedback.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "widgets/DpCanvasScaler.h"
#include "widgets/TextPool.h"
#include "widgets/ViewTweens.h"

namespace pryl {

void MoneyFeedback::OnValueChanged(const bool& trigger) {
    if (!trigger || !Pool) return;
    FlyCoins(*Pool, gameObject().WorldPosition(), TargetTransform, Coins, Random);
}

void MoneyFeedback::FlyCoins(TextPool& pool, engine::Vector3 from, engine::GameObject* target, int count,
                             FeedbackRandom& random, const std::function<void(engine::GameObject&)>& prepare) {
    const float scale = DpCanvasScaler::CurrentScaleFactor();
    engine::Sequence timeline;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* coin = pool.PopInstance();
        if (!coin) continue;
        any = true;
        if (prepare) prepare(*coin);
        coin->LocalScale = {0, 0, 0};
        coin->SetWorldPosition(from);
        engine::Image* image = coin->GetComponentInChildren<engine::Image>(true);
        if (image) image->Tint = {1, 1, 1, 0};
        const float dx = scale * static_cast<float>(random.Whole(-30, 30));
        const float dy = scale * static_cast<float>(random.Whole(-30, 30));
        timeline.Insert(0, ViewTweens::Scale(*coin, {1, 1, 1}, 0.1f));
        if (image) timeline.Insert(0, ViewTweens::Tint(*image, {1, 1, 1, 1}, 0.1f));
        timeline.Insert(0, ViewTweens::MoveAxis(*coin, 0, from.x + dx, 0.2f));
        timeline.Insert(0, ViewTweens::MoveAxis(*coin, 1, from.y + dy, 0.2f));
        // Where the target is when the coin sets off, not where it was at the tap.
        timeline.Insert(0.2f, ViewTweens::Move(
                                  *coin, [target, from] { return target ? target->WorldPosition() : from; }, 0.8f));
        if (image) timeline.Insert(0.7f, ViewTweens::Tint(*image, {0, 0, 0, 0}, 0.3f));
        timeline.AppendCallback([&pool, coin] { pool.PushInstance(coin); });
    }
    // The pool owns the flight: coins die with it, and a feedback that goes
    // first does not keep its copies out of the pool for good.
    if (any) pool.engine().Tweens().Play(std::move(timeline), &pool);
}

}  // namespace pryl
