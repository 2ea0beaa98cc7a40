/*
 * Runs the scene: owns the game objects, takes their components from Awake to OnDestroy, and steps
 * routines, HTTP and tweens once a frame. Component callbacks run inside a CallScope, which raises
 * callDepth; Destroy and DestroyComponent then only mark and queue, and FlushDestroys later runs
 * the last callbacks and frees the memory. That delay lets the loops here hold plain pointers
 * while callbacks create and destroy things. A new component enters through Register, and Frame
 * later finds it by its unset started flag.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/Log.h"

namespace engine {

namespace {

// The engine made last. A second engine takes this over, and destroying that one leaves null, not
// the first.
Engine* current = nullptr;

// A component's failure is its own: log it and go on with the frame.
template <class F>
void Call(Component& c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + what + " of " + c.gameObject().Name() + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("Exception in ") + what + " of " + c.gameObject().Name() + ": unknown exception");
    }
}

}  // namespace

// ownClock is declared before routines in the class, so it is already built when routines takes
// its pointer. Swapping the two members would break this.
Engine::Engine(Clock* c)
    : clock(c), ownClock(c ? nullptr : std::make_unique<SystemClock>()), routines(c ? c : ownClock.get()) {
    if (!clock) clock = ownClock.get();
    current = this;
}

// The scope keeps each Destroy in the loop queued; without it the first would flush at once and
// erase from the vector being walked. The flush then calls OnDestroy while routines and tweens
// still exist, and the second StopEverything ends what those callbacks started.
Engine::~Engine() {
    {
        CallScope scope(*this);
        routines.StopEverything();
        for (auto& go : objects) Destroy(*go);
    }
    FlushDestroys();
    routines.StopEverything();
    tweens.KillEverything();
    components.clear();
    objects.clear();
    if (current == this) current = nullptr;
}

Engine* Engine::Instance() { return current; }

GameObject& Engine::CreateGameObject(std::string name, GameObject* parent) {
    objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& go = *objects.back();
    if (parent) go.SetParent(parent, false);
    return go;
}

GameObject& Engine::Instantiate(const GameObject& original, GameObject* parent) {
    // The whole copy stands before any copied component wakes up.
    std::vector<std::pair<GameObject*, std::unique_ptr<Component>>> pending;
    // The lambda gets itself as self so that it can recurse. Components are cloned in tree order,
    // an object's own before its children's, and they wake in that order.
    auto copyTree = [&](auto& self, const GameObject& from, GameObject* to) -> GameObject& {
        objects.push_back(std::make_unique<GameObject>(*this, from.Name()));
        GameObject& copy = *objects.back();
        copy.scene = from.scene;
        // Set past ActiveFlag's assignment, which would call RefreshEnabled on a half-built copy.
        copy.Active.value = from.Active.value;
        copy.LocalPosition = from.LocalPosition;
        copy.LocalScale = from.LocalScale;
        copy.LocalEulerAngles = from.LocalEulerAngles;
        if (to) {
            copy.parent = to;
            to->children.push_back(&copy);
        }
        for (const auto& c : from.components)
            if (!c->destroyed)
                if (auto clone = c->Clone()) pending.emplace_back(&copy, std::move(clone));
        for (const GameObject* child : from.children)
            if (!child->destroyed) self(self, *child, &copy);
        return copy;
    };
    GameObject& root = copyTree(copyTree, original, parent);
    for (auto& [go, component] : pending) go->Attach(std::move(component));
    if (parent) ParentChanged(root);
    return root;
}

GameObject* Engine::Find(const std::string& name) const {
    for (auto& go : objects)
        if (!go->destroyed && go->Name() == name) return go.get();
    return nullptr;
}

void Engine::Register(Component& c) {
    components.push_back(&c);
    {
        CallScope scope(*this);
        Call(c, "Awake", [&] { c.Awake(); });
        // Set only after Awake has returned or thrown. Until then RefreshEnabled finds the
        // component not wanted, so no call of it from within Awake can run OnEnable early.
        c.awake = true;
        RefreshEnabled(c);
    }
    if (c.owner->destroyed) Doom(c);  // goes with its object, never at once
}

void Engine::RefreshEnabled(Component& c) {
    const bool want = c.awake && !c.destroyed && c.Enabled && c.owner->ActiveInHierarchy();
    if (want == c.enabledActive) return;
    // Holds what the component was last told. It changes before the callback, so a nested refresh
    // compares with the new state and does not repeat the call.
    c.enabledActive = want;
    CallScope scope(*this);
    if (want) Call(c, "OnEnable", [&] { c.OnEnable(); });
    else Call(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::RefreshEnabled(GameObject& go) {
    // While the scope is open, a destroy from a callback is only queued, so the copied pointers
    // stay valid.
    CallScope scope(*this);
    // Copies: a callback may add components or children.
    std::vector<Component*> own;
    for (auto& c : go.components) own.push_back(c.get());
    for (Component* c : own) RefreshEnabled(*c);
    const std::vector<GameObject*> kids = go.children;
    for (GameObject* child : kids) RefreshEnabled(*child);
}

// Activity is settled through the whole subtree first, so a component that hears of its new parent
// has already had its OnEnable or OnDisable.
void Engine::ParentChanged(GameObject& go) {
    CallScope scope(*this);
    RefreshEnabled(go);
    auto tell = [&](auto& self, GameObject& at) -> void {
        std::vector<Component*> own;
        for (auto& c : at.components) own.push_back(c.get());
        for (Component* c : own)
            if (!c->destroyed) Call(*c, "OnTransformParentChanged", [&] { c->OnTransformParentChanged(); });
        const std::vector<GameObject*> kids = at.children;
        for (GameObject* child : kids) self(self, *child);
    };
    tell(tell, go);
}

void Engine::Destroy(GameObject& go) {
    if (go.engine != this || go.destroyed) return;
    DoomTree(go);
    if (callDepth == 0) FlushDestroys();
}

// Marks the whole subtree now, though its callbacks come later: Find and the frame loops skip it
// from here on. The early return keeps an object from being queued twice.
void Engine::DoomTree(GameObject& go) {
    if (go.destroyed) return;
    go.destroyed = true;
    doomedObjects.push_back(&go);
    for (auto& c : go.components) Doom(*c);
    for (GameObject* child : go.children) DoomTree(*child);
}

void Engine::AtEndOfFrame(std::function<void()> fn, const void* owner) {
    if (fn) endOfFrame.emplace_back(owner, std::move(fn));
}

void Engine::RunEndOfFrame() {
    CallScope scope(*this);
    // What is queued while these run waits for the next frame.
    auto batch = std::move(endOfFrame);
    endOfFrame.clear();
    for (auto& [owner, fn] : batch) {
        // Looked up anew for each entry, since an earlier fn may have destroyed this owner.
        // Components still waiting in doomed are found here; Finish has already erased the entries
        // of those that are done.
        if (owner && std::find_if(doomed.begin(), doomed.end(), [o = owner](Component* c) { return c == o; }) !=
                         doomed.end())
            continue;
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception at the end of the frame: ") + e.what());
        } catch (...) {
            Log::Error("Exception at the end of the frame: unknown exception");
        }
    }
}

void Engine::DestroyComponent(Component& c) {
    if (c.owner->engine != this || c.destroyed) return;
    Doom(c);
    if (callDepth == 0) FlushDestroys();
}

void Engine::Doom(Component& c) {
    if (c.destroyed) return;
    c.destroyed = true;
    doomed.push_back(&c);
}

// The last calls a component gets; finished then lets FlushDestroys free it. Queue entries,
// routines and tweens are removed after the callbacks, so what OnDisable or OnDestroy starts under
// this owner goes too.
void Engine::Finish(Component& c) {
    c.finished = true;
    if (c.enabledActive) {
        c.enabledActive = false;
        Call(c, "OnDisable", [&] { c.OnDisable(); });
    }
    Call(c, "OnDestroy", [&] { c.OnDestroy(); });
    std::erase_if(endOfFrame, [&](const auto& e) { return e.first == &c; });
    routines.StopAll(&c);
    tweens.KillAll(&c);
}

// Works in two phases: callbacks until both queues are empty, then memory. Nothing is freed in the
// first, so an OnDestroy can still reach other objects dying in the same pass.
void Engine::FlushDestroys() {
    if (flushing) return;
    flushing = true;
    bool any = false;
    {
        // OnDestroy may destroy more: those are done in this same pass.
        CallScope scope(*this);
        while (!doomed.empty() || !doomedObjects.empty()) {
            any = true;
            auto batch = std::move(doomed);
            doomed.clear();
            for (Component* c : batch) Finish(*c);
            auto gone = std::move(doomedObjects);
            doomedObjects.clear();
            for (GameObject* go : gone) {
                routines.StopAll(go);
                tweens.KillAll(go);
            }
        }
    }
    if (any) {
        for (auto& go : objects)
            if (go->destroyed) {
                // A dead child must leave the list of a parent that lives on. If the parent is
                // dead too, its list is cleared by this same loop.
                if (go->parent && !go->parent->destroyed) go->detach();
                go->children.clear();
            }
        // The plain pointers go first: this test reads through them, and the next line frees what
        // they point to.
        std::erase_if(components, [](Component* c) { return c->finished; });
        for (auto& go : objects) std::erase_if(go->components, [](const auto& c) { return c->finished; });
        std::erase_if(objects, [](const auto& go) { return go->destroyed; });
    }
    flushing = false;
}

void Engine::Frame(float dt) {
    if (inFrame) {
        Log::Error("Engine::Frame called during a frame; ignored");
        return;
    }
    // NaN becomes 0 as well. With dt 0.02 and a time scale of 0.5, deltaTime is 0.02 and time
    // grows by 0.01.
    deltaTime = std::isfinite(dt) && dt > 0 ? dt : 0.0f;
    time += DeltaTime();
    ++frameCount;
    routines.BeginFrame(DeltaTime());
    inFrame = true;
    {
        CallScope scope(*this);
        // 1. Start. Components added from here on wait for the next frame.
        const size_t count = components.size();
        // Walked by index because a Start may add components and make the vector reallocate.
        // Destroys stay queued, so the first count entries keep their places.
        for (size_t i = 0; i < count; ++i) {
            Component& c = *components[i];
            if (c.started || c.destroyed || !c.Enabled || !c.owner->ActiveInHierarchy()) continue;
            c.started = true;
            Call(c, "Start", [&] { c.Start(); });
        }
        // 2. Update, only what has started (so never before Start).
        const float scaled = DeltaTime();
        for (size_t i = 0; i < count; ++i) {
            Component& c = *components[i];
            if (!c.started || c.destroyed || !c.Enabled || !c.owner->ActiveInHierarchy()) continue;
            Call(c, "Update", [&] { c.Update(scaled); });
        }
        // 3-5.
        routines.Step();
        http.Poll();
        tweens.Update(scaled);
    }
    // 6.
    RunEndOfFrame();
    // 7.
    FlushDestroys();
    // Cleared after the flush, so an OnDestroy that calls Frame is refused too.
    inFrame = false;
}

void Engine::SetTimeScale(float scale) {
    // Zero is let through: frames go on and Update is still called, with a delta of 0.
    if (!std::isfinite(scale) || scale < 0) {
        Log::Warning("Time scale " + std::to_string(scale) + " refused; it stays " + std::to_string(timeScale));
        return;
    }
    timeScale = scale;
}

// The size is read again on each turn, so a component added by a handler gets the event too.
// Enabled is not looked at: a disabled component on an active object is told as well.
void Engine::SendApplicationPause(bool paused) {
    CallScope scope(*this);
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (c.destroyed || !c.owner->ActiveInHierarchy()) continue;
        Call(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
    }
}

void Engine::SendApplicationFocus(bool focused) {
    CallScope scope(*this);
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (c.destroyed || !c.owner->ActiveInHierarchy()) continue;
        Call(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(focused); });
    }
}

void Engine::SendApplicationQuit() {
    CallScope scope(*this);
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (c.destroyed || !c.owner->ActiveInHierarchy()) continue;
        Call(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); });
    }
}

RoutineHandle Engine::StartRoutine(Routine routine, const void* owner) {
    // The routine's first stretch runs inside Start, so it counts as a callback: a Destroy from it
    // is queued, and the end of this scope does not flush it.
    CallScope scope(*this);
    return routines.Start(std::move(routine), owner);
}

void Engine::StopRoutine(const RoutineHandle& handle) { routines.Stop(handle); }
void Engine::StopAllRoutines(const void* owner) { routines.StopAll(owner); }
size_t Engine::RunningRoutines() const { return routines.Count(); }

// --- Time -----------------------------------------------------------------

float Time::deltaTime() { return current ? current->DeltaTime() : 0.0f; }
float Time::unscaledDeltaTime() { return current ? current->UnscaledDeltaTime() : 0.0f; }
double Time::realtimeSinceStartup() { return current ? current->GetClock().RealtimeSinceStartup() : 0.0; }
double Time::time() { return current ? current->Time() : 0.0; }
long long Time::frameCount() { return current ? current->FrameCount() : 0; }

}  // namespace engine
