/*
 * Checks the process-wide log through its two outlets: a capturing sink that records lines while
 * it is in scope, and the default sink that writes to stderr. A capture takes over when
 * constructed and gives way to the previous sink when destroyed, so scopes decide where a line
 * goes. The default sink's test therefore creates no capture.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/Log.h"

using engine::CapturingLogSink;
using engine::Log;
using engine::LogLevel;

TEST(Log, CaptureKeepsLevelsAndOrder) {
    CapturingLogSink capture;
    Log::Info("KazManager::AddGame started");
    Log::Warning("Save network time error: disk full");
    Log::Error("Language defined in consts, but no loca found: Klingon");
    Log::Write(LogLevel::Warning, "second warning");

    auto lines = capture.Lines();
    // ASSERT, because the lines below index into the vector.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].Level, LogLevel::Info);
    EXPECT_EQ(lines[1].Text, "Save network time error: disk full");
    EXPECT_EQ(lines[2].Level, LogLevel::Error);
    EXPECT_EQ(capture.Texts(LogLevel::Warning),
              (std::vector<std::string>{"Save network time error: disk full", "second warning"}));
    EXPECT_TRUE(capture.Contains("no loca found"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Klingon"));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "Klingon"));
    // The search looks at the text and not the level: the disk message is a warning too, but does
    // not contain the word.
    EXPECT_EQ(capture.Count("warning"), 1u);
    capture.Clear();
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(Log, NestedCapturesRestoreTheOuterSink) {
    CapturingLogSink outer;
    {
        CapturingLogSink inner;
        Log::Warning("inner only");
        EXPECT_TRUE(inner.Contains("inner only"));
    }
    Log::Warning("outer again");
    EXPECT_FALSE(outer.Contains("inner only"));
    EXPECT_TRUE(outer.Contains("outer again"));
}

TEST(Log, DefaultSinkWritesWarningsAndErrorsAndInfoOnlyWhenVerbose) {
    testing::internal::CaptureStderr();
    Log::Info("quiet info");
    Log::Warning("a warning");
    Log::Error("an error");
    Log::SetVerbose(true);
    Log::Info("loud info");
    // The verbose switch is static and would otherwise carry over into later tests.
    Log::SetVerbose(false);
    std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "[warning] a warning\n[error] an error\n[info] loud info\n");
}

TEST(Log, LinesFromManyThreadsAreAllKept) {
    CapturingLogSink capture;
    std::vector<std::thread> threads;
    // 8 threads of 500 lines give the 4000 expected below. They log into the sink installed by the
    // main thread, so a capture is not bound to its own thread.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i) Log::Info("thread " + std::to_string(t));
        });
    // Joining comes before counting, so that no line is still on its way; destroying a thread that
    // was not joined would end the program.
    for (auto& th : threads) th.join();
    EXPECT_EQ(capture.Lines().size(), 4000u);
    // Exact while the thread numbers have one digit; "thread 30" would match as well.
    EXPECT_EQ(capture.Count("thread 3"), 500u);
}
