#pragma once
// The base of components that show a bound list as one item per element: a
// collection of models, or a number n (n items without a model). The base
// follows the binding and calls, in order:
//   the value is replaced (bound, or the path resolved again):
//       ClearItems, then CreateItem(element, i) for every element, i = 0, 1, ...
//       (for a number n: CreateItem(null, i) for i below n);
//   an element is inserted:  CreateItem(element, its index);
//   an element is removed:   RemoveItem(element), the element as it was held;
//   the collection is cleared: ClearItems.
// Elements that are not models come as null.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/binding/Binding.h"
#include "engine/binding/BindingWatch.h"
#include "engine/binding/Context.h"

namespace engine::binding {

class ItemsSetter : public engine::Component {
public:
    ItemsSetter() = default;
    ItemsSetter(const ItemsSetter& o) : engine::Component(o), Data(o.Data) {}

    // The list's binding; a setter with Data set binds at Start.
    Binding Data;

    // Binds to the member at `path` of `context` at once.
    void Bind(std::shared_ptr<Context> context, const std::string& path);
    void Bind(Binding binding);
    void Unbind();
    bool IsBound() const { return watch.Watching(); }

    void Start() override;
    void OnDestroy() override;

    virtual void ClearItems() = 0;
    virtual void CreateItem(std::shared_ptr<Context> itemContext, int itemIndex) = 0;
    virtual void RemoveItem(std::shared_ptr<Context> itemContext) = 0;

protected:
    const BindingWatch& Watch() const { return watch; }

private:
    void follow();
    void replaced();
    void elementsChanged(const CollectionChange& change);

    BindingWatch watch;
    // The elements as the setter was told of them, to know what a removal took.
    std::vector<std::shared_ptr<Context>> elements;
};

}  // namespace engine::binding
