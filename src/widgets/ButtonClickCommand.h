#pragma once
// The command of a button's click: runs the bound screen-model command, then
// plays "ButtonClick" (with PlaySound), so the sound follows the action.
#include "engine/Signal.h"
#include "engine/binding/BoundCommand.h"

namespace pryl {

class ButtonClickCommand : public engine::binding::BoundCommand {
public:
    bool PlaySound = true;

    void OnEnable() override;
    void OnDisable() override;
    void OnClick();

private:
    engine::Connection click;
};

}  // namespace pryl
