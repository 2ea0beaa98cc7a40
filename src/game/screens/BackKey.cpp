#include "game/screens/BackKey.h"

#include "engine/Engine.h"
#include "engine/ResetRegistry.h"

namespace qel::display {

namespace {
// The engine frame that sees the press (frames count from 1); 0 for none.
long long pressedFrame = 0;
}  // namespace

void BackKey::Press() { pressedFrame = engine::Time::frameCount() + 1; }

bool BackKey::TakePress() {
    if (pressedFrame == 0 || engine::Time::frameCount() != pressedFrame) return false;
    pressedFrame = 0;
    return true;
}

void BackKey::Reset() { pressedFrame = 0; }

}  // namespace qel::display

namespace {
// A press not yet seen is forgotten in a fresh run (tests, between cases).
const bool registeredBackKeyReset = engine::ResetRegistry::Add("BackKey", [] { qel::display::BackKey::Reset(); });
}  // namespace
