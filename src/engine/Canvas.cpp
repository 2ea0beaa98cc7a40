/*
 * Keeps a canvas's two scale values with a count of writes to each, and a process-wide count of
 * forced updates that the reset registry can clear.
 */
#include "engine/Canvas.h"

#include "engine/GameObject.h"
#include "engine/ResetRegistry.h"

namespace engine {

namespace {
int forcedUpdates = 0;
}

void Canvas::SetScaleFactor(float value) {
    scaleFactor = value;
    // Counts every call, even one that writes the value already held.
    ++scaleFactorWrites;
}

void Canvas::SetReferencePixelsPerUnit(float value) {
    referencePixelsPerUnit = value;
    ++referencePixelsPerUnitWrites;
}

bool Canvas::IsRootCanvas() const {
    // Starts at the parent, so a canvas never finds itself.
    for (const GameObject* at = gameObject().Parent(); at; at = at->Parent())
        if (at->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::ForceUpdateCanvases() { ++forcedUpdates; }
int Canvas::ForcedUpdates() { return forcedUpdates; }
void Canvas::ResetForcedUpdates() { forcedUpdates = 0; }

}  // namespace engine

namespace {
// Back to a fresh run's state (tests, between cases).
const bool registeredCanvasReset =
    engine::ResetRegistry::Add("Canvas.ForcedUpdates", [] { engine::Canvas::ResetForcedUpdates(); });
}  // namespace
