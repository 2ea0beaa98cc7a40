#include "sdk/TaskThreads.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "engine/Log.h"

namespace sdk {

namespace {

struct TaskState {
    std::mutex Mutex;
    std::condition_variable Idle;
    std::size_t Running = 0;
};

// Never destroyed: a detached thread may still be finishing while the process
// runs its static destructors.
TaskState& State() {
    static TaskState* state = new TaskState;
    return *state;
}

void RunGuarded(std::function<void()>& task) {
    try {
        if (task) task();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("SDK task failed: ") + e.what());
    } catch (...) {
        engine::Log::Error("SDK task failed with an unknown exception");
    }
    // Drop what the task captured before it counts as finished.
    task = nullptr;
}

void Finished(TaskState& state) {
    std::lock_guard lock(state.Mutex);
    --state.Running;
    state.Idle.notify_all();
}

}  // namespace

void TaskThreads::Run(std::function<void()> task) {
    TaskState& state = State();
    {
        std::lock_guard lock(state.Mutex);
        ++state.Running;
    }
    auto shared = std::make_shared<std::function<void()>>(std::move(task));
    try {
        std::thread([shared, &state] {
            RunGuarded(*shared);
            Finished(state);
        }).detach();
    } catch (const std::system_error& e) {
        // No thread to be had: answering on this thread is better than never.
        engine::Log::Warning(std::string("SDK task runs on the calling thread: ") + e.what());
        RunGuarded(*shared);
        Finished(state);
    }
}

bool TaskThreads::WaitIdle(double timeoutSeconds) {
    TaskState& state = State();
    std::unique_lock lock(state.Mutex);
    auto limit = std::chrono::duration<double>(timeoutSeconds < 0 ? 0 : timeoutSeconds);
    return state.Idle.wait_for(lock, limit, [&] { return state.Running == 0; });
}

std::size_t TaskThreads::Running() {
    TaskState& state = State();
    std::lock_guard lock(state.Mutex);
    return state.Running;
}

}  // namespace sdk
