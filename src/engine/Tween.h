#pragma once
// Time-stepped float tweens and sequences. The engine owns one TweenManager
// and advances it with the frame's scaled delta after the routines and HTTP.
//
//   tweens.Play({.From = 0, .To = 1, .Duration = 0.3f, .OnUpdate = [&](float v) { alpha = v; }});
//   tweens.Play(Sequence()
//                   .Append({.From = 1, .To = 1.2f, .Duration = 0.1f, .OnUpdate = setScale})
//                   .AppendInterval(0.5f)
//                   .AppendCallback([&] { Land(); })
//                   .InsertCallback(0.05f, [&] { Sparkle(); })
//                   .OnComplete([&] { Done(); }),
//               owner);
//
// Time runs from the first advance after Play. A tween reports its value each
// advance while its span overlaps the time reached, and reports exactly To in
// the advance that reaches its end. A callback at time t fires once, in the
// advance where the sequence's time reaches t (callbacks at 0 fire in the
// first advance). Within one advance, what happens is handled in time order:
// a callback at its time, a tween's last report at its end, a running tween's
// report at the time reached (ties: the earlier start first, then as added).
// OnComplete fires once, in the advance that reaches the end; the tween or
// sequence is then gone. Killing never fires callbacks. Callbacks may play
// and kill tweens, their own included; an exception from one is logged and
// kills that tween.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Penner's easings: the power curves, the circle, the exponential and the
// elastic overshoot (amplitude 1, period 0.3).
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InQuart, OutQuart, InCirc, OutExpo, OutElastic };

// Eased progress for p in [0, 1].
float Evaluate(Ease ease, float p);

struct FloatTween {
    float From = 0;
    float To = 0;
    float Duration = 0;
    std::function<void(float)> OnUpdate{};
    std::function<void()> OnComplete{};
    Ease Easing = Ease::Linear;
};

class Sequence {
public:
    // Adds at the end of the sequence; the end moves by the tween's duration.
    Sequence& Append(FloatTween tween);
    Sequence& AppendInterval(float seconds);
    // Adds a callback at the current end (the end does not move).
    Sequence& AppendCallback(std::function<void()> callback);
    // Adds at a fixed time; the end moves out when the part reaches past it.
    Sequence& Insert(float at, FloatTween tween);
    Sequence& InsertCallback(float at, std::function<void()> callback);
    Sequence& OnComplete(std::function<void()> callback);

    float Duration() const { return end; }

private:
    friend class TweenManager;
    struct Part {
        float At = 0;
        bool IsCallback = false;
        FloatTween Tween;              // when not a callback
        std::function<void()> Callback;
    };
    std::vector<Part> parts;
    std::function<void()> onComplete;
    float end = 0;
};

namespace detail {
struct TweenNode;
}

// Tells whether a played tween or sequence still runs, and kills it.
class TweenHandle {
public:
    TweenHandle() = default;
    bool Active() const;
    void Kill() const;

private:
    friend class TweenManager;
    explicit TweenHandle(std::weak_ptr<detail::TweenNode> n) : node(std::move(n)) {}
    std::weak_ptr<detail::TweenNode> node;
};

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Owner: any pointer, for KillAll(owner); nullptr for none.
    TweenHandle Play(FloatTween tween, const void* owner = nullptr);
    TweenHandle Play(Sequence sequence, const void* owner = nullptr);

    void Kill(const TweenHandle& handle) { handle.Kill(); }
    void KillAll(const void* owner);
    void KillEverything();

    // Advances every tween played before this call; negative or non-finite
    // deltas count as 0.
    void Update(float deltaTime);

    // Tweens and sequences still running (all, or of one owner).
    size_t Count() const;
    size_t Count(const void* owner) const;

private:
    friend class TweenHandle;
    bool Advance(detail::TweenNode& node, double deltaTime);
    void CompactWhenIdle();
    std::vector<std::shared_ptr<detail::TweenNode>> nodes;
    std::vector<std::pair<double, size_t>> events;  // reused by Advance
    bool updating = false;
};

}  // namespace engine
