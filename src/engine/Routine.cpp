/*
 * Drives coroutines frame by frame: Start runs a routine to its first wait, each awaiter records
 * in the shared RoutineTask what to wait for and which coroutine to resume, and Step resumes the
 * tasks whose condition holds. Nested routines use their root's task. Stopped marks a task that
 * must not resume, Released one whose frames are destroyed, and Executing delays that destruction
 * while the task's code is on the call stack. BeginFrame must advance the frame number before
 * Step, since a suspended wait cannot end in the frame it began in.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <string>

#include "engine/Clock.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Frame deltas are floats summed into doubles; a wait of 1 s over ten frames
// of 0.1f must end on the tenth frame, not the eleventh.
constexpr double TimeSlack = 1e-6;

std::string Describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

// --- awaiters -------------------------------------------------------------

std::coroutine_handle<> Routine::Awaiter::await_suspend(detail::RoutineCoro parent) noexcept {
    auto* task = parent.promise().Task;
    if (task->Stopped) {
        // Stopped while executing: do not start anything new; the scheduler
        // destroys the frames once control is back with it.
        task->Suspend(parent, detail::RoutineWait::None);
        return std::noop_coroutine();
    }
    // The child joins the parent's task, and returning its handle passes control straight to it.
    // Parent is what later tells the final awaiter whom to wake.
    auto& child = Child.promise();
    child.Task = task;
    child.Parent = parent;
    task->Current = {};
    task->Wait = detail::RoutineWait::None;
    return Child;
}

// An empty child never ran and has no promise to ask. Otherwise its frame still exists here,
// because the awaiter destroys it only in its own destructor.
void Routine::Awaiter::await_resume() {
    if (Child && Child.promise().Error) std::rethrow_exception(Child.promise().Error);
}

std::coroutine_handle<> detail::FinalAwaiter::await_suspend(RoutineCoro h) noexcept {
    auto& promise = h.promise();
    auto* task = promise.Task;
    if (promise.Parent) {
        // The parent's co_await ends in the next step; its awaiter owns this frame.
        task->Suspend(promise.Parent, RoutineWait::Frame);
    } else {
        // Setting Stopped makes Resume destroy the frames once control is back there; until then
        // the root stays suspended at its final point.
        task->Done = true;
        task->Stopped = true;
        task->Current = {};
        task->Wait = RoutineWait::None;
    }
    return std::noop_coroutine();
}

void RoutinePromise::unhandled_exception() noexcept {
    if (Parent) {
        Error = std::current_exception();  // thrown again from the parent's co_await
        return;
    }
    // A root routine has no co_await to rethrow from, so the error is logged and the task then
    // finishes through the final awaiter, as after a normal return.
    Log::Error("Exception in routine: " + Describe(std::current_exception()));
}

void WaitSeconds::await_suspend(detail::RoutineCoro h) const noexcept {
    auto& t = *h.promise().Task;
    t.Until = t.Scheduler->Time() + Seconds;
    t.Suspend(h, detail::RoutineWait::Seconds);
}

void WaitRealtime::await_suspend(detail::RoutineCoro h) const noexcept {
    auto& t = *h.promise().Task;
    t.Until = t.Scheduler->Realtime() + Seconds;
    t.Suspend(h, detail::RoutineWait::Realtime);
}

// --- scheduler ------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

double RoutineScheduler::Realtime() const { return clock ? clock->RealtimeSinceStartup() : 0.0; }

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
    if (!routine.Valid()) return {};
    auto task = std::make_shared<detail::RoutineTask>();
    task->Scheduler = this;
    task->Owner = owner;
    // The task takes over the frame, so the emptied Routine destroys nothing when it goes out of
    // scope.
    task->Root = std::exchange(routine.handle, {});
    task->Root.promise().Task = task.get();
    task->Current = task->Root;
    // Listed before it first runs, so a StopAll or Count called from inside the routine already
    // sees it.
    tasks.push_back(task);
    Resume(*task);
    // Step walks the list by index, so entries must keep their places until it ends; it then
    // compacts the list itself.
    if (!stepping) Compact();
    return RoutineHandle(task);
}

void RoutineScheduler::Resume(detail::RoutineTask& task) {
    // Cleared before resuming, because the code that runs sets a new Current when it suspends
    // again.
    auto at = std::exchange(task.Current, {});
    task.Wait = detail::RoutineWait::None;
    ++task.Executing;
    at.resume();
    --task.Executing;
    if (task.Stopped && task.Executing == 0) Release(task);
}

void RoutineScheduler::Release(detail::RoutineTask& task) {
    if (task.Released) return;
    // Set before the frames are destroyed, so a destructor that leads back here for the same task
    // returns at once.
    task.Released = true;
    task.Stopped = true;
    task.Current = {};
    task.Wait = detail::RoutineWait::None;
    // Destructors of the routine's locals may stop or start routines.
    ++task.Executing;
    if (auto root = std::exchange(task.Root, {})) root.destroy();
    --task.Executing;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto task = handle.task.lock();
    if (!task || task->Scheduler != this || task->Stopped) return;
    task->Stopped = true;
    // A routine on the call stack is just marked; Resume releases it after it suspends or
    // finishes.
    if (task->Executing == 0) Release(*task);
    if (!stepping) Compact();
}

void RoutineScheduler::StopAll(const void* owner) {
    for (size_t i = 0; i < tasks.size(); ++i) {
        auto task = tasks[i];  // a copy: releasing may start routines and grow the list
        if (task->Owner != owner || task->Stopped) continue;
        task->Stopped = true;
        if (task->Executing == 0) Release(*task);
    }
    if (!stepping) Compact();
}

void RoutineScheduler::StopEverything() {
    for (size_t i = 0; i < tasks.size(); ++i) {
        auto task = tasks[i];
        task->Stopped = true;
        if (task->Executing == 0) Release(*task);
    }
    if (!stepping) Compact();
}

void RoutineScheduler::BeginFrame(double scaledDeltaSeconds) {
    ++frame;
    time += scaledDeltaSeconds;
}

void RoutineScheduler::Step() {
    // A routine that calls Step during a step starts no nested pass.
    if (stepping) return;
    stepping = true;
    const double real = Realtime();
    const size_t count = tasks.size();
    for (size_t i = 0; i < count; ++i) {
        // The list only grows while stepping, and it holds the task alive.
        auto& task = *tasks[i];
        // A wait recorded in frame 5 is skipped while frame is 5 and first checked in frame 6.
        if (task.Stopped || task.Executing > 0 || task.WaitFrame >= frame) continue;
        bool ready = false;
        try {
            switch (task.Wait) {
                case detail::RoutineWait::None: break;
                case detail::RoutineWait::Frame: ready = true; break;
                case detail::RoutineWait::Seconds: ready = time + TimeSlack >= task.Until; break;
                case detail::RoutineWait::Realtime: ready = real + TimeSlack >= task.Until; break;
                case detail::RoutineWait::Until: ready = (*task.Predicate)(); break;
                case detail::RoutineWait::Poll: ready = task.PollDone(task.Pollable); break;
            }
        } catch (...) {
            // An exception from a predicate or IsDone is not passed into the routine: its frames
            // are destroyed where they are suspended, and the loop goes on with the next task.
            Log::Error("Exception in routine: " + Describe(std::current_exception()));
            task.Stopped = true;
            Release(task);
            continue;
        }
        if (ready) Resume(task);
    }
    stepping = false;
    Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(tasks, [](const auto& t) { return t->Released; });
}

// Tests Stopped rather than Released, so a routine stopped while executing drops out of the count
// before its frames are gone.
size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(std::count_if(tasks.begin(), tasks.end(), [](const auto& t) { return !t->Stopped; }));
}

size_t RoutineScheduler::Count(const void* owner) const {
    return static_cast<size_t>(std::count_if(tasks.begin(), tasks.end(),
                                             [owner](const auto& t) { return !t->Stopped && t->Owner == owner; }));
}

}  // namespace engine
