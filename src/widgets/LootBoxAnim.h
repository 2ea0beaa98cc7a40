#pragma once
// The entries of an opened lootbox: hidden (no size, no height, the group
// invisible, the radial layout closed) whenever the box is switched on or
// off; Anim, which the scene calls after its opening animation, fades the
// group in, opens the radial layout to 280 (when the entries are its
// children), grows each entry and then opens their heights to 360 one after
// another.
#include <vector>

#include "engine/Component.h"

namespace engine {
class Animator;
class CanvasGroup;
class GameObject;
class RadialLayoutGroup;
}  // namespace engine

namespace pryl {

class LootBoxAnim : public engine::Component {
public:
    engine::GameObject* EntryRoot = nullptr;
    engine::RadialLayoutGroup* LayoutGroup = nullptr;
    engine::CanvasGroup* CanvasGroup = nullptr;
    engine::Animator* Animator = nullptr;

    void Anim();
    void Reset();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

private:
    std::vector<engine::GameObject*> entries() const;
    void opened();
};

}  // namespace pryl
