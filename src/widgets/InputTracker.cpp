/*
 * Records position, time and object at the press, then decides at the release which one of the two
 * signals to emit. A click is reported with the press position and a swipe with both ends and its
 * duration.
 */
#include "widgets/InputTracker.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"

namespace pryl {

namespace {
constexpr float SwipeMinDistance = 1;
constexpr double SwipeMinSeconds = 0.1;

engine::GameObject* objectUnder(engine::Vector2 position) {
    engine::GameObject* hit = engine::Input::InterfaceRaycast ? engine::Input::InterfaceRaycast(position) : nullptr;
    // Dropping the catcher here lets the physics ray below run, as if no interface element had
    // been hit.
    if (hit && hit->Name() == "MapController") hit = nullptr;
    if (!hit && engine::Input::PhysicsRaycast) hit = engine::Input::PhysicsRaycast(position);
    return hit;
}
}  // namespace

void InputTracker::Update(float) {
    if (OnClick.SlotCount() == 0 || OnSwipe.SlotCount() == 0) return;
    if (engine::Input::GetPointerDown()) {
        pressPosition = engine::Input::PointerPosition();
        pressTime = engine().Time();
        pressed = objectUnder(pressPosition);
    }
    if (engine::Input::GetPointerUp()) {
        const engine::Vector2 position = engine::Input::PointerPosition();
        const double elapsed = engine().Time() - pressTime;
        // Both limits must be passed: 30 pixels in 0.05 s is still a click.
        if ((position - pressPosition).Length() > SwipeMinDistance && elapsed > SwipeMinSeconds) {
            OnSwipe.Emit(SwipeData(pressPosition, position, static_cast<float>(elapsed)));
        } else {
            // Stays empty when the press hit nothing; the click is emitted all the same.
            std::optional<std::string> path;
            // The pressed object may have gone since the press.
            if (pressed && !pressed->Destroyed()) path = PathOf(*pressed);
            OnClick.Emit(pressPosition, path);
        }
        pressed = nullptr;
    }
}

std::string InputTracker::PathOf(const engine::GameObject& object) {
    std::string path;
    // Walks up from the object, putting each name in front, so the root ends up first.
    for (const engine::GameObject* at = &object; at; at = at->Parent()) path.insert(0, "/" + at->Name());
    return path;
}

}  // namespace pryl
