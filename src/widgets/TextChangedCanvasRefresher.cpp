/*
 * Starts a routine on each text that passes the check, which forces the object's layout to be
 * computed anew. The group and the first child are looked up once and remembered for later
 * changes.
 */
#include "widgets/TextChangedCanvasRefresher.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/LayoutRebuilder.h"
#include "engine/VerticalLayoutGroup.h"

namespace pryl {

void TextChangedCanvasRefresher::OnValueChanged(const std::string& text) {
    if (text == oldText) return;
    if (!group) group = gameObject().GetComponent<engine::VerticalLayoutGroup>();
    if (!firstChild && !gameObject().Children().empty()) firstChild = gameObject().Children().front();
    StartRoutine(refresh());
}

// The child remembered, while it is still one (it may have been destroyed).
engine::GameObject* TextChangedCanvasRefresher::child() const {
    const auto& kids = gameObject().Children();
    // Only addresses are compared, so a destroyed child is never read.
    return std::find(kids.begin(), kids.end(), firstChild) != kids.end() ? firstChild : nullptr;
}

engine::Routine TextChangedCanvasRefresher::refresh() {
    engine::Canvas::ForceUpdateCanvases();
    engine::Canvas::ForceUpdateCanvases();
    if (auto* c = child()) c->SetActive(false);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(gameObject());
    if (group) {
        group->Enabled = false;
        // The group stays off across this wait; without a group the routine runs through with no
        // pause.
        co_await engine::WaitSeconds{0.1};
        group->Enabled = true;
    }
    // Looked up again, because the child may have been destroyed during the wait.
    if (auto* c = child()) c->SetActive(true);
}

}  // namespace pryl
