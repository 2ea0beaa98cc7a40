/*
 * Drives TembricTime through simulated frames while its time requests go to a loopback HTTP
 * server, then compares the reading, stored settings, time file and log with expected values.
 * Frame time moves by the dt given to the harness, while HTTP moves in real time, so most waiting
 * uses frames of 0 s that leave the reading still. A typical test scripts the server's answer,
 * obtains the clock, steps until the request has ended and checks. Addresses and timeout are
 * process-wide statics, which the fixture sets and puts back. The clock dies with its harness and
 * must be fetched again after a restart.
 */
#include "framework/TembricTime.h"

#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "support/FrameHarness.h"
#include "support/LoopbackServer.h"
#include "support/TempProfile.h"

namespace {

using pryl::TembricTime;
using testsupport::ScriptedAnswer;

// The device clock and T0 start at the same instant, so a reading in these tests comes purely from
// the frames stepped, the file's age or the seconds added to T0.
constexpr double DeviceUtc = 1767225600.0;  // the harness clock's start: 2026-01-01
constexpr std::int64_t T0 = 1767225600;     // the first network time of most tests

// Gives the fixed-length HTTP form: 1767225600 becomes "Thu, 01 Jan 2026 00:00:00 GMT". The GMT
// suffix is literal text and holds because gmtime_r breaks the time down in UTC; with local time
// the hour could shift while the suffix stayed.
std::string HttpDate(std::int64_t unix) {
    const time_t t = static_cast<time_t>(unix);
    tm parts{};
    gmtime_r(&t, &parts);
    char buf[64];
    strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &parts);
    return buf;
}

ScriptedAnswer DateAnswer(std::int64_t unix) { return {.Status = 200, .Headers = {{"Date", HttpDate(unix)}}}; }

class TembricTimeTest : public ::testing::Test {
protected:
    // The short timeout keeps tests with a silent server quick. The addresses are set before a
    // clock exists, since Instance() makes it later, in the test body.
    TembricTimeTest() {
        TembricTime::RequestTimeoutSeconds = 0.3;
        UseServer();
        harness = std::make_unique<testsupport::FrameHarness>();
    }
    // The harness goes first, so the clock is gone before its addresses and timeout return to
    // their defaults. Those statics outlive the fixture, and a value left behind would reach the
    // next test in the process.
    ~TembricTimeTest() override {
        harness.reset();
        TembricTime::NETWORK_TIME_ADDRESS = TembricTime::DefaultNetworkTimeAddress;
        TembricTime::NETWORK_TIME_ADDRESS_ALT = TembricTime::DefaultNetworkTimeAddressAlt;
        TembricTime::RequestTimeoutSeconds = 2.0;
    }

    void UseServer() {
        // The clock appends its random number right after the question mark, so the number arrives
        // as the name of the first query entry.
        TembricTime::NETWORK_TIME_ADDRESS = server.Url("/time?");
        TembricTime::NETWORK_TIME_ADDRESS_ALT = server.Url("/alt?");
    }
    // An address where nothing listens: connections are refused.
    void UseNowhere() {
        TembricTime::NETWORK_TIME_ADDRESS = deadServer.Url("/time?");
        TembricTime::NETWORK_TIME_ADDRESS_ALT = deadServer.Url("/alt?");
    }

