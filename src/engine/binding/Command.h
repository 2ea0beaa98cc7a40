#pragma once
// A zero-argument command bound to a button by name.
#include <functional>
#include <string>
#include <utility>

#include "engine/binding/Context.h"

namespace engine::binding {

class Command : public Member {
public:
    Command(Context* owner, std::string name, std::function<void()> action)
        : Member(owner, std::move(name), MemberKind::Command), action(std::move(action)) {}

    void Invoke() override {
        if (action) action();
        Invoked.Emit(Name());
    }
    Json Inspect(int) const override { return Json("<command>"); }

    // Raised after any command ran: the view plays its click there.
    static inline Signal<const std::string&> Invoked;

private:
    std::function<void()> action;
};

}  // namespace engine::binding
