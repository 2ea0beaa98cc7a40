/*
 * Drives coroutine routines through a frame harness and checks when they run, resume and are
 * destroyed. Routine bodies, Guard destructors and frame labels write to a shared log, and the
 * tests compare whole sequences, so order counts as much as content. Starting a routine runs it up
 * to its first wait, and later steps resume it once that wait is over. The cases go from plain
 * ticking to nesting, stopping, exceptions, timed waits, predicates and pollable objects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "support/FrameHarness.h"

namespace {

using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::WaitRealtime;
using engine::WaitSeconds;
using engine::WaitUntil;
using Log = std::vector<std::string>;

// Records its destruction: shows that a routine's frame was destroyed.
struct Guard {
    // Not owned: the log has to outlive the coroutine frame that holds the guard.
    Log* log;
    std::string name;
    ~Guard() { log->push_back(name + " destroyed"); }
};

// The name is taken by value because a coroutine copies such parameters into its frame, where they
// survive a suspension. The log is a reference and must outlive the routine. The end line is
// written in the same step as the last tick, since no wait lies between them.
Routine Ticker(Log& log, std::string name, int ticks) {
    log.push_back(name + " begin");
    for (int i = 1; i <= ticks; ++i) {
        co_await NextFrame{};
        log.push_back(name + " " + std::to_string(i));
    }
    log.push_back(name + " end");
}

class RoutineTest : public ::testing::Test {
protected:
    Log log;  // before the harness: the engine writes to it while it shuts down
    testsupport::FrameHarness h;
    engine::Engine& e = h.Engine();

    // The label is written before the step, so whatever follows it in the log happened in that
    // frame.
    void Frame(const std::string& label = "") {
        if (!label.empty()) log.push_back(label);
        h.Step();
    }
};

TEST_F(RoutineTest, RunsAtOnceThenOneStepPerFrameInStartOrder) {
    auto a = e.StartRoutine(Ticker(log, "a", 2));
    auto b = e.StartRoutine(Ticker(log, "b", 1));
    EXPECT_EQ(log, (Log{"a begin", "b begin"}));
    EXPECT_EQ(e.RunningRoutines(), 2u);

    Frame("f1");
    Frame("f2");
    Frame("f3");
    // With two ticks a ends in f2, with one tick b ends in f1, and f3 adds nothing because both
    // are gone.
    EXPECT_EQ(log, (Log{"a begin", "b begin", "f1", "a 1", "b 1", "b end", "f2", "a 2", "a end", "f3"}));
    EXPECT_FALSE(a.Running());
    EXPECT_FALSE(b.Running());
    EXPECT_EQ(e.RunningRoutines(), 0u);
}

// A routine started from a component's Update waits for the next frame's step,
// not the step that follows the Update in the same frame.
TEST_F(RoutineTest, StartedDuringUpdateResumesOnTheNextFrame) {
    struct Starter : engine::Component {
        Log* log;
        bool done = false;
        void Update(float) override {
            // Update runs every frame, so without the flag a new routine would start in f2 and f3
            // too.
            if (done) return;
            done = true;
            StartRoutine(Ticker(*log, "r", 1));
        }
    };
    auto& s = e.CreateGameObject("s").AddComponent<Starter>();
    s.log = &log;
    Frame("f1");  // Start, then Update starts the routine
    Frame("f2");
    Frame("f3");
    EXPECT_EQ(log, (Log{"f1", "r begin", "f2", "r 1", "r end", "f3"}));
}

// The guard lives in the coroutine frame, so its line appears both when the body finishes and when
// the frame is destroyed in the middle of a wait. With ticks 0 the body never suspends.
Routine Child(Log& log, int ticks) {
    Guard g{&log, "child"};
    log.push_back("child begin");
    for (int i = 0; i < ticks; ++i) co_await NextFrame{};
    log.push_back("child end");
}

Routine Parent(Log& log, int childTicks) {
    Guard g{&log, "parent"};
    log.push_back("parent begin");
    co_await Child(log, childTicks);
    log.push_back("parent resumed");
    co_await NextFrame{};
    log.push_back("parent end");
}

TEST_F(RoutineTest, NestedRoutineStartsAtOnceAndParentResumesTheStepAfterItEnds) {
    e.StartRoutine(Parent(log, 2));
    EXPECT_EQ(log, (Log{"parent begin", "child begin"}));
    Frame("f1");
    Frame("f2");  // child ends
    Frame("f3");  // parent resumes
    Frame("f4");
    EXPECT_EQ(log, (Log{"parent begin", "child begin", "f1", "f2", "child end", "child destroyed", "f3",
                        "parent resumed", "f4", "parent end", "parent destroyed"}));
}

TEST_F(RoutineTest, ChildThatEndsWithoutWaitingStillResumesParentNextStep) {
    e.StartRoutine(Parent(log, 0));
    // The parent has not resumed yet although the child is already finished: the end of a child
    // costs its parent one step even when the child never waited.
    EXPECT_EQ(log, (Log{"parent begin", "child begin", "child end", "child destroyed"}));
    Frame("f1");
    EXPECT_EQ(log.back(), "parent resumed");
}

TEST_F(RoutineTest, StoppingParentDestroysTheChildItAwaits) {
    auto handle = e.StartRoutine(Parent(log, 5));
    Frame("f1");
    e.StopRoutine(handle);
    EXPECT_FALSE(handle.Running());
    EXPECT_EQ(e.RunningRoutines(), 0u);
    // The awaited child is destroyed before the parent that holds it, and neither writes its end
    // line because both were suspended when the stop came.
    EXPECT_EQ(log, (Log{"parent begin", "child begin", "f1", "child destroyed", "parent destroyed"}));
    h.Step(6);
    EXPECT_EQ(log.size(), 5u);  // nothing resumes
    e.StopRoutine(handle);     // stopping twice is harmless
}

TEST_F(RoutineTest, StopAllStopsOnlyThatOwnersRoutines) {
    // Only the addresses of these integers matter; they serve as owner identities.
    int ownerA = 0, ownerB = 0;
    auto a1 = e.StartRoutine(Ticker(log, "a1", 5), &ownerA);
    auto a2 = e.StartRoutine(Ticker(log, "a2", 5), &ownerA);
    auto b = e.StartRoutine(Ticker(log, "b", 5), &ownerB);
    auto none = e.StartRoutine(Ticker(log, "n", 5));
    e.StopAllRoutines(&ownerA);
    EXPECT_FALSE(a1.Running());
    EXPECT_FALSE(a2.Running());
    EXPECT_TRUE(b.Running());
    EXPECT_TRUE(none.Running());
    EXPECT_EQ(e.Routines().Count(&ownerB), 1u);
    log.clear();
    Frame();
    // The survivors still run in start order, the one without an owner included.
    EXPECT_EQ(log, (Log{"b 1", "n 1"}));
}

// The handle comes in by reference because it gets its value only after StartRoutine returns. The
// first wait puts off reading it until that assignment is done.
Routine StopsItself(Log& log, RoutineHandle& self) {
    Guard g{&log, "self"};
    co_await NextFrame{};
    log.push_back("stopping");
    engine::Engine::Instance()->StopRoutine(self);
    // Running() turns false at once, while the body is still executing. The frame can't be
    // destroyed under running code, so that happens at the next co_await.
    log.push_back("after stop, running=" + std::to_string(self.Running()));
    co_await NextFrame{};
    log.push_back("resumed after stop");  // must never run
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
    RoutineHandle self;
    self = e.StartRoutine(StopsItself(log, self));
    Frame("f1");
    EXPECT_EQ(log, (Log{"f1", "stopping", "after stop, running=0", "self destroyed"}));
    h.Step(3);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(e.RunningRoutines(), 0u);
}

Routine StopsSelfThenAwaitsChild(Log& log, RoutineHandle& self) {
    co_await NextFrame{};
    engine::Engine::Instance()->StopRoutine(self);
    co_await Child(log, 1);  // the child must not start
    log.push_back("resumed after stop");
}

TEST_F(RoutineTest, StoppedRoutineDoesNotStartTheChildItThenAwaits) {
    RoutineHandle self;
    self = e.StartRoutine(StopsSelfThenAwaitsChild(log, self));
    h.Step(3);
    // Child writes "child begin" as its first visible act, so an empty log proves that its body
    // never ran. Its guard was never constructed either, or "child destroyed" would show up.
    EXPECT_TRUE(log.empty());
}

// Passed by reference so that the handle can be filled in after the routine that uses it has
// started.
struct Pair {
    RoutineHandle other;
    Log* log;
};

Routine Stopper(Pair& p) {
    co_await NextFrame{};
    p.log->push_back("stopper stops other");
    engine::Engine::Instance()->StopRoutine(p.other);
    auto started = engine::Engine::Instance()->StartRoutine(Ticker(*p.log, "late", 1));
    p.log->push_back("late running=" + std::to_string(started.Running()));
}

TEST_F(RoutineTest, RoutineMayStopAndStartOthersDuringAStep) {
    Pair p{{}, &log};
    e.StartRoutine(Stopper(p));
    // Assigned after Stopper started, which works because Stopper reads it only after its first
    // wait.
    p.other = e.StartRoutine(Ticker(log, "other", 3));  // later in the step order
    Frame("f1");
    Frame("f2");
    // There is no "other 1": the routine was stopped in f1 before its turn came. "late" begins
    // within f1 but ticks in f2, because a routine started during a step is not resumed in that
    // same step.
    EXPECT_EQ(log, (Log{"other begin", "f1", "stopper stops other", "late begin", "late running=1", "f2", "late 1",
                        "late end"}));
}

struct Ctx {
    RoutineHandle a;
    Log* log;
};

// There is no wait before the stop, so it takes place inside the StartRoutine call, while the
// starter is still on the call stack.
Routine StopsItsStarter(Ctx& c) {
    c.log->push_back("b stops a");
    engine::Engine::Instance()->StopRoutine(c.a);
    co_await NextFrame{};
    c.log->push_back("b 1");
}

Routine StartsStopper(Ctx& c) {
    Guard g{c.log, "a"};
    co_await NextFrame{};
    engine::Engine::Instance()->StartRoutine(StopsItsStarter(c));
    c.log->push_back("a goes on to its wait");
    co_await NextFrame{};
    c.log->push_back("a resumed");  // must never run
}

// b starts synchronously inside a and stops a while a is still executing.
TEST_F(RoutineTest, RoutineStoppedByTheRoutineItStartedEndsAtItsNextWait) {
    Ctx ctx{{}, &log};
    ctx.a = e.StartRoutine(StartsStopper(ctx));
    Frame("f1");
    Frame("f2");
    // Being started by a does not tie b to it: b still resumes in f2 after a has been destroyed.
    EXPECT_EQ(log, (Log{"f1", "b stops a", "a goes on to its wait", "a destroyed", "f2", "b 1"}));
}

// Waits once before throwing, so the exception arises during a step and not inside the start call.
Routine Throws(Log& log) {
    Guard g{&log, "thrower"};
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, EscapingExceptionIsLoggedAndEndsOnlyThatRoutine) {
    engine::CapturingLogSink sink;
    auto bad = e.StartRoutine(Throws(log));
    auto good = e.StartRoutine(Ticker(log, "good", 2));
    Frame("f1");
    EXPECT_TRUE(sink.Contains(engine::LogLevel::Error, "boom"));
    EXPECT_FALSE(bad.Running());
    EXPECT_TRUE(good.Running());
    Frame("f2");
    // The failing routine comes first in the step order, and "good 1" follows in the same frame,
    // so the exception does not cut the step short.
    EXPECT_EQ(log, (Log{"good begin", "f1", "thrower destroyed", "good 1", "f2", "good 2", "good end"}));
}

Routine CatchesChild(Log& log) {
    try {
        co_await Throws(log);
    } catch (const std::exception& e) {
        log.push_back(std::string("caught ") + e.what());
    }
}

TEST_F(RoutineTest, ChildExceptionIsThrownAgainFromTheParentsAwait) {
    engine::CapturingLogSink sink;
    e.StartRoutine(CatchesChild(log));
    h.Step(3);
    EXPECT_EQ(log, (Log{"thrower destroyed", "caught boom"}));
    // The parent catches the exception, so nothing reaches the error log. Only one that leaves the
    // outermost routine is reported there.
    EXPECT_TRUE(sink.Texts(engine::LogLevel::Error).empty());
}

TEST_F(RoutineTest, ExceptionBeforeTheFirstWaitEndsTheRoutineInsideStart) {
    engine::CapturingLogSink sink;
    auto r = [](Log& l) -> Routine {
        l.push_back("run");
        throw std::logic_error("early");
        // Never reached, but its presence makes the lambda a coroutine. Without it this would be a
        // plain function, and the exception would leave r(log) before StartRoutine was called.
        co_return;
    };
    auto handle = e.StartRoutine(r(log));
    EXPECT_FALSE(handle.Running());
    EXPECT_TRUE(sink.Contains(engine::LogLevel::Error, "early"));
    EXPECT_EQ(e.RunningRoutines(), 0u);
}

// Writes the number of the frame in which the wait ended, which lets the tests compare durations
// as frame counts.
Routine FrameOf(Log& log, std::string name, double s, bool realtime) {
    if (realtime)
        co_await WaitRealtime{s};
    else
        co_await WaitSeconds{s};
    log.push_back(name + " " + std::to_string(engine::Time::frameCount()));
}

// WaitSeconds counts scaled frame time, WaitRealtime the clock.
TEST(RoutineWaitTest, WaitSecondsFollowsTimeScaleAndWaitRealtimeDoesNot) {
    struct Case {
        float scale;
        std::string seconds, realtime;  // frame in which each 1 s wait ends (dt 0.1)
    };
    // At scale 0.5 a 0.1 s frame adds 0.05 s of scaled time, so 1 s takes 20 frames; at scale 2 it
    // adds 0.2 s and takes 5. The real-time wait needs 10 in each case.
    for (const auto& c : {Case{1.0f, "s 10", "r 10"}, Case{0.5f, "s 20", "r 10"}, Case{2.0f, "s 5", "r 10"}}) {
        SCOPED_TRACE(c.scale);
        Log l;
        // Declared after the log so that it is destroyed first. A new harness for each case also
        // starts the frame count again, which the expected numbers rely on.
        testsupport::FrameHarness local;
        local.Engine().SetTimeScale(c.scale);
        local.Engine().StartRoutine(FrameOf(l, "s", 1.0, false));
        local.Engine().StartRoutine(FrameOf(l, "r", 1.0, true));
        // The longest expected wait ends in frame 20, so 25 steps cover all three cases.
        local.Step(25, 0.1f);
        // Order is ignored because at scale 1 both waits end in frame 10.
        EXPECT_THAT(l, ::testing::UnorderedElementsAre(c.seconds, c.realtime));
    }
}

TEST_F(RoutineTest, ZeroTimeScalePausesWaitSecondsOnly) {
    e.SetTimeScale(0);
    auto s = e.StartRoutine(FrameOf(log, "s", 0.5, false));
    auto r = e.StartRoutine(FrameOf(log, "r", 0.5, true));
    // This is 3 s on the clock, well beyond the 0.5 s wait, while scaled time does not move at
    // all.
    h.Step(30, 0.1f);
    EXPECT_TRUE(s.Running());
    EXPECT_FALSE(r.Running());
    e.SetTimeScale(1);
    // Five steps of 0.1 s make up exactly the 0.5 s that the paused wait still needs in full.
    h.Step(5, 0.1f);
    EXPECT_FALSE(s.Running());
}

TEST_F(RoutineTest, ZeroSecondWaitStillWaitsForTheNextFrame) {
    auto s = e.StartRoutine(FrameOf(log, "s", 0, false));
    EXPECT_TRUE(s.Running());
    Frame();
    EXPECT_EQ(log, (Log{"s 1"}));
}

// The flag is read through the reference at each poll, so the caller's variable must live as long
// as the routine waits.
Routine Until(Log& log, const bool& flag) {
    co_await WaitUntil{[&flag] { return flag; }};
    log.push_back("until " + std::to_string(engine::Time::frameCount()));
}

TEST_F(RoutineTest, WaitUntilResumesInTheStepWhereItBecomesTrue) {
    bool flag = false;
    e.StartRoutine(Until(log, flag));
    h.Step(3);
    EXPECT_TRUE(log.empty());
    flag = true;
    h.Step(2);
    // Three steps find the flag false, and the fourth is the first to see it true.
    EXPECT_EQ(log, (Log{"until 4"}));

    e.StartRoutine(Until(log, flag));  // already true: no wait
    // Five steps have passed by now, and the line is written inside StartRoutine without a sixth.
    EXPECT_EQ(log.back(), "until 5");
}

TEST_F(RoutineTest, ThrowingPredicateIsLoggedAndEndsTheRoutine) {
    engine::CapturingLogSink sink;
    // A predicate is first asked when the wait begins. Leaving this false lets the routine suspend
    // and pass one step, so that the exception comes from a later poll by the scheduler.
    bool armed = false;
    auto r = [](Log& l, bool& armed) -> Routine {
        Guard g{&l, "waiter"};
        co_await WaitUntil{[&armed]() -> bool {
            if (armed) throw std::runtime_error("predicate failed");
            return false;
        }};
    };
    auto handle = e.StartRoutine(r(log, armed));
    Frame();
    armed = true;
    Frame();
    EXPECT_FALSE(handle.Running());
    EXPECT_EQ(log, (Log{"waiter destroyed"}));
    EXPECT_TRUE(sink.Contains(engine::LogLevel::Error, "predicate failed"));
}

// Awaiting a shared_ptr to a type with IsDone() needs no base class. The test sets the flag by
// hand to choose the step in which the operation finishes.
struct FakeOperation {
    bool done = false;
    bool IsDone() const { return done; }
};

Routine AwaitOp(Log& log, std::shared_ptr<FakeOperation> op) {
    // The await hands back the pointer it was given, and the comparison below is by identity, not
    // by content.
    auto result = co_await op;
    log.push_back("op " + std::to_string(engine::Time::frameCount()) + (result == op ? " same" : " other"));
}

TEST_F(RoutineTest, PollableResumesInTheFirstStepWhereItIsDoneAndYieldsItself) {
    auto op = std::make_shared<FakeOperation>();
    e.StartRoutine(AwaitOp(log, op));
    h.Step(2);
    EXPECT_TRUE(log.empty());
    op->done = true;
    Frame();
    EXPECT_EQ(log, (Log{"op 3 same"}));

    e.StartRoutine(AwaitOp(log, op));  // done already: no wait
    EXPECT_EQ(log.back(), "op 3 same");
}

TEST_F(RoutineTest, NullPollableDoesNotWait) {
    auto r = [](Log& l) -> Routine {
        std::shared_ptr<FakeOperation> none;
        auto got = co_await none;
        l.push_back(got ? "value" : "null");
    };
    e.StartRoutine(r(log));
    // No step has run, so the whole body was executed inside StartRoutine and the await gave back
    // the null pointer.
    EXPECT_EQ(log, (Log{"null"}));
}

TEST_F(RoutineTest, DestroyingTheSchedulerDestroysSuspendedFrames) {
    {
        // Used without an engine and never stepped, so at the end of the block the child is
        // suspended in its first wait and the parent in its await.
        engine::RoutineScheduler scheduler;
        scheduler.Start(Parent(log, 3));
    }
    EXPECT_EQ(log, (Log{"parent begin", "child begin", "child destroyed", "parent destroyed"}));
}

TEST_F(RoutineTest, EmptyRoutineGivesAHandleThatIsNotRunning) {
    // A default-constructed Routine has no coroutine behind it, so starting it must be accepted
    // without running anything.
    auto handle = e.StartRoutine(Routine{});
    EXPECT_FALSE(handle.Running());
    EXPECT_FALSE(RoutineHandle{}.Running());
}

}  // namespace
