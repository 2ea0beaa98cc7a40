#pragma once
// How a fake SDK answers a call: at once inside the call, later when the test
// delivers it, or from another thread (sdk::TaskThreads, as the real SDKs do).
// Each call takes the result scripted at the time of the call; a test may
// deliver a waiting call with another result instead.
//
//   fake->Dependencies.Script(ReplyMode::Later, {DependencyStatus::UnavailableMissing});
//   ... the code under test calls the SDK ...
//   EXPECT_EQ(fake->Dependencies.Pending(), 1u);
//   fake->Dependencies.DeliverNext();
//
// Thread-safe; callbacks always run outside the lock.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

#include "sdk/TaskThreads.h"

namespace testsupport {

enum class ReplyMode { Now, Later, FromThread };

template <class Result>
class ScriptedReply {
public:
    using Callback = std::function<void(const Result&)>;

    explicit ScriptedReply(Result result = Result{}, ReplyMode mode = ReplyMode::Now)
        : result(std::move(result)), mode(mode) {}

    void Script(ReplyMode nextMode, Result nextResult) {
        std::lock_guard lock(mutex);
        mode = nextMode;
        result = std::move(nextResult);
    }
    void Script(ReplyMode nextMode) {
        std::lock_guard lock(mutex);
        mode = nextMode;
    }

    // The fake's side: answer one call as scripted.
    void Reply(Callback done) {
        ReplyMode m;
        Result r;
        {
            std::lock_guard lock(mutex);
            ++calls;
            m = mode;
            r = result;
            if (m == ReplyMode::Later) {
                pending.emplace_back(std::move(done), std::move(r));
                return;
            }
        }
        if (m == ReplyMode::Now) {
            if (done) done(r);
        } else {
            sdk::TaskThreads::Run([done = std::move(done), r = std::move(r)] {
                if (done) done(r);
            });
        }
    }

    int Calls() const {
        std::lock_guard lock(mutex);
        return calls;
    }
    std::size_t Pending() const {
        std::lock_guard lock(mutex);
        return pending.size();
    }

    // Answers the oldest waiting call on this thread; false when none waits.
    bool DeliverNext() { return deliver(nullptr); }
    bool DeliverNext(const Result& instead) { return deliver(&instead); }
    std::size_t DeliverAll() {
        std::size_t n = 0;
        while (DeliverNext()) ++n;
        return n;
    }

private:
    bool deliver(const Result* instead) {
        std::pair<Callback, Result> next;
        {
            std::lock_guard lock(mutex);
            if (pending.empty()) return false;
            next = std::move(pending.front());
            pending.pop_front();
        }
        if (next.first) next.first(instead ? *instead : next.second);
        return true;
    }

    mutable std::mutex mutex;
    Result result;
    ReplyMode mode;
    int calls = 0;
    std::deque<std::pair<Callback, Result>> pending;
};

}  // namespace testsupport
