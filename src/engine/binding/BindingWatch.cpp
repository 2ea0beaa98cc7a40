/*
 * Resolves a binding to a member, a collection element or the root model itself, and keeps that
 * result current. Watch stores the source and root and connects to the holder or provider; resolve
 * then walks the path and connects to each step. A change in a middle step or in the holder goes
 * through replaced, which walks again before telling the component. Value and ContextValue read
 * through the stored result on each call, so they hold no copy of a bound value.
 */
#include "engine/binding/BindingWatch.h"

#include <charconv>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/binding/ContextHolder.h"
#include "engine/binding/DataProvider.h"

namespace engine::binding {

namespace {

// The whole piece must be a number from 0 up: "2" passes, while "", "2x" and "-1" fail.
bool parseIndex(std::string_view s, long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

// "Quests.2.Title" gives three pieces and "" gives none. A dot at the end adds no piece, but
// "A..B" has an empty one in the middle. The pieces are views into the path, which must outlive
// them.
std::vector<std::string_view> split(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const auto dot = path.find('.');
        parts.push_back(path.substr(0, dot));
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    }
    return parts;
}

}  // namespace

void BindingWatch::Watch(engine::Component& owner, Binding binding) {
    // Drops the connections and result of an earlier watch. Stop also clears source, which is why
    // the binding is taken by value: a caller may pass this watch's own Source().
    Stop();
    source = std::move(binding);
    watching = true;
    fromHolder = source.IsPath();
    if (fromHolder) {
        holder = owner.gameObject().GetComponentInParent<ContextHolder>();
        if (holder) {
            holderConnection = holder->ContextChanged.Connect([this] { replaced(); });
            root = holder->Context();
        }
    }
    if (source.Type == Binding::Kind::Provider && source.Provider)
        providerConnection = source.Provider->ValueChanged.Connect([this] {
            if (Replaced) Replaced();
        });
    // Calls resolve and not replaced, so that Replaced stays silent during Watch.
    resolve();
}

void BindingWatch::Watch(std::shared_ptr<Context> context, Binding binding) {
    Stop();
    source = std::move(binding);
    watching = true;
    root = std::move(context);
    if (source.Type == Binding::Kind::Provider && source.Provider)
        providerConnection = source.Provider->ValueChanged.Connect([this] {
            if (Replaced) Replaced();
        });
    resolve();
}

// Leaves the Replaced and ElementsChanged handlers in place, so the object can watch again without
// setting them anew.
void BindingWatch::Stop() {
    watching = false;
    fromHolder = false;
    holder = nullptr;
    holderConnection.Disconnect();
    providerConnection.Disconnect();
    pathConnections.Clear();
    root.reset();
    member = nullptr;
    element = -1;
    selfBound = false;
    source = Binding{};
}

void BindingWatch::replaced() {
    if (fromHolder && holder) root = holder->Context();
    // Resolving comes first so that a Replaced handler reads the new value. The handler runs even
    // when the path now leads nowhere.
    resolve();
    if (Replaced) Replaced();
}

void BindingWatch::resolve() {
    pathConnections.Clear();
    member = nullptr;
    element = -1;
    selfBound = false;
    // Constants and providers need no walk; Value reads them from source.
    if (!source.IsPath() || !root) return;
    const auto parts = split(source.Path);
    if (parts.empty()) {
        selfBound = true;
        return;
    }
    Context* ctx = root.get();
    const CollectionBase* collection = nullptr;
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        if (collection) {
            long index = 0;
            // Giving up here keeps the connections made so far. "Items.2" on two items stays
            // unresolved until an insert brings the third, when the collection's signal starts a
            // new walk.
            if (!parseIndex(parts[i], index) || static_cast<size_t>(index) >= collection->Count()) return;
            if (last) {
                member = const_cast<CollectionBase*>(collection);
                element = index;
                return;
            }
            ctx = collection->ElementContext(static_cast<size_t>(index));
            // The piece after an index names a member of that element, so the walk goes back to
            // looking up names.
            collection = nullptr;
            if (!ctx) return;
            continue;
        }
        Member* m = ctx->FindMember(parts[i]);
        if (!m) return;
        if (last) {
            member = m;
            if (auto* c = dynamic_cast<CollectionBase*>(m)) {
                // A change in the bound collection leaves the path itself valid, so it is passed
                // on without resolving again. Without an ElementsChanged handler it counts as a
                // replacement.
                pathConnections += c->CollectionChanged.Connect([this](const CollectionChange& change) {
                    if (ElementsChanged) ElementsChanged(change);
                    else if (Replaced) Replaced();
                });
            } else {
                // The context has one signal for its members, so the handler compares addresses to
                // pick out its own.
                pathConnections += ctx->Changed.Connect([this, m](const Member& changed) {
                    if (&changed == m && Replaced) Replaced();
                });
            }
            return;
        }
        if (auto* c = dynamic_cast<CollectionBase*>(m)) {
            // Indices move with every change: resolve again after any.
            pathConnections += c->CollectionChanged.Connect([this](const CollectionChange&) { replaced(); });
            collection = c;
            continue;
        }
        // Connected before the child is checked: if the child is null now, setting it later still
        // triggers a new walk.
        pathConnections += ctx->Changed.Connect([this, m](const Member& changed) {
            if (&changed == m) replaced();
        });
        ctx = m->ChildContext();
        if (!ctx) return;
    }
}

bool BindingWatch::Resolved() const {
    switch (source.Type) {
        case Binding::Kind::None: return false;
        case Binding::Kind::Constant: return true;
        // A provider binding with a null pointer counts as unresolved.
        case Binding::Kind::Provider: return source.Provider != nullptr;
        case Binding::Kind::Path: return selfBound || member != nullptr;
    }
    return false;
}

std::any BindingWatch::Value() const {
    switch (source.Type) {
        case Binding::Kind::None: return {};
        case Binding::Kind::Constant: return source.Constant;
        case Binding::Kind::Provider: return source.Provider ? source.Provider->Value() : std::any();
        case Binding::Kind::Path: break;
    }
    // Stored as a shared_ptr<Context>, the same type ContextValue looks for in constants and
    // provider values.
    if (selfBound) return root;
    if (!member) return {};
    if (element >= 0) {
        const auto* c = dynamic_cast<const CollectionBase*>(member);
        return c ? c->ElementValue(static_cast<size_t>(element)) : std::any();
    }
    return member->Value();
}

std::shared_ptr<Context> BindingWatch::ContextValue() const {
    if (source.Type == Binding::Kind::Path) {
        if (selfBound) return root;
        if (!member) return nullptr;
        if (element >= 0) {
            const auto* c = dynamic_cast<const CollectionBase*>(member);
            return c ? c->SharedElementContext(static_cast<size_t>(element)) : nullptr;
        }
        return member->SharedContext();
    }
    const std::any v = Value();
    // any_cast matches the exact type, so a constant holding a shared_ptr to a derived context
    // gives null here.
    if (const auto* ctx = std::any_cast<std::shared_ptr<Context>>(&v)) return *ctx;
    return nullptr;
}

}  // namespace engine::binding
