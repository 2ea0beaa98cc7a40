/*
 * Registers members with their context and finds members or contexts by dotted path. ResolveMember
 * splits off the last segment and gives the rest to ResolveContext, which walks it one segment at
 * a time through Step; InvokeCommand builds on ResolveMember.
 */
#include "engine/binding/Context.h"

#include <charconv>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace engine::binding {

Member::Member(Context* owner, std::string name, MemberKind kind) : owner(owner), name(std::move(name)), kind(kind) {
    // The list holds raw pointers and is not updated when a member is destroyed, so members must
    // live as long as their context.
    if (owner) owner->members.push_back(this);
}

void Member::NotifyChanged() {
    if (owner) owner->Changed.Emit(*this);
}

Member* Context::FindMember(std::string_view name) const {
    // The first registered member wins when two share a name.
    for (Member* m : members)
        if (m->Name() == name) return m;
    return nullptr;
}

namespace {
bool ParseIndex(std::string_view s, size_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole segment must be a number: "3" gives 3, while "3a", "-1" and "" fail.
    return ec == std::errc() && p == s.data() + s.size();
}

// Walks one segment from a context: a member name, then for collections an index.
// Returns the next context, or nullptr.
const Context* Step(const Context* ctx, std::string_view seg, std::string_view& pending, const Member*& collection) {
    if (collection) {
        size_t i = 0;
        if (!ParseIndex(seg, i) || i >= collection->Count()) return nullptr;
        const Context* next = collection->ElementContext(i);
        collection = nullptr;
        return next;
    }
    const Member* m = ctx->FindMember(seg);
    if (!m) return nullptr;
    if (m->Kind() == MemberKind::Collection) {
        // The context stays the same and the collection is remembered, so the next segment is read
        // as an index: "Quests.3" takes two steps.
        collection = m;
        return ctx;
    }
    pending = seg;
    return m->ChildContext();
}
}  // namespace

Context* Context::ResolveContext(std::string_view path) const {
    const Context* ctx = this;
    const Member* collection = nullptr;
    while (!path.empty()) {
        auto dot = path.find('.');
        std::string_view seg = path.substr(0, dot);
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
        std::string_view pending;
        ctx = Step(ctx, seg, pending, collection);
        if (!ctx) return nullptr;
    }
    // A path that ends on a collection without an index, such as "Quests", names no context.
    if (collection) return nullptr;
    return const_cast<Context*>(ctx);
}

Member* Context::ResolveMember(std::string_view path) const {
    auto dot = path.rfind('.');
    if (dot == std::string_view::npos) return FindMember(path);
    Context* parent = ResolveContext(path.substr(0, dot));
    return parent ? parent->FindMember(path.substr(dot + 1)) : nullptr;
}

bool Context::InvokeCommand(std::string_view path) {
    Member* m = ResolveMember(path);
    if (!m || m->Kind() != MemberKind::Command) return false;
    m->Invoke();
    return true;
}

std::string Context::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a malloc buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace engine::binding
