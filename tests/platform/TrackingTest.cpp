// The analytics facade: every provider in registration order, each guarded.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "framework/Tracking.h"
#include "support/RecordingTrackingProvider.h"

namespace {

using testsupport::RecordingTrackingProvider;

// Drives the static tracking facade with two recording providers and compares what each one
// recorded with what the log captured. The provider list belongs to the facade and outlives a
// test, so it is cleared both before registration and on teardown. The two providers are member
// initialisers, which run before the constructor body, so the pointers are already valid when they
// are registered.
class TrackingFacade : public ::testing::Test {
protected:
    TrackingFacade() {
        pryl::Tracking::ClearTrackingProviders();
        pryl::Tracking::AddTrackingProvider(first);
        pryl::Tracking::AddTrackingProvider(second);
    }
    ~TrackingFacade() override { pryl::Tracking::ClearTrackingProviders(); }

    std::shared_ptr<RecordingTrackingProvider> first = std::make_shared<RecordingTrackingProvider>();
    std::shared_ptr<RecordingTrackingProvider> second = std::make_shared<RecordingTrackingProvider>();
    engine::CapturingLogSink log;
};

TEST_F(TrackingFacade, EveryCallReachesEveryProvider) {
    pryl::TrackingParameters parameters;
    parameters.Set("placement", "Shop");
    parameters.Set("count", 2);
    pryl::Tracking::TrackEvent("VideoStarted");
    pryl::Tracking::TrackEvent("VideoStarted", parameters);
    pryl::Tracking::TrackTransaction("Chest", true, false, 3);
    pryl::Tracking::TrackException("save: Code 0");
    pryl::Tracking::SetUserProperty("Premium", "-5");
    // Parameters are expected in the order they were set, with placement before count, and the
    // call without parameters carries no JSON part at all.
    const std::vector<std::string> expected = {
        "Event VideoStarted", R"(Event VideoStarted {"placement":"Shop","count":2})",
        "Transaction Chest buy=1 consume=0 amount=3", "Exception save: Code 0", "UserProperty Premium=-5"};
    EXPECT_EQ(first->Calls(), expected);
    EXPECT_EQ(second->Calls(), expected);
}

TEST_F(TrackingFacade, AFailingProviderIsLoggedAndTheNextOneStillCalled) {
    // The first provider now fails with this text on each call. Two calls give two log entries, so
    // a failure neither removes the provider nor stops the second one.
    first->ThrowText = "sdk not ready";
    pryl::Tracking::TrackTransaction("Chest", false, true, 1);
    pryl::Tracking::TrackEvent("Open_Shop");
    EXPECT_EQ(second->Calls(),
              (std::vector<std::string>{"Transaction Chest buy=0 consume=1 amount=1", "Event Open_Shop"}));
    EXPECT_EQ(log.Count("Tracking Error: sdk not ready"), 2u);
}

TEST(TrackingWithoutProviders, DoesNothing) {
    pryl::Tracking::ClearTrackingProviders();
    engine::CapturingLogSink log;
    pryl::Tracking::TrackEvent("Anything");
    // A null provider is dropped at registration, so later calls need not check for one.
    pryl::Tracking::AddTrackingProvider(nullptr);
    EXPECT_TRUE(pryl::Tracking::Providers().empty());
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
