#pragma once
// Coins that fly from this object to TargetTransform when the bound flag
// turns true: 5 pool copies pop out around it, fly to where the target is
// 0.2 s later, and vanish together at 1 s, when they go back to the pool. A
// coin the pool has no copy for is skipped; the others still fly.
#include <functional>

#include "engine/Geometry.h"
#include "engine/binding/ValueSetter.h"
#include "widgets/FeedbackRandom.h"

namespace engine {
class GameObject;
}

namespace pryl {

class TextPool;

class MoneyFeedback : public engine::binding::ValueSetter<bool> {
public:
    static constexpr int Coins = 5;

    TextPool* Pool = nullptr;
    engine::GameObject* TargetTransform = nullptr;
    FeedbackRandom Random;

    // Flies `count` coins of `pool` from `from` to `target` in one timeline;
    // `prepare` runs on each coin after it is popped.
    static void FlyCoins(TextPool& pool, engine::Vector3 from, engine::GameObject* target, int count,
                         FeedbackRandom& random, const std::function<void(engine::GameObject&)>& prepare = {});

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const bool& trigger) override;
};

}  // namespace pryl
