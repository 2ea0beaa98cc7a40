/*
 * Drives Constants against an in-process fake of the remote-config service and checks what its
 * reads return, what they pin in Settings and which events they track. A test overrides the
 * "Consts" asset, scripts the fake, builds a Constants, refreshes it, waits for the fake's threads
 * and then reads. The order matters: the constructor loads the asset, and a served value reaches
 * the reads after a fetch followed by an activation. The asset overrides, the Firebase flag, the
 * Constants instance and Settings are process-wide, so the fixture resets or replaces them around
 * a test.
 */
#include "framework/Constants.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "platform/Firebase.h"
#include "sdk/Services.h"
#include "support/FakeRemoteConfig.h"
#include "support/FrameHarness.h"
#include "support/RecordingTrackingProvider.h"
#include "support/TempProfile.h"

namespace {

using pryl::Constants;
using testsupport::ReplyMode;

// Base of the tests here, also of the parameterized ones. Its members install the temporary
// profile, the recording tracker, the log sink and the fake service before the constructor body
// runs, so a test body can build a Constants straight away.
class ConstantsTest : public ::testing::Test {
protected:
    // The analytics dependencies are available unless a test says otherwise.
    ConstantsTest() { pryl::Firebase::FirebaseReady = true; }
    // This body runs before the members are destroyed, so a shared Constants goes away while the
    // profile, tracker, log and fake service still exist. Without the resets the next test in the
    // process would inherit this one's instance and asset overrides.
    ~ConstantsTest() override {
        pryl::Firebase::Reset();
        Constants::DropSharedInstance();
        engine::Assets::ClearOverrides();
    }

    // Call this before building a Constants: the constructor reads the asset, so a later override
    // would not reach an existing object.
    static void UseConsts(std::string json) { engine::Assets::Override("Consts", std::move(json)); }

    // Refreshes and waits until the fake's threads have answered.
    void RefreshAndWait(Constants& c) {
        c.RefreshRemoteConfig();
        // A failed ASSERT in a helper leaves the helper, not the calling test. Tests that depend
        // on the fetch having ended therefore check Ready themselves afterwards.
        ASSERT_TRUE(remote.WaitIdle());
    }

    // What was tracked, without "RemoteConfigActive": whether an activation on
    // one task thread ends before the fetch's thread sets Ready is a race.
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        for (auto& e : tracking.Provider->Calls())
            if (e != "Event RemoteConfigActive") events.push_back(e);
        return events;
    }
    // Unfiltered, for the tests that script when the fetch and the activation answer and so can
    // predict whether "RemoteConfigActive" appears.
    std::vector<std::string> AllEvents() const { return tracking.Provider->Calls(); }

    // Members are destroyed in reverse order: the fake service goes first and the profile last, so
    // keep the profile at the top when adding members.
    testsupport::TempProfile profile;
    testsupport::RecordingTracking tracking;
    engine::CapturingLogSink log;
    testsupport::FakeRemoteConfigInstalled remote;
};

// Reads the real asset from the test asset folder instead of an override, so removing one of these
// keys from the shipped file fails here.
TEST_F(ConstantsTest, ShippedAssetHoldsEveryKeyTheFrameworkParses) {
    engine::Assets::SetRoot(QEL_TEST_ASSETS);
    Constants c;
    EXPECT_GT(c.GetInt(Constants::Type::TransactionsVersion), 0);
    EXPECT_FALSE(c.GetBool(Constants::Type::UseCloudSave));  // offline by default
    // The key is present with empty text. That differs from a missing key, which reads as nullopt.
    EXPECT_EQ(c.Get(Constants::Type::LiveUrl), "");
    for (auto t : {Constants::Type::Version, Constants::Type::HiddenVersion, Constants::Type::GamePrefix,
                   Constants::Type::SupportMail, Constants::Type::FallbackTransactions,
                   Constants::Type::AvailableUserBucketDefinitions, Constants::Type::Languages,
                   Constants::Type::AndroidAdsRewardedId})
        EXPECT_TRUE(c.Get(t).has_value()) << Constants::TypeName(t);
    // The game migrates saves of versions up to 0.0.21: the shipped one is later.
    EXPECT_EQ(c.GetFullVersion(), "1.0.0");
}

