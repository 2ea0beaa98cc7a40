// One engine frame of a busy scene: 1,000 components with a small Update and
// 200 live routines, each waiting for the next frame in a loop.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "engine/Clock.h"
#include "engine/Engine.h"

namespace {

struct Counter : engine::Component {
    float total = 0;
    void Update(float dt) override { total += dt; }
};

engine::Routine EveryFrame(long long& ticks) {
    for (;;) {
        co_await engine::NextFrame{};
        ++ticks;
    }
}

void BM_EngineFrame(benchmark::State& state) {
    const int components = static_cast<int>(state.range(0));
    const int routines = static_cast<int>(state.range(1));
    engine::ManualClock clock;
    engine::Engine engine(&clock);
    engine::GameObject* object = nullptr;
    for (int i = 0; i < components; ++i) {
        // Ten components per object, as screens with a few behaviours each.
        if (i % 10 == 0) {
            std::string name = "Object";
            name += std::to_string(i / 10);
            object = &engine.CreateGameObject(std::move(name));
        }
        object->AddComponent<Counter>();
    }
    long long ticks = 0;
    for (int i = 0; i < routines; ++i) engine.StartRoutine(EveryFrame(ticks));
    const float dt = 1.0f / 60.0f;
    engine.Frame(dt);  // every component has started
    for (auto _ : state) {
        clock.Advance(dt);
        engine.Frame(dt);
    }
    benchmark::DoNotOptimize(ticks);
    state.counters["routines"] = static_cast<double>(engine.RunningRoutines());
}

}  // namespace

BENCHMARK(BM_EngineFrame)->Args({1000, 200})->Unit(benchmark::kMicrosecond);
