/*
 * Drives the engine frame by frame and compares the calls that components receive with an exact
 * expected sequence. Probes write each callback into one shared log, labels mark where a frame
 * begins, and hooks let a probe add, destroy or throw in the middle of a frame. Together the tests
 * fix the order of steps within a frame, when added components start, when destroyed ones
 * disappear, and that errors or nested frames do not break the loop. One test runs against a real
 * loopback server to place HTTP polling in that order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "support/FrameHarness.h"
#include "support/LoopbackServer.h"

namespace {

using engine::Component;
using engine::NextFrame;
using engine::Routine;
using CallLog = std::vector<std::string>;
using ::testing::ElementsAre;

// Writes every call it gets into a shared log, with its name.
struct Probe : Component {
    Probe(CallLog* log, std::string name) : log(log), name(std::move(name)) {}
    CallLog* log;
    std::string name;
    // The hooks run after the call has been logged, so whatever a hook causes appears behind the
    // probe's own entry.
    std::function<void(Probe&)> onUpdate;
    std::function<void(Probe&)> onStart;

    void Put(const std::string& what) { log->push_back(name + "." + what); }
    void Awake() override { Put("Awake"); }
    void Start() override {
        Put("Start");
        if (onStart) onStart(*this);
    }
    void Update(float) override {
        Put("Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnApplicationPause(bool p) override { Put(p ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool f) override { Put(f ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { Put("Quit"); }
    void OnDestroy() override { Put("OnDestroy"); }
};

class EngineTest : public ::testing::Test {
protected:
    CallLog log;  // before the harness: the engine writes to it while it shuts down
    testsupport::FrameHarness h;
    // Bound to the engine inside h, so h has to be declared first.
    engine::Engine& e = h.Engine();

    // Adds a probe; its Awake is left out of the log.
    Probe& Add(engine::GameObject& go, std::string name) {
        auto& p = go.AddComponent<Probe>(&log, std::move(name));
        // Relies on Awake running inside AddComponent, which makes it the newest entry in the log.
        log.pop_back();
        return p;
    }
    Probe& Add(const std::string& object, std::string name) {
        // An existing object of that name is reused, so Add("A", "a") followed by Add("A", "b")
        // puts both probes on one object.
        auto* go = e.Find(object);
        return Add(go ? *go : e.CreateGameObject(object), std::move(name));
    }
    void Frame(const std::string& label) {
        log.push_back(label);
        h.Step();
    }
};

TEST_F(EngineTest, AwakeAtOnceStartNextFrameThenUpdateInTheOrderAdded) {
    auto& a = e.CreateGameObject("A");
    auto& b = e.CreateGameObject("B");
    a.AddComponent<Probe>(&log, "a1");
    b.AddComponent<Probe>(&log, "b1");
    a.AddComponent<Probe>(&log, "a2");
    EXPECT_EQ(log, (CallLog{"a1.Awake", "b1.Awake", "a2.Awake"}));
    Frame("f1");
    Frame("f2");
    // The order is that of adding across objects, not object by object: b1 comes before a2. All
    // Starts are done before the first Update.
    EXPECT_EQ(log, (CallLog{"a1.Awake", "b1.Awake", "a2.Awake", "f1", "a1.Start", "b1.Start", "a2.Start", "a1.Update",
                        "b1.Update", "a2.Update", "f2", "a1.Update", "b1.Update", "a2.Update"}));
}

// A component added during Update or Start starts on the following frame and
// is never updated before its Start.
TEST_F(EngineTest, ComponentAddedDuringAFrameStartsOnTheNextFrame) {
    for (const bool fromStart : {false, true}) {
        SCOPED_TRACE(fromStart ? "added in Start" : "added in Update");
        CallLog l;
        testsupport::FrameHarness local;
        auto& go = local.Engine().CreateGameObject("host");
        auto& host = go.AddComponent<Probe>(&l, "host");
        // The hook clears itself after its first run; otherwise every further Update of the host
        // would add another component.
        auto add = [&l](Probe& self) {
            self.gameObject().AddComponent<Probe>(&l, "late");
            self.onUpdate = nullptr;
            self.onStart = nullptr;
        };
        (fromStart ? host.onStart : host.onUpdate) = add;
        local.Step(2);
        // Added in Start, the new probe awakes before host.Update, since updates follow the
        // starts; added in Update, it awakes after it. In both cases its own Start waits for the
        // second frame.
        const CallLog firstFrame = fromStart ? CallLog{"host.Awake", "host.Start", "late.Awake", "host.Update"}
                                         : CallLog{"host.Awake", "host.Start", "host.Update", "late.Awake"};
        EXPECT_THAT(l, ElementsAre(firstFrame[0], firstFrame[1], firstFrame[2], firstFrame[3], "late.Start",
                                   "host.Update", "late.Update"));
    }
}

TEST_F(EngineTest, DisabledComponentsAndInactiveObjectsWaitForStartAndGetNoUpdate) {
    auto& off = Add("A", "off");
    // Set before the first frame, so Start is still outstanding and must be made up for later.
    off.Enabled = false;
    auto& hidden = Add("B", "hidden");
    hidden.gameObject().Active = false;
    log.clear();
    Frame("f1");
    off.Enabled = true;
    Frame("f2");
    hidden.gameObject().Active = true;
    Frame("f3");
    // In f3 hidden.Start precedes off.Update because starts come before updates; the updates then
    // follow the order of adding, off before hidden.
    EXPECT_EQ(log, (CallLog{"f1", "f2", "off.Start", "off.Update", "f3", "hidden.Start", "off.Update", "hidden.Update"}));
}

// Destroying a component or object during a frame: it gets no further calls,
// GetComponent and Find skip it at once, and at the end of the frame OnDestroy
// runs and its routines and tweens stop.
TEST_F(EngineTest, DestroyIsDeferredToTheEndOfTheFrameAndStopsRoutinesAndTweens) {
    auto& killer = Add("A", "killer");
    auto& victim = Add("B", "victim");
    auto& go = victim.gameObject();
    Frame("f1");

    // The guard lives in the coroutine's frame. As the routine loops forever, its destructor can
    // run only when the engine destroys that frame, and the log shows when this happens.
    struct Guard {
        CallLog* log;
        ~Guard() { log->push_back("routine destroyed"); }
    };
    auto routine = [](CallLog& l) -> Routine {
        Guard g{&l};
        for (;;) co_await NextFrame{};
    };
    auto handle = victim.StartRoutine(routine(log));
    int tweenUpdates = 0;
    // Passing the victim as owner ties the tween to it; without an owner the destroy would not end
    // the tween.
    auto tween = e.Tweens().Play({.From = 0, .To = 1, .Duration = 10, .OnUpdate = [&](float) { ++tweenUpdates; }},
                                 &victim);
    // The killer was added first and updates first, so the victim loses its Update in this very
    // frame.
    killer.onUpdate = [&](Probe&) {
        e.Destroy(go);
        EXPECT_EQ(go.GetComponent<Probe>(), nullptr);
        EXPECT_EQ(e.Find("B"), nullptr);
        EXPECT_TRUE(handle.Running());  // still until the end of the frame
        killer.onUpdate = nullptr;
    };
    log.clear();
    Frame("f2");
    EXPECT_EQ(log, (CallLog{"f2", "killer.Update", "victim.OnDestroy", "routine destroyed"}));
    EXPECT_FALSE(handle.Running());
    EXPECT_FALSE(tween.Active());
    EXPECT_EQ(e.Routines().Count(), 0u);
    Frame("f3");
    EXPECT_EQ(tweenUpdates, 1);  // f2 only: tweens run before the destroys
}

TEST_F(EngineTest, DestroyOutsideAFrameHappensAtOnce) {
    auto& p = Add("A", "p");
    e.Destroy(p.gameObject());
    EXPECT_EQ(log, (CallLog{"p.OnDestroy"}));
    EXPECT_EQ(e.Find("A"), nullptr);
    Frame("f1");
    // The two entries are p.OnDestroy and the label f1; the frame adds nothing for the destroyed
    // probe.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(EngineTest, DestroyingOneComponentKeepsTheOthersOfItsObject) {
    auto& a = Add("A", "a");
    auto& b = Add("A", "b");
    Frame("f1");
    a.gameObject().DestroyComponent(a);
    // With a gone, b is the remaining Probe on the object and must be the one found.
    EXPECT_EQ(b.gameObject().GetComponent<Probe>(), &b);
    log.clear();
    Frame("f2");
    EXPECT_EQ(log, (CallLog{"f2", "b.Update"}));
}

TEST_F(EngineTest, DestroyAndAddDuringUpdateAreSafe) {
    // Each probe destroys the one after it and adds a new object; a thousand
    // additions would reallocate every list the frame walks.
    std::vector<Probe*> probes;
    // The pointers are used again after a thousand more components were added, so components must
    // keep their addresses while the engine's lists grow.
    for (int i = 0; i < 6; ++i) {
        std::string n = std::to_string(i);
        probes.push_back(&Add(std::string("P").append(n), std::string("p").append(n)));
    }
    Frame("f1");
    log.clear();
    probes[0]->onUpdate = [&](Probe&) {
        e.Destroy(probes[1]->gameObject());
        for (int i = 0; i < 1000; ++i) e.CreateGameObject("Q").AddComponent<Probe>(&log, "q");
        probes[0]->onUpdate = nullptr;
    };
    // This probe destroys itself inside its own Update, which is already logged and therefore
    // still counted.
    probes[2]->onUpdate = [&](Probe& self) {
        self.gameObject().DestroyComponent(self);
        probes[2]->onUpdate = nullptr;
    };
    log.clear();
    h.Step();
    const auto updates = std::count_if(log.begin(), log.end(), [](auto& s) { return s.ends_with(".Update"); });
    const auto awakes = std::count(log.begin(), log.end(), "q.Awake");
    EXPECT_EQ(updates, 5);  // p0, p2, p3, p4, p5; the new ones wait for Start
    EXPECT_EQ(awakes, 1000);
    // Destroys run at the end of the frame in the order they were requested: p1 by p0's hook, then
    // p2 by its own.
    EXPECT_THAT(std::vector<std::string>(log.end() - 2, log.end()), ElementsAre("p1.OnDestroy", "p2.OnDestroy"));
    log.clear();
    h.Step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "q.Start"), 1000);
    EXPECT_EQ(std::count(log.begin(), log.end(), "p2.Update"), 0);
}

TEST_F(EngineTest, OnDestroyMayDestroyMoreInTheSamePass) {
    auto& a = Add("A", "a");
    auto& b = Add("B", "b");
    // Requests another destroy from within OnDestroy, while the engine is already working through
    // its destroys. It writes no log entry of its own.
    struct Chain : Component {
        engine::GameObject* next;
        void OnDestroy() override { GetEngine().Destroy(*next); }
        engine::Engine& GetEngine() { return engine(); }
    };
    // next has no value until this line, so it must be set before anything destroys the object.
    a.gameObject().AddComponent<Chain>().next = &b.gameObject();
    e.Destroy(a.gameObject());
    EXPECT_EQ(log, (CallLog{"a.OnDestroy", "b.OnDestroy"}));
    EXPECT_EQ(e.Find("B"), nullptr);
}

TEST_F(EngineTest, ExceptionInAComponentIsLoggedAndTheFrameGoesOn) {
    engine::CapturingLogSink sink;
    auto& bad = Add("Bad", "bad");
    Add("Good", "good");
    bad.onUpdate = [](Probe&) { throw std::runtime_error("bad data"); };
    Frame("f1");
    EXPECT_TRUE(sink.Contains(engine::LogLevel::Error, "bad data"));
    // The message names the callback and the object, "Bad", and not the probe's log name "bad".
    EXPECT_TRUE(sink.Contains(engine::LogLevel::Error, "Update of Bad"));
    EXPECT_EQ(log.back(), "good.Update");
}

TEST_F(EngineTest, ApplicationEventsReachLiveComponentsOfActiveObjects) {
    Add("A", "a");
    auto& hidden = Add("B", "hidden");
    hidden.gameObject().Active = false;
    auto& gone = Add("C", "gone");
    Add("D", "quitter");
    // No frame is running, so the object goes at once; its OnDestroy entry is cleared with the
    // rest below.
    e.Destroy(gone.gameObject());
    log.clear();
    // No frame has run yet, so these events reach components whose Start is still to come.
    e.SendApplicationPause(true);
    e.SendApplicationFocus(false);
    e.SendApplicationQuit();
    EXPECT_EQ(log, (CallLog{"a.Pause", "quitter.Pause", "a.Blur", "quitter.Blur", "a.Quit", "quitter.Quit"}));
}

TEST_F(EngineTest, DestroyRequestedInAwakeWaitsForTheEndOfTheNextFrame) {
    struct SelfDestruct : Component {
        bool* destroyed;
        // Runs while AddComponent is still working on this component. Destroying it right here
        // would leave AddComponent's caller with a dangling reference, so the request has to wait
        // although no frame is running.
        void Awake() override { gameObject().GetEngine().Destroy(gameObject()); }
        // The pointer is set only after AddComponent returns; an immediate destroy would write
        // through an unset pointer.
        void OnDestroy() override { *destroyed = true; }
    };
    bool destroyed = false;
    auto& go = e.CreateGameObject("S");
    auto& s = go.AddComponent<SelfDestruct>();
    s.destroyed = &destroyed;  // the reference AddComponent returned is still good
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(e.Find("S"), nullptr);
    h.Step();
    EXPECT_TRUE(destroyed);
}

TEST_F(EngineTest, DestroyingTheEngineCallsOnDestroy) {
    CallLog l;
    {
        testsupport::FrameHarness local;
        local.Engine().CreateGameObject("A").AddComponent<Probe>(&l, "p");
        l.clear();
        // The engine made last is the current one, although the fixture's engine is still alive.
        EXPECT_EQ(engine::Engine::Instance(), &local.Engine());
    }
    EXPECT_EQ(l, (CallLog{"p.OnDestroy"}));
    // Its end leaves no current engine; the fixture's engine does not take over again.
    EXPECT_EQ(engine::Engine::Instance(), nullptr);
}

// One frame: Start, Update, routine step, HTTP poll, tweens, destroys.
TEST_F(EngineTest, FrameRunsItsStepsInOrder) {
    auto& probe = Add("A", "probe");
    auto routine = [](CallLog& l) -> Routine {
        for (;;) {
            // Waiting before the first write keeps the log empty until the routine step of f1.
            co_await NextFrame{};
            l.push_back("routine");
        }
    };
    probe.StartRoutine(routine(log));
    e.Tweens().Play({.From = 0, .To = 1, .Duration = 10, .OnUpdate = [this](float) { log.push_back("tween"); }});
    // The destroy is requested during Update, yet OnDestroy must come last, behind the routine and
    // the tween.
    probe.onUpdate = [](Probe& self) { self.gameObject().DestroyComponent(self); };
    log.clear();
    Frame("f1");
    EXPECT_EQ(log, (CallLog{"f1", "probe.Start", "probe.Update", "routine", "tween", "probe.OnDestroy"}));
}

// HTTP is polled after the routines and before the tweens: a transfer that
// ends in frame N is seen by a tween in frame N and by an awaiting routine in
// frame N + 1.
TEST(EngineFrameOrder, HttpIsPolledBetweenRoutinesAndTweens) {
    testsupport::LoopbackServer server;
    // After the server: the client closes its connections before the server stops.
    testsupport::FrameHarness h;
    auto& e = h.Engine();
    server.Answer("GET", "/ping", {.Status = 200, .Body = "pong"});
    auto op = e.Http().Send({.Method = "GET", .Url = server.Url("/ping")});
    long long tweenSaw = 0, routineSaw = 0;
    // The very long duration keeps the tween running for the whole test, so that it can look at
    // the operation in each frame.
    e.Tweens().Play({.From = 0, .To = 1, .Duration = 1e6f, .OnUpdate = [&](float) {
                         if (!tweenSaw && op->IsDone()) tweenSaw = engine::Time::frameCount();
                     }});
    // The operation is passed by value, so the coroutine's frame holds its own share of it while
    // waiting.
    auto waiter = [](std::shared_ptr<engine::HttpOperation> op, long long& saw) -> Routine {
        co_await op;
        saw = engine::Time::frameCount();
    };
    e.StartRoutine(waiter(op, routineSaw));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!routineSaw && std::chrono::steady_clock::now() < deadline) {
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(op->IsDone());
    EXPECT_EQ(op->Response().Body, "pong");
    ASSERT_NE(tweenSaw, 0);
    // If the poll of frame 7 finishes the transfer, the tween notes 7. The routine step of frame 7
    // is already over by then, so the routine notes 8.
    EXPECT_EQ(routineSaw, tweenSaw + 1);
}

TEST_F(EngineTest, TimeFollowsTheCurrentEngine) {
    engine::CapturingLogSink sink;
    e.SetTimeScale(0.5f);
    e.SetTimeScale(-1);  // refused: time never runs backwards
    EXPECT_TRUE(sink.Contains(engine::LogLevel::Warning, "Time scale"));
    // Four frames of 0.25 s give 1.0 s of real time, and 0.5 s of game time at the scale of 0.5
    // that the refused call left in place.
    h.Step(4, 0.25f);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.125f);
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 0.25f);
    EXPECT_DOUBLE_EQ(engine::Time::time(), 0.5);
    EXPECT_DOUBLE_EQ(engine::Time::realtimeSinceStartup(), 1.0);
    EXPECT_EQ(engine::Time::frameCount(), 4);
}

TEST_F(EngineTest, FrameInsideAFrameIsRefused) {
    engine::CapturingLogSink sink;
    auto& p = Add("A", "p");
    // The hook is not cleared, so a nested frame that did run would call this Update again and
    // recurse without end.
    p.onUpdate = [this](Probe&) { e.Frame(1); };
    h.Step();
    EXPECT_EQ(e.FrameCount(), 1);
    EXPECT_TRUE(sink.Contains(engine::LogLevel::Error, "during a frame"));
}

}  // namespace
