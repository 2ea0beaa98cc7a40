/*
 * Turns list elements into pooled copies of Template and keeps two lists: pending for creations
 * whose delay still runs, items for copies on show. CreateItem either goes straight to create or
 * stores an entry that createLater picks up by its id. RemoveItem and ClearItems look at both
 * lists, so an element is found whichever stage it has reached. create may book a layout rebuild
 * for the end of the frame, and updatingLayout merges such requests.
 */
#include "widgets/PooledItemsSetterBase.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/binding/ContextHolder.h"
#include "engine/binding/Inspector.h"
#include "widgets/TemplatePoolManager.h"

namespace pryl {

namespace {
constexpr float SecondsPerAsyncItem = 0.05f;

std::string describe(const std::shared_ptr<engine::binding::Context>& context) {
    return context ? context->TypeName() : std::string("null");
}
}  // namespace

void PooledItemsSetterBase::Start() {
    ItemsSetter::Start();
    if (Template) Template->SetActive(false);
}

void PooledItemsSetterBase::OnDestroy() {
    // Waiting routines hold a bare pointer to this setter, so they have to be stopped before it
    // goes.
    ClearItems();
    ItemsSetter::OnDestroy();
}

std::vector<engine::GameObject*> PooledItemsSetterBase::ItemObjects() const {
    std::vector<engine::GameObject*> objects;
    for (const auto& item : items) objects.push_back(item.Object);
    return objects;
}

void PooledItemsSetterBase::CreateItem(std::shared_ptr<engine::binding::Context> itemContext, int itemIndex) {
    if (Async) {
        const long id = ++lastPending;
        // The entry is stored before the routine starts, because createLater looks it up by id.
        // The handle exists only afterwards, and the loop below searches by id again instead of
        // keeping a reference into the vector.
        pending.push_back({id, itemContext, {}});
        const float delay = static_cast<float>(itemIndex) * SecondsPerAsyncItem;
        auto handle = StartRoutine(createLater(this, id, itemIndex, delay));
        for (auto& p : pending)
            if (p.Id == id) p.Routine = std::move(handle);
        return;
    }
    create(itemContext, itemIndex);
}

engine::Routine PooledItemsSetterBase::createLater(PooledItemsSetterBase* self, long id, int index, float delay) {
    co_await engine::WaitSeconds{delay};
    auto it = std::find_if(self->pending.begin(), self->pending.end(), [&](const Pending& p) { return p.Id == id; });
    if (it == self->pending.end()) co_return;  // cleared or removed meanwhile
    // Copied out first: the erase destroys the entry that owns this pointer.
    auto context = it->Context;
    self->pending.erase(it);
    self->create(context, index);
}

void PooledItemsSetterBase::create(const std::shared_ptr<engine::binding::Context>& itemContext, int itemIndex) {
    engine::GameObject* copy = TemplatePoolManager::PopInstance(Template);
    if (!copy) {
        engine::Log::Error("PooledItemsSetter on " + gameObject().Name() +
                           ": no item object (the scene has no TemplatePoolManager, or no Template is set)");
        return;
    }
    // Recorded before the hooks run, so Items() already contains the copy when they are called.
    items.push_back({itemContext, copy});
    OnItemCreated(itemContext, *copy);
    if (itemContext) {
        const auto& source = Watch().Source();
        const std::string path = (source.IsPath() ? source.Path : std::string()) + "." + std::to_string(itemIndex);
        copy->GetOrAddComponent<engine::binding::ContextHolder>().SetContext(itemContext, path);
    }
    OnAfterItemCreated(itemContext, *copy);
}

void PooledItemsSetterBase::OnItemCreated(const std::shared_ptr<engine::binding::Context>&,
                                          engine::GameObject& itemObject) {
    engine::Component* target = TargetComponent();
    if (target) itemObject.SetParent(&target->gameObject(), false);
}

void PooledItemsSetterBase::OnAfterItemCreated(const std::shared_ptr<engine::binding::Context>&,
                                               engine::GameObject&) {
    engine::Component* target = TargetComponent();
    // Of five items created in one frame the first books the rebuild and the other four return
    // here, until rebuildLayout clears the flag.
    if (!target || !target->IsActiveAndEnabled() || DontUpdateLayout || updatingLayout) return;
    updatingLayout = true;
    engine().AtEndOfFrame([this] { rebuildLayout(); }, this);
}

void PooledItemsSetterBase::rebuildLayout() {
    if (engine::Component* target = TargetComponent()) {
        for (engine::GameObject* at = &target->gameObject(); at && at->GetComponent<engine::RectTransform>();
             at = at->Parent())
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*at);
    }
    // Cleared even when the target is gone, otherwise no later item could book a rebuild.
    updatingLayout = false;
}

void PooledItemsSetterBase::OnItemDestroyed(const std::shared_ptr<engine::binding::Context>&, engine::GameObject&) {}

void PooledItemsSetterBase::RemoveItem(std::shared_ptr<engine::binding::Context> itemContext) {
    // Contexts are compared by pointer and one call removes one match. A creation still waiting is
    // dropped here without touching the pool or calling OnItemDestroyed, since no copy exists yet.
    auto waiting = std::find_if(pending.begin(), pending.end(),
                                [&](const Pending& p) { return p.Context == itemContext; });
    if (waiting != pending.end()) {
        StopRoutine(waiting->Routine);
        pending.erase(waiting);
        return;
    }
    auto it = std::find_if(items.begin(), items.end(), [&](const Item& i) { return i.Context == itemContext; });
    if (it == items.end()) {
        engine::Log::Warning("No item found for collection item " + describe(itemContext));
        return;
    }
    // Taken by value because the erase invalidates the iterator, while the object is still needed
    // for the hook and the pool.
    Item item = *it;
    items.erase(it);
    OnItemDestroyed(item.Context, *item.Object);
    TemplatePoolManager::PushInstance(Template, item.Object);
}

void PooledItemsSetterBase::ClearItems() {
    for (auto& p : pending) StopRoutine(p.Routine);
    pending.clear();
    // The list is moved aside first, so Items() is already empty when the hooks run and the loop
    // is not disturbed if one of them changes it.
    const auto shown = std::move(items);
    items.clear();
    for (const auto& item : shown) {
        TemplatePoolManager::PushInstance(Template, item.Object);
        OnItemDestroyed(item.Context, *item.Object);
    }
}

}  // namespace pryl
