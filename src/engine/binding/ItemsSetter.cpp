/*
 * Turns the callbacks of a binding watch into item calls on the derived component. Both Bind
 * overloads end the old watch, install the callbacks, start the new watch and then run replaced
 * for the first build; later changes arrive through the same callbacks.
 */
#include "engine/binding/ItemsSetter.h"

#include <cmath>

#include "engine/binding/ValueConvert.h"

namespace engine::binding {

void ItemsSetter::Bind(std::shared_ptr<Context> context, const std::string& path) {
    Unbind();
    follow();
    watch.Watch(std::move(context), Binding::At(path));
    replaced();
}

void ItemsSetter::Bind(Binding binding) {
    Unbind();
    follow();
    watch.Watch(*this, std::move(binding));
    replaced();
}

// ClearItems is not called here, so items already created stay until the next Bind rebuilds the
// list.
void ItemsSetter::Unbind() {
    watch.Stop();
    elements.clear();
}

void ItemsSetter::Start() {
    // A binding made in code before Start takes precedence over Data.
    if (!IsBound() && Data.IsSet()) Bind(Data);
}

void ItemsSetter::OnDestroy() { Unbind(); }

void ItemsSetter::follow() {
    watch.Replaced = [this] { replaced(); };
    watch.ElementsChanged = [this](const CollectionChange& change) { elementsChanged(change); };
}

void ItemsSetter::replaced() {
    elements.clear();
    ClearItems();
    if (!watch.Resolved()) return;
    if (const CollectionBase* collection = watch.Collection()) {
        for (size_t i = 0; i < collection->Count(); ++i) elements.push_back(collection->SharedElementContext(i));
        // Looping over a copy stays valid if CreateItem changes the collection and elementsChanged
        // edits elements meanwhile.
        const auto shown = elements;
        for (size_t i = 0; i < shown.size(); ++i) CreateItem(shown[i], static_cast<int>(i));
        return;
    }
    const auto n = AsNumber(watch.Value());
    if (!n || !std::isfinite(*n)) return;
    // 2.7 gives 2 items, -1 gives 0 and 250000 gives 100000. The limits are applied before the
    // cast, which is undefined for values outside int.
    const int count = *n <= 0 ? 0 : *n > 100000 ? 100000 : static_cast<int>(*n);
    for (int i = 0; i < count; ++i) CreateItem(nullptr, i);
}

void ItemsSetter::elementsChanged(const CollectionChange& change) {
    const CollectionBase* collection = watch.Collection();
    switch (change.Kind) {
        case CollectionChangeKind::Insert: {
            auto element = collection ? collection->SharedElementContext(change.Index) : nullptr;
            // An index past the end is clamped to keep the iterator valid: index 7 with 5 elements
            // inserts at 5, while CreateItem still receives 7.
            const size_t at = change.Index <= elements.size() ? change.Index : elements.size();
            elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(at), element);
            CreateItem(std::move(element), static_cast<int>(change.Index));
            break;
        }
        case CollectionChangeKind::Remove: {
            if (change.Index >= elements.size()) break;
            // Copied before the erase, which destroys the entry that RemoveItem needs.
            auto element = elements[change.Index];
            elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(change.Index));
            RemoveItem(std::move(element));
            break;
        }
        case CollectionChangeKind::Clear:
            elements.clear();
            ClearItems();
            break;
    }
}

}  // namespace engine::binding
