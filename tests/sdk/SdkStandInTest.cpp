// The SDK stand-in pattern: null defaults that let the game run offline, fakes
// that answer now, later, with a failure or from another thread, and the
// registry that installs them.
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "sdk/NullConsentSdk.h"
#include "sdk/NullMeasurementSdk.h"
#include "sdk/Services.h"
#include "sdk/TaskThreads.h"
#include "support/SdkFakes.h"
#include "support/TempProfile.h"

namespace {

using sdk::ConsentStatus;
using sdk::DependencyCheckResult;
using sdk::DependencyStatus;
using testsupport::ReplyMode;

// What a callback on a task thread may do besides setting a flag: hand the
// work to the main thread, which runs it between frames.
class MainThreadQueue {
public:
    // Stores the work and returns without running it. The lock lets task threads post while the
    // main thread drains.
    void Post(std::function<void()> work) {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(work));
    }
    void Drain() {
        // The batch is swapped out under the lock and run after the lock is released. Work that
        // calls Post would otherwise deadlock on the non-recursive mutex; as it is, what it posts
        // lands in the emptied queue and waits for the next Drain.
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex);
            batch.swap(queue);
        }
        for (auto& work : batch) work();
    }

private:
    std::mutex mutex;
    std::vector<std::function<void()>> queue;
};

// Fixture base that starts and ends each test with the default services, since the slots are
// static and would otherwise carry one test's SDKs into the next.
class SdkTest : public ::testing::Test {
protected:
    void SetUp() override { sdk::Services::Reset(); }
    void TearDown() override {
        // GoogleTest calls TearDown after the test body has returned, when its locals are already
        // gone. A test whose callback captures locals by reference therefore has to wait itself;
        // this wait only checks that no task runs on into the next test, and comes first so that
        // the reset happens with the tasks finished.
        EXPECT_TRUE(sdk::TaskThreads::WaitIdle(5.0));
        sdk::Services::Reset();
    }
};

TEST_F(SdkTest, NullAnalyticsAnswersAvailableOnATaskThread) {
    const auto mainThread = std::this_thread::get_id();
    // The callback writes these on a task thread, hence atomics.
    std::atomic<bool> answered{false};
    std::atomic<bool> onOtherThread{false};
    std::atomic<int> calls{0};
    std::atomic<bool> ready{false};

    sdk::Services::Analytics().CheckAndFixDependencies([&](const DependencyCheckResult& result) {
        onOtherThread = std::this_thread::get_id() != mainThread;
        ready = result.Ready();
        // Counted besides the flag, because a second answer would leave the flag looking the same.
        calls.fetch_add(1);
        answered = true;
    });

    ASSERT_TRUE(sdk::TaskThreads::WaitIdle(5.0));
    EXPECT_TRUE(answered);
    EXPECT_TRUE(onOtherThread);
    EXPECT_TRUE(ready);
    EXPECT_EQ(calls, 1);
}

TEST_F(SdkTest, ThreadAnswerPostedToTheMainThreadChangesStateOnlyWhenDrained) {
    testsupport::FakeSdks sdks;
    // Scripted before the call is made: a call is answered by the script in force when it comes
    // in.
    sdks.Analytics->Dependencies.Script(ReplyMode::FromThread, {DependencyStatus::UnavailableUpdateRequired, {}});
    MainThreadQueue mainThread;
    std::optional<DependencyCheckResult> seen;  // main-thread state: never touched by the task thread

    sdk::Services::Analytics().CheckAndFixDependencies([&](const DependencyCheckResult& result) {
        // The result is captured by value, as the reference is only good for the length of the
        // callback. `seen` can be captured by reference because the work runs in Drain, on this
        // thread, while the test still holds it.
        mainThread.Post([&seen, result] { seen = result; });
    });
    ASSERT_TRUE(sdk::TaskThreads::WaitIdle(5.0));
    // The task has finished by now, so an empty `seen` shows that the callback only posted and
    // changed nothing itself.
    EXPECT_FALSE(seen.has_value());

    mainThread.Drain();
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->Status, DependencyStatus::UnavailableUpdateRequired);
    EXPECT_FALSE(seen->Ready());
}

// Every way of answering delivers every scripted outcome exactly once.
struct ReplyCase {
    // Suffix of the generated test name. GoogleTest needs it unique within the suite and made of
    // letters, digits and underscores.
    const char* Name;
    ReplyMode Mode;
    DependencyCheckResult Result;
    // What Ready() should answer. It is given separately because it doesn't follow from the status
    // alone: kFaulted reads Available and still expects false.
    bool Ready;
};