    // Frames of dt (by default 0 s: the clocks stand still) until pred holds;
    // HTTP runs in real time.
    bool StepUntil(const std::function<bool()>& pred, float dt = 0.0f) {
        // Checks before stepping, so a condition that already holds costs no frame. With the 1 ms
        // sleeps the loop gives HTTP at least 3 s of real time before it gives up; a non-zero dt
        // moves the clocks by up to 3000 * dt meanwhile.
        for (int i = 0; i < 3000; ++i) {
            if (pred()) return true;
            harness->Step(1, dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return pred();
    }
    // Until the request under way (if any) has ended.
    bool Settle(TembricTime& clock) {
        // Returns at once, without a frame, when the clock is initialised and idle. To wait for a
        // request that has yet to start, step a frame first or wait for a count instead.
        return StepUntil([&] { return clock.initialized() && !clock.IsUpdating(); });
    }
    // Covers both log levels: a request that times out is logged as Info, an answer without a
    // valid date as Warning.
    size_t Failures() const { return log.Count("Time request failed"); }

    TembricTime& Boot() {
        TembricTime& clock = TembricTime::Instance();
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
        // so need a void function.
        EXPECT_TRUE(Settle(clock));
        return clock;
    }

    // The program ends and starts again deviceSeconds later by the device
    // clock: settings are read back from their files, real time restarts at 0.
    void Restart(double deviceSeconds) { Restart(profile, deviceSeconds); }
    void Restart(const testsupport::TempProfile& p, double deviceSeconds) {
        // Read before the reset, as the device clock is destroyed with the harness. References to
        // the old TembricTime dangle from then on too.
        const double utc = harness->Clock().UtcNowSeconds();
        harness.reset();
        // Reopened between the two harnesses, so the old program has ended and the new one starts
        // from what is on disk.
        p.Reopen();
        harness = std::make_unique<testsupport::FrameHarness>();
        harness->Clock().SetUtc(utc + deviceSeconds);
    }

    // Tells a missing file (nullopt) from an empty one (an empty string).
    std::optional<std::string> FileText() const {
        std::ifstream in(profile.DataPath() / TembricTime::FileName, std::ios::binary);
        if (!in) return std::nullopt;
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Reads the settings directly, not through the clock. The marker keeps a missing key apart
    // from a stored empty text.
    static std::string Stored(const char* key) {
        return engine::Settings::Main().HasKey(key) ? engine::Settings::Main().GetString(key) : "<none>";
    }

    testsupport::TempProfile profile;
    engine::CapturingLogSink log;
    testsupport::LoopbackServer server;
    testsupport::LoopbackServer deadServer;
    // Declared last and therefore destroyed first, ahead of the servers, the log and the profile.
    std::unique_ptr<testsupport::FrameHarness> harness;

    // Runs after the constructor, so the server had an address before it stopped; UseNowhere()
    // then hands out that address.
    void SetUp() override { deadServer.Stop(); }
};

// ---- the time source ---------------------------------------------------------

TEST_F(TembricTimeTest, GoodDateStartsTheScaleAndCountsRunTime) {
    // Scripted before Instance(), because the first request starts by itself once frames run.
    server.Answer("GET", "/time", DateAnswer(T0));
    TembricTime& clock = TembricTime::Instance();
    EXPECT_TRUE(TembricTime::HasInstance());
    EXPECT_EQ(harness->Engine().Find(TembricTime::ObjectName)->GetComponent<TembricTime>(), &clock);
    // Until the first request has ended the reading is a placeholder 0, which looks the same as a
    // real start at 0; initialized() tells them apart.
    EXPECT_FALSE(clock.initialized());
    EXPECT_EQ(clock.timeInSeconds(), 0.0);
    ASSERT_TRUE(Settle(clock));

    EXPECT_FALSE(clock.failed);
    EXPECT_EQ(clock.firstNetworkTime(), static_cast<std::uint64_t>(T0));
    EXPECT_EQ(Stored(TembricTime::FIRSTNETWORKTIME_KEY), std::to_string(T0));
    EXPECT_EQ(FileText(), std::to_string(T0));
    EXPECT_TRUE(log.Contains("Set first network time to " + std::to_string(T0)));
    EXPECT_DOUBLE_EQ(clock.timeInSeconds(), 0.0);

    // The request asks for the file with a random six-digit number as query.
    auto requests = server.Requests("GET", "/time");
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].Query.size(), 1u);
    const int nonce = std::stoi(requests[0].Query[0].first);
    EXPECT_GE(nonce, 100000);
    EXPECT_LT(nonce, 999999);

    harness->Step(20, 0.5f);
    EXPECT_NEAR(clock.timeInSeconds(), 10.0, 1e-3);
    EXPECT_EQ(server.RequestCount(), 1u);  // no refresh within 64 s
}

TEST_F(TembricTimeTest, RefreshesAfter64SecondsAndOnFocusGain) {
    server.Answer("GET", "/time", DateAnswer(T0));
    TembricTime& clock = Boot();
    // 63 s stays under the refresh interval; the two frames further down bring the total to 65 s.
    harness->Step(63, 1.0f);
    EXPECT_EQ(server.RequestCount(), 1u);

    // 65 s after the last network time the clock asks again and takes the new time.
    server.Answer("GET", "/time", DateAnswer(T0 + 65));
    harness->Step(2, 1.0f);
    // Waits for the count as well as for IsUpdating(), which is also false before a request
    // begins. The reading is then the new network time less the first one: 65 s.
    ASSERT_TRUE(StepUntil([&] { return server.RequestCount() == 2 && !clock.IsUpdating(); }));
    EXPECT_EQ(clock.lastNetworkTime(), static_cast<std::uint64_t>(T0 + 65));
    EXPECT_EQ(clock.firstNetworkTime(), static_cast<std::uint64_t>(T0));
    EXPECT_NEAR(clock.timeInSeconds(), 65.0, 1e-3);
    EXPECT_EQ(FileText(), std::to_string(T0 + 65));

    // Losing focus asks nothing; gaining it asks at once, although 64 s have not passed again. The
    // second gain finds a request under way and adds none, so the total ends at 3.
    harness->Engine().SendApplicationFocus(false);
    EXPECT_EQ(server.RequestCount(), 2u);
    harness->Engine().SendApplicationFocus(true);
    EXPECT_TRUE(clock.IsUpdating());
    harness->Engine().SendApplicationFocus(true);  // one request at a time
    ASSERT_TRUE(Settle(clock));
    EXPECT_EQ(server.RequestCount(), 3u);
}

// Answers that must count as no answer: the clock stays failed, the next
// request goes to the alternative address, nothing is stored.
TEST_F(TembricTimeTest, AnswersWithoutAValidDateCountAsNoAnswer) {
    // The rows leave status at 200, so it is the Date header and not the HTTP status that makes
    // each answer invalid.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> headers;
        int status = 200;
    };
    // Some rows are malformed, others contradict the calendar: 1 January 2026 is a Thursday, and
    // 2025 has no 29 February. The 1999 row is well formed and refused for its value.
    // ParseHttpDate accepts a 1994 date in its own test, so that lower limit is a separate check
    // from parsing.
    const std::vector<Case> cases = {
        {"no Date header", {}},
        {"empty Date", {{"Date", ""}}},
        {"not a date", {{"Date", "yesterday"}}},
        {"unix number", {{"Date", "1767225600"}}},
        {"wrong day name", {{"Date", "Fri, 01 Jan 2026 00:00:00 GMT"}}},
        {"impossible day", {{"Date", "Tue, 29 Feb 2025 00:00:00 GMT"}}},
        {"other zone", {{"Date", "Thu, 01 Jan 2026 00:00:00 UTC"}}},
        {"trailing junk", {{"Date", "Thu, 01 Jan 2026 00:00:00 GMT x"}}},
        {"epoch", {{"Date", "Thu, 01 Jan 1970 00:00:00 GMT"}}},
        {"before 2000", {{"Date", "Fri, 31 Dec 1999 23:59:59 GMT"}}},
        {"far future", {{"Date", "Fri, 01 Jan 2100 00:00:00 GMT"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new profile per row, so that no first network time or file from an earlier row can
        // serve as a fallback.
        testsupport::TempProfile fresh;
        harness.reset();
        harness = std::make_unique<testsupport::FrameHarness>();
        server.ClearRequests();
        log.Clear();
        server.Answer("GET", "/time", {.Status = c.status, .Headers = c.headers});
        // Both addresses give the same bad answer, so the retry at the alternative cannot rescue
        // the clock.
        server.Answer("GET", "/alt", {.Status = c.status, .Headers = c.headers});

        TembricTime& clock = Boot();
        EXPECT_TRUE(clock.failed);
        EXPECT_EQ(clock.firstNetworkTime(), 0u);
        EXPECT_FALSE(engine::Settings::Main().HasKey(TembricTime::FIRSTNETWORKTIME_KEY));
        EXPECT_FALSE(std::filesystem::exists(fresh.DataPath() / TembricTime::FileName));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Time request failed"));

        // A fresh installation without time: counts the run time from 0.
        harness->Step(1, 0.5f);
        EXPECT_NEAR(clock.timeInSeconds(), 0.5, 1e-3);
        ASSERT_TRUE(StepUntil([&] { return server.Requests("GET", "/alt").size() == 1; }));
        EXPECT_EQ(server.Requests("GET", "/time").size(), 1u);
        // Ends the clock and engine while the row's profile still exists; it is removed at the end
        // of this pass.
        harness.reset();
    }
}

TEST_F(TembricTimeTest, NoAnswerStillInitialisesAndAlternatesWithAPauseAfterTheAlternative) {
    // Primary refused, the alternative answers without a date.
    TembricTime::NETWORK_TIME_ADDRESS = deadServer.Url("/time?");
    server.Answer("GET", "/alt", {.Status = 200});
    TembricTime& clock = Boot();
    EXPECT_TRUE(clock.initialized());
    EXPECT_TRUE(clock.failed);
    EXPECT_EQ(Failures(), 1u);

    // A failed clock asks again on the next frame, now at the alternative address.
    harness->Step(1, 0.0f);
    ASSERT_TRUE(StepUntil([&] { return Failures() == 2; }));
    EXPECT_EQ(server.Requests("GET", "/alt").size(), 1u);
    // After a failure there, the next request waits a second.
    harness->Step(9, 0.1f);
    // 0.9 s have passed, short of the pause. IsUpdating() stays true while the clock waits, so a
    // caller cannot tell the pause from a request on its way.
    EXPECT_TRUE(clock.IsUpdating());
    EXPECT_EQ(Failures(), 2u);
    // Brings the total to 1.1 s, past the pause.
    harness->Step(2, 0.1f);
    ASSERT_TRUE(StepUntil([&] { return Failures() == 3; }));  // the primary again
    // The stopped server records nothing, so the unchanged count here is what shows that the third
    // failure did not come from the alternative.
    EXPECT_EQ(server.Requests("GET", "/alt").size(), 1u);
    EXPECT_TRUE(clock.failed);
}

TEST_F(TembricTimeTest, TimedOutRequestCountsAsNoAnswer) {
    // The answer is good but comes after 1.5 s, five times the 0.3 s timeout set by the fixture.
    server.Answer("GET", "/time", {.Status = 200, .Headers = {{"Date", HttpDate(T0)}},
                                   .Delay = std::chrono::milliseconds(1500)});
    const auto started = std::chrono::steady_clock::now();
    TembricTime& clock = Boot();
    // Measured in real time, since the frames add 0 s. Staying under 1.2 s shows that Boot() did
    // not wait for the late answer.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1200));
    EXPECT_TRUE(clock.failed);
    EXPECT_EQ(clock.firstNetworkTime(), 0u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Time request failed"));
}

TEST_F(TembricTimeTest, PrimaryFailingThenAlternativeAnswering) {
    TembricTime::NETWORK_TIME_ADDRESS = deadServer.Url("/time?");
    server.Answer("GET", "/alt", DateAnswer(T0));
    TembricTime& clock = Boot();
    EXPECT_TRUE(clock.failed);

    // Starts the retry. Without this frame Settle() would return at once, as the clock is already
    // initialised and idle after its failure.
    harness->Step(1, 0.0f);
    ASSERT_TRUE(Settle(clock));
    EXPECT_FALSE(clock.failed);
    EXPECT_EQ(clock.firstNetworkTime(), static_cast<std::uint64_t>(T0));

    // After a success the primary is tried first again.
    server.ClearRequests();
    TembricTime::NETWORK_TIME_ADDRESS = server.Url("/time?");
    // T0 + 70 differs from the 65 s the clock counts by itself, so the check of lastNetworkTime()
    // proves that this answer was taken.
    server.Answer("GET", "/time", DateAnswer(T0 + 70));
    harness->Step(65, 1.0f);
    ASSERT_TRUE(Settle(clock));
    EXPECT_EQ(server.Requests("GET", "/time").size(), 1u);
    EXPECT_EQ(server.Requests("GET", "/alt").size(), 0u);
    EXPECT_EQ(clock.lastNetworkTime(), static_cast<std::uint64_t>(T0 + 70));
}

TEST_F(TembricTimeTest, ShippedAddressesAreHttpsAndTheClockRunsOffline) {
    TembricTime::NETWORK_TIME_ADDRESS = TembricTime::DefaultNetworkTimeAddress;
    TembricTime::NETWORK_TIME_ADDRESS_ALT = TembricTime::DefaultNetworkTimeAddressAlt;
    EXPECT_TRUE(TembricTime::NETWORK_TIME_ADDRESS.starts_with("https://"));
    EXPECT_TRUE(TembricTime::NETWORK_TIME_ADDRESS_ALT.starts_with("https://"));
    // The request to the shipped address ends as a failure here, and the clock still initialises
    // and counts the frames from 0.
    TembricTime& clock = Boot();
    EXPECT_TRUE(clock.failed);
    harness->Step(3, 1.0f);
    EXPECT_NEAR(clock.timeInSeconds(), 3.0, 1e-3);
}

// ---- the date formats ----------------------------------------------------------

TEST(TembricTimeDate, ParsesTheThreeHttpDateForms) {
    const std::int64_t now = T0;  // 2026
    struct Case {
        const char* text;
        std::optional<std::int64_t> expected;
    };
    // With now in 2026, year 70 becomes 2070 (44 years ahead) and year 80 becomes 1980, since 2080
    // would be 54 ahead. The day name must fit the century chosen: 1 January 2070 is a Wednesday,
    // while in 1970 it was a Thursday. Second 60 is accepted and counts on, so 23:59:60 on 31
    // December 2025 equals T0. Each form keeps its own day name, separators and padding; mixtures
    // give nullopt.
    const std::vector<Case> cases = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"  Sun, 06 Nov 1994 08:49:37 GMT ", 784111777},
        {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777},
        {"Sun Nov  6 08:49:37 1994", 784111777},
        {"Thu, 29 Feb 2024 12:00:00 GMT", 1709208000},
        {"Wed, 31 Dec 2025 23:59:60 GMT", T0},  // a leap second
        // Two-digit years: up to 50 years ahead stay ahead, beyond that go back a century.
        {"Wednesday, 01-Jan-70 00:00:00 GMT", 3155760000},
        {"Tuesday, 01-Jan-80 00:00:00 GMT", 315532800},
        {"", std::nullopt},
        {"sun, 06 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 6 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37 +0000", std::nullopt},
        {"Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 08:60:00 GMT", std::nullopt},
        {"Sun, 31 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Noo 1994 08:49:37 GMT", std::nullopt},
        {"Mon, 06 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06-Nov-94 08:49:37 GMT", std::nullopt},
        {"Sunday, 06 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun Nov 6 08:49:37 1994", std::nullopt},
        {"1994-11-06T08:49:37Z", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TembricTime::ParseHttpDate(c.text, now), c.expected);
    }
}

// ---- restarts --------------------------------------------------------------------

TEST_F(TembricTimeTest, AcrossARestartTheFileAndSettingsCarryTheScale) {
    server.Answer("GET", "/time", DateAnswer(T0));
    {
        // The block ends this reference's scope before Restart() destroys the clock behind it.
        TembricTime& clock = Boot();
        harness->Step(1, 600.5f);
        ASSERT_NEAR(clock.timeInSeconds(), 600.5, 1e-3);
        // The reading is 600.25 s ahead: the correction takes the whole seconds.
        clock.SetTime(0.25);
        EXPECT_EQ(clock.timeCorrection(), 600);
        EXPECT_NEAR(clock.timeInSeconds(), 0.5, 1e-3);
        EXPECT_EQ(Stored(TembricTime::CORRECTION_KEY), "600");
        EXPECT_TRUE(log.Contains("Set time correction from: 0 to 600 diff 600"));
        // NaN is ignored and the correction stays as it was.
        clock.SetTime(std::nan(""));
        EXPECT_EQ(clock.timeCorrection(), 600);
    }
    // The file was written at device time DeviceUtc (the frames before the
    // answer took 0 s). The program starts again an hour after that, offline.
    Restart(3600 - 600.5);
    UseNowhere();
    TembricTime& clock = Boot();
    EXPECT_TRUE(clock.failed);
    EXPECT_EQ(clock.firstNetworkTime(), static_cast<std::uint64_t>(T0));
    EXPECT_EQ(clock.timeCorrection(), 600);
    // File time T0 plus the gap of 3600 s, less the first network time T0, less the correction
    // 600: 3000 s.
    EXPECT_NEAR(clock.timeInSeconds(), 3600 - 600, 1e-3);
    harness->Step(10, 1.0f);
    EXPECT_NEAR(clock.timeInSeconds(), 3610 - 600, 1e-2);

    // Online again: the network says 2 h after the first time; the scale still
    // starts at the first network time.
    UseServer();
    server.Answer("GET", "/time", DateAnswer(T0 + 7200));
    // Both addresses answer, because the failed clock may be about to ask either one.
    server.Answer("GET", "/alt", DateAnswer(T0 + 7200));
    // These frames need a real length: the one-second pause after a failed alternative runs on
    // frame time and would not pass with 0 s frames.
    ASSERT_TRUE(StepUntil([&] { return !clock.failed; }, 0.05f));
    EXPECT_EQ(clock.firstNetworkTime(), static_cast<std::uint64_t>(T0));
    // Frames may have run since the answer arrived, so their milliseconds are taken off to leave
    // the value at the answer: 7200 - 600 = 6600.
    EXPECT_NEAR(clock.timeInSeconds() - clock.timeSinceLastUpdate() / 1000.0, 7200 - 600, 1e-3);
    EXPECT_EQ(Stored(TembricTime::FIRSTNETWORKTIME_KEY), std::to_string(T0));
}

// Starts offline from a prepared file and settings.
TEST_F(TembricTimeTest, OfflineStartFromTheFile) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        const char* firstNetworkTime;  // nullptr: the setting is missing
        const char* fileText;          // nullptr: no file
        double writtenAgo;             // device seconds between the file's write and the start
        double expectedReading;
        bool warns;
    };
    // The reading is file time minus first network time, plus the file's age. The first row gives
    // 1767229200 - 1767225600 + 3600 = 7200. A file from the device's future adds a gap of 0, not
    // a negative one. 60 days are 5184000 s and are cut to 4294967.295 s. With the setting lost
    // there is nothing to measure the file's time from, so the reading is 0 with a warning; a file
    // that does not exist gives 0 silently.
    const std::vector<Case> cases = {
        {"an hour old", "1767225600", "1767229200", 3600, 3600 + 3600, false},
        {"written in the device's future", "1767225600", "1767229200", -3600, 3600, false},
        {"gap beyond 49.7 days is capped", "1767225600", "1767225600", 60.0 * 86400, 4294967.295, false},
        {"no file", "1767225600", nullptr, 0, 0, false},
        {"damaged file", "1767225600", "17672x", 3600, 0, true},
        {"implausible time", "1767225600", "5", 3600, 0, true},
        {"settings lost, file kept", nullptr, "1767229200", 3600, 0, true},
    };
    UseNowhere();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened before the settings and the file are prepared, so both belong to this row. The
        // last row relies on the key being absent.
        testsupport::TempProfile fresh;
        log.Clear();
        if (c.firstNetworkTime) engine::Settings::Main().SetString(TembricTime::FIRSTNETWORKTIME_KEY, c.firstNetworkTime);
        const fs::path file = fresh.DataPath() / TembricTime::FileName;
        if (c.fileText) {
            // The temporary stream closes at the end of this statement. If it stayed open, a later
            // flush could overwrite the write time set next.
            std::ofstream(file, std::ios::binary) << c.fileText;
            // The age counts back from the simulated start, not from the machine's clock. from_sys
            // is needed because file_clock may use another epoch than the system clock.
            const auto written = std::chrono::sys_time<std::chrono::milliseconds>(
                std::chrono::milliseconds(static_cast<std::int64_t>((DeviceUtc - c.writtenAgo) * 1000)));
            fs::last_write_time(file, std::chrono::file_clock::from_sys(written));
        }
        harness.reset();
        harness = std::make_unique<testsupport::FrameHarness>();
        TembricTime& clock = Boot();
        EXPECT_TRUE(clock.failed);
        EXPECT_NEAR(clock.timeInSeconds(), c.expectedReading, 1e-3);
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "load network time error"), c.warns);
        // The fallback runs after every failed request; its warning is said once.
        harness->Step(1, 0.0f);
        // Three failures take the clock through primary, alternative and primary again, so the
        // fallback is repeated; the 0.05 s frames let the pause pass.
        ASSERT_TRUE(StepUntil([&] { return Failures() >= 3; }, 0.05f));
        EXPECT_LE(log.Count("load network time error"), 1u);
        harness.reset();
    }
}

