#pragma once
// The threads vendor SDKs answer on. A real SDK calls back from a task thread
// of its own; the stand-ins do the same on a detached thread started here.
// The count of running tasks lets a test (or the host, before it ends) wait
// until no callback is still running, so nothing a callback touches goes away
// underneath it.
//
// A callback that runs here must only set flags (atomics) or hand work to the
// main thread; it never touches screen models, saves or the engine.
#include <cstddef>
#include <functional>

namespace sdk {

class TaskThreads {
public:
    // Runs the task on a new detached thread. An exception it lets out is
    // logged as an error and goes no further.
    static void Run(std::function<void()> task);
    // Waits until no task runs; false when some still runs after the time-out.
    static bool WaitIdle(double timeoutSeconds);
    static std::size_t Running();
};

}  // namespace sdk
