/*
 * Runs a command from local copies and emits the static Invoked signal, even when the action is
 * empty or throws.
 */
#include "engine/binding/Command.h"

#include <exception>

#include "engine/Log.h"

namespace engine::binding {

void Command::Invoke() {
    const std::string name = Name();
    try {
        if (action) {
            // The copy keeps the callable's captures alive if running it destroys this command.
            const std::function<void()> running = action;
            running();
        }
    } catch (const std::exception& e) {
        Log::Error("Command " + name + " failed: " + e.what());
    } catch (...) {
        Log::Error("Command " + name + " failed");
    }
    Invoked.Emit(name);
}

}  // namespace engine::binding
