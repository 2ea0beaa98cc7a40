#pragma once
// Per-frame resumable routines on C++20 coroutines.
//
//   engine::Routine Blink(Lamp& lamp) {
//       for (;;) {
//           lamp.Toggle();
//           co_await engine::WaitSeconds{0.5};
//       }
//   }
//   auto handle = engine.StartRoutine(Blink(lamp), owner);
//
// A routine runs at once, inside StartRoutine, up to its first co_await; from
// then on the scheduler resumes it in the routine step of a later frame. What
// it can await:
//   co_await NextFrame{};                 the next frame's routine step
//   co_await WaitSeconds{s};              s scaled seconds (the sum of the frames' DeltaTime)
//   co_await WaitRealtime{s};             s seconds of the clock's real time
//   co_await WaitUntil{pred};             pred() checked once per step; no wait when already true
//   co_await Child(...);                  a nested routine: it runs at once up to its first
//                                         co_await; the parent resumes in the step after the
//                                         child has finished; an exception the child lets out
//                                         is thrown again from this co_await
//   auto op = co_await sharedPtrToOp;     any P with `bool IsDone() const` (an HttpOperation):
//                                         resumes in the first step where IsDone(); no wait when
//                                         already done (or null); yields the shared_ptr
// Every wait lasts at least until the next frame, except the "no wait" cases.
//
// Stopping a routine destroys its frame and the frames of the nested routines
// it awaits, so their locals' destructors run. A routine stopped while it is
// executing (it stopped itself, or something it called did) runs on to its
// next co_await and is destroyed there; it never resumes. An exception that
// escapes a routine is logged as an error and ends that routine.
//
// Lifetime rule: a routine's parameters are copied into its frame, but a
// lambda's captures are not. Never write `[&] () -> Routine {...}()`; pass what
// the body needs as parameters (`[](State& s) -> Routine {...}(state)`) or use
// a member or free function.
#include <concepts>
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Clock;
class RoutineScheduler;
struct RoutinePromise;

namespace detail {

using RoutineCoro = std::coroutine_handle<RoutinePromise>;

enum class RoutineWait : unsigned char { None, Frame, Seconds, Realtime, Until, Poll };

// One started routine with its nested routines: what the scheduler keeps.
struct RoutineTask {
    RoutineScheduler* Scheduler = nullptr;
    const void* Owner = nullptr;
    RoutineCoro Root;                  // owned: destroying it destroys the nested frames too
    std::coroutine_handle<> Current;   // the innermost suspended frame, resumed next
    RoutineWait Wait = RoutineWait::None;
    long long WaitFrame = 0;           // the frame the wait began in; it ends in a later one
    double Until = 0;
    const std::function<bool()>* Predicate = nullptr;
    const void* Pollable = nullptr;
    bool (*PollDone)(const void*) = nullptr;
    int Executing = 0;                 // > 0 while its code is on the call stack
    bool Done = false;                 // the body returned or threw
    bool Stopped = false;              // asked to stop, or finished
    bool Released = false;             // its frames are destroyed

    void Suspend(std::coroutine_handle<> at, RoutineWait wait);
};

}  // namespace detail

// The coroutine type of a routine. Move-only; an unstarted routine destroys
// its frame when dropped.
class Routine {
public:
    using promise_type = RoutinePromise;

    Routine() = default;
    explicit Routine(detail::RoutineCoro h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle); }

    // co_await on a routine runs it as a nested routine.
    struct Awaiter {
        detail::RoutineCoro Child;
        explicit Awaiter(detail::RoutineCoro c) : Child(c) {}
        Awaiter(Awaiter&& o) noexcept : Child(std::exchange(o.Child, {})) {}
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        Awaiter& operator=(Awaiter&&) = delete;
        ~Awaiter() {
            if (Child) Child.destroy();
        }
        bool await_ready() const noexcept { return !Child; }
        std::coroutine_handle<> await_suspend(detail::RoutineCoro parent) noexcept;
        void await_resume();
    };
    Awaiter operator co_await() && { return Awaiter(std::exchange(handle, {})); }

