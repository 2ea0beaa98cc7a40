#pragma once
// An engine on a manual clock, stepped frame by frame.
//
//   testsupport::FrameHarness h;
//   auto& probe = h.Engine().CreateGameObject("Probe").AddComponent<Probe>();
//   h.Step();                 // one frame of 1/30 s
//   h.Step(10, 0.1f);         // ten frames of 0.1 s
//   h.Seconds(2.5);           // whole frames of 1/30 s until 2.5 s have passed
//
// Each frame first moves the clock (real time and UTC) on by dt, then runs
// Engine::Frame(dt), so real time and unscaled frame time agree. The engine is
// the current Engine::Instance() while the harness lives.
#include "engine/Clock.h"
#include "engine/Engine.h"

namespace testsupport {

class FrameHarness {
public:
    static constexpr float DefaultDelta = 1.0f / 30.0f;

    FrameHarness();
    virtual ~FrameHarness();
    FrameHarness(const FrameHarness&) = delete;
    FrameHarness& operator=(const FrameHarness&) = delete;

    engine::ManualClock& Clock() { return clock; }
    engine::Engine& Engine() { return engine; }

    void Step(int frames = 1, float dt = DefaultDelta);
    // Steps the fewest whole frames of dt that add up to at least s seconds;
    // returns how many.
    int Seconds(double s, float dt = DefaultDelta);

private:
    engine::ManualClock clock;  // before the engine: it outlives it
    engine::Engine engine;
};

}  // namespace testsupport
