#pragma once
// Bumps its object (up to 1.2 times in 0.3 s, back in 0.1 s) whenever the
// bound amount differs from the last one it saw (0 at first, so the first
// amount other than 0 bumps too).
#include "engine/binding/ValueSetter.h"

namespace pryl {

class StorageAmountChangedAnim : public engine::binding::ValueSetter<double> {
public:
    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const double& amount) override;

private:
    double last = 0;
};

}  // namespace pryl
