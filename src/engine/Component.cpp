/*
 * Passes changes of the enabled flag, and routine calls, on to the engine of the component's
 * object.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

EnabledFlag& EnabledFlag::operator=(bool v) {
    if (value == v) return *this;
    value = v;
    // Without an object, as in a fresh clone, there is no engine to reach, so the flag only stores
    // its value.
    if (owner && owner->owner) owner->engine().RefreshEnabled(*owner);
    return *this;
}

Engine& Component::engine() const { return owner->GetEngine(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner) {
        Log::Error("StartRoutine on a component that is not on an object");
        return {};
    }
    if (destroyed) return {};  // it would be stopped at the end of the frame anyway
    return engine().StartRoutine(std::move(routine), this);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    // Does nothing on a component without an object.
    if (owner) engine().StopRoutine(handle);
}

void Component::StopAllRoutines() {
    if (owner) engine().StopAllRoutines(this);
}

}  // namespace engine
