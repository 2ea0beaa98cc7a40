#pragma once
// The command of a toggle: when the toggle on the same object turns on, runs
// the bound command, then plays "ButtonClick" (with PlaySound). Turning it
// off does nothing.
#include "engine/Signal.h"
#include "engine/binding/BoundCommand.h"

namespace pryl {

class ToggleCommand : public engine::binding::BoundCommand {
public:
    bool PlaySound = true;

    void Start() override;
    void OnDestroy() override;

private:
    engine::Connection toggle;
};

}  // namespace pryl
