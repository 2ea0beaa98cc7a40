/*
 * Plays float tweens and sequences on a clock that the caller steps. Sequence gathers parts and
 * tracks their end; TweenManager::Play sorts them into a TweenNode that the manager's list owns
 * and a TweenHandle watches weakly. Update walks the list and Advance runs what has come due in
 * each node. Killing sets a flag, and dead nodes leave the list once no update is running, so
 * callbacks can play and kill freely.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "engine/Log.h"

namespace engine {

namespace {
// Frame deltas are floats summed into doubles: a callback at 1 s over ten
// frames of 0.1f fires on the tenth frame.
constexpr double TimeSlack = 1e-6;
}  // namespace

namespace detail {
struct TweenNode {
    struct Part {
        double At = 0;
        bool IsCallback = false;
        bool Finished = false;
        FloatTween Tween;
        std::function<void()> Callback;
    };
    TweenManager* Manager = nullptr;
    const void* Owner = nullptr;
    std::vector<Part> Parts;  // in time order
    // Parts not yet finished. It drops once for each part, together with setting Finished, and the
    // node can complete only at 0.
    size_t Remaining = 0;
    std::function<void()> OnComplete;
    double End = 0;
    double Elapsed = 0;
    bool Killed = false;  // killed or completed
};
}  // namespace detail

float Evaluate(Ease ease, float p) {
    p = std::clamp(p, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return p;
        case Ease::InQuad: return p * p;
        case Ease::OutQuad: return p * (2 - p);
        // Two parabolas that meet at 0.5: p = 0.25 gives 0.125, and p = 0.75 gives 1 - 0.5 * 0.5 /
        // 2 = 0.875.
        case Ease::InOutQuad: return p < 0.5f ? 2 * p * p : 1 - (2 - 2 * p) * (2 - 2 * p) / 2;
        case Ease::OutCubic: return 1 - (1 - p) * (1 - p) * (1 - p);
        case Ease::InQuart: return p * p * p * p;
        case Ease::OutQuart: return 1 - (1 - p) * (1 - p) * (1 - p) * (1 - p);
        case Ease::InCirc: return 1 - std::sqrt(1 - p * p);
        // The power alone would stop near 0.999 at p = 1, so the end is set to exactly 1.
        case Ease::OutExpo: return p >= 1 ? 1.0f : 1 - std::pow(2.0f, -10 * p);
        case Ease::OutElastic: {
            // At p = 1 the formula gives about 1.0005, so both ends are returned as they are.
            if (p <= 0 || p >= 1) return p;
            constexpr float period = 0.3f;
            constexpr float twoPi = 6.28318530718f;
            return std::pow(2.0f, -10 * p) * std::sin((p - period / 4) * twoPi / period) + 1;
        }
    }
    return p;
}

// --- Sequence -------------------------------------------------------------

Sequence& Sequence::Append(FloatTween tween) {
    // With the end at 0.5, a tween of 0.2 starts at 0.5 and Insert moves the end to 0.7.
    float at = end;
    return Insert(at, std::move(tween));
}

Sequence& Sequence::AppendInterval(float seconds) {
    // A zero or negative interval leaves the end alone, so the end never moves back.
    if (seconds > 0) end += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) { return InsertCallback(end, std::move(callback)); }

Sequence& Sequence::Insert(float at, FloatTween tween) {
    at = std::max(at, 0.0f);
    tween.Duration = std::max(tween.Duration, 0.0f);
    // A part inside the current span changes nothing: with the end at 1, a tween of 0.3 at 0.2
    // keeps it at 1.
    end = std::max(end, at + tween.Duration);
    parts.push_back({.At = at, .IsCallback = false, .Tween = std::move(tween), .Callback = {}});
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    at = std::max(at, 0.0f);
    end = std::max(end, at);
    parts.push_back({.At = at, .IsCallback = true, .Tween = {}, .Callback = std::move(callback)});
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    onComplete = std::move(callback);
    return *this;
}

// --- TweenHandle ----------------------------------------------------------

bool TweenHandle::Active() const {
    auto n = node.lock();
    return n && !n->Killed;
}

void TweenHandle::Kill() const {
    auto n = node.lock();
    if (!n || n->Killed) return;
    n->Killed = true;
    // During an update this does nothing, and the flagged node stays listed until Update has
    // finished its loop.
    n->Manager->CompactWhenIdle();
}

// --- TweenManager ---------------------------------------------------------

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenHandle TweenManager::Play(FloatTween tween, const void* owner) {
    // A lone tween is a sequence of one whose completion is the tween's own.
    auto done = std::move(tween.OnComplete);
    Sequence s;
    s.Append(std::move(tween));
    // Moved to the sequence because Advance marks the node killed before a sequence's completion
    // runs. The handle is then already inactive in the callback, which a part's own OnComplete
    // would not give.
    s.OnComplete(std::move(done));
    return Play(std::move(s), owner);
}

TweenHandle TweenManager::Play(Sequence sequence, const void* owner) {
    auto node = std::make_shared<detail::TweenNode>();
    node->Manager = this;
    node->Owner = owner;
    node->End = sequence.end;
    node->OnComplete = std::move(sequence.onComplete);
    // Advance stops at the first part that has not started, so it needs this order. Stability
    // keeps parts with the same start in the order they were added.
    std::stable_sort(sequence.parts.begin(), sequence.parts.end(),
                     [](const Sequence::Part& a, const Sequence::Part& b) { return a.At < b.At; });
    node->Parts.reserve(sequence.parts.size());
    for (auto& p : sequence.parts)
        node->Parts.push_back({.At = p.At,
                               .IsCallback = p.IsCallback,
                               .Finished = false,
                               .Tween = std::move(p.Tween),
                               .Callback = std::move(p.Callback)});
    node->Remaining = node->Parts.size();
    nodes.push_back(node);
    return TweenHandle(node);
}

// A null owner matches the tweens that were played without one, not all tweens.
void TweenManager::KillAll(const void* owner) {
    for (auto& n : nodes)
        if (n->Owner == owner) n->Killed = true;
    CompactWhenIdle();
}

void TweenManager::KillEverything() {
    for (auto& n : nodes) n->Killed = true;
    CompactWhenIdle();
}

void TweenManager::CompactWhenIdle() {
    // Erasing during an update would shift the indices Update walks by and could destroy the node
    // whose callback is running.
    if (!updating) std::erase_if(nodes, [](const auto& n) { return n->Killed; });
}

void TweenManager::Update(float deltaTime) {
    // A callback that calls Update returns here at once. A nested pass would refill the events
    // list that the outer Advance is still iterating.
    if (updating) return;
    // A delta of 0 still runs the advance, so callbacks at time 0 fire even then.
    const double dt = std::isfinite(deltaTime) && deltaTime > 0 ? deltaTime : 0.0;
    updating = true;
    // Taken before the loop, so tweens played by callbacks land beyond it and wait for the next
    // Update.
    const size_t count = nodes.size();
    for (size_t i = 0; i < count; ++i) {
        // The list only grows while updating, and it holds the node alive.
        auto& node = *nodes[i];
        if (node.Killed) continue;
        try {
            // An exception ends this node alone; the loop goes on with the others and still
            // reaches the reset of updating.
            if (!Advance(node, dt)) node.Killed = true;
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in tween callback: ") + e.what());
            node.Killed = true;
        } catch (...) {
            Log::Error("Exception in tween callback: unknown exception");
            node.Killed = true;
        }
    }
    updating = false;
    CompactWhenIdle();
}

// Returns whether the node goes on after this advance.
namespace {
// A tween's end as the sequence worked it out, in float: a callback appended
// after it is then at the very same time, and runs after its last report.
double endOf(const detail::TweenNode::Part& part) {
    return static_cast<double>(static_cast<float>(part.At) + part.Tween.Duration);
}
}  // namespace

// Works in two passes: it collects the due parts with their times, then runs them in time order.
// Nothing is called while collecting, so a callback can't disturb the choice of parts.
bool TweenManager::Advance(detail::TweenNode& node, double dt) {
    node.Elapsed += dt;
    const double now = node.Elapsed + TimeSlack;
    // What happens in this advance, by when it happens: a callback at its
    // time, a tween's last report at its end, other reports at the time reached.
    events.clear();
    for (size_t i = 0; i < node.Parts.size(); ++i) {
        const auto& part = node.Parts[i];
        if (part.Finished) continue;
        if (now < part.At) break;  // parts are in order of their start
        // For a tween from 0 to 0.3 and a callback at 0.2, an advance to 0.25 sorts the callback
        // (0.2) before the report (0.25). An advance straight to 0.5 sorts it before the tween's
        // last report (0.3).
        const double at = part.IsCallback ? part.At : std::min(endOf(part), node.Elapsed);
        events.emplace_back(at, i);
    }
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, index] : events) {
        // An earlier callback in this same advance may have killed the node; the events left are
        // then dropped.
        if (node.Killed) return false;
        auto& part = node.Parts[index];
        if (part.IsCallback) {
            part.Finished = true;
            --node.Remaining;
            if (part.Callback) part.Callback();
            continue;
        }
        const auto& t = part.Tween;
        // A tween of zero duration ends where it starts, so it takes this branch and never reaches
        // the division below.
        if (now >= endOf(part)) {
            part.Finished = true;
            --node.Remaining;
            // Passes To itself instead of interpolating, so no rounding shows in the last value.
            if (t.OnUpdate) t.OnUpdate(t.To);
            // OnUpdate may have killed the node just now, and a kill must not fire the completion.
            if (t.OnComplete && !node.Killed) t.OnComplete();
        } else if (t.OnUpdate) {
            // For a start of 1 and a duration of 2, Elapsed 1.5 gives p = 0.25. The slack can let
            // a tween in slightly before its start; Evaluate clamps the negative p to 0.
            const auto p = static_cast<float>((node.Elapsed - part.At) / t.Duration);
            t.OnUpdate(t.From + (t.To - t.From) * Evaluate(t.Easing, p));
        }
    }
    if (node.Killed) return false;
    // All parts can be done before the end, as when the sequence closes with an interval, so the
    // time is checked as well.
    if (node.Remaining > 0 || now < node.End) return true;
    node.Killed = true;  // completed: no longer active while its callback runs
    if (node.OnComplete) node.OnComplete();
    return false;
}

size_t TweenManager::Count() const {
    // Killed nodes can still be listed during an update, so the list's size would count too many.
    return static_cast<size_t>(std::count_if(nodes.begin(), nodes.end(), [](const auto& n) { return !n->Killed; }));
}

size_t TweenManager::Count(const void* owner) const {
    return static_cast<size_t>(
        std::count_if(nodes.begin(), nodes.end(), [owner](const auto& n) { return !n->Killed && n->Owner == owner; }));
}

}  // namespace engine
