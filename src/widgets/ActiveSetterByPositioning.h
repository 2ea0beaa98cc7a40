#pragma once
// Shows and hides an object by moving it, not by switching it off: a bound
// false parks it at OFFSCREEN_POS (its local position is remembered as its
// home), true brings it home again. The object stays active, so it keeps
// running and keeps its layout and animation state while out of view.
#include "engine/Geometry.h"
#include "engine/binding/ValueSetter.h"

namespace engine {
class GameObject;
}

namespace pryl {

class ActiveSetterByPositioning : public engine::binding::ValueSetter<bool> {
public:
    static constexpr engine::Vector3 OFFSCREEN_POS{10000, 10000, 0};

    // The object; this component's own when unset.
    engine::GameObject* Target = nullptr;

    void Start() override;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const bool& shown) override;

private:
    engine::GameObject& target() const;

    engine::Vector3 home;
};

}  // namespace pryl
