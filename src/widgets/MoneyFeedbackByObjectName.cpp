/*
 * Looks the target up on demand and leaves the flight itself to MoneyFeedback::FlyCoins, adding
 * only the coin count and the model shown on each coin.
 */
#include "widgets/MoneyFeedbackByObjectName.h"

#include "engine/GameObject.h"
#include "framework/ContextHolder.h"
#include "widgets/MoneyFeedback.h"
#include "widgets/TextPool.h"

namespace pryl {

bool MoneyFeedbackByObjectName::findTarget() {
    if (TargetTransform) return true;
    engine::GameObject* at = &gameObject();
    while (at && at->Name() != TargetParentName) at = at->Parent();
    if (!at) return false;
    engine::GameObject* target = at->FindChild(TargetObjectName);
    if (!target) return false;
    TargetTransform = target;
    // A target without a text pool still counts as found: Pool becomes null and no coins fly.
    Pool = target->GetComponent<TextPool>();
    return true;
}

void MoneyFeedbackByObjectName::OnValueChanged(const std::shared_ptr<UpdatedContext>& resource) {
    if (!findTarget() || !resource || !Pool) return;
    const int coins = Random.Whole(3, 5);
    // Capturing resource by reference is enough, as FlyCoins runs this while popping the coins and
    // does not keep it.
    MoneyFeedback::FlyCoins(*Pool, gameObject().WorldPosition(), TargetTransform, coins, Random,
                            [&resource](engine::GameObject& coin) {
                                coin.GetOrAddComponent<ContextHolder>().SetContext(resource);
                                resource->Update(0);
                            });
}

}  // namespace pryl
