#pragma once
// Scrolls the map to its middle when the bound flag turns true: the first
// time from the top, in 0.75 s; every later time at once.
#include "engine/binding/ValueSetter.h"

namespace engine {
class ScrollRect;
}

namespace pryl {

class ScrollMapTrigger : public engine::binding::ValueSetter<bool> {
public:
    engine::ScrollRect* Target = nullptr;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const bool& trigger) override;

private:
    bool firstTrigger = true;
};

}  // namespace pryl
