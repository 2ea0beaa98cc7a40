#pragma once
// Fires one of its animation triggers, picked at random, after a random wait
// between MinTimer and MaxTimer seconds, again and again (idle animations of
// the map).
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Animator;
}
namespace pryl {
class RandomSource;
}

namespace qel::display {

class AnimRandomTimer : public engine::Component {
public:
    float MinTimer = 10;
    float MaxTimer = 30;
    std::vector<std::string> AnimTrigger{"Anim"};
    engine::Animator* Animator = nullptr;
    // The random source; the shared one when unset.
    std::shared_ptr<pryl::RandomSource> Random;

    void Start() override;
    void Update(float deltaTime) override;

    std::unique_ptr<Component> Clone() const override;

private:
    float draw();
    float waitLeft = 0;
};

}  // namespace qel::display
