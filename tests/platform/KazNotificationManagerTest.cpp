// Local notifications and the once-per-run permission question.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Localization.h"
#include "engine/Device.h"
#include "engine/Settings.h"
#include "platform/KazNotificationManager.h"
#include "support/FrameHarness.h"
#include "support/ScriptedRandomSource.h"
#include "support/SdkFakes.h"
#include "support/TempProfile.h"

namespace {

using pryl::KazNotificationManager;
using pryl::NotificationChannel;

// Application, device and notification manager are reached through static calls, so their state
// outlives a single test. The fixture wipes it on both sides of each test and puts a scripted
// random source under the manager, which makes the permission roll predictable.
class NotificationManager : public ::testing::Test {
protected:
    NotificationManager() {
        engine::Application::Reset();
        engine::Device::Reset();
        KazNotificationManager::ResetRun();
        // Members are built before this body runs, so `random` already exists when it is handed
        // over.
        KazNotificationManager::SetRandomSource(random);
    }
    // The body runs before the members are destroyed: the manager is given a null source while
    // `random` still lives.
    ~NotificationManager() override {
        KazNotificationManager::ResetRun();
        KazNotificationManager::SetRandomSource(nullptr);
        engine::Application::Reset();
        engine::Device::Reset();
    }

    // A new run of the app whose roll draws `roll`.
    void NewRun(float roll) {
        // Only the state of the run is dropped. The stored request count stays in the settings,
        // which is how a later run knows how often earlier ones have asked.
        KazNotificationManager::ResetRun();
        random->Values = {roll};
    }
    // -1 stands for a key that was never written and so stays distinct from a stored 0.
    static int StoredCount() { return engine::Settings::Main().GetInt(KazNotificationManager::REQUEST_COUNT_KEY, -1); }

