/*
 * Lends out copies of template objects and takes them back through static calls that go to the
 * current manager. A pop takes the oldest parked copy from the template's list, or makes one, and
 * places it like the template. A push moves the copy under the manager and to the end of the list.
 * TellActivatable informs the copy on both ways, since its active state does not change.
 */
#include "widgets/TemplatePoolManager.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "widgets/PoolInstances.h"

namespace pryl {

namespace {

TemplatePoolManager* currentPool = nullptr;

// The copy takes the template's world rotation, local scale and local position.
void takePlacement(engine::GameObject& copy, const engine::GameObject& templateObject) {
    // Only the parent's share is taken off: a template at 90 degrees in the world and a parent at
    // 30 give the copy a local angle of 60.
    const float parentRotation = copy.Parent() ? copy.Parent()->WorldRotationZ() : 0.0f;
    copy.LocalEulerAngles = {templateObject.LocalEulerAngles.x, templateObject.LocalEulerAngles.y,
                             templateObject.WorldRotationZ() - parentRotation};
    copy.LocalScale = templateObject.LocalScale;
    copy.LocalPosition = templateObject.LocalPosition;
}

}  // namespace

TemplatePoolManager* TemplatePoolManager::Instance() { return currentPool; }

void TemplatePoolManager::Awake() { currentPool = this; }

void TemplatePoolManager::OnDestroy() {
    // The lists hold plain pointers, so clearing them destroys no copy.
    freeLists.Clear();
    // Another manager may have woken since and taken the place; it must stay current.
    if (currentPool == this) currentPool = nullptr;
}

TemplatePoolManager::~TemplatePoolManager() {
    if (currentPool == this) currentPool = nullptr;
}

// A template "Row" under "List" under "Root" in scene "Main" gives "RowListRootMain". The key is
// built from the present names and parents on each call, so a template renamed or moved between
// pop and push no longer leads to the list it was popped from.
std::string TemplatePoolManager::PoolKey(const engine::GameObject& templateObject) {
    std::string key = templateObject.Name();
    for (const engine::GameObject* at = templateObject.Parent(); at; at = at->Parent()) key += at->Name();
    return key + templateObject.Scene();
}

engine::GameObject* TemplatePoolManager::PopInstance(const engine::GameObject* templateObject) {
    if (!currentPool || !templateObject) return nullptr;
    return currentPool->pop(*templateObject);
}

void TemplatePoolManager::PushInstance(const engine::GameObject* templateObject, engine::GameObject* instance) {
    if (!currentPool) return;
    if (!templateObject || !instance) {
        engine::Log::Warning("TemplatePoolManager.PushInstance was called with a null parameter");
        return;
    }
    currentPool->push(*templateObject, *instance);
}

bool TemplatePoolManager::poolsNothing(const engine::GameObject& templateObject) const {
    return DontPoolButtons && templateObject.GetComponentInChildren<engine::Button>() != nullptr;
}

// Compares addresses without reading the instance, so it can be asked about a pointer whose object
// is gone. The clean-up in pop relies on this and calls Destroyed only on copies that pass.
bool TemplatePoolManager::parked(const engine::GameObject* instance) const {
    const auto& kids = gameObject().Children();
    return std::find(kids.begin(), kids.end(), instance) != kids.end();
}

engine::GameObject& TemplatePoolManager::freshCopy(const engine::GameObject& templateObject) {
    engine::GameObject& copy = engine().Instantiate(templateObject);
    copy.LocalPosition = OFFSCREEN;
    copy.LocalEulerAngles = {};
    copy.SetActive(true);
    return copy;
}

engine::GameObject* TemplatePoolManager::pop(const engine::GameObject& templateObject) {
    // Unpooled copies get no list, and push destroys them by the same test.
    if (poolsNothing(templateObject)) {
        engine::GameObject& copy = freshCopy(templateObject);
        takePlacement(copy, templateObject);
        TellActivatable(copy, true);
        return &copy;
    }
    // Inserts the list even when no copy is parked: push keeps only copies whose template already
    // has a list.
    auto& free = freeLists.GetOrInsert(PoolKey(templateObject));
    // A parked copy that something else destroyed is no longer among the
    // manager's children: forget it.
    std::erase_if(free, [this](engine::GameObject* copy) { return !parked(copy) || copy->Destroyed(); });
    // A new copy goes through the list too, so both cases share the steps below.
    if (free.empty()) free.push_back(&freshCopy(templateObject));
    engine::GameObject& copy = *free.front();
    free.pop_front();
    takePlacement(copy, templateObject);
    TellActivatable(copy, true);
    return &copy;
}

void TemplatePoolManager::push(const engine::GameObject& templateObject, engine::GameObject& instance) {
    if (instance.Destroyed()) return;
    if (poolsNothing(templateObject)) {
        engine().Destroy(instance);
        return;
    }
    auto* free = freeLists.Find(PoolKey(templateObject));
    if (!free) {
        engine().Destroy(instance);
        return;
    }
    // A copy listed twice would be handed to two callers at once.
    if (std::find(free->begin(), free->end(), &instance) != free->end()) {
        engine::Log::Warning("TemplatePoolManager.PushInstance: " + instance.Name() + " is parked already");
        return;
    }
    TellActivatable(instance, false);
    instance.SetParent(&gameObject(), true);
    // Set after the new parent, so the copy ends at this world position wherever the manager
    // stands.
    instance.SetWorldPosition(OFFSCREEN);
    free->push_back(&instance);
}

size_t TemplatePoolManager::FreeCount(const engine::GameObject& templateObject) const {
    const auto* free = freeLists.Find(PoolKey(templateObject));
    return free ? free->size() : 0;
}

bool TemplatePoolManager::HasPool(const engine::GameObject& templateObject) const {
    return freeLists.Contains(PoolKey(templateObject));
}

}  // namespace pryl
