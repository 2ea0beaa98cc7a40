#include "widgets/ContextHolderUpdater.h"

#include <memory>

#include "engine/GameObject.h"
#include "framework/ContextHolder.h"
#include "framework/UpdatedContext.h"

namespace pryl {

void ContextHolderUpdater::Update(float deltaTime) {
    ContextHolder* holder = Holder ? Holder : gameObject().GetComponent<ContextHolder>();
    if (!holder) return;
    // A copy: the update may close the popup and replace the holder's model.
    std::shared_ptr<engine::binding::Context> model = holder->Context();
    if (auto* updated = dynamic_cast<UpdatedContext*>(model.get())) updated->Update(deltaTime);
}

}  // namespace pryl
