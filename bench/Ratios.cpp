// The figures players feel, measured side by side in one run and printed as
// one table: an absence credited in one frame against the same time played
// in frames of 1/30 s (on the same saves), the cost of a long absence and of
// a running frame, and the project's save and load against zlib alone on the
// same text.
//
//   build/bench/Ratios [--hours H]     (default 8 hours of play per case)
//   build/bench/Ratios --save          (only the save and load rows)
//
// Times are wall-clock medians of interleaved runs; on a busy machine rerun,
// or compare under callgrind.
#include <time.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "LargeSave.h"
#include "ScratchProfile.h"
#include "engine/Clock.h"
#include "engine/Codecs.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/LocalDataProvider.h"
#include "game/Character.h"
#include "game/QelGame.h"
#include "game/SaveLinker.h"
#include "game/World.h"
#include "game/Zone.h"
#include "game/Building.h"
#include "support/AchievementMarks.h"
#include "support/Economies.h"
#include "support/GameHarness.h"
#include "widgets/PrylServices.h"

namespace {

using testsupport::Economy;
using testsupport::GameHarness;
using Clock = std::chrono::steady_clock;

// Uses the steady clock, so setting the system time during a run cannot distort a figure. The
// duration is held as a double, which keeps the fractions of a second.
double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Processor time of this thread: a save's own work, without its waits for the disk.
double cpuSeconds() {
    // Work done on other threads is not counted. 2 s and 500,000,000 ns come out as 2.5.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Takes a copy, so sorting leaves the caller's samples in their order. The sample counts used here
// are odd (5, 7 and 9), which gives a true middle: index 3 of 7. An even count would give the
// upper of the two middle values, and an empty list gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// ---- income ------------------------------------------------------------------------------

struct IncomeCase {
    const char* Name;
    testsupport::Economy Economy;
    bool Boosts;  // ad boosts on three buildings and a running ability
    bool Stages;  // the money goals are reached again while away
};

// Boosts as a player leaves them (ad mode): three building boosts and an ability.
void startBoosts(GameHarness& h) {
    auto& save = *h.Save;
    // The three timers and the ability's 600 below all differ, so the boosts do not run out
    // together.
    save.Bonus.BuildingBoostTimer.Set("World0_Region0_Sawmill", 1800);
    save.Bonus.BuildingBoostTimer.Set("World0_Region1_Fisher", 900);
    save.Bonus.BuildingBoostTimer.Set("World0_Region2_Mine", 1200);
    auto& character = *save.Characters.At("Character001");
    // The assignment is stored on both sides, as the building's id in the character and the
    // character's id in the building. Change both together.
    character.AssignedBuildingId = "World0_Region0_Lumberjack";
    h.World().Zones.At("World0_Region0_Zone0")->Buildings.At("World0_Region0_Lumberjack")->AssignedCharacterId =
        "Character001";
    qel::SaveLinker::Relink(save);
    character.ActiveBoostTimer = 600;
    // Comes last, so that the rates are worked out with the timers, the assignment and the ability
    // in place.
    h.Game->Simulate();
}

struct IncomeRow {
    // Income of the absence divided by income of the same time played; 1 means that both paid the
    // same.
    double Ratio = 0;
    double AbsenceMs = 0;
    std::size_t Chunks = 0;
};

// Runs the same economy twice from one saved state, first in small frames and then in a single
// frame of the whole time, and compares the money of the two.
IncomeRow income(const IncomeCase& c, double away) {
    GameHarness h;
    if (c.Boosts) GameHarness::SetBoostMode(false);
    testsupport::OpenEconomy(h, c.Economy);
    if (c.Stages) testsupport::RestartMoneyGoals(h);
    else testsupport::CompleteAchievements(*h.Game);
    // Each start below copies this copy again, so the played run cannot change what the absence
    // starts from.
    const auto saved = GameHarness::Copy(*h.Save);

    auto start = [&] {
        h.Start(GameHarness::Copy(*saved));
        if (c.Boosts) startBoosts(h);
    };
    start();
    // Read after the start, so that only money earned during the frames counts as played.
    const double before = h.Money();
    // The default 8 hours are 28,800 s, which makes 864,000 frames.
    const long frames = static_cast<long>(away * 30);
    for (long i = 0; i < frames; ++i) h.Game->Update(1.0f / 30);
    const double played = h.Money() - before;

    start();
    const auto t = Clock::now();
    h.Game->Update(static_cast<float>(away));
    IncomeRow row;
    row.AbsenceMs = seconds(t) * 1e3;
    row.Chunks = h.Game->LastFrameChunks().size();
    // A long frame's earnings are read from the pending offline income, not from the money
    // balance. Without any pending income the figure is 0.
    const double offline = h.Game->OfflineIncome() ? h.Game->OfflineIncome()->At("Money") : 0;
    // Guards the division: if the played run earned nothing the ratio is 0, which the table shows
    // as -100%.
    row.Ratio = played > 0 ? offline / played : 0;
    return row;
}

// Each sample is the mean of 600 frames, as one frame alone is too short to time well: 12 ms for
// the round gives 20 µs a frame. The rounds carry on in the same game without a restart.
double runningFrameMicroseconds() {
    GameHarness h;
    testsupport::OpenEconomy(h, Economy::FullUnlock);
    std::vector<double> samples;
    for (int round = 0; round < 7; ++round) {
        const auto t = Clock::now();
        for (int i = 0; i < 600; ++i) h.Game->Update(1.0f / 60);
        samples.push_back(seconds(t) / 600 * 1e6);
    }
    return median(samples);
}

double thirtyDaysMilliseconds() {
    GameHarness h;
    testsupport::OpenEconomy(h, Economy::FullUnlock);
    const auto saved = GameHarness::Copy(*h.Save);
    std::vector<double> samples;
    for (int round = 0; round < 5; ++round) {
        // Every round begins again from the saved state with fresh boosts, outside the timed part.
        // Without that, later rounds would find the boosts already run out and measure less work.
        h.Start(GameHarness::Copy(*saved));
        startBoosts(h);
        const auto t = Clock::now();
        h.Game->Update(30 * 86400.0f);
        samples.push_back(seconds(t) * 1e3);
    }
    return median(samples);
}

// ---- save and load -----------------------------------------------------------------------

std::string zlibGzip(const std::string& text) {
    z_stream s{};
    // 15 is zlib's largest window, and adding 16 asks for a gzip header and trailer in place of
    // the zlib ones.
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // Asked after the setup, because the bound depends on the stream's settings. With a buffer of
    // this size a single call with Z_FINISH can take the whole text.
    std::string out(deflateBound(&s, text.size()), '\0');
    // zlib declares its input pointer without const but does not write through it.
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    s.avail_in = static_cast<uInt>(text.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    // The buffer was sized for the worst case; this cuts it to the bytes really produced.
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// The caller passes the known plain size, so the output fits one buffer and one call, with 16
// bytes to spare.
std::string zlibGunzip(const std::string& gz, std::size_t size) {
    z_stream s{};
    inflateInit2(&s, 15 + 16);
    std::string out(size + 16, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
    s.avail_in = static_cast<uInt>(gz.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    inflate(&s, Z_FINISH);
    out.resize(s.total_out);
    inflateEnd(&s);
    return out;
}

struct SaveRow {
    double SaveMs = 0, DeflateMs = 0, LoadMs = 0, InflateMs = 0;
    double SaveCpuMs = 0, DeflateCpuMs = 0;
    std::size_t PlainBytes = 0;
};

SaveRow saveAndLoad() {
    // Declared before the engine and the provider, so it is destroyed after them.
    bench::ScratchProfile profile;
    engine::ManualClock clock;
    engine::Engine engine(&clock);
    auto& provider = engine.CreateGameObject("App").AddComponent<pryl::LocalDataProvider>();
    const pryl::DataModel model = benchsave::LargeModel();
    const std::string plain = pryl::SaveText::Compose(model);
    // Compressed once outside the timing, as input for the inflate rows; the deflate rows compress
    // the text anew each round.
    const std::string gz = zlibGzip(plain);
    SaveRow row;
    row.PlainBytes = plain.size();
    std::vector<double> save, deflate, load, inflate, saveCpu, deflateCpu;
    // The four jobs take turns within each round, so a slow spell of the machine falls on all of
    // them and not on one row. The median is then the fifth of nine.
    for (int round = 0; round < 9; ++round) {
        auto t = Clock::now();
        double cpu = cpuSeconds();
        std::string z = zlibGzip(plain);
        deflate.push_back(seconds(t) * 1e3);
        deflateCpu.push_back((cpuSeconds() - cpu) * 1e3);
        t = Clock::now();
        cpu = cpuSeconds();
        // Comes before the load in each round, which reads this same file back.
        if (auto error = provider.SyncSaveData("save.dat", model)) std::fprintf(stderr, "save: %s\n", error->c_str());
        save.push_back(seconds(t) * 1e3);
        saveCpu.push_back((cpuSeconds() - cpu) * 1e3);
        t = Clock::now();
        std::string back = zlibGunzip(gz, plain.size());
        inflate.push_back(seconds(t) * 1e3);
        t = Clock::now();
        // The load answers through a callback, so frames are run until it has been called. The
        // callback sets the flag on an error too, or the loop would not end. The load time
        // therefore includes these frames.
        bool done = false;
        provider.LoadData<benchsave::Root>("save.dat", [&](const std::optional<std::string>& error, auto, auto) {
            if (error) std::fprintf(stderr, "load: %s\n", error->c_str());
            done = true;
        });
        while (!done) engine.Frame(1.0f / 60.0f);
        load.push_back(seconds(t) * 1e3);
    }
    row.SaveMs = median(save);
    row.DeflateMs = median(deflate);
    row.LoadMs = median(load);
    row.InflateMs = median(inflate);
    row.SaveCpuMs = median(saveCpu);
    row.DeflateCpuMs = median(deflateCpu);
    return row;
}

}  // namespace

int main(int argc, char** argv) {
    double hours = 8;
    bool saveOnly = false;
    for (int i = 1; i < argc; ++i) {
        // The number is not skipped: the next pass looks at it and finds that it matches neither
        // option. Other arguments are passed over silently.
        if (std::strcmp(argv[i], "--hours") == 0 && i + 1 < argc) hours = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--save") == 0) saveOnly = true;
    }
    pryl::PrylServices::Install();
    // Errors only: the shipped content has no sounds.
    engine::Log::SetSink([](const engine::LogLine& line) {
        if (line.Level == engine::LogLevel::Error) std::fprintf(stderr, "[error] %s\n", line.Text.c_str());
    });

    std::printf("%-64s %14s %10s\n", "what", "measured", "goal");
    const IncomeCase cases[] = {{"mid-game", Economy::MidGame, false, false},
                                {"full unlock", Economy::FullUnlock, false, false},
                                {"full unlock, with boosts", Economy::FullUnlock, true, false},
                                {"mid-game, money goals reached", Economy::MidGame, false, true}};
    // Both sides of the choice have to be the same span type. With --save the span is empty and no
    // income case runs.
    for (const auto& c : saveOnly ? std::span<const IncomeCase>() : std::span<const IncomeCase>(cases)) {
        const IncomeRow row = income(c, hours * 3600);
        char what[128];
        std::snprintf(what, sizeof what, "absence vs %g h of 1/30 s frames: %s", hours, c.Name);
        // A ratio of 1.004 is printed as +0.40%.
        std::printf("%-64s %+13.2f%% %10s   (one frame %.1f ms, %zu chunks)\n", what, (row.Ratio - 1) * 100,
                    "±0.5 %", row.AbsenceMs, row.Chunks);
        // A case can take long, so each row is pushed out at once, even when the output goes to a
        // file or a pipe.
        std::fflush(stdout);
    }
    if (!saveOnly) {
        std::printf("%-64s %11.2f ms %10s\n", "a 30-day absence in one frame (full unlock, boosts)",
                    thirtyDaysMilliseconds(), "≤ 5 ms");
        std::printf("%-64s %11.1f µs %10s\n", "one running frame, every zone open", runningFrameMicroseconds(),
                    "≤ 30 µs");
    }
    const SaveRow s = saveAndLoad();
    // 12 ms against 10 ms reads 1.20x. The goals are plain text in the table: nothing compares
    // them with the figures, and the exit code is 0 either way.
    std::printf("%-64s %12.2fx %10s   (%.1f ms vs %.1f ms, %zu bytes)\n",
                "synchronous save vs zlib deflate alone, same text", s.SaveMs / s.DeflateMs, "≤ 1.2x", s.SaveMs,
                s.DeflateMs, s.PlainBytes);
    // The save waits for four syncs (two files, the folder twice), which a busy disk stretches.
    std::printf("%-64s %12.2fx %10s   (%.1f ms vs %.1f ms; the rest of the save is waiting for the disk)\n",
                "the same, processor time only", s.SaveCpuMs / s.DeflateCpuMs, "", s.SaveCpuMs, s.DeflateCpuMs);
    std::printf("%-64s %12.2fx %10s   (%.1f ms vs %.1f ms)\n", "load vs zlib inflate alone, same text",
                s.LoadMs / s.InflateMs, "≤ 5x", s.LoadMs, s.InflateMs);
    return 0;
}