TEST_F(TembricTimeTest, AFailedFileWriteDropsTheOldFileGap) {
    server.Answer("GET", "/time", DateAnswer(T0));
    Boot();
    Restart(3600);
    UseNowhere();
    {
        TembricTime& clock = Boot();
        ASSERT_NEAR(clock.timeInSeconds(), 3600, 1e-3);
    }
    // The file cannot be replaced any more.
    const auto file = profile.DataPath() / TembricTime::FileName;
    // A directory of the same name stands in the way of the file, so saving the next network time
    // fails.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    UseServer();
    server.Answer("GET", "/time", DateAnswer(T0 + 3600));
    server.Answer("GET", "/alt", DateAnswer(T0 + 3600));
    TembricTime& clock = TembricTime::Instance();
    // Frames of 0 s are enough here: the one failure so far was at the primary, and the
    // alternative is asked next without a pause.
    ASSERT_TRUE(StepUntil([&] { return !clock.failed; }));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Save network time error: "));
    // The network time alone gives 3600 s. Keeping the 3600 s gap of the old file on top of it
    // would count the same hour twice.
    EXPECT_NEAR(clock.timeInSeconds(), 3600, 1e-3);  // not 7200
}

// ---- faults of the scale ---------------------------------------------------------

TEST_F(TembricTimeTest, ServerDateEarlierThanTheFirstNetworkTimeStepsBackInsteadOfWrapping) {
    server.Answer("GET", "/time", DateAnswer(T0));
    TembricTime& clock = Boot();
    server.Answer("GET", "/time", DateAnswer(T0 - 86400));
    harness->Step(65, 1.0f);
    // Waits for the value itself, as the clock already has an earlier network time and may be idle
    // between requests.
    ASSERT_TRUE(StepUntil([&] { return clock.lastNetworkTime() == static_cast<std::uint64_t>(T0 - 86400); }));
    // The network times are unsigned, so a plain subtraction would wrap to a huge number; the
    // difference must be signed.
    EXPECT_EQ(clock.absSecondsOfLastNetworkTime(), -86400);
    EXPECT_NEAR(clock.timeInSeconds(), -86400, 1e-3);
    EXPECT_FALSE(clock.failed);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "earlier than the first network time"));
    // The first network time keeps the scale; a good answer puts the reading back.
    EXPECT_EQ(clock.firstNetworkTime(), static_cast<std::uint64_t>(T0));
    server.Answer("GET", "/time", DateAnswer(T0 + 200));
    harness->Engine().SendApplicationFocus(true);
    ASSERT_TRUE(Settle(clock));
    EXPECT_NEAR(clock.timeInSeconds(), 200, 1e-3);
}

