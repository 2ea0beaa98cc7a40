#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/Clock.h"

namespace {

// Sets TZ for one test and puts the previous value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) previous = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (previous)
            setenv("TZ", previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> previous;
};

// POSIX zone strings count west of Greenwich as positive: "XYZ-3" is UTC+3.
TEST(SystemClockTest, LocalOffsetHasTheSignOfLocalMinusUtc) {
    struct Case {
        const char* tz;
        std::int64_t offset;
    };
    for (auto c : {Case{"UTC0", 0}, Case{"XYZ-3", 3 * 3600}, Case{"XYZ+5", -5 * 3600}, Case{"XYZ-5:30", 19800}}) {
        SCOPED_TRACE(c.tz);
        ScopedTimeZone zone(c.tz);
        EXPECT_EQ(engine::SystemClock().LocalUtcOffsetSeconds(), c.offset);
    }
}

TEST(SystemClockTest, RealtimeStartsNearZeroAndNeverGoesBack) {
    engine::SystemClock clock;
    const double first = clock.RealtimeSinceStartup();
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 1.0);
    EXPECT_GE(clock.RealtimeSinceStartup(), first);
    EXPECT_GT(clock.UtcNowSeconds(), 1.7e9);  // after 2023
}

}  // namespace
