/*
 * Invokes the member the watch has resolved if it is a command; otherwise it logs the path and
 * returns false.
 */
#include "engine/binding/BoundCommand.h"

#include "engine/Log.h"

namespace engine::binding {

bool BoundCommand::InvokeBound() {
    Member* m = watch.Bound();
    if (!m || m->Kind() != MemberKind::Command) {
        engine::Log::Warning("[Command] no command at " + watch.Source().Path);
        return false;
    }
    m->Invoke();
    return true;
}

}  // namespace engine::binding
