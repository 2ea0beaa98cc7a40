/*
 * Checks how the device identifier is created, stored in the profile, replaced when damaged and
 * overridden by hand. The tests call Reset between reads, so that the next read has to come from
 * the profile and not from what an earlier call left behind.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <algorithm>

#include "support/TempProfile.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Profile.h"
#include "engine/Settings.h"

using engine::Device;

namespace {
// An identifier is exactly 32 lower-case hex digits.
bool LooksLikeIdentifier(const std::string& id) {
    return id.size() == 32 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}
}  // namespace

TEST(Device, IdentifierIsMadeOnceAndSurvivesRestartsAndDataResets) {
    testsupport::TempProfile profile;
    std::string id = Device::DeviceUniqueIdentifier();
    EXPECT_TRUE(LooksLikeIdentifier(id)) << id;
    EXPECT_EQ(Device::DeviceUniqueIdentifier(), id);

    engine::Settings::Main().DeleteAll();  // a data reset keeps the device
    profile.Reopen();
    Device::Reset();
    EXPECT_EQ(Device::DeviceUniqueIdentifier(), id);

    // A second profile has no identifier yet, so a different one must be made for it.
    testsupport::TempProfile other;
    EXPECT_NE(Device::DeviceUniqueIdentifier(), id);
}

TEST(Device, DamagedIdentifierFileIsReplaced) {
    testsupport::TempProfile profile;
    std::ofstream(profile.Root() / "device_id") << "not an id";
    engine::CapturingLogSink log;
    std::string id = Device::DeviceUniqueIdentifier();
    EXPECT_TRUE(LooksLikeIdentifier(id));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "unreadable device identifier"));
    // Reading the same value after a Reset shows that the replacement was written back to the
    // profile.
    Device::Reset();
    EXPECT_EQ(Device::DeviceUniqueIdentifier(), id);
}

TEST(Device, SetIdentifierWinsUntilReset) {
    testsupport::TempProfile profile;
    std::string stored = Device::DeviceUniqueIdentifier();
    Device::SetDeviceUniqueIdentifier("test-device");
    EXPECT_EQ(Device::DeviceUniqueIdentifier(), "test-device");
    Device::SetModel("Pixel Test");
    Device::Reset();
    EXPECT_EQ(Device::DeviceUniqueIdentifier(), stored);
    EXPECT_NE(Device::Model(), "Pixel Test");
}

TEST(Device, WithoutProfileTheIdentifierLastsForTheRun) {
    engine::Profile::Close();
    Device::Reset();
    std::string id = Device::DeviceUniqueIdentifier();
    EXPECT_TRUE(LooksLikeIdentifier(id));
    EXPECT_EQ(Device::DeviceUniqueIdentifier(), id);
    // Drops this run's identifier so that it does not carry over into a later test.
    Device::Reset();
}
