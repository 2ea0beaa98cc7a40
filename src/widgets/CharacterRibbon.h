#pragma once
// A ribbon that unrolls each time it is switched on: flat at first, it opens
// to full width in 0.75 s (elastic) after 3 s plus 0.75 s per sibling before
// Root.
#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace pryl {

class CharacterRibbon : public engine::Component {
public:
    // The object whose place among its siblings sets the delay; this one when unset.
    engine::GameObject* Root = nullptr;

    void Start() override;
    void OnEnable() override;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

private:
    void unroll();
};

}  // namespace pryl
