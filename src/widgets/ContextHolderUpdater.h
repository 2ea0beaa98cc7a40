#pragma once
// Ticks the screen model of a popup's view: once per frame, while its scene
// object is active, the model its holder holds gets Update with the frame's
// duration, when it is an UpdatedContext. It goes on the views of popups
// whose models no parent screen model ticks.
#include "engine/Component.h"

namespace engine::binding {
class ContextHolder;
}

namespace pryl {

using ContextHolder = engine::binding::ContextHolder;

class ContextHolderUpdater : public engine::Component {
public:
    // The holder whose model is ticked; the one on this object when unset.
    ContextHolder* Holder = nullptr;

    void Update(float deltaTime) override;
};

}  // namespace pryl
