#pragma once
// The engine stand-in: scene objects, the frame loop, routines, HTTP polling and
// tweens, on an injectable clock. One engine is current at a time (Instance()),
// set by the constructor and cleared by the destructor.
//
// Frame(dt), in this order:
//   1. Start every component added since the last frame (a disabled one, or
//      one on an inactive object, starts once it is enabled and active);
//   2. Update every started, enabled component of an active object, in the
//      order they were added;
//   3. step routines;
//   4. poll HTTP;
//   5. advance tweens;
//   6. run what waits for the end of the frame (AtEndOfFrame);
//   7. destroy what was destroyed during the frame.
// Step 1 starts only components that were there when the frame began, so a
// component added during a frame starts on the next one and is never updated
// before its Start. Objects and components may be created and destroyed from
// any callback: destroys are queued and done in step 7.
//
// The application events go to the live components of active objects, in the
// order they were added. Exceptions thrown by component callbacks are logged
// as errors and do not stop the frame. Destroying the engine destroys every
// object as at the end of a frame (OnDestroy runs), then every routine and
// tween: what components use must outlive the engine.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace engine {

class Engine {
public:
    // The engine uses the clock given (not owned), or a SystemClock of its own.
    explicit Engine(Clock* clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Instance();

    // The scene new objects belong to.
    std::string SceneName = "Main";

    // A new object, a root or the last child of `parent`.
    GameObject& CreateGameObject(std::string name, GameObject* parent = nullptr);
    GameObject* Find(const std::string& name) const;
    // A copy of `original` and its descendants: names, activity, local
    // transforms, and every component that copies (Component::Clone), Awake
    // and OnEnable running once the whole copy stands. The copy is a root, or
    // the last child of `parent`, with the original's local values.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Destroyed at the end of the frame. Called from outside the engine (not
    // from a callback, a routine or a tween), it happens at once; asked for
    // from inside one outside a frame (an Awake, a routine's first run), at
    // the end of the next frame.
    void Destroy(GameObject& go);

    // A negative or non-finite delta counts as 0. Not re-entrant: a Frame
    // called from inside a frame is refused with an error.
    void Frame(float deltaTime);

    // Runs fn once at the end of the current frame (after the tweens), or of
    // the next one when called outside a frame. Dropped when the owner (a
    // component) is destroyed first.
    void AtEndOfFrame(std::function<void()> fn, const void* owner = nullptr);

    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    // Calls OnApplicationQuit on the components; the host then ends.
    void SendApplicationQuit();

    // Routines with an owner (any pointer; nullptr for none). A routine runs at
    // once up to its first co_await (see Routine.h). Routines and tweens owned
    // by a component or object stop when it is destroyed.
    RoutineHandle StartRoutine(Routine routine, const void* owner = nullptr);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines(const void* owner);
    size_t RunningRoutines() const;

    Clock& GetClock() const { return *clock; }
    HttpClient& Http() { return http; }
    TweenManager& Tweens() { return tweens; }

    // Frame time.
    float DeltaTime() const { return deltaTime * timeScale; }
    float UnscaledDeltaTime() const { return deltaTime; }
    float TimeScale() const { return timeScale; }
    // A negative or non-finite scale is refused with a warning.
    void SetTimeScale(float scale);
    // Scaled seconds since the first frame.
    double Time() const { return time; }
    long long FrameCount() const { return frameCount; }

    // For counts and tests; start routines through StartRoutine.
    RoutineScheduler& Routines() { return routines; }

private:
    friend class GameObject;
    friend class ActiveFlag;
    friend class EnabledFlag;
    // Engine code calling into components: destroys wait until it has ended.
    struct CallScope {
        explicit CallScope(Engine& e) : engine(e) { ++engine.callDepth; }
        ~CallScope() { --engine.callDepth; }
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;
        Engine& engine;
    };
    void Register(Component& c);
    // Calls OnEnable or OnDisable where the state changed.
    void RefreshEnabled(Component& c);
    void RefreshEnabled(GameObject& go);
    void ParentChanged(GameObject& go);
    void DoomTree(GameObject& go);
    void RunEndOfFrame();
    void DestroyComponent(Component& c);
    void Doom(Component& c);
    void FlushDestroys();
    void Finish(Component& c);

    Clock* clock;
    std::unique_ptr<Clock> ownClock;
    std::vector<std::unique_ptr<GameObject>> objects;
    // Every live component in the order added: the order of Start and Update.
    std::vector<Component*> components;
    std::vector<Component*> doomed;
    std::vector<GameObject*> doomedObjects;
    std::vector<std::pair<const void*, std::function<void()>>> endOfFrame;
    int callDepth = 0;
    bool flushing = false;
    RoutineScheduler routines;
    HttpClient http;
    TweenManager tweens;
    float deltaTime = 0;
    float timeScale = 1;
    double time = 0;
    long long frameCount = 0;
    bool inFrame = false;
};

// Static shortcuts onto the current engine, for code that has no engine at hand.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static double realtimeSinceStartup();
    static double time();
    static long long frameCount();
};

}  // namespace engine
