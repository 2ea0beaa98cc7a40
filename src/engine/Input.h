#pragma once
// The touch screen and keys, played by the host and tests. A press or
// release is seen by the components in the next frame (GetPointerDown and
// GetPointerUp are true during that frame only); the pointer's position
// stays where it was last put. Screen pixels, origin at the bottom left.
//
// What lies under a point is asked of two hooks, the interface's ray cast
// and the world's physics ray through the main camera; both find nothing
// until a scene sets them. Main thread only; Reset forgets everything.
#include <functional>
#include <string>
#include <string_view>

#include "engine/Geometry.h"

namespace engine {

class GameObject;

class Input {
public:
    static void PressPointer(Vector2 position);
    static void ReleasePointer(Vector2 position);
    static void MovePointer(Vector2 position);
    static void PressKey(std::string key);

    static bool GetPointerDown();
    static bool GetPointerUp();
    static Vector2 PointerPosition();
    static bool GetKeyDown(std::string_view key);

    static std::function<GameObject*(Vector2)> InterfaceRaycast;
    static std::function<GameObject*(Vector2)> PhysicsRaycast;

    static void Reset();
};

}  // namespace engine
