#pragma once
// Data-binding contexts: the screen models the views bind to by name. A context
// registers its bindable members (properties, collections, commands) in the
// order they are declared; views and the host find them by path ("A.B",
// "List.3.C") and "tap a button" by invoking a command.
#include <any>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/JsonFwd.h"
#include "engine/Signal.h"

namespace engine::binding {

class Context;

enum class MemberKind { Property, Collection, Command };

class Member {
public:
    Member(Context* owner, std::string name, MemberKind kind);
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;
    virtual ~Member() = default;

    const std::string& Name() const { return name; }
    MemberKind Kind() const { return kind; }
    Context* Owner() const { return owner; }

    // The value as JSON for the inspector; nested contexts up to depth levels.
    virtual Json Inspect(int depth) const = 0;
    // The context a property holds, or nullptr.
    virtual Context* ChildContext() const { return nullptr; }
    // The same, shared; null also for a context held by a plain pointer.
    virtual std::shared_ptr<Context> SharedContext() const { return nullptr; }
    // A property's value as it is held (components that bind by path read it
    // this way); empty for other members.
    virtual std::any Value() const { return {}; }
    // Elements of a collection.
    virtual size_t Count() const { return 0; }
    virtual Context* ElementContext(size_t) const { return nullptr; }
    // Runs a command; other members do nothing.
    virtual void Invoke() {}

protected:
    void NotifyChanged();

private:
    Context* owner;
    std::string name;
    MemberKind kind;
};

class Context {
public:
    Context() = default;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    virtual ~Context() = default;

    const std::vector<Member*>& Members() const { return members; }
    Member* FindMember(std::string_view name) const;

    // The member named by the last segment of path, or nullptr.
    Member* ResolveMember(std::string_view path) const;
    // The context at path ("" is this one), or nullptr.
    Context* ResolveContext(std::string_view path) const;
    // Invokes the command at path; false when there is none.
    bool InvokeCommand(std::string_view path);

    // Raised after a property value or a collection changed.
    Signal<const Member&> Changed;

    // The name the inspector shows for this context.
    virtual std::string TypeName() const;

private:
    friend class Member;
    std::vector<Member*> members;
};

}  // namespace engine::binding