// The data reset: the clock is reset (as the data manager does), then every
// stored setting is deleted. The new game's clock starts at 0 and never reads
// a correction of the old one.
TEST_F(TembricTimeTest, ResetForADataResetStartsANewScale) {
    // SetTime(0) and Reset() must have the same effect, so both go through the same steps.
    for (const bool viaSetTime : {true, false}) {
        SCOPED_TRACE(viaSetTime ? "SetTime(0)" : "Reset()");
        testsupport::TempProfile fresh;
        harness.reset();
        harness = std::make_unique<testsupport::FrameHarness>();
        server.Answer("GET", "/time", DateAnswer(T0));
        TembricTime& clock = Boot();
        harness->Step(1, 50.0f);
        // The reading is 50, so 50 - 10 = 40 is stored as the correction. Zero is a special case
        // further down: it starts a new scale instead of storing 50.
        clock.SetTime(10);  // correction 40
        ASSERT_EQ(clock.timeCorrection(), 40);
        EXPECT_TRUE(log.Contains("Set time to 10s, 10s"));
        ASSERT_TRUE(std::filesystem::exists(fresh.DataPath() / TembricTime::FileName));

        // Scripted before the reset, because the reset itself starts the next request.
        server.Answer("GET", "/time", DateAnswer(T0 + 5000));
        if (viaSetTime)
            clock.SetTime(0);
        else
            clock.Reset();
        // Deleted before any further frame runs, so the new first network time is stored
        // afterwards and survives.
        engine::Settings::Main().DeleteAll();
        EXPECT_TRUE(log.Contains("Reset Tembric timer"));
        EXPECT_EQ(clock.timeCorrection(), 0);
        EXPECT_EQ(clock.firstNetworkTime(), 0u);
        EXPECT_FALSE(std::filesystem::exists(fresh.DataPath() / TembricTime::FileName));
        EXPECT_NEAR(clock.timeInSeconds(), 0, 1e-3);
        EXPECT_TRUE(clock.IsUpdating());  // asks for the new first time at once

        // The next network time is the new first one.
        ASSERT_TRUE(Settle(clock));
        EXPECT_EQ(clock.firstNetworkTime(), static_cast<std::uint64_t>(T0 + 5000));
        EXPECT_EQ(Stored(TembricTime::FIRSTNETWORKTIME_KEY), std::to_string(T0 + 5000));
        EXPECT_EQ(Stored(TembricTime::CORRECTION_KEY), "<none>");
        harness->Step(4, 0.5f);
        EXPECT_NEAR(clock.timeInSeconds(), 2.0, 1e-3);

        // The restarted program agrees.
        Restart(fresh, 10);
        TembricTime& again = Boot();
        EXPECT_EQ(again.firstNetworkTime(), static_cast<std::uint64_t>(T0 + 5000));
        EXPECT_EQ(again.timeCorrection(), 0);
        EXPECT_GE(again.timeInSeconds(), 0);
        harness.reset();
    }
}