TEST_F(ConstantsTest, ValuesAreUsedThroughTheirTextForm) {
    UseConsts(R"({"Version": "1.4", "HiddenVersion": 12, "UseCloudSave": true, "TransactionsVersion": 7,
                  "IOSAppId": 2.5, "GamePrefix": "TRUE", "DevUrl": null})");
    Constants c;
    // Version and HiddenVersion are joined with a dot: "1.4" and the number 12 give "1.4.12".
    EXPECT_EQ(c.GetFullVersion(), "1.4.12");
    // A JSON boolean becomes "True" with a capital letter, the same text that a pinning read
    // stores in Settings.
    EXPECT_EQ(c.Get(Constants::Type::UseCloudSave), "True");
    EXPECT_TRUE(c.GetBool(Constants::Type::UseCloudSave));
    EXPECT_TRUE(c.GetBool(Constants::Type::GamePrefix));  // the boolean parse ignores case
    EXPECT_EQ(c.GetInt(Constants::Type::TransactionsVersion), 7);
    EXPECT_DOUBLE_EQ(c.GetDouble(Constants::Type::IOSAppId), 2.5);
    EXPECT_FLOAT_EQ(c.GetFloat(Constants::Type::IOSAppId), 2.5f);
    // A JSON null reads like a key that is not there.
    EXPECT_EQ(c.Get(Constants::Type::DevUrl), std::nullopt);
    // The minimum served version defaults to the local version.
    EXPECT_EQ(c.Get(Constants::Type::RemoteMinTransactionsVersion), "7");
}

// The typed local reads throw both for text that does not parse and for a missing key, while Get
// reports the missing key as nullopt. The typed remote reads behave differently: they fall back to
// a default or to zero.
TEST_F(ConstantsTest, ParsingAMissingOrMalformedTypedKeyIsAConfigurationError) {
    UseConsts(R"({"TransactionsVersion": "seven", "UseCloudSave": "maybe"})");
    Constants c;
    EXPECT_THROW(c.GetInt(Constants::Type::TransactionsVersion), pryl::ConfigurationError);
    EXPECT_THROW(c.GetBool(Constants::Type::UseCloudSave), pryl::ConfigurationError);
    EXPECT_THROW(c.GetDouble(Constants::Type::LiveUrl), pryl::ConfigurationError);
    EXPECT_EQ(c.Get(Constants::Type::LiveUrl), std::nullopt);
}

// Construction survives the missing asset: it logs an error and leaves an object whose reads find
// no local value.
TEST_F(ConstantsTest, AMissingAssetGivesNoDefaultsAndAnError) {
    engine::Assets::OverrideMissing("Consts");
    Constants c;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Consts"));
    EXPECT_EQ(c.GetRemoteString("GamePrefix", false, false), std::nullopt);
}

TEST_F(ConstantsTest, InstanceIsTheLiveOneAndFallsBackToASharedOne) {
    UseConsts(R"({"GamePrefix": "A"})");
    {
        Constants mine;
        // A living Constants registers itself as the instance, and leaving this scope unregisters
        // it again.
        EXPECT_EQ(&Constants::Instance(), &mine);
    }
    EXPECT_FALSE(Constants::HasInstance());
    // With no living object, Instance creates a shared one on demand, which loads the current
    // "Consts" override. It stays until DropSharedInstance, hence the call in the fixture's
    // destructor.
    Constants& shared = Constants::Instance();
    EXPECT_EQ(shared.Get(Constants::Type::GamePrefix), "A");
    EXPECT_EQ(&Constants::Instance(), &shared);
}

// ---- IsOutdated -----------------------------------------------------------------

struct OutdatedCase {
    // Used as the test's name suffix, so it must be unique within the suite and hold no spaces or
    // punctuation.
    const char* Name;
    const char* ServedMinimum;  // nullptr: the service sets nothing
    bool Outdated;
};

