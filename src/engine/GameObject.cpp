#include "engine/GameObject.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name) : engine(&engine), name(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.owner = this;
    components.push_back(std::move(c));
    engine->Register(ref);
}

void GameObject::DestroyComponent(Component& c) {
    if (c.owner != this) {
        Log::Warning("DestroyComponent: the component belongs to another object than \"" + name + "\"");
        return;
    }
    engine->DestroyComponent(c);
}

}  // namespace engine