TEST_F(TembricTimeTest, ResetWhileOfflineCountsFromZeroWithoutTheOldFileGap) {
    server.Answer("GET", "/time", DateAnswer(T0));
    Boot();
    Restart(86400);
    UseNowhere();
    TembricTime& clock = Boot();
    ASSERT_NEAR(clock.timeInSeconds(), 86400, 1e-3);
    // The old file contributed a gap of a whole day. The reset must drop it together with the
    // scale, or the failed retries would bring the day back.
    clock.Reset();
    EXPECT_NEAR(clock.timeInSeconds(), 0, 1e-3);
    harness->Step(30, 0.1f);
    EXPECT_TRUE(clock.failed);
    EXPECT_NEAR(clock.timeInSeconds(), 3, 1e-3);
}

// A correction asked for while the reading is still the placeholder 0 (the
// first request is under way) applies to the real reading once it is known.
TEST_F(TembricTimeTest, SetTimeBeforeTheFirstAnswerWaitsForIt) {
    server.Answer("GET", "/time", DateAnswer(T0));
    Boot();
    Restart(3600);
    UseNowhere();
    // Instance() instead of Boot(), which would already wait for the first request to end.
    TembricTime& clock = TembricTime::Instance();
    ASSERT_FALSE(clock.initialized());
    clock.SetTime(500);
    EXPECT_EQ(clock.timeCorrection(), 0);
    ASSERT_TRUE(Settle(clock));
    // The request fails and the file gives 3600 s, so 3600 - 500 = 3100. Worked out from the
    // placeholder 0, the correction would have been wrong.
    EXPECT_EQ(clock.timeCorrection(), 3100);
    EXPECT_NEAR(clock.timeInSeconds(), 500, 1e-3);
    EXPECT_EQ(Stored(TembricTime::CORRECTION_KEY), "3100");
}

TEST_F(TembricTimeTest, InstanceFollowsTheClocksLifetime) {
    UseNowhere();
    EXPECT_FALSE(TembricTime::HasInstance());
    TembricTime& clock = TembricTime::Instance();
    EXPECT_EQ(&TembricTime::Instance(), &clock);
    // Destroying the object that carries the component must clear the instance as well, while the
    // engine goes on running.
    harness->Engine().Destroy(*harness->Engine().Find(TembricTime::ObjectName));
    EXPECT_FALSE(TembricTime::HasInstance());
    harness.reset();
    EXPECT_FALSE(TembricTime::HasInstance());
    // Without an engine there is nothing to attach a new clock to, so Instance() throws instead of
    // creating one.
    EXPECT_THROW(TembricTime::Instance(), std::logic_error);
}

}  // namespace
