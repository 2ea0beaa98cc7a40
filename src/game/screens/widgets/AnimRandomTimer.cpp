/*
 * Counts a wait down each frame; when it runs out, a new random wait is drawn and then one trigger
 * from the list is fired on the animator.
 */
#include "game/screens/widgets/AnimRandomTimer.h"

#include <cstdint>

#include "engine/Animator.h"
#include "framework/RandomSource.h"

namespace qel::display {

// The remaining wait is not copied, so a clone draws its own in Start, though it shares any random
// source already set.
std::unique_ptr<engine::Component> AnimRandomTimer::Clone() const {
    auto copy = std::make_unique<AnimRandomTimer>();
    copy->MinTimer = MinTimer;
    copy->MaxTimer = MaxTimer;
    copy->AnimTrigger = AnimTrigger;
    copy->Animator = Animator;
    copy->Random = Random;
    return copy;
}

// With waits of 10 to 30 and a random value of 0.25 this gives 15 seconds.
float AnimRandomTimer::draw() {
    if (!Random) Random = pryl::RandomSource::Shared();
    return MinTimer + (MaxTimer - MinTimer) * Random->Value();
}

void AnimRandomTimer::Start() { waitLeft = draw(); }

void AnimRandomTimer::Update(float deltaTime) {
    waitLeft -= deltaTime;
    if (waitLeft > 0) return;
    // Drawing first also makes sure Random is set before it picks the trigger below.
    waitLeft = draw();
    if (!Animator || AnimTrigger.empty()) return;
    const auto count = static_cast<std::int32_t>(AnimTrigger.size());
    Animator->SetTrigger(AnimTrigger[static_cast<size_t>(Random->Range(0, count))]);
}

}  // namespace qel::display
