#pragma once
// Follows one Binding for a bound component. A path ("Shop.Items",
// "Quests.2.Title", "" for the model itself) is resolved step by step from a
// root model: the model of the nearest context holder at or above the
// component's object (followed when the holder gets another model), or a
// model given directly. Every property and collection the path goes through
// is watched, so when one of them changes the path is resolved again and the
// component sees the new value. A constant is there at once; a provider is
// followed through its ValueChanged.
//
// Replaced runs after the value changed or the path was resolved again;
// ElementsChanged runs after an insert, removal or clear of a bound
// collection (instead of Replaced). Neither runs inside Watch.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Signal.h"
#include "engine/binding/Binding.h"
#include "engine/binding/Collection.h"
#include "engine/binding/Context.h"

namespace engine {
class Component;
}

namespace engine::binding {

class ContextHolder;

class BindingWatch {
public:
    BindingWatch() = default;
    BindingWatch(const BindingWatch&) = delete;
    BindingWatch& operator=(const BindingWatch&) = delete;

    std::function<void()> Replaced;
    std::function<void(const CollectionChange&)> ElementsChanged;

    // A path resolves in the model of the holder found at or above the
    // owner's object now; without a holder it resolves in nothing.
    void Watch(engine::Component& owner, Binding binding);
    // A path resolves in `context`.
    void Watch(std::shared_ptr<Context> context, Binding binding);
    void Stop();

    bool Watching() const { return watching; }
    const Binding& Source() const { return source; }
    // The path binding's holder, or null.
    ContextHolder* Holder() const { return holder; }

    // The member the path names now (null when it does not resolve, and for
    // constants, providers and the empty path).
    Member* Bound() const { return member; }
    // The path resolves now (always true for constants and providers).
    bool Resolved() const;
    // The value now: the property's value, the constant, the provider's
    // value, the model itself for the empty path, the element for a path
    // ending in an index; empty when it does not resolve.
    std::any Value() const;
    // The value as a shared model, or null.
    std::shared_ptr<Context> ContextValue() const;
    // The bound collection, or null.
    const CollectionBase* Collection() const { return dynamic_cast<const CollectionBase*>(member); }

private:
    void resolve();
    void replaced();

    Binding source;
    bool watching = false;
    bool fromHolder = false;
    ContextHolder* holder = nullptr;
    std::shared_ptr<Context> root;
    Member* member = nullptr;
    // A path ending in an index: the element of `member` (a collection).
    long element = -1;
    bool selfBound = false;
    engine::Connection holderConnection;
    engine::Connection providerConnection;
    engine::Connections pathConnections;
};

}  // namespace engine::binding
