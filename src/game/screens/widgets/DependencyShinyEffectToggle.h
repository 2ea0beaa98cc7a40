#pragma once
// Shines an image while a bound flag is true: the shining material and the
// shine effect component switched on; false switches the effect off.
#include "engine/Image.h"
#include "engine/Material.h"
#include "engine/binding/ValueSetter.h"

namespace qel::display {

class DependencyShinyEffectToggle : public engine::binding::ValueSetter<bool> {
public:
    engine::Image* Target = nullptr;
    engine::MaterialHandle TrueMaterial;
    // The shine effect on the image (any component: it is only switched).
    engine::Component* EffectScript = nullptr;

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const bool& value) override {
        if (value) {
            if (Target) Target->SetMaterial(TrueMaterial);
            if (EffectScript) EffectScript->Enabled = true;
        } else if (EffectScript) {
            EffectScript->Enabled = false;
        }
    }
};

}  // namespace qel::display
