#pragma once
// A zero-argument command bound to a button by name. A command that fails
// (throws) is logged as an error and the tap is over: nothing escapes to the
// view or the host, and the click is still raised.
#include <functional>
#include <string>
#include <utility>

#include "engine/binding/Context.h"

namespace engine::binding {

class Command : public Member {
public:
    Command(Context* owner, std::string name, std::function<void()> action)
        : Member(owner, std::move(name), MemberKind::Command), action(std::move(action)) {}

    // The action may destroy this command\'s owner (a row that removes itself
    // from its list): nothing of the member is touched once it has started.
    void Invoke() override;
    Json Inspect(int) const override { return Json("<command>"); }

    // Raised after any command ran: the view plays its click there.
    static inline Signal<const std::string&> Invoked;

private:
    std::function<void()> action;
};

}  // namespace engine::binding
