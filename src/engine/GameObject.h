#pragma once
// A scene object: a name, an active flag, its place in the hierarchy, a
// transform (local position, scale and rotation), and its components.
//
// Hierarchy: an object has at most one parent and keeps its children in
// order (the sibling index). An object is active in the hierarchy when it and
// all its ancestors are active; only then do its components run. Destroying
// an object destroys its children with it.
//
// Transform: the local values are relative to the parent. The world values
// compose translation, scale and the rotation about the screen axis (z);
// rotations about x and y are kept but not composed (the interface is flat).
//
// `Active` reads like a flag; assigning it is SetActive, which calls OnEnable
// or OnDisable at once on every component whose state it changes.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Geometry.h"

namespace engine {

class Engine;
class GameObject;

class ActiveFlag {
public:
    explicit ActiveFlag(GameObject* owner) : owner(owner) {}
    ActiveFlag(const ActiveFlag&) = delete;
    ActiveFlag& operator=(const ActiveFlag&) = delete;
    ActiveFlag& operator=(bool v);
    operator bool() const { return value; }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner;
    bool value = true;
};

class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    Engine& GetEngine() const { return *engine; }
    // The scene the object belongs to (the engine's scene when it was made).
    const std::string& Scene() const { return scene; }

    // ---- activity ------------------------------------------------------------
    ActiveFlag Active{this};
    void SetActive(bool active) { Active = active; }
    bool ActiveSelf() const { return Active; }
    bool ActiveInHierarchy() const;

    // ---- hierarchy -----------------------------------------------------------
    GameObject* Parent() const { return parent; }
    const std::vector<GameObject*>& Children() const { return children; }
    // Makes this object the last child of `newParent` (null: a root object).
    // With worldPositionStays the world position, scale and rotation stay as
    // they were and the local values change; without, the local values stay.
    // A parent that is this object or one of its descendants is refused.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A descendant by a path of child names ("Footer/Button"), inactive ones
    // included; null when there is none.
    GameObject* FindChild(std::string_view path) const;
    bool IsChildOf(const GameObject& ancestor) const;
    GameObject& Root();

    // ---- transform -----------------------------------------------------------
    Vector3 LocalPosition;
    Vector3 LocalScale{1, 1, 1};
    // Degrees.
    Vector3 LocalEulerAngles;
    Vector3 WorldPosition() const;
    void SetWorldPosition(Vector3 world);
    Vector3 LossyScale() const;
    // Degrees about the screen axis, the parents' included.
    float WorldRotationZ() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // ---- components ----------------------------------------------------------
    // Adds a component and runs its Awake at once (then OnEnable when the
    // object is active in the hierarchy). A component added to an object being
    // destroyed is destroyed with it.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (!c->destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T, class... Args>
    T& GetOrAddComponent(Args&&... args) {
        if (T* t = GetComponent<T>()) return *t;
        return AddComponent<T>(std::forward<Args>(args)...);
    }
    // This object first, then its descendants depth first; objects that are
    // not active in the hierarchy are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* child : children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        collect(found, includeInactive);
        return found;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* at = this; at; at = at->parent)
            if (T* t = at->GetComponent<T>()) return t;
        return nullptr;
    }
    // Destroys one component at the end of this frame (OnDestroy runs then);
    // see Engine::Destroy.
    void DestroyComponent(Component& c);
    // Destroy has been asked for (it may not have happened yet).
    bool Destroyed() const { return destroyed; }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend class Engine;
    friend class ActiveFlag;
    void Attach(std::unique_ptr<Component> c);
    void detach();
    template <class T>
    void collect(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : components)
            if (!c->destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        for (GameObject* child : children) child->collect(found, includeInactive);
    }

    Engine* engine;
    std::string name;
    std::string scene;
    GameObject* parent = nullptr;
    std::vector<GameObject*> children;
    std::vector<std::unique_ptr<Component>> components;
    bool destroyed = false;
};

}  // namespace engine
