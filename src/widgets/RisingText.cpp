/*
 * Takes a copy from the pool, resets what an earlier run left on it, gives it the model and plays
 * one timeline that ends by handing the copy back. A missing rect transform or canvas group only
 * drops the climb or the fade.
 */
#include "widgets/RisingText.h"

#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "framework/ContextHolder.h"
#include "widgets/TextPool.h"
#include "widgets/ViewTweens.h"

namespace pryl {

void RisingText::Play(TextPool* pool, const std::shared_ptr<engine::binding::Context>& model) {
    if (!model || !pool) return;
    engine::GameObject* copy = pool->PopInstance();
    if (!copy) return;
    copy->SetActive(true);
    engine::Vector3 at = copy->WorldPosition();
    copy->SetWorldPosition({at.x, at.y, 0});
    // The copy's parent is the pool: it starts at the pool's place.
    auto* rect = copy->GetComponent<engine::RectTransform>();
    if (rect) rect->SetAnchoredPosition({0, 0});
    else copy->LocalPosition = {0, 0, copy->LocalPosition.z};
    auto* group = copy->GetComponent<engine::CanvasGroup>();
    // The previous run faded this copy to 0.
    if (group) group->Alpha = 1;
    copy->GetOrAddComponent<ContextHolder>().SetContext(model);

    engine::Sequence timeline;
    if (rect) timeline.Append(ViewTweens::AnchoredY(*rect, 150, 2));
    else timeline.AppendInterval(2);
    // Starting at 0.5 s and lasting 1.5 s, the fade ends together with the climb.
    if (group) timeline.Insert(0.5f, ViewTweens::Alpha(*group, 0, 1.5f));
    timeline.AppendCallback([pool, copy, rect] {
        if (rect) rect->SetAnchoredPosition({5000, 5000});
        copy->SetActive(false);
        pool->PushInstance(copy);
    });
    pool->engine().Tweens().Play(std::move(timeline), pool);
}

}  // namespace pryl