class DependencyReplyTest : public SdkTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(DependencyReplyTest, AnswersOnceWithTheScriptedResult) {
    const ReplyCase& c = GetParam();
    testsupport::FakeSdks sdks;
    sdks.Analytics->Dependencies.Script(c.Mode, c.Result);

    // With FromThread the callback pushes from a task thread, so each access to `answers` takes
    // this lock.
    std::mutex mutex;
    std::vector<DependencyCheckResult> answers;
    sdk::Services::Analytics().CheckAndFixDependencies([&](const DependencyCheckResult& r) {
        std::lock_guard lock(mutex);
        answers.push_back(r);
    });

    // Brings each mode to the point where its answer has arrived, so the checks after the switch
    // are the same for all: Now has answered inside the call, Later is delivered by hand,
    // FromThread is waited for.
    switch (c.Mode) {
        case ReplyMode::Now:
            break;
        case ReplyMode::Later: {
            // This lock must end with the inner block. DeliverNext runs the callback, which takes
            // the same mutex, so holding it across the delivery would deadlock.
            std::lock_guard lock(mutex);
            EXPECT_TRUE(answers.empty());
            EXPECT_EQ(sdks.Analytics->Dependencies.Pending(), 1u);
        }
            EXPECT_TRUE(sdks.Analytics->Dependencies.DeliverNext());
            // One call leaves one pending answer, so a second delivery finds nothing and reports
            // false.
            EXPECT_FALSE(sdks.Analytics->Dependencies.DeliverNext());
            break;
        case ReplyMode::FromThread:
            ASSERT_TRUE(sdk::TaskThreads::WaitIdle(5.0));
            break;
    }

    std::lock_guard lock(mutex);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], c.Result);
    EXPECT_EQ(answers[0].Ready(), c.Ready);
    EXPECT_EQ(sdks.Analytics->Dependencies.Calls(), 1);
}

const DependencyCheckResult kAvailable{DependencyStatus::Available, std::nullopt};
const DependencyCheckResult kMissing{DependencyStatus::UnavailableMissing, std::nullopt};
// A faulted task says nothing about the status, even when it reads "Available".
const DependencyCheckResult kFaulted{DependencyStatus::Available, std::string("task faulted")};

