#pragma once
// Sets the draw order of the renderer on its object: its shared material's
// render queue becomes queue, then material i's becomes queues[i] for as many
// materials as both have (so the list overrides queue for the first one).
#include <vector>

#include "engine/Component.h"

namespace pryl {

class RenderPrioritySetter : public engine::Component {
public:
    int queue = 1;
    std::vector<int> queues;

    void Start() override { Apply(); }
    // What the scene editor's validation runs as well.
    void Apply();

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }
};

}  // namespace pryl
