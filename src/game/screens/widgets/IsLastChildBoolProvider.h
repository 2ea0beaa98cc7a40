#pragma once
// Gives whether its object is the last child of its parent (inverted with
// InvertBool; false without a parent), looked at every frame.
#include <any>

#include "engine/GameObject.h"
#include "engine/binding/DataProvider.h"

namespace qel::display {

class IsLastChildBoolProvider : public engine::binding::DataProvider {
public:
    bool InvertBool = false;

    void Update(float) override {
        const bool now = compute();
        if (announced && now == value) return;
        value = now;
        announced = true;
        Announce();
    }

    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<IsLastChildBoolProvider>();
        copy->InvertBool = InvertBool;
        return copy;
    }

protected:
    std::any CurrentValue() const override { return announced ? value : compute(); }

private:
    bool compute() const {
        const engine::GameObject* parent = gameObject().Parent();
        if (!parent) return false;
        const bool last = !parent->Children().empty() && parent->Children().back() == &gameObject();
        return InvertBool ? !last : last;
    }

    bool value = false;
    bool announced = false;
};

}  // namespace qel::display
