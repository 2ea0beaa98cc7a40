// The developer's speed read-out: its tick reports the frame time; with no
// speed set the cycle times are infinite, and its buttons change nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "game/screens/DebugSpeedContext.h"

namespace {

TEST(DebugSpeed, TheTickReportsTheFrameTimeAndTheButtonsChangeNothing) {
    qel::display::DebugSpeedContext speed;
    ASSERT_TRUE(speed.InvokeCommand("AddSpeed"));
    ASSERT_TRUE(speed.InvokeCommand("SubSpeed"));
    speed.Update(0.25f);
    EXPECT_DOUBLE_EQ(speed.Speed.Get(), 0.0);
    EXPECT_DOUBLE_EQ(speed.FrameTime.Get(), 0.25);
    EXPECT_TRUE(std::isinf(speed.FactoryCycleTime.Get()));
    EXPECT_TRUE(std::isinf(speed.TransportCycleTime.Get()));

    speed.Speed = 2.0;
    speed.Update(0.5f);
    EXPECT_DOUBLE_EQ(speed.FactoryCycleTime.Get(), 2.5);
    EXPECT_DOUBLE_EQ(speed.TransportCycleTime.Get(), 10.0);
    EXPECT_DOUBLE_EQ(speed.FrameTime.Get(), 0.5);
}

}  // namespace
