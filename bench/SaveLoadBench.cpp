// Saving and loading a large save (about 1 MB of plain text): what a player
// waits for at a pause (the synchronous save) and at start (the load), and
// the steps they are made of.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Profile.h"
#include "LargeSave.h"
#include "ScratchProfile.h"
#include "framework/CoreData.h"
#include "framework/DataModel.h"
#include "framework/GameSave.h"
#include "framework/LocalDataProvider.h"
#include "framework/SaveText.h"
#include "framework/SerializationHelper.h"

namespace {

namespace fs = std::filesystem;
using benchsave::Root;

// The model is built on the first call and then shared, so the benchmarks all work on the same
// data.
const pryl::DataModel& Model() {
    static pryl::DataModel model = benchsave::LargeModel();
    return model;
}

void BM_Compose(benchmark::State& state) {
    // Taken before the loop, so that building the model is not counted in the composing time.
    const auto& model = Model();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string plain = pryl::SaveText::Compose(model);
        bytes = plain.size();
        // Keeps the optimiser from dropping a text that nothing else reads.
        benchmark::DoNotOptimize(plain);
    }
    // The length of the last text stands for each pass, since the model is const: 200 passes over
    // 1,000,000 bytes count as 200,000,000 bytes processed.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["plain_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Compose)->Unit(benchmark::kMillisecond);

void BM_Zip(benchmark::State& state) {
    // Composed once outside the loop, so only the zipping is timed.
    std::string plain = pryl::SaveText::Compose(Model());
    std::size_t zipped = 0;
    for (auto _ : state) {
        auto text = pryl::SerializationHelper::SyncZip(plain);
        zipped = text->size();
        benchmark::DoNotOptimize(text);
    }
    // The rate counts plain bytes going in, not zipped bytes coming out. Set stored_bytes against
    // plain_bytes of BM_Compose to get the compression ratio.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * plain.size()));
    state.counters["stored_bytes"] = static_cast<double>(zipped);
}
BENCHMARK(BM_Zip)->Unit(benchmark::kMillisecond);

void BM_Hash(benchmark::State& state) {
    // The hash covers the zipped text, so this rate is per stored byte and cannot be set directly
    // beside the per-plain-byte rates of BM_Compose and BM_Zip.
    std::string stored = *pryl::SerializationHelper::SyncZip(pryl::SaveText::Compose(Model()));
    std::string salt = pryl::SerializationHelper::IntegritySalt();
    for (auto _ : state) benchmark::DoNotOptimize(pryl::SerializationHelper::Hash(stored, salt));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
}
BENCHMARK(BM_Hash)->Unit(benchmark::kMicrosecond);

// The pause save: compose, zip, hash, backup copy and write, all at once.
void BM_SyncSave(benchmark::State& state) {
    // Keep this declared first. Locals are destroyed in reverse order, so the engine goes before
    // the clock it points to, and the profile folder is removed last.
    bench::ScratchProfile profile;
    engine::ManualClock clock;
    engine::Engine engine(&clock);
    auto& provider = engine.CreateGameObject("App").AddComponent<pryl::LocalDataProvider>();
    for (auto _ : state) {
        // A returned value is the error text; an empty optional means the save was written.
        auto error = provider.SyncSaveData("save.dat", Model());
        if (error) state.SkipWithError(error->c_str());
    }
}
BENCHMARK(BM_SyncSave)->Unit(benchmark::kMillisecond);

// The scheduled save, spread over frames: its time, and how many frames it takes.
void BM_AsyncSave(benchmark::State& state) {
    bench::ScratchProfile profile;
    engine::ManualClock clock;
    engine::Engine engine(&clock);
    auto& provider = engine.CreateGameObject("App").AddComponent<pryl::LocalDataProvider>();
    long long frames = 0;
    for (auto _ : state) {
        bool done = false;
        // The callback writes to a local of this pass by reference, so the pass must not end
        // before it has run; the loop below waits for that. If it runs inside SaveData itself, no
        // frame is counted.
        provider.SaveData("save.dat", Model(), [&done](const auto&, const std::string&) { done = true; });
        while (!done) {
            // The clock is moved by hand, one sixtieth of a second a frame, so the measured time
            // is the work done and not a wait for the next real frame.
            clock.Advance(1.0 / 60.0);
            engine.Frame(1.0f / 60.0f);
            ++frames;
        }
    }
    // The frames are summed over all passes and kAvgIterations divides them by the passes: 600
    // frames in 50 passes are reported as 12.
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AsyncSave)->Unit(benchmark::kMillisecond);

// The load at start: read, check the hash, unzip, split and read the records.
void BM_Load(benchmark::State& state) {
    bench::ScratchProfile profile;
    engine::ManualClock clock;
    engine::Engine engine(&clock);
    auto& provider = engine.CreateGameObject("App").AddComponent<pryl::LocalDataProvider>();
    // One save is written up front, untimed, for the passes to read. Without it there is nothing
    // to load, so the benchmark ends before its loop.
    if (provider.SyncSaveData("save.dat", Model())) {
        state.SkipWithError("could not write the save");
        return;
    }
    for (auto _ : state) {
        std::optional<std::string> error;
        // Unlike in BM_AsyncSave the clock stands still here: the load has to finish through
        // frames alone.
        bool done = false;
        provider.LoadData<Root>("save.dat", [&](const std::optional<std::string>& e, auto, auto) {
            // The error is copied out because the parameter is gone once the callback returns,
            // while the check comes after the frame loop.
            error = e;
            done = true;
        });
        while (!done) engine.Frame(1.0f / 60.0f);
        if (error) state.SkipWithError(error->c_str());
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

}  // namespace
