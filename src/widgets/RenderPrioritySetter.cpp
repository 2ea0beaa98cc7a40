/*
 * Writes into the renderer's shared materials themselves, not into copies, so the new order holds
 * wherever those materials are used. Without a renderer or a shared material nothing changes.
 */
#include "widgets/RenderPrioritySetter.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Renderer.h"

namespace pryl {

void RenderPrioritySetter::Apply() {
    auto* renderer = gameObject().GetComponent<engine::Renderer>();
    if (!renderer || !renderer->SharedMaterial()) return;
    renderer->SharedMaterial()->RenderQueue = queue;
    const size_t n = std::min(queues.size(), renderer->SharedMaterials.size());
    for (size_t i = 0; i < n; ++i)
        if (auto& m = renderer->SharedMaterials[i]) m->RenderQueue = queues[i];
}

}  // namespace pryl
