#pragma once
// A bindable value. It notifies only when the value changes: by value for
// scalars and strings, by identity for contexts (pointers compare by address).
// Setting true then false, or a payload then nothing, gives two notifications.
#include <string>
#include <utility>

#include "engine/binding/Context.h"
#include "engine/binding/InspectValue.h"

namespace engine::binding {

template <class T>
class Property : public Member {
public:
    Property(Context* owner, std::string name, T initial = T{})
        : Member(owner, std::move(name), MemberKind::Property), value(std::move(initial)) {}

    const T& Get() const { return value; }
    operator const T&() const { return value; }
    const T& operator*() const { return value; }
    const T* operator->() const { return &value; }

    // Answers whether the value changed (and a notification went out).
    bool Set(T v) {
        if (value == v) return false;
        value = std::move(v);
        NotifyChanged();
        return true;
    }
    Property& operator=(T v) {
        Set(std::move(v));
        return *this;
    }

    // Sets the value and straight back to rest, so a view reacts once.
    void Pulse(T on, T rest = T{}) {
        Set(std::move(on));
        Set(std::move(rest));
    }

    Json Inspect(int depth) const override { return InspectValue(value, depth); }
    Context* ChildContext() const override { return AsContext(value); }
    std::shared_ptr<Context> SharedContext() const override { return AsSharedContext(value); }
    std::any Value() const override { return value; }

private:
    T value;
};

}  // namespace engine::binding
