#pragma once
// Moves a scroll bar to the bound position; a negative position leaves it
// where it is.
#include "engine/binding/ValueSetter.h"

namespace engine {
class Scrollbar;
}

namespace pryl {

class ScrollBarPositionSetter : public engine::binding::ValueSetter<float> {
public:
    // The scroll bar; the one on this object when unset.
    engine::Scrollbar* Target = nullptr;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const float& position) override;
};

}  // namespace pryl
