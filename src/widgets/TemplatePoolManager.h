#pragma once
// Keeps parked copies of template objects, one free list per template, and
// hands them out again, so list items and floating objects are not made and
// destroyed per change. One per scene; reached statically.
//
// A template's pool key is its name, the names of its ancestors up to the
// root, and its scene's name, joined: templates of one name under different
// parents or in different scenes have their own pools.
//
// Parked copies stay active, children of the manager, at OFFSCREEN; a pool
// never destroys a copy it parked, so its size is the most copies of that
// template shown at once. A copy pushed back twice is parked once.
#include <deque>
#include <string>

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/OrderedMap.h"

namespace engine {
class GameObject;
}

namespace pryl {

class TemplatePoolManager : public engine::Component {
public:
    static constexpr engine::Vector3 OFFSCREEN{10000, 10000, 0};

    // When set, a template holding a button (found among its active objects)
    // is never pooled: every pop makes a copy and every push destroys it.
    bool DontPoolButtons = false;

    // The manager of the running scene, or null.
    static TemplatePoolManager* Instance();

    // A copy of the template at the template's local position, rotation and
    // scale, still the manager's child (or a root when it is new) until the
    // caller re-parents it; null without a manager.
    static engine::GameObject* PopInstance(const engine::GameObject* templateObject);
    // Parks a copy again; nothing without a manager. A missing template or
    // copy is warned about. A copy whose template was never popped here is
    // destroyed.
    static void PushInstance(const engine::GameObject* templateObject, engine::GameObject* instance);

    // The pool key of a template.
    static std::string PoolKey(const engine::GameObject& templateObject);
    // Copies parked for the template now.
    size_t FreeCount(const engine::GameObject& templateObject) const;
    bool HasPool(const engine::GameObject& templateObject) const;

    void Awake() override;
    void OnDestroy() override;
    ~TemplatePoolManager() override;

private:
    engine::GameObject* pop(const engine::GameObject& templateObject);
    void push(const engine::GameObject& templateObject, engine::GameObject& instance);
    bool poolsNothing(const engine::GameObject& templateObject) const;
    bool parked(const engine::GameObject* instance) const;
    engine::GameObject& freshCopy(const engine::GameObject& templateObject);

    engine::OrderedMap<std::string, std::deque<engine::GameObject*>> freeLists;
};

}  // namespace pryl
