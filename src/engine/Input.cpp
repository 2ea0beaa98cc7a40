/*
 * Records pointer and key events played in from outside and answers questions about them. Each
 * event is stamped with the number of the next frame, and the Get functions compare that stamp
 * with the current frame count, so a press answers true for one frame and then lapses without
 * being cleared. The pointer's position carries no stamp and changes at once.
 */
#include "engine/Input.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/ResetRegistry.h"

namespace engine {

namespace {
struct State {
    Vector2 position;
    long long downFrame = -1;
    long long upFrame = -1;
    std::vector<std::pair<std::string, long long>> keys;
};
State& state() {
    static State s;
    return s;
}
// The frame in which what happens now is seen.
long long nextFrame() { return Time::frameCount() + 1; }
bool thisFrame(long long frame) { return frame >= 0 && frame == Time::frameCount(); }
}  // namespace

std::function<GameObject*(Vector2)> Input::InterfaceRaycast;
std::function<GameObject*(Vector2)> Input::PhysicsRaycast;

void Input::PressPointer(Vector2 position) {
    state().position = position;
    state().downFrame = nextFrame();
}

void Input::ReleasePointer(Vector2 position) {
    state().position = position;
    state().upFrame = nextFrame();
}

void Input::MovePointer(Vector2 position) { state().position = position; }

void Input::PressKey(std::string key) {
    auto& keys = state().keys;
    // A press stamped before the current frame can no longer match, so it is dropped here to keep
    // the list short; presses for this frame and the next stay.
    std::erase_if(keys, [](const auto& k) { return k.second < Time::frameCount(); });
    keys.emplace_back(std::move(key), nextFrame());
}

bool Input::GetPointerDown() { return thisFrame(state().downFrame); }
bool Input::GetPointerUp() { return thisFrame(state().upFrame); }
Vector2 Input::PointerPosition() { return state().position; }

bool Input::GetKeyDown(std::string_view key) {
    for (const auto& [name, frame] : state().keys)
        if (name == key && thisFrame(frame)) return true;
    return false;
}

void Input::Reset() {
    state() = State{};
    InterfaceRaycast = nullptr;
    PhysicsRaycast = nullptr;
}

}  // namespace engine

namespace {
// Back to a fresh run's state (tests, between cases).
const bool registeredInputReset = engine::ResetRegistry::Add("Input", [] { engine::Input::Reset(); });
}  // namespace