// The lambda at the end turns Name into the suffix, so the first case runs as
// Modes/DependencyReplyTest.AnswersOnceWithTheScriptedResult/NowAvailable.
INSTANTIATE_TEST_SUITE_P(Modes, DependencyReplyTest,
                         ::testing::Values(ReplyCase{"NowAvailable", ReplyMode::Now, kAvailable, true},
                                           ReplyCase{"NowMissing", ReplyMode::Now, kMissing, false},
                                           ReplyCase{"LaterAvailable", ReplyMode::Later, kAvailable, true},
                                           ReplyCase{"LaterFaulted", ReplyMode::Later, kFaulted, false},
                                           ReplyCase{"ThreadAvailable", ReplyMode::FromThread, kAvailable, true},
                                           ReplyCase{"ThreadMissing", ReplyMode::FromThread, kMissing, false},
                                           ReplyCase{"ThreadFaulted", ReplyMode::FromThread, kFaulted, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SdkTest, LaterAnswersKeepCallOrderAndMayBeReplacedOnDelivery) {
    testsupport::FakeSdks sdks;
    auto& script = sdks.Analytics->Dependencies;
    script.Script(ReplyMode::Later, kAvailable);
    // Needs no lock: answers scripted as Later run on this thread, inside the Deliver calls.
    std::vector<std::pair<int, DependencyStatus>> answers;
    sdk::Services::Analytics().CheckAndFixDependencies([&](const auto& r) { answers.push_back({1, r.Status}); });
    // Changing the script leaves the pending first call alone: it still gets kAvailable, while
    // calls 2 and 3 are bound to kMissing.
    script.Script(ReplyMode::Later, kMissing);
    sdk::Services::Analytics().CheckAndFixDependencies([&](const auto& r) { answers.push_back({2, r.Status}); });
    sdk::Services::Analytics().CheckAndFixDependencies([&](const auto& r) { answers.push_back({3, r.Status}); });

    EXPECT_TRUE(script.DeliverNext());
    // A result passed here replaces the scripted one for this delivery only. Call 2 gets
    // UnavailablePermission instead of kMissing, and call 3 still gets kMissing.
    EXPECT_TRUE(script.DeliverNext({DependencyStatus::UnavailablePermission, std::nullopt}));
    // Answers the number delivered: three calls less the two already answered leaves 1.
    EXPECT_EQ(script.DeliverAll(), 1u);
    EXPECT_EQ(script.Pending(), 0u);

    const std::vector<std::pair<int, DependencyStatus>> expected{
        {1, DependencyStatus::Available},
        {2, DependencyStatus::UnavailablePermission},
        {3, DependencyStatus::UnavailableMissing}};
    EXPECT_EQ(answers, expected);
}

TEST_F(SdkTest, ReplacingTheSdkWhileItsAnswerIsOnTheWayStillDeliversIt) {
    std::atomic<int> calls{0};
    // Taken by the null default, which answers on a task thread, so the answer may still be under
    // way when the slot changes below. It must not depend on the slot still holding the SDK that
    // took the call.
    sdk::Services::Analytics().CheckAndFixDependencies([&](const DependencyCheckResult&) { calls.fetch_add(1); });
    testsupport::FakeSdks sdks;  // the null default is dropped now
    sdk::Services::Reset();
    ASSERT_TRUE(sdk::TaskThreads::WaitIdle(5.0));
    EXPECT_EQ(calls, 1);
}

TEST_F(SdkTest, SlotsHoldTheNullDefaultUntilSomethingIsInstalled) {
    // The cast gives null for any other concrete type, so this checks which class fills the slot,
    // not merely that it is filled.
    EXPECT_NE(dynamic_cast<sdk::NullMeasurementSdk*>(&sdk::Services::Measurement()), nullptr);
    EXPECT_TRUE(sdk::Services::Measurement().IsReady());
    {
        // The inner scope ends the fakes' life before the last check, which expects the null
        // default, ready again, in the slot.
        testsupport::FakeSdks sdks;
        sdks.Measurement->Ready = false;
        EXPECT_FALSE(sdk::Services::Measurement().IsReady());
        sdk::Services::Measurement().Initialize();
        EXPECT_EQ(sdks.Measurement->Initializations, 1);
        EXPECT_EQ(&sdk::Services::Consent(), sdks.Consent.get());
        // Installing null brings the default back instead of leaving the slot empty, so Consent()
        // can still return a reference.
        sdk::Services::SetConsent(nullptr);
        EXPECT_NE(dynamic_cast<sdk::NullConsentSdk*>(&sdk::Services::Consent()), nullptr);
    }
    EXPECT_TRUE(sdk::Services::Measurement().IsReady());
}

// ---- consent ------------------------------------------------------------------

class ConsentTest : public SdkTest {
protected:
    // As a fixture member it is built before SetUp and destroyed after TearDown, so it outlives
    // the tasks TearDown waits for.
    testsupport::TempProfile profile;

    // True when either key is present, so a false answer shows that neither was written.
    static bool HasConsentKeys() {
        return engine::Settings::Shared().HasKey(sdk::ConsentSdk::GdprAppliesKey) ||
               engine::Settings::Shared().HasKey(sdk::ConsentSdk::PurposeConsentsKey);
    }
};

TEST_F(ConsentTest, NullConsentFinishesAtOnceAndWritesNothing) {
    auto& consent = sdk::Services::Consent();
    EXPECT_EQ(consent.Status(), ConsentStatus::Unknown);

    std::vector<sdk::ConsentUpdateResult> updates;
    consent.RequestConsentInfoUpdate([&](const sdk::ConsentUpdateResult& r) { updates.push_back(r); });
    // Checked without waiting: the null consent has to answer before the call returns, which is
    // also why a plain vector will do.
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_TRUE(updates[0].Ok());
    EXPECT_EQ(updates[0].Status, ConsentStatus::NotRequired);
    EXPECT_EQ(consent.Status(), ConsentStatus::NotRequired);

    int dismissed = 0;
    consent.ShowConsentForm([&](const std::optional<std::string>& error) {
        EXPECT_FALSE(error.has_value());
        ++dismissed;
    });
    // Also proves that the callback ran; the check inside it would pass unnoticed if it were never
    // called.
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(dynamic_cast<sdk::NullConsentSdk&>(consent).FormsShown(), 1);
    EXPECT_FALSE(HasConsentKeys());
}

TEST_F(ConsentTest, ChoiceInTheFormIsStoredBeforeDismissalAndSurvivesARestart) {
    testsupport::FakeSdks sdks;
    sdks.Consent->SetChoiceInForm(testsupport::ConsentChoice{true, "1111111111"});
    sdks.Consent->Form.Script(ReplyMode::FromThread);

    // Read inside the callback, because a check after WaitIdle couldn't tell a choice stored
    // before the dismissal from one stored just after it.
    std::atomic<bool> storedBeforeDismissal{false};
    sdk::Services::Consent().ShowConsentForm([&](const std::optional<std::string>& error) {
        storedBeforeDismissal = !error && engine::Settings::Shared().GetString(sdk::ConsentSdk::PurposeConsentsKey) ==
                                              "1111111111";
    });
    ASSERT_TRUE(sdk::TaskThreads::WaitIdle(5.0));
    EXPECT_TRUE(storedBeforeDismissal);
    EXPECT_EQ(sdks.Consent->Status(), ConsentStatus::Obtained);

    profile.Reopen();
    // The default of -1 marks a missing key, so 1 shows that the choice's `true` was stored, as an
    // integer.
    EXPECT_EQ(engine::Settings::Shared().GetInt(sdk::ConsentSdk::GdprAppliesKey, -1), 1);
    EXPECT_EQ(engine::Settings::Shared().GetString(sdk::ConsentSdk::PurposeConsentsKey), "1111111111");
}

TEST_F(ConsentTest, FormClosedWithoutChoiceOrFailingWritesNothing) {
    testsupport::FakeSdks sdks;
    std::vector<std::optional<std::string>> dismissals;
    auto record = [&](const std::optional<std::string>& error) { dismissals.push_back(error); };

    sdk::Services::Consent().ShowConsentForm(record);  // closed without a choice
    // A choice is now set but the form fails, and the failure wins: nothing is stored and the
    // status stays Unknown.
    sdks.Consent->SetChoiceInForm(testsupport::ConsentChoice{true, "1"});
    sdks.Consent->Form.Script(ReplyMode::Now, std::string("form unavailable"));
    sdk::Services::Consent().ShowConsentForm(record);

    ASSERT_EQ(dismissals.size(), 2u);
    EXPECT_FALSE(dismissals[0].has_value());
    EXPECT_EQ(dismissals[1], std::optional<std::string>("form unavailable"));
    // The failed form counts as shown too, hence 2.
    EXPECT_EQ(sdks.Consent->FormsShown(), 2);
    EXPECT_FALSE(HasConsentKeys());
    EXPECT_EQ(sdks.Consent->Status(), ConsentStatus::Unknown);
}

TEST_F(ConsentTest, FailedUpdateKeepsTheLastStatus) {
    testsupport::FakeSdks sdks;
    auto& consent = sdk::Services::Consent();
    // A null callback is allowed, and the unscripted fake answers Obtained. That gives the failed
    // update below a status it could wrongly overwrite.
    consent.RequestConsentInfoUpdate(nullptr);
    EXPECT_EQ(consent.Status(), ConsentStatus::Obtained);

    // The failure carries Unknown, which differs from the Obtained held so far, so copying the
    // status from a failed result would show in the last check.
    sdks.Consent->Update.Script(ReplyMode::Later, {ConsentStatus::Unknown, std::string("no network")});
    std::optional<sdk::ConsentUpdateResult> result;
    consent.RequestConsentInfoUpdate([&](const sdk::ConsentUpdateResult& r) { result = r; });
    EXPECT_FALSE(result.has_value());
    ASSERT_TRUE(sdks.Consent->Update.DeliverNext());
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->Ok());
    EXPECT_EQ(consent.Status(), ConsentStatus::Obtained);
}

// ---- task threads ---------------------------------------------------------------

TEST_F(SdkTest, TaskThatThrowsIsLoggedAndCountsAsFinished) {
    // Created before the task starts, so that it is in place when the error is logged.
    engine::CapturingLogSink log;
    // An exception that leaves a thread's function ends the process through std::terminate, so Run
    // has to catch it. WaitIdle succeeding then shows that the task was still counted as finished.
    sdk::TaskThreads::Run([] { throw std::runtime_error("vendor exploded"); });
    ASSERT_TRUE(sdk::TaskThreads::WaitIdle(5.0));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "vendor exploded"));
}

TEST_F(SdkTest, WaitIdleTimesOutWhileATaskRuns) {
    std::atomic<bool> release{false};
    sdk::TaskThreads::Run([&] {
        while (!release) std::this_thread::yield();
    });
    // The task can't end while `release` is false, so this times out however slow or fast the
    // machine is.
    EXPECT_FALSE(sdk::TaskThreads::WaitIdle(0.02));
    EXPECT_GE(sdk::TaskThreads::Running(), 1u);
    release = true;
    // The task reads `release` by reference, so it must have ended before the test returns.
    EXPECT_TRUE(sdk::TaskThreads::WaitIdle(5.0));
}

}  // namespace
