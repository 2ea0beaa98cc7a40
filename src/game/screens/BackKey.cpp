#include "game/screens/BackKey.h"

#include "engine/Engine.h"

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
