#pragma once
// The item-list setter whose item objects come from the template pool (see
// PooledItemsSetter<T>, which adds the typed Target). Each shown element gets
// a copy of Template as the last child of the target's object; an element
// with a model gives the copy's context holder that model, with the path
// "<list path>.<index>" (".<index>" when the list is not bound by path).
//
// Async creates item i after i x 0.05 s; creations still waiting are dropped
// when the list is cleared, and when their element is removed. Any number of
// items created in one frame ask for one layout rebuild at its end, of the
// target's object and each parent up to the first without a rectangle
// (not with DontUpdateLayout, nor while the target is inactive or disabled).
//
// At Start the setter binds, then switches Template off so the template
// itself never shows. Destroying it gives every item back to the pool.
#include <memory>
#include <vector>

#include "engine/Routine.h"
#include "engine/binding/ItemsSetter.h"

namespace engine {
class GameObject;
}

namespace pryl {

class PooledItemsSetterBase : public engine::binding::ItemsSetter {
public:
    struct Item {
        std::shared_ptr<engine::binding::Context> Context;
        engine::GameObject* Object = nullptr;
    };

    engine::GameObject* Template = nullptr;
    bool Async = false;
    bool DontUpdateLayout = false;

    void Start() override;
    void OnDestroy() override;

    void ClearItems() override;
    void CreateItem(std::shared_ptr<engine::binding::Context> itemContext, int itemIndex) override;
    void RemoveItem(std::shared_ptr<engine::binding::Context> itemContext) override;

    const std::vector<Item>& Items() const { return items; }
    std::vector<engine::GameObject*> ItemObjects() const;

protected:
    // The component whose object receives the items.
    virtual engine::Component* TargetComponent() const = 0;
    virtual void OnItemCreated(const std::shared_ptr<engine::binding::Context>& itemContext,
                               engine::GameObject& itemObject);
    virtual void OnAfterItemCreated(const std::shared_ptr<engine::binding::Context>& itemContext,
                                    engine::GameObject& itemObject);
    virtual void OnItemDestroyed(const std::shared_ptr<engine::binding::Context>& itemContext,
                                 engine::GameObject& itemObject);

private:
    struct Pending {
        long Id = 0;
        std::shared_ptr<engine::binding::Context> Context;
        engine::RoutineHandle Routine;
    };
    static engine::Routine createLater(PooledItemsSetterBase* self, long id, int index, float delay);
    void create(const std::shared_ptr<engine::binding::Context>& itemContext, int itemIndex);
    void rebuildLayout();

    std::vector<Item> items;
    std::vector<Pending> pending;
    long lastPending = 0;
    bool updatingLayout = false;
};

}  // namespace pryl
