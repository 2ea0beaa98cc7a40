#pragma once
// A scene component. Awake runs when it is added; Start runs on the next frame,
// before its first Update; Update runs once per frame while the component and
// its object are active. Start waits while the component is disabled or its
// object inactive. Destroying is deferred to the end of the frame: from the
// request on, the component gets no more calls and GetComponent skips it; at
// the end of the frame OnDestroy runs, then its routines and tweens stop.
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Engine;

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update(float /*deltaTime*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

    GameObject& gameObject() const { return *owner; }
    Engine& engine() const;
    bool Enabled = true;
    bool Started() const { return started; }
    // Destroy has been asked for (it may not have happened yet).
    bool Destroyed() const { return destroyed; }

    // Starts a routine owned by this component (it runs at once up to its
    // first co_await).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner = nullptr;
    bool started = false;
    bool destroyed = false;  // asked for
    bool finished = false;   // OnDestroy has run
};

}  // namespace engine
