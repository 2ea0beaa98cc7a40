#pragma once
// A scene object: a name, an active flag, a position, and its components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Component.h"

namespace engine {

class Engine;

struct Vector3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vector3&) const = default;
};

class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name; }
    Engine& GetEngine() const { return *engine; }
    bool Active = true;
    Vector3 Position;

    // Adds a component and runs its Awake at once. A component added to an
    // object being destroyed is destroyed with it.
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
    // Destroys one component at the end of this frame (OnDestroy runs then);
    // see Engine::Destroy.
    void DestroyComponent(Component& c);
    // Destroy has been asked for (it may not have happened yet).
    bool Destroyed() const { return destroyed; }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend class Engine;
    void Attach(std::unique_ptr<Component> c);
    Engine* engine;
    std::string name;
    std::vector<std::unique_ptr<Component>> components;
    bool destroyed = false;
};

}  // namespace engine
