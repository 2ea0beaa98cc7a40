#include "FrameHarness.h"

#include <cmath>

namespace testsupport {

FrameHarness::FrameHarness() : engine(&clock) {}

FrameHarness::~FrameHarness() = default;

void FrameHarness::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        clock.Advance(dt);
        engine.Frame(dt);
    }
}

int FrameHarness::Seconds(double s, float dt) {
    if (s <= 0 || dt <= 0) return 0;
    // Frames are float deltas summed: allow for the rounding of dt.
    const int frames = static_cast<int>(std::ceil(s / dt - 1e-6));
    Step(frames, dt);
    return frames;
}

}  // namespace testsupport
