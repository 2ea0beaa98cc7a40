/*
 * Any thread may append a routine to one process-wide queue, and Update starts them oldest first
 * as the component's own. Plain actions are wrapped in a routine, so both kinds keep one common
 * order. The mutex covers only the queue, not the code of a routine.
 */
#include "framework/MainThreadDispatcher.h"

#include "engine/ResetRegistry.h"

#include <optional>
#include <utility>

namespace pryl {

namespace {

// The action is taken by value, so the coroutine frame owns it until the routine runs.
engine::Routine RunAction(std::function<void()> action) {
    if (action) action();
    co_return;
}

}  // namespace

std::deque<engine::Routine>& MainThreadDispatcher::queue() {
    static std::deque<engine::Routine> _coroutineQueue;
    return _coroutineQueue;
}

std::mutex& MainThreadDispatcher::lock() {
    static std::mutex _lock;
    return _lock;
}

void MainThreadDispatcher::ExecuteCoroutineOnMainThread(engine::Routine routine) {
    if (!routine.Valid()) return;
    std::lock_guard guard(lock());
    queue().push_back(std::move(routine));
}

void MainThreadDispatcher::ExecuteOnMainThread(std::function<void()> action) {
    ExecuteCoroutineOnMainThread(RunAction(std::move(action)));
}

std::size_t MainThreadDispatcher::Queued() {
    std::lock_guard guard(lock());
    return queue().size();
}

void MainThreadDispatcher::Clear() {
    // Declared outside the locked block, so the routines are destroyed after the unlock; a
    // destructor that queued work would otherwise wait on a mutex its own thread holds.
    std::deque<engine::Routine> dropped;
    {
        std::lock_guard guard(lock());
        dropped.swap(queue());
    }
}

void MainThreadDispatcher::Update(float) {
    for (;;) {
        std::optional<engine::Routine> next;
        {
            std::lock_guard guard(lock());
            if (queue().empty()) break;
            next.emplace(std::move(queue().front()));
            queue().pop_front();
        }
        StartRoutine(std::move(*next));
    }
}

}  // namespace pryl

namespace {
// Back to a fresh run's state (tests, between cases).
const bool registeredMainThreadDispatcherReset = engine::ResetRegistry::Add("MainThreadDispatcher", [] { pryl::MainThreadDispatcher::Clear(); });
}  // namespace
