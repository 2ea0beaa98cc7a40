/*
 * Passes the active state of a pooled copy on to one hook in its hierarchy.
 */
#include "widgets/PoolInstances.h"

#include "engine/GameObject.h"
#include "widgets/IActivatableInstance.h"

namespace pryl {

void TellActivatable(engine::GameObject& copy, bool active) {
    if (auto* hook = copy.GetComponentInChildren<IActivatableInstance>()) hook->SetActive(active);
}

}  // namespace pryl
