#pragma once
// Telling a pooled copy that it is handed out or parked.
namespace engine {
class GameObject;
}

namespace pryl {

// Calls SetActive(active) on the first IActivatableInstance in the copy or
// below it, if there is one.
void TellActivatable(engine::GameObject& copy, bool active);

}  // namespace pryl
