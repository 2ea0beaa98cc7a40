/*
 * Plays a flying icon for a newly bound feedback. Start looks up the destinations and the pool;
 * OnValueChanged takes a copy from the pool, binds the feedback to it and runs a tween sequence
 * that ends by returning the copy.
 */
#include "game/screens/ItemFeedbackAnimation.h"

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/ContextHolder.h"
#include "widgets/TextPool.h"
#include "widgets/ViewTweens.h"

namespace qel::display {

void ItemFeedbackAnimation::Start() {
    // The order must match the numeric values of the feedback's Target, which indexes anchors
    // directly.
    const char* names[] = {"PremiumPosition", "InShopInventoryPosition", "InventoryPosition", "MoneyPosition"};
    for (int i = 0; i < 4; ++i) {
        if (engine::GameObject* anchor = engine().Find(names[i])) anchors[i] = anchor->WorldPosition();
        else engine::Log::Warning(std::string("ItemFeedbackAnimation: the scene has no ") + names[i]);
    }
    if (!Pool)
        if (engine::GameObject* pool = engine().Find("ItemFeedbackPool")) Pool = pool->GetComponent<pryl::TextPool>();
    // Comes last, so that a value delivered from here on finds the anchors and the pool ready.
    ValueSetter::Start();
}

void ItemFeedbackAnimation::OnValueChanged(const std::shared_ptr<ItemFeedbackContext>& feedback) {
    if (!feedback || !Pool) return;
    const int target = static_cast<int>(feedback->Target);
    // Runs before a copy is taken, so a target without an anchor costs the pool nothing.
    if (target < 0 || target >= 4 || !anchors[target]) return;
    const engine::Vector3 destination = *anchors[target];
    engine::GameObject* copy = Pool->PopInstance();
    if (!copy) return;
    copy->GetOrAddComponent<pryl::ContextHolder>().SetContext(feedback);
    copy->LocalScale = {0, 0, 0};
    // Scatters the starts around the centre: on a screen 800 wide, an offset of -40 gives x = 360.
    copy->SetWorldPosition({static_cast<float>(engine::Device::ScreenWidth()) / 2 + Random.Real(-40, 40),
                            static_cast<float>(engine::Device::ScreenHeight()) / 2 + Random.Real(-40, 40), 0});
    pryl::TextPool* pool = Pool;
    using pryl::ViewTweens;
    // The growth ends at 0.3 s, the settling at 0.4 s and the flight at 1.4 s. The shrinking
    // starts at 0.7 s and outlasts the flight. The callback captures the pool and the copy, not
    // this component.
    pool->engine().Tweens().Play(engine::Sequence()
                                     .Append(ViewTweens::Scale(*copy, {1.5f, 1.5f, 1.5f}, 0.3f, engine::Ease::OutElastic))
                                     .Append(ViewTweens::Scale(*copy, {1, 1, 1}, 0.1f))
                                     .Append(ViewTweens::Move(*copy, destination, 1))
                                     .Insert(0.7f, ViewTweens::Scale(*copy, {0, 0, 0}, 1))
                                     .AppendCallback([pool, copy] { pool->PushInstance(copy); }),
                                 pool);
}

}  // namespace qel::display
