/*
 * Update shows the child named after the current model's id; the enable and disable hooks only
 * reset what it keeps between frames.
 */
#include "game/screens/widgets/ChildrenByIdActiveSetter.h"

#include "engine/GameObject.h"
#include "engine/binding/ContextHolder.h"

namespace qel::display {

// Children added while enabled are ignored until this forces a new collection.
void ChildrenByIdActiveSetter::OnEnable() { collected = false; }

void ChildrenByIdActiveSetter::OnDisable() { model.reset(); }

void ChildrenByIdActiveSetter::Update(float) {
    if (!collected) {
        children = gameObject().Children();
        collected = true;
    }
    if (!Holder) return;
    model = Holder->Context();
    if (!model) return;
    const auto id = IdOf(*model);
    if (!id) return;
    // The list outlives single frames, so a child may have been destroyed since.
    for (engine::GameObject* child : children)
        if (!child->Destroyed()) child->SetActive(child->Name() == *id);
}

}  // namespace qel::display
