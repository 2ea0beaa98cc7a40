#pragma once
// The scene component on the hub popup that hands the hub its own popup
// manager: once per frame, when the holder shows a hub, the hub gets the
// popup manager on Target. Another model, or none, is forgotten and left
// alone.
#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace engine::binding {
class ContextHolder;
}
namespace pryl {
using ContextHolder = engine::binding::ContextHolder;
}

namespace kaz {

class KazContext;

class PopupManagerSetter : public engine::Component {
public:
    // The hub popup's holder and the object that carries the hub's popup manager.
    pryl::ContextHolder* Holder = nullptr;
    engine::GameObject* Target = nullptr;

    // The hub seen last (for the host's view); null when the holder shows none.
    KazContext* LastHub() const { return lastHub; }

    void Update(float deltaTime) override;

private:
    KazContext* lastHub = nullptr;
};

}  // namespace kaz
