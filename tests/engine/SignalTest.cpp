/*
 * Pins down how connections and emissions interact: a connection leaves the signal when it is
 * destroyed, slots may change the slot list while it is being called, and a connection may outlive
 * its signal.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Signal.h"

namespace {

TEST(Signal, ADroppedConnectionIsNoLongerCalled) {
    engine::Signal<int> changed;
    std::vector<int> seen;
    {
        engine::Connection c = changed.Connect([&](int v) { seen.push_back(v); });
        changed.Emit(1);
    }
    // The connection went out of scope above, so this emission finds no slot and 2 is not
    // recorded.
    changed.Emit(2);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_EQ(changed.SlotCount(), 0u);
}

TEST(Signal, SlotsMayDisconnectOthersAndConnectDuringAnEmission) {
    engine::Signal<> fired;
    std::vector<std::string> calls;
    engine::Connection second;
    engine::Connection added;
    engine::Connection first = fired.Connect([&] {
        calls.push_back("first");
        // The second slot is in the list when the emission starts, yet it must be skipped, while
        // the slot added next has to wait for a later emission.
        second.Disconnect();
        added = fired.Connect([&] { calls.push_back("added"); });
    });
    second = fired.Connect([&] { calls.push_back("second"); });
    fired.Emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    added.Disconnect();
    fired.Emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST(Signal, ConnectionsOutliveTheirSignalSafely) {
    engine::Connection c;
    {
        engine::Signal<> gone;
        c = gone.Connect([] {});
        EXPECT_TRUE(c.Connected());
    }
    EXPECT_FALSE(c.Connected());
    c.Disconnect();  // nothing left to disconnect from
}

TEST(Signal, ASlotMayDestroyTheOwnerOfTheSignal) {
    struct Owner {
        engine::Signal<> Done;
    };
    auto owner = std::make_unique<Owner>();
    int after = 0;
    // This slot destroys the signal whose Emit is still on the stack.
    engine::Connection drop = owner->Done.Connect([&] { owner.reset(); });
    engine::Connection later = owner->Done.Connect([&] { ++after; });
    owner->Done.Emit();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(after, 1);  // the emission finished on its own copy of the slots
}

}  // namespace
