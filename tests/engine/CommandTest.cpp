/*
 * Checks that a command whose action throws is contained: the invocation still returns true, the
 * failure is logged under the command's name, and later commands run as usual. Each case uses its
 * own shop and log, taps the failing command, then taps a working one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/OrderedMap.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"

namespace {

// Prices stays empty, so BuyIron's lookup throws each time.
struct PriceShop : engine::binding::Context {
    engine::OrderedMap<std::string, int> Prices;
    engine::binding::Property<int> Money{this, "Money"};
    // A lookup that fails for an unknown item, as a damaged table would.
    engine::binding::Command BuyIron{this, "BuyIron", [this] { Money.Set(Money.Get() - Prices.At("Iron")); }};
    // An int is no std::exception and has no message, so the expected log line ends after
    // "failed".
    engine::binding::Command Strange{this, "Strange", [] { throw 42; }};
    engine::binding::Command Earn{this, "Earn", [this] { Money.Set(Money.Get() + 1); }};
};

}  // namespace

TEST(Command, AFailingCommandIsLoggedAndTheNextTapStillWorks) {
    struct Case {
        const char* path;
        const char* logged;
    };
    const Case cases[] = {
        {"BuyIron", "Command BuyIron failed: OrderedMap: missing key"},
        {"Strange", "Command Strange failed"},
    };
    for (const auto& c : cases) {
        PriceShop shop;
        engine::CapturingLogSink log;
        std::vector<std::string> clicks;
        auto clicked = engine::binding::Command::Invoked.Connect([&](const std::string& name) { clicks.push_back(name); });

        EXPECT_NO_THROW(EXPECT_TRUE(shop.InvokeCommand(c.path))) << c.path;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged)) << c.path;
        // The lookup throws while the argument of Set is being computed, so Money is left
        // untouched.
        EXPECT_EQ(shop.Money.Get(), 0) << c.path;

        EXPECT_TRUE(shop.InvokeCommand("Earn"));
        EXPECT_EQ(shop.Money.Get(), 1) << c.path;
        // The click of the failed tap is raised too: the button was pressed.
        EXPECT_EQ(clicks, (std::vector<std::string>{c.path, "Earn"})) << c.path;
    }
}
