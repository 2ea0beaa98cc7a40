/*
 * Plays the quest popup's entrance as a single timeline that play rebuilds from scratch each time.
 * Parts that are not set are left out of the sequence.
 */
#include "widgets/QuestPopupAnimation.h"

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "widgets/ViewTweens.h"

namespace pryl {

// The parts are given after the component is added: the first entrance is at Start.
void QuestPopupAnimation::Start() { play(); }

void QuestPopupAnimation::OnEnable() {
    // Skips an enable that comes before Start, which plays the first entrance itself.
    if (Started()) play();
}

void QuestPopupAnimation::Update(float /*deltaTime*/) {
    if (engine::Input::GetKeyDown("space")) play();
}

void QuestPopupAnimation::play() {
    // Stopped before the scales are reset, so the old tweens cannot overwrite them.
    timeline.Kill();
    engine::GameObject* parts[] = {Headline, UnlockType, UnlockText, Collect};
    for (engine::GameObject* part : parts)
        if (part) part->LocalScale = {1, 1, 1};
    engine::Sequence s;
    if (Headline) s.Append(ViewTweens::PunchScale(*Headline, TargetScale, 0.5f));
    // The lambda keeps its own copy of the pointer, so setting Glitter later affects only the next
    // entrance.
    engine::Animator* glitter = Glitter;
    s.AppendCallback([glitter] {
        if (glitter) glitter->SetTrigger("Anim");
    });
    for (engine::GameObject* part : {UnlockType, UnlockText, Collect})
        if (part) s.Append(ViewTweens::PunchScale(*part, TargetScale, 0.5f));
    timeline = engine().Tweens().Play(std::move(s), this);
}

}  // namespace pryl
