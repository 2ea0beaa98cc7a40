#pragma once
// A scene component. Awake runs when it is added; OnEnable right after it, and
// again whenever the component becomes enabled on an object that is active in
// the hierarchy (OnDisable when that ends, and before OnDestroy); Start runs
// on the next frame, before its first Update; Update runs once per frame while
// the component is enabled and its object active in the hierarchy. Start
// waits while the component is disabled or its object inactive. Destroying is
// deferred to the end of the frame: from the request on, the component gets
// no more calls and GetComponent skips it; at the end of the frame OnDisable
// (when it was enabled) and OnDestroy run, then its routines and tweens stop.
//
// `Enabled` reads like a flag; assigning it switches the component on or off
// at once, with OnEnable or OnDisable, as the engine's property does.
#include <memory>

#include "engine/Routine.h"

namespace engine {

class GameObject;
class Engine;
class Component;

class EnabledFlag {
public:
    explicit EnabledFlag(Component* owner, bool value = true) : owner(owner), value(value) {}
    EnabledFlag(const EnabledFlag&) = delete;
    EnabledFlag& operator=(const EnabledFlag& o) { return *this = static_cast<bool>(o); }
    EnabledFlag& operator=(bool v);
    operator bool() const { return value; }

private:
    Component* owner;
    bool value;
};

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float /*deltaTime*/) {}
    virtual void OnDisable() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}
    // The object was given another parent.
    virtual void OnTransformParentChanged() {}

    // A copy of this component's settings for a copy of its object
    // (Engine::Instantiate), or null when it is not copied. Copies keep
    // references to other objects as they are.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    GameObject& gameObject() const { return *owner; }
    Engine& engine() const;
    EnabledFlag Enabled{this};
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const { return enabledActive; }
    bool Started() const { return started; }
    // Destroy has been asked for (it may not have happened yet).
    bool Destroyed() const { return destroyed; }

    // Starts a routine owned by this component (it runs at once up to its
    // first co_await).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    // For Clone: copies the settings a derived class declares; the copy
    // belongs to no object yet.
    Component(const Component& o) : Enabled(this, o.Enabled) {}

private:
    friend class GameObject;
    friend class Engine;
    friend class EnabledFlag;
    GameObject* owner = nullptr;
    bool awake = false;          // Awake has run
    bool enabledActive = false;  // OnEnable has run, OnDisable not since
    bool started = false;
    bool destroyed = false;  // asked for
    bool finished = false;   // OnDestroy has run
};

// Clone for a component whose settings copy as they are.
template <class T>
std::unique_ptr<Component> CloneOf(const T& original) {
    return std::unique_ptr<Component>(new T(original));
}

}  // namespace engine
