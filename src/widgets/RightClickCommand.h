#pragma once
// The command of a button's secondary click: a right click raises RightClick,
// which runs the bound command, then plays "ButtonClick". Primary clicks do
// nothing here.
#include "engine/Signal.h"
#include "engine/binding/BoundCommand.h"

namespace pryl {

class RightClickCommand : public engine::binding::BoundCommand {
public:
    engine::Signal<> RightClick;

    void Start() override;
    void OnDestroy() override;

private:
    engine::Connection pointer;
    engine::Connection own;
};

}  // namespace pryl
