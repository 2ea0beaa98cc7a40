/*
 * Holds a list in a vector and signals each change to it. Elements are handed out const, so the
 * list changes through Insert, RemoveAt and Clear, with Add and Remove built on them. These change
 * the vector first and then call Notify, so handlers see the new state. CollectionBase hides the
 * element type, which lets a path walk step through a list by index.
 */
#pragma once
// A bindable list. It notifies inserts, removals and clears, each with its index.
#include <any>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/binding/Context.h"
#include "engine/binding/InspectValue.h"

namespace engine::binding {

enum class CollectionChangeKind { Insert, Remove, Clear };

struct CollectionChange {
    CollectionChangeKind Kind;
    // For a removal, where the element was before it went; for a clear, 0.
    size_t Index;
};

// What every collection offers whatever its element type: its changes, and
// its elements as held and as contexts.
class CollectionBase : public Member {
public:
    CollectionBase(Context* owner, std::string name) : Member(owner, std::move(name), MemberKind::Collection) {}

    Signal<const CollectionChange&> CollectionChanged;

    virtual std::any ElementValue(size_t i) const = 0;
    // The element as a shared context; null for other elements.
    virtual std::shared_ptr<Context> SharedElementContext(size_t i) const = 0;
};

template <class T>
class Collection : public CollectionBase {
public:
    Collection(Context* owner, std::string name) : CollectionBase(owner, std::move(name)) {}

    size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    // Goes through at, so an index out of range throws std::out_of_range.
    const T& operator[](size_t i) const { return items.at(i); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
    const std::vector<T>& Items() const { return items; }

    void Add(T item) { Insert(items.size(), std::move(item)); }
    void Insert(size_t index, T item) {
        // An index past the end appends: 9 on three items becomes 3, and the notice carries 3.
        if (index > items.size()) index = items.size();
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
        Notify({CollectionChangeKind::Insert, index});
    }
    bool RemoveAt(size_t index) {
        // Nothing was removed, so no notice goes out.
        if (index >= items.size()) return false;
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
        Notify({CollectionChangeKind::Remove, index});
        return true;
    }
    // Removes just the first element that compares equal; later duplicates stay.
    bool Remove(const T& item) {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == item) return RemoveAt(i);
        return false;
    }
    // Notifies even when the list was already empty.
    void Clear() {
        items.clear();
        Notify({CollectionChangeKind::Clear, 0});
    }

    Json Inspect(int depth) const override {
        Json a = Json::array();
        for (const auto& e : items) a.push_back(InspectValue(e, depth));
        return a;
    }
    size_t Count() const override { return items.size(); }
    // An index out of range gives null here and an empty value below, where operator[] would
    // throw.
    Context* ElementContext(size_t i) const override { return i < items.size() ? AsContext(items[i]) : nullptr; }
    std::any ElementValue(size_t i) const override { return i < items.size() ? std::any(items[i]) : std::any(); }
    std::shared_ptr<Context> SharedElementContext(size_t i) const override {
        return i < items.size() ? AsSharedContext(items[i]) : nullptr;
    }

private:
    void Notify(CollectionChange change) {
        // Listeners to the list get the exact change first; the general member notice follows.
        CollectionChanged.Emit(change);
        NotifyChanged();
    }
    std::vector<T> items;
};

}  // namespace engine::binding