    testsupport::TempProfile profile;
    testsupport::FrameHarness frames;
    testsupport::FakeSdks sdks;
    std::shared_ptr<testsupport::ScriptedRandomSource> random = std::make_shared<testsupport::ScriptedRandomSource>();
};

TEST_F(NotificationManager, TheRollAsksLessOftenTheMoreRunsHaveAsked) {
    struct Case {
        int storedCount;  // -1: never stored
        float roll;
        bool asks;
    };
    // The chance not to ask is 1 - 1/(n + 1): 0, then 1/2, then 3/4.
    const std::vector<Case> cases = {
        {-1, 0.01f, true}, {-1, 0.0f, false}, {0, 0.5f, true},   {1, 0.51f, true},
        {1, 0.5f, false},  {3, 0.76f, true},  {3, 0.74f, false}, {3, 1.0f, true},
    };
    // The roll must be strictly above the chance not to ask. With a stored 3 that chance is 1 -
    // 1/4 = 0.75, so 0.76 asks and 0.74 does not; with a stored 1 a roll of exactly 0.5 does not
    // ask either.
    for (const auto& c : cases) {
        // A missing key has to count as 0. The cases share one profile, so the value of the case
        // before must be deleted, not merely left unset.
        if (c.storedCount < 0) engine::Settings::Main().DeleteKey(KazNotificationManager::REQUEST_COUNT_KEY);
        else engine::Settings::Main().SetInt(KazNotificationManager::REQUEST_COUNT_KEY, c.storedCount);
        NewRun(c.roll);
        EXPECT_EQ(KazNotificationManager::RequestRequiredThisSession(), c.asks) << c.storedCount << " " << c.roll;
        // Both answers belong to the same run and have one scripted roll between them, so they
        // must agree.
        EXPECT_EQ(KazNotificationManager::PermissionRequired(), c.asks) << c.storedCount << " " << c.roll;
    }
}

TEST_F(NotificationManager, TheRunAsksOnceAndCountsOnce) {
    NewRun(0.9f);
    ASSERT_TRUE(KazNotificationManager::PermissionRequired());
    // A refusal uses up the question of this run but must not reach the system.
    KazNotificationManager::RequestPermission(false);
    EXPECT_FALSE(KazNotificationManager::PermissionRequired());
    EXPECT_TRUE(engine::Application::Recorded().empty()) << "no system request before the player agreed";
    // A second answer in the same run may still send the system request, yet the count stays at 1:
    // runs are counted, not calls.
    KazNotificationManager::RequestPermission(true);
    EXPECT_EQ(StoredCount(), 1);
    EXPECT_EQ(engine::Application::Recorded(),
              (std::vector<engine::ApplicationRecord>{{engine::ApplicationRequest::RequestNotificationPermission, ""}}));

    // The next run has asked once before: the roll must beat 1/2.
    NewRun(0.4f);
    EXPECT_FALSE(KazNotificationManager::PermissionRequired());
    // The count does not depend on the roll. This run would not have asked, but the call still
    // raises the stored 1 to 2.
    KazNotificationManager::RequestPermission(false);
    EXPECT_EQ(StoredCount(), 2);
}

TEST_F(NotificationManager, NothingToAskWhereTheSystemDoesNotAskOrHasGranted) {
    // Android asks for notification permission at run time from API level 33 on. The roll of 0.9
    // would ask, so the refusal below comes from the level alone.
    engine::Device::SetApiLevel(32);
    NewRun(0.9f);
    EXPECT_FALSE(KazNotificationManager::PermissionRequired());
    EXPECT_TRUE(KazNotificationManager::ReadyForPushToken());

    engine::Device::SetApiLevel(33);
    NewRun(0.9f);
    EXPECT_TRUE(KazNotificationManager::PermissionRequired());
    EXPECT_FALSE(KazNotificationManager::ReadyForPushToken());
    // The grant bypasses the manager, so its answers can only change if it looks at the current
    // permission and not just at its own record of the run.
    engine::Application::RequestNotificationPermission();  // granted by default
    EXPECT_FALSE(KazNotificationManager::PermissionRequired());
    EXPECT_TRUE(KazNotificationManager::ReadyForPushToken());
}

TEST_F(NotificationManager, ShortDelaysAreRaisedToThreeMinutes) {
    const double now = frames.Clock().UtcNowSeconds();
    // The values surround the limit: negative, zero and 179.9 are raised to 180, exactly 180
    // stays, and 3600 passes unchanged.
    for (double seconds : {-50.0, 0.0, 30.0, 179.9, 180.0, 3600.0}) {
        KazNotificationManager::ScheduleNotification(NotificationChannel::CompletionReminder, "T", "X",
                                                     std::chrono::duration<double>(seconds), "completion", "s", "l");
    }
    // The overload taking plain seconds has to apply the same minimum: 12 becomes 180.
    KazNotificationManager::ScheduleNotification(NotificationChannel::CoreGameplay, "T", "X", 12.0f, "default", "s",
                                                 "l");
    std::vector<double> delays;
    for (const auto& n : sdks.Notifications->Pending()) {
        delays.push_back(n.DelaySeconds);
        // The fire time is derived from the raised delay, not from the one passed in.
        EXPECT_DOUBLE_EQ(n.FireTime, now + n.DelaySeconds);
    }
    EXPECT_EQ(delays, (std::vector<double>{180, 180, 180, 180, 180, 3600, 180}));
    const auto first = sdks.Notifications->Pending().front();
    EXPECT_EQ(first.ChannelId, "CompletionReminder");
    EXPECT_EQ(first.CustomData, "completion");
    EXPECT_EQ(first.SmallIcon, "s");
    EXPECT_EQ(first.LargeIcon, "l");
}

TEST_F(NotificationManager, EveryDepartureAndReturnClearsThePendingReminders) {
    KazNotificationManager::InitOnSuspend();
    KazNotificationManager::ScheduleNotification(NotificationChannel::CoreGameplay, "T", "X", 3600.0f, "default", "",
                                                 "");
    // Suspending again cancels what is pending, so reminders must be scheduled after this call;
    // the one with text "X" is lost here.
    KazNotificationManager::InitOnSuspend();
    KazNotificationManager::ScheduleNotification(NotificationChannel::CoreGameplay, "T", "Y", 7200.0f, "default", "",
                                                 "");
    EXPECT_EQ(sdks.Notifications->Calls(),
              (std::vector<std::string>{"Initialize", "Cancel", "Schedule", "Initialize", "Cancel", "Schedule"}));
    ASSERT_EQ(sdks.Notifications->Pending().size(), 1u);
    EXPECT_EQ(sdks.Notifications->Pending()[0].Text, "Y");

    // The six channels, named from the phrase table or by their id.
    const auto channels = sdks.Notifications->Channels();
    ASSERT_EQ(channels.size(), 6u);
    EXPECT_EQ(channels[0].Id, "CoreGameplay");
    EXPECT_EQ(channels[1].Id, "CompletionReminder");
    EXPECT_EQ(channels[1].Importance, 4);
    EXPECT_EQ(channels[3].Importance, 3);
    EXPECT_EQ(channels[5].Id, "AccountIssues");
}

}  // namespace

namespace {

TEST_F(NotificationManager, ChannelsAreNamedFromThePhraseTableAndTheOpeningReminderIsHandedBack) {
    engine::Assets::Override("Localization/Languages", R"(["English"])");
    engine::Assets::Override("Localization/English", R"({"NotificationChannelNameSocial": "Friends",
        "NotificationChannelDescriptionSocial": "News from friends"})");
    // Makes the next lookup read the overridden tables instead of phrases loaded earlier.
    engine::Localization::Instance().Reset();
    KazNotificationManager::InitOnSuspend();
    const auto channels = sdks.Notifications->Channels();
    ASSERT_EQ(channels.size(), 6u);
    EXPECT_EQ(channels[4], (sdk::NotificationChannelSpec{"Social", "Friends", "News from friends", 3}));
    // This channel has no phrases in the table, so its id serves as both name and description.
    EXPECT_EQ(channels[2], (sdk::NotificationChannelSpec{"NewEvents", "NewEvents", "NewEvents", 4}));
    // The overrides go first; resetting the phrases before that could load the overridden tables
    // again.
    engine::Assets::ClearOverrides();
    engine::Localization::Instance().Reset();

    EXPECT_EQ(KazNotificationManager::AppWasOpenFromNotification(), std::nullopt);
    // What comes back is the custom data of the opened notification, here the same text a
    // completion reminder is scheduled with above.
    sdks.Notifications->SetOpened("completion");
    EXPECT_EQ(KazNotificationManager::AppWasOpenFromNotification(), std::optional<std::string>("completion"));
}

}  // namespace
