/*
 * Runs the opening of the box in two stages. Switching on hides everything and fires the animator
 * trigger; Anim later builds one tween sequence that starts from the state it finds, normally the
 * zeros Reset left. Fades and growth overlap at the beginning, while the height tweens are
 * chained.
 */
#include "widgets/LootBoxAnim.h"

#include "engine/Animator.h"
#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LayoutRebuilder.h"
#include "engine/RadialLayoutGroup.h"
#include "engine/RectTransform.h"
#include "widgets/ViewTweens.h"

namespace pryl {

namespace {
void setHeight(engine::GameObject& entry, float height) {
    if (auto* rect = entry.GetComponent<engine::RectTransform>())
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
}
float height(const engine::GameObject& entry) {
    const auto* rect = entry.GetComponent<engine::RectTransform>();
    return rect ? rect->Size().y : 0.0f;
}
}  // namespace

std::vector<engine::GameObject*> LootBoxAnim::entries() const {
    // EntryRoot wins over the layout's object; with neither set there are no entries and the loops
    // do nothing.
    const engine::GameObject* root = EntryRoot ? EntryRoot : LayoutGroup ? &LayoutGroup->gameObject() : nullptr;
    return root ? root->Children() : std::vector<engine::GameObject*>{};
}

void LootBoxAnim::Reset() {
    for (engine::GameObject* entry : entries()) {
        entry->LocalScale = {0, 0, 0};
        setHeight(*entry, 0);
    }
    if (CanvasGroup) CanvasGroup->Alpha = 0;
    if (LayoutGroup) LayoutGroup->Radius = 0;
}

// The settings are given after the component is added: the first opening is at Start.
void LootBoxAnim::Start() { opened(); }

void LootBoxAnim::OnEnable() {
    // Before Start the fields may still be unset, so the first enabling leaves the opening to
    // Start.
    if (Started()) opened();
}

void LootBoxAnim::opened() {
    Reset();
    if (Animator) Animator->SetTrigger("OpenAnim");
}

void LootBoxAnim::OnDisable() {
    if (Started()) Reset();
}

void LootBoxAnim::Anim() {
    engine::Sequence timeline;
    if (CanvasGroup) timeline.Insert(0, ViewTweens::Alpha(*CanvasGroup, 1, 1));
    if (!EntryRoot && LayoutGroup) {
        engine::RadialLayoutGroup* layout = LayoutGroup;
        engine::GameObject* parent = gameObject().Parent();
        const float from = layout->Radius;
        timeline.Insert(0, {.From = from,
                            .To = 280,
                            .Duration = 1,
                            .OnUpdate =
                                [layout, parent](float r) {
                                    layout->Radius = r;
                                    if (parent) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
                                },
                            .OnComplete = {},
                            .Easing = engine::Ease::Linear});
        // Moves the end of the sequence from 1 s to 1.3 s, where the first height tween is
        // appended: three entries then open at 1.3, 1.8 and 2.3 s.
        timeline.AppendInterval(0.3f);
    }
    for (engine::GameObject* entry : entries()) {
        timeline.Insert(0, ViewTweens::Scale(*entry, {0.9f, 0.9f, 0.9f}, 1, engine::Ease::OutExpo));
        timeline.Append({.From = 0,
                         .To = 1,
                         .Duration = 0.5f,
                         .OnUpdate =
                             [entry, start = -1.0f](float p) mutable {
                                 // The height is read at the tween's first step, not when the
                                 // sequence is built, as an appended tween may begin much later.
                                 // The -1 marks it as not read yet. From a start of 0, p = 0.5
                                 // gives 180.
                                 if (start < 0) start = height(*entry);
                                 setHeight(*entry, engine::Lerp(start, 360.0f, p));
                             },
                         .OnComplete = {},
                         .Easing = engine::Ease::Linear});
    }
    engine().Tweens().Play(std::move(timeline), this);
}

}  // namespace pryl
