#pragma once
// Keeps an object active exactly while a bound flag is true, checked every
// frame (so something else switching it is put right on the next frame).
#include "engine/GameObject.h"
#include "engine/binding/ValueSetter.h"

namespace qel::display {

class BooleanActiveUpdater : public engine::binding::ValueSetter<bool> {
public:
    engine::GameObject* Target = nullptr;

    void Update(float) override {
        if (!Target) return;
        if (value && !Target->ActiveSelf()) Target->SetActive(true);
        else if (!value && Target->ActiveSelf()) Target->SetActive(false);
    }

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const bool& v) override { value = v; }

private:
    bool value = false;
};

}  // namespace qel::display
