#include "widgets/CharacterRibbon.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "widgets/ViewTweens.h"

namespace pryl {

// Root is given after the component is added: the first unrolling is at Start.
void CharacterRibbon::Start() { unroll(); }

void CharacterRibbon::OnEnable() {
    if (Started()) unroll();
}

void CharacterRibbon::unroll() {
    gameObject().LocalScale = {0, 1, 1};
    const engine::GameObject& root = Root ? *Root : gameObject();
    engine().Tweens().Play(engine::Sequence()
                               .AppendInterval(3)
                               .AppendInterval(0.75f * static_cast<float>(root.SiblingIndex()))
                               .Append(ViewTweens::Scale(gameObject(), {1, 1, 1}, 0.75f, engine::Ease::OutElastic)),
                           this);
}

}  // namespace pryl
