#pragma once
// Hands work from any thread to the main thread. SDK callbacks, which may run
// on the SDKs' own threads, queue a routine here; once per frame the
// dispatcher component takes every queued routine out, oldest first, and
// starts it on the main thread as one of its own routines. Routines queued
// while the queue is being emptied (also by a started routine's first step)
// start in the same frame.
//
// The queue is one per process, guarded by one lock on every enqueue and
// every dequeue; a routine is never started with the lock held.
#include <deque>
#include <functional>
#include <mutex>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace pryl {

class MainThreadDispatcher : public engine::Component {
public:
    // Any thread. The routine is made on the calling thread and first runs
    // on the main thread. (Coroutine lambdas must not capture: pass state as
    // parameters.)
    static void ExecuteCoroutineOnMainThread(engine::Routine routine);
    // Any thread: runs the action on the main thread in the next dispatch.
    static void ExecuteOnMainThread(std::function<void()> action);

    static std::size_t Queued();
    // Drops what is queued (a new run in the same process: tests).
    static void Clear();

    void Update(float deltaTime) override;

private:
    static std::deque<engine::Routine>& queue();
    static std::mutex& lock();
};

}  // namespace pryl
