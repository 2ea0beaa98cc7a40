/*
 * Keeps the object tree and its transforms: each object stores local values, and world values are
 * worked out on demand by walking up the parents. Rotation counts about the z axis only, and
 * scales multiply axis by axis. Changes that can affect activity or parentage are handed to the
 * Engine, which makes the component callbacks. The tree holds plain pointers, so parent and
 * children must be changed together.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Turns x towards y: (1, 0) by 90 degrees gives (0, 1). z is kept.
Vector3 rotateZ(Vector3 v, float degrees) {
    if (degrees == 0) return v;
    const double r = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    return {static_cast<float>(c * v.x - s * v.y), static_cast<float>(s * v.x + c * v.y), v.z};
}

// An axis scaled to 0 has no inverse; 0 stands in, so no infinity or NaN from a zero divisor
// enters a transform.
float divided(float a, float b) { return b == 0 ? 0.0f : a / b; }

}  // namespace

ActiveFlag& ActiveFlag::operator=(bool v) {
    if (value == v) return *this;
    // Stored before the refresh, which reads it through ActiveInHierarchy.
    value = v;
    owner->engine->RefreshEnabled(*owner);
    return *this;
}

GameObject::GameObject(Engine& engine, std::string name)
    : engine(&engine), name(std::move(name)), scene(engine.SceneName) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* at = this; at; at = at->parent)
        if (!at->Active) return false;
    return true;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // Must be set before Register, which runs Awake and reads the owner.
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

// ---- hierarchy ---------------------------------------------------------------

void GameObject::detach() {
    if (!parent) return;
    std::erase(parent->children, this);
    parent = nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == this || (newParent && newParent->IsChildOf(*this))) {
        Log::Warning("SetParent: \"" + name + "\" cannot become a child of itself or of its descendants");
        return;
    }
    if (newParent && newParent->engine != engine) {
        Log::Warning("SetParent: \"" + name + "\" and its new parent belong to different engines");
        return;
    }
    // World values are read while the old parent still applies; after detach they would be lost.
    // Moving world x 10 under an unrotated parent at x 4 with scale 2 gives local x (10 - 4) / 2 =
    // 3.
    const Vector3 world = WorldPosition();
    const Vector3 scale = LossyScale();
    const float rotation = WorldRotationZ();
    const bool changed = newParent != parent;
    detach();
    parent = newParent;
    if (parent) parent->children.push_back(this);
    if (worldPositionStays) {
        const Vector3 parentScale = parent ? parent->LossyScale() : Vector3{1, 1, 1};
        LocalPosition = parent ? parent->InverseTransformPoint(world) : world;
        LocalScale = {divided(scale.x, parentScale.x), divided(scale.y, parentScale.y),
                      divided(scale.z, parentScale.z)};
        LocalEulerAngles.z = rotation - (parent ? parent->WorldRotationZ() : 0.0f);
    }
    // Comes last, so callbacks see the final transform. Setting the same parent again only moves
    // the object to the last place, with no callback.
    if (changed) engine->ParentChanged(*this);
}

int GameObject::SiblingIndex() const {
    if (!parent) return 0;
    auto it = std::find(parent->children.begin(), parent->children.end(), this);
    return static_cast<int>(it - parent->children.begin());
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& siblings = parent->children;
    std::erase(siblings, this);
    // The index counts the siblings without this object: in A, B, C, moving A to 1 gives B, A, C.
    const int at = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + at, this);
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(parent ? static_cast<int>(parent->children.size()) : 0); }

void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// Takes the first live child of each name and does not go back: if two children are called "a" and
// only the second has "b", "a/b" finds nothing. An empty path gives null.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (GameObject* child : at->children)
            if (!child->destroyed && child->name == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* at = parent; at; at = at->parent)
        if (at == &ancestor) return true;
    return false;
}

GameObject& GameObject::Root() {
    GameObject* at = this;
    while (at->parent) at = at->parent;
    return *at;
}

// ---- transform ---------------------------------------------------------------

Vector3 GameObject::WorldPosition() const { return parent ? parent->TransformPoint(LocalPosition) : LocalPosition; }

void GameObject::SetWorldPosition(Vector3 world) {
    LocalPosition = parent ? parent->InverseTransformPoint(world) : world;
}

Vector3 GameObject::LossyScale() const { return parent ? parent->LossyScale().Scaled(LocalScale) : LocalScale; }

float GameObject::WorldRotationZ() const {
    return LocalEulerAngles.z + (parent ? parent->WorldRotationZ() : 0.0f);
}

// Scales, rotates, then moves. With position (5, 0), scale 2 and 90 degrees, local (1, 0) becomes
// (2, 0), then (0, 2), then (5, 2).
Vector3 GameObject::TransformPoint(Vector3 local) const {
    return WorldPosition() + rotateZ(LossyScale().Scaled(local), WorldRotationZ());
}

// Undoes those steps in reverse order: (5, 2) becomes (0, 2), then (2, 0), then (1, 0).
Vector3 GameObject::InverseTransformPoint(Vector3 world) const {
    const Vector3 v = rotateZ(world - WorldPosition(), -WorldRotationZ());
    const Vector3 s = LossyScale();
    return {divided(v.x, s.x), divided(v.y, s.y), divided(v.z, s.z)};
}

}  // namespace engine
