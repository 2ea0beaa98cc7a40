#pragma once
// The base of components that run a bound command of a screen model when the
// player does something (a click, a toggle, a held button). The command is
// found by path in the model of the nearest context holder (Data), or in a
// model given with Bind.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/binding/Binding.h"
#include "engine/binding/BindingWatch.h"
#include "engine/binding/Context.h"

namespace engine::binding {

class BoundCommand : public engine::Component {
public:
    BoundCommand() = default;
    BoundCommand(const BoundCommand& o) : engine::Component(o), Data(o.Data) {}

    Binding Data;

    void Bind(std::shared_ptr<Context> context, const std::string& path) { watch.Watch(std::move(context), Binding::At(path)); }
    void Start() override {
        if (!watch.Watching() && Data.IsSet()) watch.Watch(*this, Data);
    }
    void OnDestroy() override { watch.Stop(); }

    // Runs the bound command; false (with a warning) when the path names none.
    bool InvokeBound();

private:
    BindingWatch watch;
};

}  // namespace engine::binding
