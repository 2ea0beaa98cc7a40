/*
 * Makes its copies once in Start and then only moves them between callers and a queue of free
 * ones. A pop takes from the front and a push adds at the back, so the copy that has rested
 * longest goes out first.
 */
#include "widgets/TextPool.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace pryl {

void TextPool::Start() {
    // Without a template the queue stays empty and each pop gives null.
    if (!Template) {
        engine::Log::Warning("TextPool on " + gameObject().Name() + " has no template");
        return;
    }
    for (int i = 0; i < NumInstances; ++i) {
        engine::GameObject& copy = engine().Instantiate(*Template);
        copy.LocalPosition = gameObject().WorldPosition();
        copy.LocalEulerAngles = {};
        copy.SetActive(true);
        copy.SetParent(&gameObject(), true);
        all.push_back(&copy);
        PushInstance(&copy);
    }
}

engine::GameObject* TextPool::PopInstance() {
    // Copies destroyed by something else are no longer the pool's children.
    const auto& kids = gameObject().Children();
    while (!free.empty()) {
        engine::GameObject* copy = free.front();
        free.pop_front();
        // The search among the children comes first, so Destroyed is not called on a pointer whose
        // object is gone. Copies that fail are dropped from the queue for good.
        if (std::find(kids.begin(), kids.end(), copy) != kids.end() && !copy->Destroyed()) return copy;
    }
    return nullptr;
}

void TextPool::PushInstance(engine::GameObject* copy) {
    if (!copy || copy->Destroyed()) return;
    if (std::find(free.begin(), free.end(), copy) != free.end()) {
        engine::Log::Warning("TextPool: " + copy->Name() + " is parked already");
        return;
    }
    copy->SetWorldPosition(OFFSCREEN);
    copy->SetParent(&gameObject(), true);
    free.push_back(copy);
}

}  // namespace pryl
