#pragma once
// Clocks. No code reads the system clock directly: everything asks the engine's
// Clock, which tests replace with a ManualClock.
#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the program started, unaffected by time scale or pauses.
    virtual double RealtimeSinceStartup() const = 0;
    // UTC now as Unix seconds with fractions.
    virtual double UtcNowSeconds() const = 0;
    // The local wall clock's offset from UTC in seconds (local = UTC + offset).
    virtual std::int64_t LocalUtcOffsetSeconds() const = 0;
};

class SystemClock : public Clock {
public:
    SystemClock();
    double RealtimeSinceStartup() const override;
    double UtcNowSeconds() const override;
    std::int64_t LocalUtcOffsetSeconds() const override;

private:
    double start;
};

class ManualClock : public Clock {
public:
    explicit ManualClock(double utcNow = 1767225600.0 /* 2026-01-01 */, std::int64_t offset = 0)
        : utc(utcNow), offsetSeconds(offset) {}
    double RealtimeSinceStartup() const override { return realtime; }
    double UtcNowSeconds() const override { return utc; }
    std::int64_t LocalUtcOffsetSeconds() const override { return offsetSeconds; }

    // Moves real time and UTC on together.
    void Advance(double seconds) {
        realtime += seconds;
        utc += seconds;
    }
    // Moves only the wall clock (a device clock changed by the player).
    void SetUtc(double seconds) { utc = seconds; }
    void SetOffset(std::int64_t seconds) { offsetSeconds = seconds; }

private:
    double realtime = 0;
    double utc;
    std::int64_t offsetSeconds;
};

}  // namespace engine