// Runs the cases against a fixed local TransactionsVersion of 5.
class ConstantsOutdatedTest : public ConstantsTest, public ::testing::WithParamInterface<OutdatedCase> {};

TEST_P(ConstantsOutdatedTest, ComparesTheLocalVersionWithTheServedMinimum) {
    UseConsts(R"({"TransactionsVersion": 5})");
    if (GetParam().ServedMinimum) remote.Fake->SetServerValue("RemoteMinTransactionsVersion", GetParam().ServedMinimum);
    Constants c;
    // Holds for all the cases, even a served minimum of 4: until Ready is set, the local version
    // counts as outdated.
    EXPECT_TRUE(c.IsOutdated()) << "before the first fetch has ended";
    RefreshAndWait(c);
    ASSERT_TRUE(c.Ready());
    // The comparison is strict: 5 is outdated against 6, but not against 5 or 4. Empty served text
    // leaves the default minimum, which is the local 5, so that case is not outdated either.
    EXPECT_EQ(c.IsOutdated(), GetParam().Outdated);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConstantsOutdatedTest,
                         ::testing::Values(OutdatedCase{"NoRemoteValue", nullptr, false},
                                           OutdatedCase{"MinimumAbove", "6", true},
                                           OutdatedCase{"MinimumEqual", "5", false},
                                           OutdatedCase{"MinimumBelow", "4", false},
                                           OutdatedCase{"EmptyTextCountsAsAbsent", "", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ConstantsTest, WithoutAServiceReadyComesAtOnceAndReadsUseTheDefaults) {
    // Replaces the fake that the fixture installed. Ready must then be set within
    // RefreshRemoteConfig itself, since no task will answer later.
    sdk::Services::SetRemoteConfig(nullptr);  // the null default: no fetch possible
    UseConsts(R"({"TransactionsVersion": 5, "UseGoldQuest": true})");
    Constants c;
    c.RefreshRemoteConfig();
    EXPECT_TRUE(c.Ready());
    // Version counts successful activations, so it stays 0 here although Ready is set.
    EXPECT_EQ(c.Version(), 0);
    EXPECT_FALSE(c.IsOutdated());
    EXPECT_TRUE(c.GetRemoteBool("UseGoldQuest", true, false));
    EXPECT_TRUE(log.Contains("RefreshRemoteConfig..."));
}

TEST_F(ConstantsTest, WithoutAnalyticsDependenciesNothingIsFetched) {
    UseConsts("{}");
    // Undoes what the fixture's constructor set. It has to come before the refresh, which looks at
    // the flag to decide whether to fetch.
    pryl::Firebase::FirebaseReady = false;
    Constants c;
    c.RefreshRemoteConfig();
    EXPECT_TRUE(c.Ready());
    EXPECT_EQ(remote.Fake->Fetch.Calls(), 0);
}

// ---- fetch and activation across threads -------------------------------------------

TEST_F(ConstantsTest, FetchAndActivationOnTaskThreadsSetReadyAndCountActivations) {
    UseConsts(R"({"A": 1})");
    Constants c;
    EXPECT_FALSE(c.Ready());
    RefreshAndWait(c);
    EXPECT_TRUE(c.Ready());
    EXPECT_EQ(c.Version(), 1);
    EXPECT_EQ(remote.Fake->DefaultsSet(), 1);
    EXPECT_DOUBLE_EQ(remote.Fake->LastCacheExpiration(), 900.0);
    EXPECT_TRUE(log.Contains("Constants fetched!"));
    RefreshAndWait(c);
    EXPECT_EQ(c.Version(), 2);
}

TEST_F(ConstantsTest, ReadyWaitsForTheFetchToEnd) {
    UseConsts("{}");
    // Holds the reply back until DeliverNext, which makes the time between start and end of the
    // fetch observable without a race.
    remote.Fake->Fetch.Script(ReplyMode::Later);
    Constants c;
    c.RefreshRemoteConfig();
    EXPECT_FALSE(c.Ready());
    EXPECT_TRUE(c.IsOutdated());
    // Delivers the held reply on this thread, so Ready can be checked as soon as the call returns.
    remote.Fake->Fetch.DeliverNext();
    EXPECT_TRUE(c.Ready());
}

// One way for a refresh to go wrong. A task result is a completed flag and an optional error text:
// {false, nullopt} never completed, {true, "timeout"} ended with an error.
struct FetchFailure {
    const char* Name;
    sdk::RemoteConfigTaskResult Fetch;
    sdk::RemoteConfigTaskResult Activate;
    bool ThrowOnStart;
    const char* Logged;
};

class ConstantsFetchFailureTest : public ConstantsTest, public ::testing::WithParamInterface<FetchFailure> {};

TEST_P(ConstantsFetchFailureTest, IsLoggedAndStillEndsInReadyWithoutAnActivation) {
    UseConsts(R"({"UseGoldQuest": false})");
    remote.Fake->SetServerValue("UseGoldQuest", "true");
    remote.Fake->Fetch.Script(ReplyMode::FromThread, GetParam().Fetch);
    remote.Fake->Activate.Script(ReplyMode::FromThread, GetParam().Activate);
    // Makes starting the fetch throw, so no task ever answers. RefreshRemoteConfig has to catch
    // the exception and still set Ready, or a start-up waiting for Ready would hang.
    remote.Fake->ThrowOnFetch = GetParam().ThrowOnStart;
    Constants c;
    RefreshAndWait(c);
    EXPECT_TRUE(c.Ready());
    EXPECT_EQ(c.Version(), 0);
    EXPECT_TRUE(log.Contains(GetParam().Logged)) << GetParam().Logged;
    EXPECT_FALSE(c.GetRemoteBool("UseGoldQuest", true, false)) << "no activated values: the local default";
}

// The first three cases script an activation that would succeed, so a Version of 0 shows that a
// failed fetch does not activate. In the last case the fetch succeeds and sets Ready, and the
// activation error alone keeps Version at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConstantsFetchFailureTest,
    ::testing::Values(FetchFailure{"NotCompleted", {false, std::nullopt}, {true, std::nullopt}, false,
                                   "Constants fetch failed!"},
                      FetchFailure{"Faulted", {true, "timeout"}, {true, std::nullopt}, false,
                                   "Constants fetch failed!"},
                      FetchFailure{"ThrowsOnStart", {true, std::nullopt}, {true, std::nullopt}, true,
                                   "Remote Config failed: no network stack"},
                      FetchFailure{"ActivationFaulted", {true, std::nullopt}, {true, "disk full"}, false,
                                   "Constants activation failed: disk full"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ConstantsTest, EarlierActivatedValuesStayWhenALaterFetchFails) {
    UseConsts(R"({"CycleBoostTime": 10})");
    remote.Fake->SetServerValue("CycleBoostTime", "20");
    Constants c;
    RefreshAndWait(c);
    remote.Fake->SetServerValue("CycleBoostTime", "30");
    remote.Fake->Fetch.Script(ReplyMode::FromThread, {false, std::nullopt});
    RefreshAndWait(c);
    // 10 is the local default, 20 the activated value and 30 is served but never activated. A
    // failed fetch neither brings in the 30 nor drops back to the 10.
    EXPECT_DOUBLE_EQ(c.GetRemoteDouble("CycleBoostTime", true, false), 20.0);
}

TEST_F(ConstantsTest, AnActivationBeforeReadyIsReportedOnTheMainThreadInAFrame) {
    UseConsts("{}");
    testsupport::FrameHarness frames;
    // The fetch answers on another thread, which activates at once, before it
    // sets Ready: the one case in which the activation is reported.
    remote.Fake->Fetch.Script(ReplyMode::Later);
    remote.Fake->Activate.Script(ReplyMode::Now);
    Constants c;
    c.RefreshRemoteConfig();
    // Joining first makes the fetch, the nested activation and Ready complete before the checks,
    // while all of it still ran off the main thread.
    std::thread([this] { remote.Fake->Fetch.DeliverNext(); }).join();
    ASSERT_TRUE(c.Ready());
    EXPECT_EQ(c.Version(), 1);
    EXPECT_EQ(AllEvents(), std::vector<std::string>{}) << "nothing is tracked on the task thread";
    // A frame hands the pending event to the tracker on the main thread. The three frames after it
    // show that the event is taken off once and not sent again.
    frames.Step();
    EXPECT_EQ(AllEvents(), std::vector<std::string>{"Event RemoteConfigActive"});
    frames.Step(3);
    EXPECT_EQ(AllEvents().size(), 1u);
}

TEST_F(ConstantsTest, AnActivationAfterReadyIsNotReported) {
    UseConsts("{}");
    remote.Fake->Activate.Script(ReplyMode::Later);
    Constants c;
    RefreshAndWait(c);
    ASSERT_TRUE(c.Ready());
    // Ready is already set, so this activation raises Version and makes the values readable but
    // queues no event.
    remote.Fake->Activate.DeliverNext();
    EXPECT_EQ(c.Version(), 1);
    // No frame harness runs in this test, so the delivery that a frame would do is called
    // directly.
    c.DeliverPendingEvents();
    EXPECT_EQ(AllEvents(), std::vector<std::string>{});
}

// ---- remote reads: pinning, pinned, fresh ------------------------------------------

TEST_F(ConstantsTest, PinningReadAfterActivationStoresAndReportsTheServedVariant) {
    UseConsts(R"({"UseGoldQuest": false})");
    remote.Fake->SetServerValue("UseGoldQuest", "true");
    Constants c;
    RefreshAndWait(c);
    // The flags are newUser and sendEvent. Both set: take the served value or the default, store
    // it and, once activated, report it. newUser alone: read fresh and store nothing. newUser off:
    // return the pinned value, or the local default when nothing is pinned.
    EXPECT_TRUE(c.GetRemoteBool("UseGoldQuest", true, true));
    EXPECT_EQ(engine::Settings::Main().GetString("UseGoldQuest"), "True");
    EXPECT_EQ(Events(), std::vector<std::string>{R"(Event UseGoldQuestSet {"Variant":"B"})"});

    // Later reads of the pinned value ignore what the service serves now.
    remote.Fake->SetServerValue("UseGoldQuest", "false");
    RefreshAndWait(c);
    EXPECT_TRUE(c.GetRemoteBool("UseGoldQuest", false, false));
    EXPECT_TRUE(c.GetRemoteBool("UseGoldQuest", false, true));
    EXPECT_EQ(Events().size(), 1u);
    // A fresh read follows the service and pins nothing.
    EXPECT_FALSE(c.GetRemoteBool("UseGoldQuest", true, false));
    EXPECT_EQ(engine::Settings::Main().GetString("UseGoldQuest"), "True");
}

TEST_F(ConstantsTest, PinningReadBeforeActivationPinsTheDefaultWithoutReporting) {
    UseConsts(R"({"UseGoldQuest": false})");
    remote.Fake->SetServerValue("UseGoldQuest", "true");
    Constants c;
    EXPECT_FALSE(c.GetRemoteBool("UseGoldQuest", true, true));
    // The default is now fixed for this installation: the refresh below activates "true", yet
    // reads with newUser off keep returning this False.
    EXPECT_EQ(engine::Settings::Main().GetString("UseGoldQuest"), "False");
    EXPECT_EQ(Events(), std::vector<std::string>{});
    RefreshAndWait(c);
    EXPECT_FALSE(c.GetRemoteBool("UseGoldQuest", false, false)) << "the pinned variant, not the served one";
}

TEST_F(ConstantsTest, FirstStartReadsTakeTheVariantForANewSaveOnly) {
    // The game reads its test set at every set-up from a save with
    // newUser = whether the save is new and sendEvent = true.
    UseConsts(R"({"ManualTapMultiplier": 1})");
    remote.Fake->SetServerValue("ManualTapMultiplier", "3");
    Constants c;
    RefreshAndWait(c);

    // An old save from before the test: the default, nothing pinned or reported.
    EXPECT_DOUBLE_EQ(c.GetRemoteDouble("ManualTapMultiplier", false, true), 1.0);
    // Nothing may be stored here. A pin would freeze the default for a save that never took part
    // in the test.
    EXPECT_FALSE(engine::Settings::Main().HasKey("ManualTapMultiplier"));
    // A new save takes the served variant and keeps it.
    EXPECT_DOUBLE_EQ(c.GetRemoteDouble("ManualTapMultiplier", true, true), 3.0);
    remote.Fake->SetServerValue("ManualTapMultiplier", "5");
    RefreshAndWait(c);
    // Every later start of that save, and every pinned read, sees the same variant.
    EXPECT_DOUBLE_EQ(c.GetRemoteDouble("ManualTapMultiplier", false, true), 3.0);
    EXPECT_DOUBLE_EQ(c.GetRemoteDouble("ManualTapMultiplier", false, false), 3.0);
    // One event in spite of four reads, since the later ones find the pin. The variant is the
    // number's shortest text, "3".
    EXPECT_EQ(Events(), std::vector<std::string>{R"(Event ManualTapMultiplierSet {"Variant":"3"})"});
}

TEST_F(ConstantsTest, PinnedValuesSurviveARestartOfTheProgram) {
    UseConsts(R"({"StartGold": 100})");
    remote.Fake->SetServerValue("StartGold", "250.5");
    {
        Constants c;
        RefreshAndWait(c);
        EXPECT_DOUBLE_EQ(c.GetRemoteDouble("StartGold", true, true), 250.5);
    }
    // Loads the stored settings again, as a new start of the program would. With the service
    // removed as well, 250.5 can come from the pin alone; without it the read would give the local
    // 100.
    profile.Reopen();
    sdk::Services::SetRemoteConfig(nullptr);
    Constants again;
    again.RefreshRemoteConfig();
    EXPECT_DOUBLE_EQ(again.GetRemoteDouble("StartGold", false, false), 250.5);
    EXPECT_EQ(Events(), std::vector<std::string>{R"(Event StartGoldSet {"Variant":"250.5"})"});
}

// One combination of local, served and pinned value with the two flags, and what must be returned
// and stored afterwards. A StoredAfter of nullopt means that the key must not exist in Settings.
struct RemoteRead {
    const char* Name;
    const char* Consts;
    const char* Served;  // nullptr: not set by the service
    const char* Pinned;  // nullptr: nothing stored
    bool NewUser;
    bool SendEvent;
    std::optional<std::string> Expected;  // as the string read gives it
    std::optional<std::string> StoredAfter;
};

class ConstantsRemoteStringTest : public ConstantsTest, public ::testing::WithParamInterface<RemoteRead> {};

TEST_P(ConstantsRemoteStringTest, CombinesPinnedRemoteAndLocal) {
    const auto& p = GetParam();
    UseConsts(p.Consts);
    if (p.Served) remote.Fake->SetServerValue("Key", p.Served);
    if (p.Pinned) engine::Settings::Main().SetString("Key", p.Pinned);
    Constants c;
    RefreshAndWait(c);
    EXPECT_EQ(c.GetRemoteString("Key", p.NewUser, p.SendEvent), p.Expected);
    auto& s = engine::Settings::Main();
    // HasKey is asked first to keep a missing key apart from a stored text.
    EXPECT_EQ(s.HasKey("Key") ? std::optional<std::string>(s.GetString("Key")) : std::nullopt, p.StoredAfter);
}

// NothingPinnedGivesLocal shows that an activated "remote" is ignored while newUser is off.
// EmptyServedTextCountsAsAbsent pins the local text in place of the empty one, and NullIsNotPinned
// leaves no key behind, so a value that turns up later can still be pinned.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConstantsRemoteStringTest,
    ::testing::Values(
        RemoteRead{"PinnedWins", R"({"Key":"local"})", "remote", "pinned", false, false, "pinned", "pinned"},
        RemoteRead{"NothingPinnedGivesLocal", R"({"Key":"local"})", "remote", nullptr, false, false, "local",
                   std::nullopt},
        RemoteRead{"NothingAnywhereIsNull", "{}", nullptr, nullptr, false, true, std::nullopt, std::nullopt},
        RemoteRead{"FreshIgnoresPinned", R"({"Key":"local"})", "remote", "pinned", true, false, "remote",
                   "pinned"},
        RemoteRead{"FreshWithoutServedGivesLocal", R"({"Key":"local"})", nullptr, nullptr, true, false, "local",
                   std::nullopt},
        RemoteRead{"EmptyServedTextCountsAsAbsent", R"({"Key":"local"})", "", nullptr, true, true, "local",
                   "local"},
        RemoteRead{"PinningOverwritesThePin", R"({"Key":"local"})", "remote", "pinned", true, true, "remote",
                   "remote"},
        RemoteRead{"NullIsNotPinned", "{}", nullptr, nullptr, true, true, std::nullopt, std::nullopt},
        RemoteRead{"LocalNumberAsText", R"({"Key":1.5})", nullptr, nullptr, false, false, "1.5", std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

// Unlike GetInt, GetBool and GetDouble, the remote reads do not throw when a key has no value
// anywhere.
TEST_F(ConstantsTest, NumbersAndBooleansWithoutAnyValueAreZeroAndFalse) {
    UseConsts("{}");
    Constants c;
    RefreshAndWait(c);
    EXPECT_DOUBLE_EQ(c.GetRemoteDouble("StartGold", false, false), 0.0);
    EXPECT_EQ(c.GetRemoteLong("StartGold", true, false), 0);
    EXPECT_FALSE(c.GetRemoteBool("WillChurn", true, false));
}

TEST_F(ConstantsTest, TypedRemoteReadsConvertAndPinTheirInvariantText) {
    UseConsts(R"({"Double": 1, "Long": 2, "Flag": false})");
    remote.Fake->SetServerValue("Double", "0.25");
    // Too large for 32 bits, so a narrowing step anywhere between reading, pinning and reporting
    // would show.
    remote.Fake->SetServerValue("Long", "12345678901");
    remote.Fake->SetServerValue("Flag", "yes");
    Constants c;
    RefreshAndWait(c);
    EXPECT_DOUBLE_EQ(c.GetRemoteDouble("Double", true, true), 0.25);
    EXPECT_EQ(c.GetRemoteLong("Long", true, true), 12345678901LL);
    EXPECT_TRUE(c.GetRemoteBool("Flag", true, true));
    auto& s = engine::Settings::Main();
    EXPECT_EQ(s.GetString("Double"), "0.25");
    EXPECT_EQ(s.GetString("Long"), "12345678901");
    // The pin holds the converted value's text, not the served one: "yes" is stored as "True" and
    // reported as variant "B".
    EXPECT_EQ(s.GetString("Flag"), "True");
    // The events stand in the order of the reads above, so moving a read means moving its entry
    // here.
    EXPECT_EQ(Events(), (std::vector<std::string>{R"(Event DoubleSet {"Variant":"0.25"})",
                                                  R"(Event LongSet {"Variant":"12345678901"})",
                                                  R"(Event FlagSet {"Variant":"B"})"}));
}

TEST_F(ConstantsTest, AServedValueThatDoesNotConvertFallsBackToTheDefault) {
    UseConsts(R"({"StartGold": 5})");
    remote.Fake->SetServerValue("StartGold", "lots");
    Constants c;
    RefreshAndWait(c);
    // "lots" is no number, so the read gives the local 5 and logs a warning naming the key, where
    // a local typed read would throw.
    EXPECT_DOUBLE_EQ(c.GetRemoteDouble("StartGold", true, false), 5.0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "StartGold"));
}

}  // namespace