private:
    friend class RoutineScheduler;
    void Reset() {
        if (handle) std::exchange(handle, {}).destroy();
    }
    detail::RoutineCoro handle;
};

template <class P>
concept Pollable = requires(const P& p) {
    { p.IsDone() } -> std::convertible_to<bool>;
};

namespace detail {
template <class T>
struct IsSharedPollable : std::false_type {};
template <Pollable P>
struct IsSharedPollable<std::shared_ptr<P>> : std::true_type {};

template <Pollable P>
struct PollAwaiter {
    std::shared_ptr<P> Op;
    bool await_ready() const { return !Op || static_cast<bool>(Op->IsDone()); }
    void await_suspend(RoutineCoro h);
    std::shared_ptr<P> await_resume() { return std::move(Op); }
};

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(RoutineCoro h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

struct RoutinePromise {
    detail::RoutineTask* Task = nullptr;
    detail::RoutineCoro Parent;  // set while this runs as a nested routine
    std::exception_ptr Error;

    Routine get_return_object() noexcept { return Routine(detail::RoutineCoro::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    detail::FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept;

    template <Pollable P>
    detail::PollAwaiter<P> await_transform(std::shared_ptr<P> op) {
        return {std::move(op)};
    }
    template <class A>
        requires(!detail::IsSharedPollable<std::remove_cvref_t<A>>::value)
    A&& await_transform(A&& awaitable) noexcept {
        return std::forward<A>(awaitable);
    }
};

// The waits. Each can only be awaited inside a Routine.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoro h) const noexcept {
        h.promise().Task->Suspend(h, detail::RoutineWait::Frame);
    }
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    double Seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoro h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitRealtime {
    double Seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoro h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> Predicate;
    bool await_ready() const { return !Predicate || Predicate(); }
    void await_suspend(detail::RoutineCoro h) const noexcept {
        auto& t = *h.promise().Task;
        t.Predicate = &Predicate;
        t.Suspend(h, detail::RoutineWait::Until);
    }
    void await_resume() const noexcept {}
};

template <Pollable P>
void detail::PollAwaiter<P>::await_suspend(RoutineCoro h) {
    auto& t = *h.promise().Task;
    t.Pollable = Op.get();
    t.PollDone = [](const void* p) { return static_cast<bool>(static_cast<const P*>(p)->IsDone()); };
    t.Suspend(h, RoutineWait::Poll);
}

// Tells whether a started routine still runs. Copyable; outlives the routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool Running() const {
        auto t = task.lock();
        return t && !t->Stopped;
    }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineTask> t) : task(std::move(t)) {}
    std::weak_ptr<detail::RoutineTask> task;
};

// Runs routines: the engine owns one and steps it once per frame.
// BeginFrame(scaledDelta) opens a frame (the engine calls it first thing in
// Frame); Step() then resumes, in start order, every routine whose wait has
// ended. Routines started during a step first resume in a later frame.
class RoutineScheduler {
public:
    // The clock gives WaitRealtime its time; without one real time stands still.
    explicit RoutineScheduler(const Clock* clock = nullptr) : clock(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first co_await. An empty routine gives a
    // handle that is not running.
    RoutineHandle Start(Routine routine, const void* owner = nullptr);
    void Stop(const RoutineHandle& handle);
    void StopAll(const void* owner);
    void StopEverything();

    void BeginFrame(double scaledDeltaSeconds);
    void Step();

    // Routines still running (all, or of one owner).
    size_t Count() const;
    size_t Count(const void* owner) const;

    long long Frame() const { return frame; }
    // Scaled seconds: the sum of the deltas given to BeginFrame.
    double Time() const { return time; }
    double Realtime() const;

private:
    friend struct detail::RoutineTask;
    void Resume(detail::RoutineTask& task);
    void Release(detail::RoutineTask& task);
    void Compact();

    std::vector<std::shared_ptr<detail::RoutineTask>> tasks;
    const Clock* clock;
    long long frame = 0;
    double time = 0;
    bool stepping = false;
};

inline void detail::RoutineTask::Suspend(std::coroutine_handle<> at, RoutineWait wait) {
    Current = at;
    Wait = wait;
    WaitFrame = Scheduler->Frame();
}

}  // namespace engine
